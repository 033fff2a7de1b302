#ifndef LMRAPI_VIRTUAL_MEMORYREGIONPROFILE_H
#define LMRAPI_VIRTUAL_MEMORYREGIONPROFILE_H

#include <cstdint>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// A mapped range of camera memory; addresses outside every region fail.
struct MemoryRegionProfile
{
    std::uint64_t address = 0;
    std::uint64_t size = 0;
    bool writable = true;
    bool persistent = true;
    // Copied to the start of the region; the rest is zero.
    std::vector<std::uint8_t> initialContent;
};

}
}

#endif
