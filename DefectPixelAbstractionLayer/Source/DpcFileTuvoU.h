#ifndef DPAL_DPCFILETUVOU_H
#define DPAL_DPCFILETUVOU_H

#include "DefectPixelAbstractionLayer/Source/DpcFileOrbeno.h"

namespace QRV {
namespace DPC {

// Builder and reader of the single defect file of a Tuvo U camera: a 12-byte header, info
// blocks of 16 entries and up to four orientations, with x mirrored in the X and XY sets.
class DpcFileTuvoU : public DpcFileOrbeno
{
public:
    DpcFileTuvoU(ReverseCapability capability, std::uint32_t width, std::uint32_t height);

    boost::shared_ptr<DataHelper> createFileData() override;

    std::vector<std::uint16_t> calculateDataSet(ReverseCapability orientation);

    static SensorDefectList getSensorDefectsListFromRawData(const std::vector<std::uint8_t>& bytes,
                                                            std::uint16_t width, std::uint16_t height);
};

} // namespace DPC
} // namespace QRV

#endif
