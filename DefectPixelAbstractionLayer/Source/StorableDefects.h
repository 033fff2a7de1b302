#ifndef DPAL_STORABLEDEFECTS_H
#define DPAL_STORABLEDEFECTS_H

#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"

#include <cstdint>

namespace QRV {
namespace DPC {

// A family stores only some defect kinds, but every family stores single pixels. A defect of another kind
// goes to the camera as the pixels it covers, so that the camera corrects the same pixels instead of
// losing the defect.
class StorableDefects
{
public:
    // The pixels the defect covers on a sensor of this size (a row or column runs across the whole sensor).
    static SensorDefectList pixelsOf(const SensorDefectPtr& defect, std::uint32_t sensorWidth,
                                     std::uint32_t sensorHeight);

    // The defects grouped by kind in the order of kinds, each group in list order; defects of a kind not
    // listed join the pixels, each pixel once. Clusters are never stored as such. Throws a QRV::System::Exception naming
    // the first defect that can be stored in no way (a family without single pixels).
    static SensorDefectList fit(const SensorDefectTypeList& kinds, const SensorDefectList& defects,
                                std::uint32_t sensorWidth, std::uint32_t sensorHeight);
};

} // namespace DPC
} // namespace QRV

#endif
