/*
 * Holds a camera's address space as a map from start address to a region of bytes, and serves
 * reads and writes that may run across adjacent regions. One span walk decides whether a range is
 * fully covered, and Read and Write ask it about the whole range before copying, so an access that
 * hits a gap changes nothing. Registers are four-byte values layered on those two calls. The mutex
 * belongs to the owner and has to be recursive, because Read and Write call IsMapped while they
 * hold it.
 */
#include <LmrApi/Virtual/CameraMemory.h>

#include <algorithm>

namespace LmrApi
{
namespace Virtual
{

using Lock = std::lock_guard<std::recursive_mutex>;

CameraMemory::CameraMemory(std::recursive_mutex& memoryMutex, const std::vector<MemoryRegionProfile>& profiles)
    : mutex(memoryMutex)
{
    for (const MemoryRegionProfile& profile : profiles)
    {
        // The second test drops a region whose end address wraps round, since every later
        // comparison relies on address + size being a true end.
        if (profile.size == 0 || profile.address + profile.size < profile.address)
            continue;
        // Overlapping regions are dropped: every byte belongs to one region.
        auto next = regions.lower_bound(profile.address);
        // With a region stored at 0x1000, a new one at 0xF00 of size 0x100 ends exactly there and
        // is kept, while size 0x101 is dropped.
        if (next != regions.end() && next->first < profile.address + profile.size)
            continue;
        if (next != regions.begin())
        {
            auto previous = std::prev(next);
            // Checking the nearest earlier region is enough because the stored ones never overlap.
            // One that ends exactly at the new address is merely adjacent.
            if (previous->first + previous->second.size > profile.address)
                continue;
        }
        Region region;
        region.size = profile.size;
        region.writable = profile.writable;
        region.persistent = profile.persistent;
        region.bytes.assign(profile.size, 0);
        // Content longer than the region is cut off, and shorter content leaves the rest at zero.
        std::copy_n(profile.initialContent.begin(), std::min<std::uint64_t>(profile.initialContent.size(), profile.size),
                    region.bytes.begin());
        regions[profile.address] = std::move(region);
    }
}

// Splits a range into pieces that each lie in one region and passes visit the region start, the
// region, the offset in it, the length and the offset in the request. With regions of size 0x100
// at 0x1000 and 0x1100, a request for 0x20 bytes at 0x10F0 gives offset 0xF0, length 0x10, target
// 0, then offset 0, length 0x10, target 0x10. Spans before a gap are visited before the walk
// fails, so callers that copy check the range first.
template <typename Visit>
bool CameraMemory::ForEachSpan(std::uint64_t address, std::uint64_t size, Visit visit) const
{
    if (size == 0 || address + size < address)
        return false;
    std::uint64_t position = address;
    const std::uint64_t end = address + size;
    while (position < end)
    {
        // upper_bound finds the first region that starts after position, so the one before it is
        // the only region that can contain position.
        auto region = regions.upper_bound(position);
        if (region == regions.begin())
            return false;
        --region;
        const std::uint64_t regionEnd = region->first + region->second.size;
        if (position >= regionEnd)
            return false;
        const std::uint64_t spanEnd = std::min(end, regionEnd);
        if (!visit(region->first, region->second, position - region->first, spanEnd - position, position - address))
            return false;
        position = spanEnd;
    }
    return true;
}

bool CameraMemory::IsMapped(std::uint64_t address, std::uint64_t size) const
{
    Lock lock(mutex);
    return ForEachSpan(address, size, [](std::uint64_t, const Region&, std::uint64_t, std::uint64_t, std::uint64_t) {
        return true;
    });
}

// A single read-only region anywhere in the range makes the answer false. Write does not ask this
// itself.
bool CameraMemory::IsWritable(std::uint64_t address, std::uint64_t size) const
{
    Lock lock(mutex);
    return ForEachSpan(address, size,
                       [](std::uint64_t, const Region& region, std::uint64_t, std::uint64_t, std::uint64_t) {
                           return region.writable;
                       });
}

// The size of data on entry is the number of bytes requested, so the caller sizes the vector
// first.
LmrErrorType CameraMemory::Read(std::uint64_t address, std::vector<std::uint8_t>& data) const
{
    Lock lock(mutex);
    if (data.empty())
        return LmrErrorBadParameter;
    if (!IsMapped(address, data.size()))
        return LmrErrorInvalidAccess;
    ForEachSpan(address, data.size(),
                [&](std::uint64_t, const Region& region, std::uint64_t offset, std::uint64_t length,
                    std::uint64_t target) {
                    std::copy_n(region.bytes.begin() + offset, length, data.begin() + target);
                    return true;
                });
    return LmrErrorSuccess;
}

LmrErrorType CameraMemory::Write(std::uint64_t address, const std::vector<std::uint8_t>& data)
{
    Lock lock(mutex);
    if (data.empty())
        return LmrErrorBadParameter;
    if (!IsMapped(address, data.size()))
        return LmrErrorInvalidAccess;
    for (std::uint64_t position = 0; position < data.size();)
    {
        // std::prev is valid here because IsMapped has found a region for every byte and the lock
        // has been held since.
        auto region = std::prev(regions.upper_bound(address + position));
        const std::uint64_t offset = address + position - region->first;
        const std::uint64_t length = std::min<std::uint64_t>(data.size() - position, region->second.size - offset);
        std::copy_n(data.begin() + position, length, region->second.bytes.begin() + offset);
        if (region->second.persistent)
            dirty = true;
        position += length;
    }
    return LmrErrorSuccess;
}

// The first byte is the most significant: bytes 12 34 56 78 (hex) give 0x12345678. On failure
// value keeps what it had.
LmrErrorType CameraMemory::ReadRegister(std::uint64_t address, std::uint32_t& value) const
{
    std::vector<std::uint8_t> bytes(4);
    const LmrErrorType result = Read(address, bytes);
    if (result != LmrErrorSuccess)
        return result;
    value = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
            std::uint32_t(bytes[3]);
    return LmrErrorSuccess;
}

LmrErrorType CameraMemory::WriteRegister(std::uint64_t address, std::uint32_t value)
{
    const std::vector<std::uint8_t> bytes{std::uint8_t(value >> 24), std::uint8_t(value >> 16),
                                          std::uint8_t(value >> 8), std::uint8_t(value)};
    return Write(address, bytes);
}

// Returns a copy in which initialContent carries the current bytes, not those the camera started
// with. Saving the state depends on this.
std::vector<MemoryRegionProfile> CameraMemory::GetRegions() const
{
    Lock lock(mutex);
    std::vector<MemoryRegionProfile> result;
    for (const auto& entry : regions)
        result.push_back(MemoryRegionProfile{entry.first, entry.second.size, entry.second.writable,
                                             entry.second.persistent, entry.second.bytes});
    return result;
}

// The address has to be the exact start of a region and the size has to match, so content saved
// for another layout is refused. The dirty flag stays as it was, because restored bytes are
// already stored.
bool CameraMemory::RestoreRegion(std::uint64_t address, const std::vector<std::uint8_t>& content)
{
    Lock lock(mutex);
    auto region = regions.find(address);
    if (region == regions.end() || region->second.size != content.size())
        return false;
    region->second.bytes = content;
    return true;
}

bool CameraMemory::IsDirty() const
{
    Lock lock(mutex);
    return dirty;
}

void CameraMemory::ClearDirty()
{
    Lock lock(mutex);
    dirty = false;
}

}
}
