#ifndef LMRAPI_PROFILES_DEFECTMASKINGTABLEFIRMWARE_H
#define LMRAPI_PROFILES_DEFECTMASKINGTABLEFIRMWARE_H

#include <LmrApi/Profiles/DefectMaskingTableProfile.h>
#include <LmrApi/Virtual/Firmware.h>

#include <cstdint>
#include <vector>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// Keeps the entry count in step with the defect masking table and masks its rectangles in the frames while
// "DefectMaskEnable" is on.
class DefectMaskingTableFirmware : public Firmware
{
public:
    static constexpr std::uint64_t maxEntriesRegister = 0x19100;
    static constexpr std::uint64_t entryCountRegister = 0x19104;
    static constexpr std::uint64_t tableAddress = 0x19300;
    static constexpr std::uint64_t recordSize = 8;

    void OnAttached(Device& device) override;
    LmrErrorType OnMemoryWritten(Device& device, std::uint64_t address, std::uint64_t size) override;
    void CorrectFrame(Device& device, std::uint8_t* buffer, std::size_t bufferSize, std::uint32_t width,
                      std::uint32_t height, LmrPixelFormatType pixelFormat) override;

    // The records before the end marker (or before a packet trailer not yet overwritten), at most the maximum.
    static std::vector<DefectMaskRecord> DecodeTable(Device& device);

private:
    static void Recount(Device& device);
    static bool IsMaskingOn(Device& device);
};

}
}
}

#endif
