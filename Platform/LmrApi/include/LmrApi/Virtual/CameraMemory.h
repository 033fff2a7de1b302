#ifndef LMRAPI_VIRTUAL_CAMERAMEMORY_H
#define LMRAPI_VIRTUAL_CAMERAMEMORY_H

#include <LmrApi/LmrErrorType.h>
#include <LmrApi/Virtual/MemoryRegionProfile.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// The mapped memory of one camera: byte regions, registers big-endian. Thread-safe.
class CameraMemory
{
public:
    CameraMemory(std::recursive_mutex& mutex, const std::vector<MemoryRegionProfile>& regions);

    // Fails with -6 when any byte of the range is unmapped.
    LmrErrorType Read(std::uint64_t address, std::vector<std::uint8_t>& data) const;
    // The firmware's write: ignores the writable flag, still needs mapped bytes.
    LmrErrorType Write(std::uint64_t address, const std::vector<std::uint8_t>& data);
    LmrErrorType ReadRegister(std::uint64_t address, std::uint32_t& value) const;
    LmrErrorType WriteRegister(std::uint64_t address, std::uint32_t value);

    bool IsMapped(std::uint64_t address, std::uint64_t size) const;
    bool IsWritable(std::uint64_t address, std::uint64_t size) const;

    std::vector<MemoryRegionProfile> GetRegions() const;
    // Replaces a region's bytes when a region of that address and size exists.
    bool RestoreRegion(std::uint64_t address, const std::vector<std::uint8_t>& content);

    bool IsDirty() const;
    void ClearDirty();

private:
    struct Region
    {
        std::uint64_t size = 0;
        bool writable = true;
        bool persistent = true;
        std::vector<std::uint8_t> bytes;
    };

    template <typename Visit>
    bool ForEachSpan(std::uint64_t address, std::uint64_t size, Visit visit) const;

    std::recursive_mutex& mutex;
    std::map<std::uint64_t, Region> regions;
    bool dirty = false;
};

}
}

#endif
