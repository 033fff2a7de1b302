#ifndef DPAL_LOADDEFECTS_H
#define DPAL_LOADDEFECTS_H

#include <cstdint>

// Layout of the column masking table in the memory of GigE cameras with column masking.
namespace QRV {
namespace DPC {
namespace LoadDefects {

static const std::uint64_t DPC_DATA_SIZE_REG_ADDR = 0x19104;
static const std::uint64_t DPC_DATA_RW_MEMORY_ADDR = 0x19108;

} // namespace LoadDefects
} // namespace DPC
} // namespace QRV

#endif
