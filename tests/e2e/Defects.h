#ifndef TESTS_E2E_DEFECTS_H
#define TESTS_E2E_DEFECTS_H

#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"

#include <LmrApi/Virtual/SensorDescription.h>

#include <cstdint>
#include <string>
#include <vector>

namespace EndToEnd
{

using Pixels = std::vector<LmrApi::Virtual::SensorPixel>;

// The sensor pixels the defects cover, sorted and each once.
Pixels PixelsOf(const QRV::DPC::SensorDefectList& defects, std::uint32_t width, std::uint32_t height);

// The sensor's factory defects in the kinds the family stores: runs, columns and rows as such where the
// family has the kind, otherwise pixel by pixel.
QRV::DPC::SensorDefectList GroundTruthAs(const LmrApi::Virtual::SensorDescription& sensor,
                                         const QRV::DPC::SensorDefectTypeList& kinds);

// One defect of every kind, apart from each other.
QRV::DPC::SensorDefectList OneOfEachKind(const QRV::DPC::SensorDefectTypeList& kinds, std::uint32_t width,
                                         std::uint32_t height);

// Both lists hold equal defects, in any order.
bool SameDefects(const QRV::DPC::SensorDefectList& a, const QRV::DPC::SensorDefectList& b);

std::string Describe(const QRV::DPC::SensorDefectList& defects);

}

#endif
