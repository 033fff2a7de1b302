#ifndef DPAL_ESTABLISHEDGIGE_H
#define DPAL_ESTABLISHEDGIGE_H

#include <cstdint>
#include <string>

// Layout of the defect masking table in the memory of older GigE cameras.
namespace QRV {
namespace DPC {
namespace EstablishedGigE {

static const std::uint64_t REG_DefectNumMax = 0x19100;
static const std::uint64_t REG_DefectNumEntries = 0x19104;
static const std::uint64_t REG_ReadWriteBaseAddress = 0x19300;
static const std::uint32_t BytesPerRecord = 8;
static const std::uint32_t PvMaxGigEMemoryAccess = 256;
static const std::uint32_t MaxPacketSizeInBytes = 256;
static const std::uint64_t END_OF_PACKET = 0xFFFFFFFFFFFFFFFFull;
static const std::uint64_t END_OF_DEFINITION = 0x00000000FFFFFFFFull;
static const std::uint32_t SinglePixelRecordSize = 4;
static const std::uint32_t RowRecordSize = 6;
static const std::uint32_t ColumnRecordSize = 6;
static const std::uint32_t ClusterRecordSize = 8;
static const std::string DPC_FeatureName = "DefectMaskEnable";

} // namespace EstablishedGigE
} // namespace DPC
} // namespace QRV

#endif
