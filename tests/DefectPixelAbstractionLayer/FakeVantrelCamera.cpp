/*
 * Simulates flash files that are selected, erased, uploaded and downloaded through registers and
 * two memory windows. Register writes select a file and issue commands, memory writes fill an
 * upload buffer, and status reads move a busy file to its end state. An upload therefore needs a
 * privileged erase, status reads until ERASED, a length, a privileged start, the packets, and
 * status reads until VALID. Commands that do not fit the state are ignored silently, while bad
 * addresses throw. Logs of commands, writes and packets let tests check the exact traffic.
 */
#include "tests/DefectPixelAbstractionLayer/FakeVantrelCamera.h"

#include "QRVTools/src/FeatureHelperException.h"

#include <boost/format.hpp>

#include <algorithm>

namespace TarvelloTest {

namespace {

// File states as the status register reports them. ERASING, UPLOADING and PROCESSING count as busy
// and block a new erase.
constexpr std::uint32_t ERASED = 0xFFFFFFFE;
constexpr std::uint32_t UPLOADING = 0xFFFFFE00;
constexpr std::uint32_t INVALID = 0xFFFFFC00;
constexpr std::uint32_t VALID = 0xFFFFF800;
constexpr std::uint32_t PROCESSING = 0xFFFFFFC0;
constexpr std::uint32_t PROCESSING_ERROR = 0xFFFFF000;
constexpr std::uint32_t ERASING = 0xFE000000;
constexpr std::uint32_t ERASE_ERROR = 0xFC000000;
constexpr std::uint32_t UNAVAILABLE = 0xE0000000;
constexpr std::uint32_t NO_FILE_SYSTEM = 0;

constexpr std::uint32_t START_UPLOAD = 2;
constexpr std::uint32_t ERASE = 5;
constexpr std::uint32_t CLEAR_ERROR = 6;

constexpr std::uint32_t FLASH_FILE_ACCESS_BIT = 0x400000;
// Packets in both transfer windows begin with a big-endian offset of this many bytes, followed by
// the payload.
constexpr std::size_t OFFSET_SIZE = 4;

// Being noreturn, it may end the default branch of a function that has to return a value.
[[noreturn]] void sdkFailure(const boost::format& text, LmrErrorType code)
{
    throw QRV::FeatureHelper::Exception(text.str(), code);
}

// The bytes 00 00 01 00 give 256. The caller must supply at least four bytes, which WriteMemory
// checks.
std::uint32_t bigEndian32(const std::vector<std::uint8_t>& bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16
           | static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

} // namespace

FakeVantrelCamera::FakeVantrelCamera(const std::string& sensorType, std::int64_t width, std::int64_t height,
                                     std::uint32_t acceptedPrivilegeCommand)
    : m_acceptedPrivilege(acceptedPrivilegeCommand)
{
    addIntegerFeature("SensorHeight", height);
    addIntegerFeature("SensorWidth", width);
    addStringFeature("DeviceModelName", "Vantrel P-1300");
    addStringFeature("DeviceSerialNumber", "VT0042");
    addBooleanFeature("DefectMaskEnable", false);
    // An empty sensor type leaves the SensorType feature out altogether, so tests can model a
    // camera without it.
    if (!sensorType.empty())
    {
        addEnumFeature("SensorType", {sensorType}, sensorType);
    }
    // Only the mask switch is the camera's to change; the rest it reports.
    for (const std::string& name : features().names())
    {
        setWritable(name, name == "DefectMaskEnable");
    }
    // Both files start empty but VALID, so even the first upload has to be preceded by an erase.
    m_files[UserFile] = FlashFile{{}, VALID};
    m_files[FactoryFile] = FlashFile{{}, VALID};
}

FakeVantrelCamera::~FakeVantrelCamera() = default;

void FakeVantrelCamera::setFlashFile(std::uint64_t id, const std::vector<std::uint8_t>& data, std::uint32_t status)
{
    m_files[id] = FlashFile{data, status};
}

std::vector<std::uint8_t> FakeVantrelCamera::flashFileData(std::uint64_t id) const
{
    // Throws std::out_of_range for an id that has no file.
    return m_files.at(id).data;
}

std::uint32_t FakeVantrelCamera::flashFileStatus(std::uint64_t id) const
{
    // Reads the state without advancing it, unlike a read of the status register.
    return m_files.at(id).status;
}

void FakeVantrelCamera::setMaxFileSize(std::uint32_t size)
{
    m_maxFileSize = size;
}

void FakeVantrelCamera::setFlashFileAccess(bool inquiryBit, bool fileSystem)
{
    m_inquiryBit = inquiryBit;
    m_fileSystem = fileSystem;
}

void FakeVantrelCamera::setPollsUntilDone(unsigned polls)
{
    m_pollsUntilDone = std::max(polls, 1u);
}

FakeVantrelCamera::Faults& FakeVantrelCamera::faults()
{
    return m_faults;
}

std::vector<std::uint32_t> FakeVantrelCamera::commands() const
{
    return m_commands;
}

std::vector<FakeVantrelCamera::RegisterWrite> FakeVantrelCamera::registerWrites() const
{
    return m_registerWrites;
}

std::vector<FakeVantrelCamera::Packet> FakeVantrelCamera::uploadPackets() const
{
    return m_uploadPackets;
}

std::vector<FakeVantrelCamera::Packet> FakeVantrelCamera::downloadPackets() const
{
    return m_downloadPackets;
}

std::vector<std::vector<std::uint8_t>> FakeVantrelCamera::rawUploadPackets() const
{
    return m_rawUploadPackets;
}

FakeVantrelCamera::FlashFile* FakeVantrelCamera::selected()
{
    const auto found = m_files.find(m_selectedId);
    // Null when the selected id has no file, as with the initial id 0; the callers have to handle
    // that.
    return found == m_files.end() ? nullptr : &found->second;
}

std::uint32_t FakeVantrelCamera::readStatus()
{
    if (!m_fileSystem)
    {
        return NO_FILE_SYSTEM;
    }
    FlashFile* file = selected();
    if (!file)
    {
        return UNAVAILABLE;
    }
    // A stuck fault makes the file count as idle here, so its status stays put and no poll is used
    // up.
    const bool busy = (file->status == ERASING && !m_faults.stuckErasing)
                      || (file->status == PROCESSING && !m_faults.stuckProcessing);
    // With 2 polls left, the first read takes the count to 1 and still reports the busy state; the
    // second reaches 0 and reports the end state. The test for 0 comes first so that the unsigned
    // count cannot wrap when setFlashFile planted a busy file.
    if (busy && (m_pollsLeft == 0 || --m_pollsLeft == 0))
    {
        if (file->status == ERASING)
        {
            // The data are gone even when the erase ends in an error.
            file->data.clear();
            file->status = m_faults.eraseError ? ERASE_ERROR : ERASED;
        }
        else if (m_faults.processingError)
        {
            file->status = PROCESSING_ERROR;
        }
        else
        {
            // Uploaded bytes become visible in the file only here, once processing is over.
            file->data = m_uploadBuffer;
            if (m_faults.corruptStore)
            {
                // Flips all bits of the last byte, so 0x00 becomes 0xFF while the length stays
                // right.
                file->data.back() ^= 0xFF;
            }
            file->status = VALID;
        }
    }
    return file->status;
}

void FakeVantrelCamera::runCommand(std::uint32_t command)
{
    m_commands.push_back(command);
    // A privilege lasts for one command: the old value is saved before this command overwrites it.
    // Privilege then ERASE works, but with CLEAR_ERROR in between the erase is ignored.
    const bool privileged = m_privileged;
    m_privileged = command == m_acceptedPrivilege;
    FlashFile* file = selected();
    if (command == CLEAR_ERROR)
    {
        // Needs no privilege. An error becomes INVALID, not VALID, so a new erase is still
        // required before an upload.
        if (file && (file->status == ERASE_ERROR || file->status == PROCESSING_ERROR))
        {
            file->status = INVALID;
        }
        return;
    }
    if (!file || !privileged)
    {
        // Nothing is thrown; the caller notices a refused command only by the unchanged status,
        // though it is in the command log.
        return;
    }
    const bool busy = file->status == ERASING || file->status == UPLOADING || file->status == PROCESSING;
    if (command == ERASE && !busy)
    {
        file->status = ERASING;
        m_pollsLeft = m_pollsUntilDone;
    }
    else if (command == START_UPLOAD && file->status == ERASED && m_uploadLength > 0)
    {
        // The length must have been written before this command, since it fixes the buffer size
        // and with it the point where the upload is complete.
        file->status = UPLOADING;
        m_uploadBuffer.assign(m_uploadLength, 0);
        m_received = 0;
    }
}

void FakeVantrelCamera::receivePacket(const std::vector<std::uint8_t>& bytes)
{
    // Logged before any check, so packets that are ignored or refused are recorded too.
    m_rawUploadPackets.push_back(bytes);
    const std::uint32_t offset = bigEndian32(bytes);
    const std::size_t size = bytes.size() - OFFSET_SIZE;
    m_uploadPackets.push_back(Packet{offset, size});
    FlashFile* file = selected();
    if (!file || file->status != UPLOADING)
    {
        return;
    }
    // For a 100-byte upload, offset 96 with 4 bytes just fits, while 8 bytes would reach 104 and
    // spoil the file.
    if (offset + size > m_uploadBuffer.size())
    {
        file->status = INVALID;
        return;
    }
    std::copy(bytes.begin() + OFFSET_SIZE, bytes.end(), m_uploadBuffer.begin() + offset);
    m_received += size;
    // Completion goes by the number of bytes received, not by offsets, so packets may arrive in
    // any order.
    if (m_received >= m_uploadBuffer.size())
    {
        file->status = PROCESSING;
        m_pollsLeft = m_pollsUntilDone;
    }
}

std::uint32_t FakeVantrelCamera::ReadRegisterLumraLegacy(const std::uint64_t& address)
{
    switch (address)
    {
    case ControlsInquiry1:
        // The low bits are set in both cases, so a caller has to test the access bit itself and
        // not just for a nonzero value.
        return m_inquiryBit ? FLASH_FILE_ACCESS_BIT | 0x3 : 0x3;
    case FlashFileMaxSize:
        return m_maxFileSize;
    case FlashFileStatus:
        return readStatus();
    case FlashFileLength:
    {
        FlashFile* file = selected();
        // Counts stored bytes, so it stays 0 from the end of an erase until processing has
        // finished.
        return file ? static_cast<std::uint32_t>(file->data.size()) : 0;
    }
    default:
        sdkFailure(boost::format("Error reading memory %1$#x.") % address, LmrErrorInvalidAccess);
    }
}

void FakeVantrelCamera::WriteRegisterLumraLegacy(const std::uint64_t& address, std::uint32_t value)
{
    // Fails before the command runs or is logged, so the file keeps its error state.
    if (address == FlashFileCommand && value == CLEAR_ERROR && m_faults.clearErrorWriteFails)
    {
        sdkFailure(boost::format("Error writing memory %1$#x.") % address, LmrErrorTimeout);
    }
    switch (address)
    {
    case FlashFileSelectID:
        m_selectedId = value;
        break;
    case FlashFileReadOffset:
        m_readPosition = value;
        break;
    case FlashFileUploadLength:
        m_uploadLength = value;
        break;
    case FlashFileCommand:
        runCommand(value);
        break;
    default:
        sdkFailure(boost::format("Error writing memory %1$#x.") % address, LmrErrorInvalidAccess);
    }
    // Reached only by accepted writes, because the failing paths throw first.
    m_registerWrites.push_back(RegisterWrite{address, value});
}

void FakeVantrelCamera::ReadMemory(const std::uint64_t& address, std::vector<std::uint8_t>& bytes)
{
    if (address != DownloadWindow || bytes.size() < OFFSET_SIZE)
    {
        sdkFailure(boost::format("Error reading memory %1$#x.") % address, LmrErrorInvalidAccess);
    }
    // The fault alters only the reported offset: a read at 0 claims 4, yet its payload still
    // starts at byte 0.
    const std::uint32_t offset = m_readPosition + (m_faults.wrongDownloadOffset ? 4 : 0);
    bytes[0] = static_cast<std::uint8_t>(offset >> 24);
    bytes[1] = static_cast<std::uint8_t>(offset >> 16);
    bytes[2] = static_cast<std::uint8_t>(offset >> 8);
    bytes[3] = static_cast<std::uint8_t>(offset);
    const std::size_t size = bytes.size() - OFFSET_SIZE;
    FlashFile* file = selected();
    for (std::size_t i = 0; i < size; ++i)
    {
        const std::size_t position = m_readPosition + i;
        // Bytes past the end read as 0xFF. A 10-byte file read with 16 payload bytes from 0 gives
        // 10 real bytes and 6 fillers.
        bytes[OFFSET_SIZE + i] = file && position < file->data.size() ? file->data[position] : 0xFF;
    }
    m_downloadPackets.push_back(Packet{m_readPosition, size});
    // The position moves on by itself, so consecutive reads continue without a new offset write.
    m_readPosition += static_cast<std::uint32_t>(size);
}

void FakeVantrelCamera::WriteMemory(const std::uint64_t& address, const std::vector<std::uint8_t>& bytes)
{
    if (address != UploadWindow || bytes.size() < OFFSET_SIZE)
    {
        sdkFailure(boost::format("Error writing memory %1$#x.") % address, LmrErrorInvalidAccess);
    }
    receivePacket(bytes);
}

} // namespace TarvelloTest
