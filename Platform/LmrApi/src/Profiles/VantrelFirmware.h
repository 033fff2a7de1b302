/*
 * Declares the simulated flash store together with the addresses and file IDs that the camera
 * profile shares with it. The override methods are its entry points; the private methods work on
 * one selected file and one transfer at a time.
 */
#ifndef LMRAPI_PROFILES_VANTRELFIRMWARE_H
#define LMRAPI_PROFILES_VANTRELFIRMWARE_H

#include <LmrApi/Profiles/VantrelProfile.h>
#include <LmrApi/Virtual/Firmware.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// The flash file system of a Vantrel camera. A file moves from valid through erasing, erased, uploading and
// processing back to valid; erasing and processing end after a number of status reads, not on the clock.
class VantrelFirmware : public Firmware
{
public:
    static constexpr std::uint64_t ControlsInquiry1 = 0x14000;
    static constexpr std::uint64_t RegisterBlock = 0x1A0A0;
    static constexpr std::uint64_t RegisterBlockSize = 0x20;
    static constexpr std::uint64_t UploadWindow = 0x1A100;
    static constexpr std::uint64_t DownloadWindow = 0x1AA00;
    // Includes the 4-byte offset header, which leaves 500 bytes for data.
    static constexpr std::uint64_t WindowSize = 504;
    static constexpr std::uint32_t UserFileId = 102101;
    static constexpr std::uint32_t FactoryFileId = 103100;
    static const std::string UserFileName;
    static const std::string FactoryFileName;

    explicit VantrelFirmware(const VantrelOptions& options);

    void OnAttached(Device& device) override;
    void OnMemoryRead(Device& device, std::uint64_t address, std::uint64_t size) override;
    LmrErrorType OnMemoryWritten(Device& device, std::uint64_t address, std::uint64_t size) override;
    void CorrectFrame(Device& device, std::uint8_t* buffer, std::size_t bufferSize, std::uint32_t width,
                      std::uint32_t height, LmrPixelFormatType pixelFormat) override;

private:
    std::uint32_t ReadStatus(Device& device);
    void RunCommand(std::uint32_t command);
    void ReceivePacket(const std::vector<std::uint8_t>& packet);
    void FillDownloadWindow(Device& device, std::uint64_t size);
    std::string SelectedFileName() const;
    // Null when the selected ID has no file; callers must check.
    std::uint32_t* SelectedStatus();

    VantrelOptions options;
    std::map<std::uint32_t, std::uint32_t> statusById;
    // Zero matches neither file, so a client must select one first.
    std::uint32_t selectedId = 0;
    // Set by the offset register and moved on by each download packet.
    std::uint32_t readPosition = 0;
    std::uint32_t uploadLength = 0;
    std::vector<std::uint8_t> uploadBuffer;
    std::size_t received = 0;
    // One counter and one buffer are enough because only the user file can be erased or uploaded.
    unsigned readsLeft = 0;
    // Holds for a single command after the privilege command.
    bool privileged = false;
};

}
}
}

#endif
