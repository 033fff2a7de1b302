#ifndef DPAL_DPCADAPTERQUORRALPRO_H
#define DPAL_DPCADAPTERQUORRALPRO_H

#include "DefectPixelAbstractionLayer/Source/GenericFileFormat.h"
#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace QRV {
namespace DPC {

// Little-endian values of a GFF file. A value that does not lie wholly inside the bytes
// raises QRV::System::Exception.
std::uint16_t read16(const std::vector<std::uint8_t>& bytes, std::uint32_t position);
std::uint32_t read32(const std::vector<std::uint8_t>& bytes, std::uint32_t position);

// Pixels of the first data set in the file's PDA1 block, up to its end marker.
SensorDefectList getSensorDefectsListFromRawData(const std::vector<std::uint8_t>& bytes);

// "Gain", "ExposureTime" and "Temperature" as far as their tags occur in the bytes;
// a value that cannot be read is -999999.0.
std::map<std::string, double> GetCorrectionSetMetadata(const std::vector<std::uint8_t>& bytes);

// The (row, column) pairs of pixel defects in ascending order, for CoordsToVector.
// Raises QRV::System::Exception when the list holds a defect that is not a pixel.
std::vector<GFF::RowColumnPair> GetSortedRowColumnPairs(const SensorDefectList& defects);

} // namespace DPC
} // namespace QRV

#endif
