/*
 * Declares a camera fake that tests drive from two sides. The code under test uses the register
 * and memory overrides, while the test prepares files and faults beforehand and reads the logs
 * afterwards. Both sides share the file map and the selected id, which decides the file that
 * commands, status reads and transfers act on.
 */
#ifndef TESTS_DPAL_FAKEVANTRELCAMERA_H
#define TESTS_DPAL_FAKEVANTRELCAMERA_H

#include "tests/DefectPixelAbstractionLayer/FakeFeatureCamera.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace TarvelloTest {

// A Vantrel camera with a PYTHON sensor as its flash-file firmware behaves: flash files behind
// 32-bit registers and two transfer windows, a file state machine that moves on status reads
// (never on the clock), and faults that tests switch on. Camera access failures throw
// QRV::FeatureHelper::Exception.
class FakeVantrelCamera : public FakeFeatureCamera
{
public:
    // Readable registers are the inquiry, maximum size, length and status; writable ones are the
    // file id, read offset, upload length and command. The windows answer only to memory access,
    // and any other combination throws.
    static constexpr std::uint64_t ControlsInquiry1 = 0x14000;
    static constexpr std::uint64_t FlashFileMaxSize = 0x1A0A0;
    static constexpr std::uint64_t FlashFileLength = 0x1A0A4;
    static constexpr std::uint64_t FlashFileReadOffset = 0x1A0A8;
    static constexpr std::uint64_t FlashFileUploadLength = 0x1A0AC;
    static constexpr std::uint64_t FlashFileStatus = 0x1A0B0;
    static constexpr std::uint64_t FlashFileCommand = 0x1A0B4;
    static constexpr std::uint64_t FlashFileSelectID = 0x1A0BC;
    static constexpr std::uint64_t UploadWindow = 0x1A100;
    static constexpr std::uint64_t DownloadWindow = 0x1AA00;

    // Ids to write to FlashFileSelectID; both files exist from construction on.
    static constexpr std::uint64_t UserFile = 102101;
    static constexpr std::uint64_t FactoryFile = 103100;

    // The flags are looked at when the affected step happens, so a test may switch them in the
    // middle of a sequence.
    struct Faults
    {
        bool eraseError = false;
        bool processingError = false;
        // The stored file differs from the uploaded bytes in its last byte.
        bool corruptStore = false;
        bool wrongDownloadOffset = false;
        // Holds the file in ERASING for as long as the flag is set; clearing it lets polling go
        // on.
        bool stuckErasing = false;
        bool stuckProcessing = false;
        bool clearErrorWriteFails = false;
    };

    struct Packet
    {
        // For uploads this is the offset from the packet itself, for downloads the true read
        // position even under wrongDownloadOffset.
        std::uint32_t offset;
        // Payload bytes only, without the four offset bytes.
        std::size_t size;

        bool operator==(const Packet& other) const { return offset == other.offset && size == other.size; }
    };

    struct RegisterWrite
    {
        std::uint64_t address;
        std::uint32_t value;
    };

    FakeVantrelCamera(const std::string& sensorType, std::int64_t width, std::int64_t height,
                      std::uint32_t acceptedPrivilegeCommand);
    ~FakeVantrelCamera();

    void setFlashFile(std::uint64_t id, const std::vector<std::uint8_t>& data, std::uint32_t status);
    std::vector<std::uint8_t> flashFileData(std::uint64_t id) const;
    std::uint32_t flashFileStatus(std::uint64_t id) const;
    void setMaxFileSize(std::uint32_t size);
    void setFlashFileAccess(bool inquiryBit, bool fileSystem);
    // Status reads that an erase or the processing of an upload takes until its end state.
    void setPollsUntilDone(unsigned polls);
    Faults& faults();

    // Includes commands that had no effect, in the order they were written.
    std::vector<std::uint32_t> commands() const;
    std::vector<RegisterWrite> registerWrites() const;
    std::vector<Packet> uploadPackets() const;
    std::vector<Packet> downloadPackets() const;
    // Whole packets with their leading offset bytes, for checks of the byte order.
    std::vector<std::vector<std::uint8_t>> rawUploadPackets() const;

    std::uint32_t ReadRegisterLumraLegacy(const std::uint64_t& address) override;
    void WriteRegisterLumraLegacy(const std::uint64_t& address, std::uint32_t value) override;
    void ReadMemory(const std::uint64_t& address, std::vector<std::uint8_t>& bytes) override;
    void WriteMemory(const std::uint64_t& address, const std::vector<std::uint8_t>& bytes) override;

private:
    struct FlashFile
    {
        std::vector<std::uint8_t> data;
        std::uint32_t status;
    };

    FlashFile* selected();
    std::uint32_t readStatus();
    void runCommand(std::uint32_t command);
    void receivePacket(const std::vector<std::uint8_t>& bytes);

    std::map<std::uint64_t, FlashFile> m_files;
    std::uint64_t m_selectedId = 0;
    std::uint32_t m_maxFileSize = 8192;
    bool m_inquiryBit = true;
    bool m_fileSystem = true;
    unsigned m_pollsUntilDone = 2;
    // One counter for all files, loaded when an erase is accepted or an upload is complete.
    unsigned m_pollsLeft = 0;
    std::uint32_t m_acceptedPrivilege;
    // True only from the accepted privilege command until the next command of any kind.
    bool m_privileged = false;
    std::uint32_t m_uploadLength = 0;
    // Holds the upload apart from the file's data until processing succeeds.
    std::vector<std::uint8_t> m_uploadBuffer;
    std::size_t m_received = 0;
    std::uint32_t m_readPosition = 0;
    Faults m_faults;

    std::vector<std::uint32_t> m_commands;
    std::vector<RegisterWrite> m_registerWrites;
    std::vector<Packet> m_uploadPackets;
    std::vector<std::vector<std::uint8_t>> m_rawUploadPackets;
    std::vector<Packet> m_downloadPackets;
};

} // namespace TarvelloTest

#endif
