#ifndef LMRAPI_PROFILES_COLUMNMASKINGFIRMWARE_H
#define LMRAPI_PROFILES_COLUMNMASKINGFIRMWARE_H

#include <LmrApi/Profiles/ColumnMaskingProfile.h>
#include <LmrApi/Virtual/Firmware.h>

#include <cstdint>
#include <vector>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// Masks the counted records of the column mask table in the frames while the enable feature is on. The
// count is the host's to write.
class ColumnMaskingFirmware : public Firmware
{
public:
    static constexpr std::uint64_t countRegister = 0x19104;
    static constexpr std::uint64_t tableAddress = 0x19108;
    static constexpr std::uint64_t recordSize = 6;
    static constexpr std::uint32_t maxRecords = 64;

    void CorrectFrame(Device& device, std::uint8_t* buffer, std::size_t bufferSize, std::uint32_t width,
                      std::uint32_t height, LmrPixelFormatType pixelFormat) override;

    // The first records as the count register gives them (at most 64); records whose last row is above
    // their first mask nothing and are left out.
    static std::vector<ColumnMaskRecord> DecodeTable(Device& device);

private:
    static bool IsMaskingOn(Device& device);
};

}
}
}

#endif
