/*
 * Reads and writes the defect pixel list of a camera as a file in its flash memory, driven through
 * registers. A transfer selects the file by its id, clears a pending error, checks the status and
 * then moves the data in packets that carry their own offset. Writing validates and encodes the
 * list with NeighborByteEncoding, erases the stored file, uploads the new one and downloads it
 * again to compare. Restoring copies the factory file over the user file by the same path. The
 * camera has a single correction set here, so the set arguments do not influence the result. The
 * file size limit is read once at construction and bounds both transfers and defect counts.
 */
#include "DefectPixelAbstractionLayer/Source/DpcAdapterVantrelWithPython.h"

#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "QRVTools/src/Exception.h"

#include <boost/format.hpp>
#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include <algorithm>
#include <limits>
#include <thread>

namespace QRV {
namespace DPC {

namespace VantrelWithPython {

const std::string dpcFeatureName = "DefectMaskEnable";
const std::string deviceModelFeatureName = "DeviceModelName";
const std::string serialNumberFeatureName = "DeviceSerialNumber";

CameraInfo initializeCameraInfo(boost::shared_ptr<CameraAbstraction> camera)
{
    CameraInfo info;
    const std::vector<std::string> features = camera->GetAvailableFeatures();
    const auto has = [&features](const std::string& name) {
        return std::find(features.begin(), features.end(), name) != features.end();
    };
    // Model and serial number are optional and stay at their initial values when the camera lacks
    // the feature.
    if (has(deviceModelFeatureName))
    {
        info.modelName = camera->GetFeatureStringValue(deviceModelFeatureName);
    }
    if (has(serialNumberFeatureName))
    {
        info.serialNumber = camera->GetFeatureStringValue(serialNumberFeatureName);
    }
    // Read without asking whether they exist, so an exception from one of these calls ends the
    // construction of the adapter.
    info.sensorWidth = camera->GetFeatureIntegerValue("SensorWidth");
    info.sensorHeight = camera->GetFeatureIntegerValue("SensorHeight");
    info.sensorType = camera->GetFeatureEnumValue("SensorType");
    return info;
}

} // namespace VantrelWithPython

using namespace VantrelWithPython;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Registers of the flash file access. FlashFileSelectID chooses the file that length, status and
// commands then refer to, so a transfer writes it first.
constexpr std::uint64_t ControlsInquiry1 = 0x14000;
constexpr std::uint64_t FlashFileMaxSize = 0x1A0A0;
constexpr std::uint64_t FlashFileLength = 0x1A0A4;
constexpr std::uint64_t FlashFileReadOffset = 0x1A0A8;
constexpr std::uint64_t FlashFileUploadLength = 0x1A0AC;
constexpr std::uint64_t FlashFileStatus = 0x1A0B0;
constexpr std::uint64_t FlashFileCommand = 0x1A0B4;
constexpr std::uint64_t FlashFileSelectID = 0x1A0BC;
// The transfer buffers hold one packet each: the offset in OFFSET_SIZE bytes, then the data.
// Uploads write the first, downloads read the second.
constexpr std::uint64_t FileUploadTransferBuffer = 0x1A100;
constexpr std::uint64_t FileDownloadTransferBuffer = 0x1AA00;

// Bit 22 of ControlsInquiry1, tested by CameraSupportsFlashFileAccess.
constexpr std::uint32_t FLASH_FILE_ACCESS_BIT = 0x400000;
constexpr std::uint32_t OFFSET_SIZE = 4;
// The flash file keeps this much beside the defect records.
constexpr std::uint64_t RESERVED_FILE_BYTES = 4352;
constexpr std::uint64_t RECORD_SIZE = 8;
const std::string SET_NAME = "Defect Pixel List";

// Declared as not returning, so functions and the polling handlers can end with it without a
// return value.
[[noreturn]] void fail(const std::string& text)
{
    throw System::Exception(text, true);
}

std::uint64_t maxDefectsFor(std::uint64_t maxFileSize)
{
    // Rounds down to whole records: 5152 bytes leave 800 for records and give 100 defects, and
    // 5159 bytes still give 100. The comparison keeps a size below the reserved part from wrapping
    // around in the unsigned subtraction.
    return maxFileSize < RESERVED_FILE_BYTES ? 0 : (maxFileSize - RESERVED_FILE_BYTES) / RECORD_SIZE;
}

std::uint32_t packetCount(std::uint64_t size)
{
    // Rounds up: MaxPacketDataSize bytes need one packet, one byte more needs two, and zero bytes
    // need none.
    return static_cast<std::uint32_t>((size + MaxPacketDataSize - 1) / MaxPacketDataSize);
}

// False when a pixel is not a pixel or lies beyond the 16-bit coordinates of the file.
bool pixelCoordinates(const SensorDefectList& defects, bool skipOtherKinds, std::vector<PixelCoords>& coordinates)
{
    // 65535 is still accepted, 65536 is not; without the limit the casts below would silently cut
    // the coordinate to another pixel.
    constexpr std::uint32_t largest = std::numeric_limits<std::uint16_t>::max();
    for (const SensorDefectPtr& defect : defects)
    {
        // A null entry is treated like a defect of another kind: skipped or refused, depending on
        // skipOtherKinds.
        if (!defect || defect->GetSensorDefectType() != SensorDefectType::Pixel)
        {
            if (skipOtherKinds)
            {
                continue;
            }
            return false;
        }
        // The type was tested just above, so the static cast needs no further check.
        const auto pixel = boost::static_pointer_cast<PixelDefect>(defect);
        if (pixel->getX() > largest || pixel->getY() > largest)
        {
            return false;
        }
        // The row comes first: a pixel with x 5 and y 9 is stored as (9, 5).
        coordinates.emplace_back(static_cast<std::uint16_t>(pixel->getY()), static_cast<std::uint16_t>(pixel->getX()));
    }
    return true;
}

} // namespace

// Defaults for the camera: the privilege command is sent before an erase and before an upload, and
// the other three control pollStatus. The wait is a replaceable function, so polling can run
// without real delays.
DpcAdapterVantrelWithPython::Settings::Settings()
    : privilegeCommand(FCMD_SET_FLASH_FILE_PRIVILEGE_LEVEL)
    , pollPeriod(ErasePoolPeriod)
    , pollTimeout(std::chrono::seconds(60))
    , wait([](std::chrono::milliseconds period) { std::this_thread::sleep_for(period); })
{
}

DpcAdapterVantrelWithPython::DpcAdapterVantrelWithPython(const boost::shared_ptr<CameraAbstraction>& camera,
                                                         const Settings& settings)
    : m_camera(camera)
    , m_sensorWidth(static_cast<std::int32_t>(camera->GetFeatureIntegerValue("SensorWidth")))
    , m_sensorHeight(static_cast<std::int32_t>(camera->GetFeatureIntegerValue("SensorHeight")))
    , m_correctionSet(boost::make_shared<CorrectionSet>(SET_NAME))
    , m_cameraInfo(initializeCameraInfo(camera))
    , m_maxFileSize(camera->ReadRegisterLumraLegacy(FlashFileMaxSize))
    , m_settings(settings)
{
    // Depends on both the camera info and the file size limit, so it is filled in once both
    // members exist. IsSpaceSufficient relies on it.
    m_cameraInfo.maxDefects = maxDefectsFor(m_maxFileSize);
}

int DpcAdapterVantrelWithPython::GetSensorWidth()
{
    return m_sensorWidth;
}

int DpcAdapterVantrelWithPython::GetSensorHeight()
{
    return m_sensorHeight;
}

std::vector<boost::shared_ptr<CorrectionSet>> DpcAdapterVantrelWithPython::GetAvailableCorrectionSets()
{
    // The same object is handed out on each call, also as the default set.
    return {m_correctionSet};
}

boost::shared_ptr<CorrectionSet> DpcAdapterVantrelWithPython::GetDefaultCorrectionSet()
{
    return m_correctionSet;
}

// Does nothing: with a single set the default cannot change.
void DpcAdapterVantrelWithPython::SetDefaultCorrectionSet(const boost::shared_ptr<CorrectionSet>&)
{
}

bool DpcAdapterVantrelWithPython::IsCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>&)
{
    // One switch for the whole camera, which is why the set is not consulted here or in
    // SetCorrectionSetEnabled.
    return m_camera->GetFeatureBooleanValue(dpcFeatureName);
}

void DpcAdapterVantrelWithPython::SetCorrectionSetEnabled(const boost::shared_ptr<CorrectionSet>&,
                                                          const bool& enabled)
{
    m_camera->SetFeatureBooleanValue(dpcFeatureName, enabled);
}

std::vector<SensorDefectType> DpcAdapterVantrelWithPython::GetAvailableDefectTypes()
{
    // Matches pixelCoordinates, which refuses other kinds when a list is validated.
    return {SensorDefectType::Pixel};
}

bool DpcAdapterVantrelWithPython::IsCorrectionSetReadable(const boost::shared_ptr<CorrectionSet>&)
{
    return true;
}

std::vector<boost::shared_ptr<SensorDefect>>
DpcAdapterVantrelWithPython::ReadCorrectionSet(const boost::shared_ptr<CorrectionSet>&)
{
    // Checked here because DownloadFlashFile starts writing registers without asking whether the
    // camera has flash files.
    if (!CameraSupportsFlashFileAccess())
    {
        fail("Camera does not support Flash file access!");
    }
    Bytes bytes;
    DownloadFlashFile(FF_ID_UserDefect, bytes);
    return DecodeBinaryDefectFile(bytes);
}

bool DpcAdapterVantrelWithPython::IsCorrectionSetWritable(const boost::shared_ptr<CorrectionSet>&)
{
    return true;
}

bool DpcAdapterVantrelWithPython::IsCorrectionSetAvailable(const boost::shared_ptr<CorrectionSet>& set)
{
    return IsCorrectionSetWritable(set);
}

void DpcAdapterVantrelWithPython::WriteCorrectionSet(const boost::shared_ptr<CorrectionSet>& set,
                                                     const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    // Validity and space are both settled before the first register is written for the upload, so
    // a refused list leaves the stored file alone.
    if (!IsCorrectionSetValid(set, defects))
    {
        fail("The given CorrectionSet is invalid!");
    }
    if (!IsSpaceSufficient(set, defects))
    {
        fail("Not enough flash memory for the given CorrectionSet!");
    }
    Bytes bytes = CreateBinaryDefectFile(defects, m_cameraInfo);
    UploadDefectivePixelList(bytes);
}

bool DpcAdapterVantrelWithPython::IsSpaceSufficient(const boost::shared_ptr<CorrectionSet>&,
                                                    const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    // Compares counts, not bytes. With a limit of 100 defects a list of 100 fits and one of 101
    // does not.
    return static_cast<std::uint64_t>(defects.size()) <= m_cameraInfo.maxDefects;
}

bool DpcAdapterVantrelWithPython::IsCorrectionSetValid(const boost::shared_ptr<CorrectionSet>&,
                                                       const std::vector<boost::shared_ptr<SensorDefect>>& defects)
{
    // Works on its own coordinates and encoding, so pixels that the validation removes are gone
    // only from these copies and the caller's list stays whole.
    std::vector<PixelCoords> coordinates;
    // Strict here: one null entry or one defect that is not a pixel makes the list invalid,
    // whereas CreateBinaryDefectFile skips such entries.
    if (!pixelCoordinates(defects, false, coordinates))
    {
        return false;
    }
    NeighborByteEncoding encoding;
    encoding.Initialize(m_cameraInfo, coordinates);
    if (!encoding.Generate1DNbEncodingFromDefectList())
    {
        return false;
    }
    return ValidateDefectivePixelCoordinates(coordinates, encoding);
}

// Copies the factory file byte for byte into the user file, without decoding it. If the factory
// file is empty, UploadFlashFile raises before the erase and the user file stays.
void DpcAdapterVantrelWithPython::RestoreFactorySettings(const boost::shared_ptr<CorrectionSet>&)
{
    Bytes bytes;
    DownloadFlashFile(FF_ID_FactoryDefect, bytes);
    UploadDefectivePixelList(bytes);
}

bool DpcAdapterVantrelWithPython::IsRestoreFactorySettingsAvailable(const boost::shared_ptr<CorrectionSet>&)
{
    return true;
}

// The set holds the factory defects afterwards and is not empty; the set pointer is left as it is.
void DpcAdapterVantrelWithPython::EraseCorrectionSet(boost::shared_ptr<CorrectionSet>& set)
{
    RestoreFactorySettings(set);
}

// Needs both the feature bit and a status that reports a file system. Without the bit the status
// register is not read.
bool DpcAdapterVantrelWithPython::CameraSupportsFlashFileAccess()
{
    if ((m_camera->ReadRegisterLumraLegacy(ControlsInquiry1) & FLASH_FILE_ACCESS_BIT) == 0)
    {
        return false;
    }
    return readStatus() != FF_STAT_NO_FILE_SYSTEM;
}

// Clears a pending error so that the next command can start. True means there was no error or the
// clear command was written; it does not say that the error is gone, so callers read the status
// again. Only a failing write of that command gives false.
bool DpcAdapterVantrelWithPython::HandleErrorStatus()
{
    const std::uint32_t status = readStatus();
    if (status != FF_STAT_PROCESSING_ERROR && status != FF_STAT_ERASE_ERROR)
    {
        return true;
    }
    try
    {
        writeCommand(FCMD_CLEAR_ERROR);
    }
    catch (const System::Exception&)
    {
        return false;
    }
    return true;
}

// Reads one packet and checks that it is the expected one. The first four bytes are the offset in
// big-endian order, so 00 00 02 00 means 512. The data is copied before the comparison, so the
// destination has been overwritten even when the result is false.
bool DpcAdapterVantrelWithPython::ReadDataPacket(int offset, std::uint8_t* destination, int length, int)
{
    Bytes packet(static_cast<std::size_t>(length) + OFFSET_SIZE);
    m_camera->ReadMemory(FileDownloadTransferBuffer, packet);
    std::copy(packet.begin() + OFFSET_SIZE, packet.end(), destination);
    const std::uint32_t packetOffset = static_cast<std::uint32_t>(packet[0]) << 24
                                       | static_cast<std::uint32_t>(packet[1]) << 16
                                       | static_cast<std::uint32_t>(packet[2]) << 8 | packet[3];
    return packetOffset == static_cast<std::uint32_t>(offset);
}

// Fills bytes with the file of the given id. Problems are raised as exceptions, so a normal return
// gives true.
bool DpcAdapterVantrelWithPython::DownloadFlashFile(std::uint64_t fileId, std::vector<std::uint8_t>& bytes)
{
    m_camera->WriteRegisterLumraLegacy(FlashFileSelectID, static_cast<std::uint32_t>(fileId));
    if (!HandleErrorStatus())
    {
        fail("Flash file error handling failed");
    }
    if (readStatus() != FF_STAT_FILE_VALID)
    {
        fail("Flash status error");
    }
    const std::uint32_t length = m_camera->ReadRegisterLumraLegacy(FlashFileLength);
    // An empty file leaves bytes as it was passed in; the callers here pass an empty vector and
    // get it back empty.
    if (length == 0)
    {
        return true;
    }
    if (length % 4 != 0)
    {
        fail("fileSize no multiple of 4");
    }
    // Checked before the resize, so a wrong length from the register cannot lead to a huge
    // allocation.
    if (length > m_maxFileSize)
    {
        fail((boost::format("The flash file length of %1% bytes exceeds the maximum file size of %2% bytes.") % length
              % m_maxFileSize)
                 .str());
    }
    bytes.resize(length);
    // Set once for the whole file. The loop does not write it again and counts on the camera
    // moving on with each packet; the offset inside the packet shows when it did not.
    m_camera->WriteRegisterLumraLegacy(FlashFileReadOffset, 0);
    const std::uint32_t packets = packetCount(length);
    for (std::uint32_t packet = 0; packet < packets; ++packet)
    {
        const std::uint32_t offset = packet * MaxPacketDataSize;
        // The last packet may be shorter: for a length of MaxPacketDataSize + 8 the second pass
        // has the offset MaxPacketDataSize and the size 8.
        const std::uint32_t size = std::min(MaxPacketDataSize, length - offset);
        if (!ReadDataPacket(static_cast<int>(offset), bytes.data() + offset, static_cast<int>(size),
                            static_cast<int>(packet)))
        {
            fail("Could not read data packet.");
        }
    }
    return true;
}

std::vector<boost::shared_ptr<SensorDefect>>
DpcAdapterVantrelWithPython::DecodeBinaryDefectFile(const std::vector<std::uint8_t>& bytes)
{
    return NeighborByteEncoding::DecodeBinaryDefectFile(bytes);
}

void DpcAdapterVantrelWithPython::WriteDataPacket(std::uint32_t offset, const std::uint8_t* source,
                                                  std::uint32_t length, int)
{
    // The packet is the big-endian offset followed by the data.
    Bytes packet(4 + static_cast<std::size_t>(length));
    for (int i = 0; i < 4; ++i)
    {
        // Shifts by 24, 16, 8 and 0, so the offset 512 becomes 00 00 02 00, the layout that
        // ReadDataPacket takes apart.
        packet[i] = static_cast<std::uint8_t>(offset >> (24 - 8 * i));
    }
    std::copy(source, source + length, packet.begin() + 4);
    m_camera->WriteMemory(FileUploadTransferBuffer, packet);
}

// Erases the file and waits for the result. The status argument receives the last status that was
// seen, also when the erase fails with an exception from the polling handler.
void DpcAdapterVantrelWithPython::EraseFlashFile(std::uint64_t fileId, std::uint64_t privilegeCommand,
                                                 std::uint64_t& status)
{
    m_camera->WriteRegisterLumraLegacy(FlashFileSelectID, static_cast<std::uint32_t>(fileId));
    if (!HandleErrorStatus())
    {
        fail("Failed to handle error status");
    }
    status = readStatus();
    // A file that is already erased is not erased again.
    if (status == FF_STAT_ERASED)
    {
        return;
    }
    // The privilege command goes directly before the erase command; UploadFlashFile sends it once
    // more for the upload.
    writeCommand(privilegeCommand);
    writeCommand(FCMD_FLASH_FILE_ERASE);
    // The handler ends the polling with true, continues with false while the erase is running, and
    // raises for a status that fits neither.
    pollStatus("erase", [this, &status](std::uint32_t current) {
        status = current;
        if (current == FF_STAT_ERASED)
        {
            return true;
        }
        if (current == FF_STAT_ERASING)
        {
            return false;
        }
        if (current == FF_STAT_ERASE_ERROR)
        {
            // Tries to clear the error on the camera before raising, so it is not left pending for
            // the next transfer.
            HandleErrorStatus();
            fail("Failed to handle error status");
        }
        fail("Flash Erase command failed. Flash File Status invalid.");
    });
}

void DpcAdapterVantrelWithPython::UploadFlashFile(std::uint64_t fileId, std::uint64_t privilegeCommand,
                                                  std::vector<std::uint8_t>& bytes)
{
    // An empty file is refused before the erase, so uploading nothing cannot be used to empty the
    // stored file.
    if (bytes.empty())
    {
        fail("Cannot upload empty file!");
    }
    // Checked before the erase so that a file the camera cannot take leaves the stored one intact.
    const std::uint64_t size = bytes.size();
    if (size % 4 != 0)
    {
        fail("File size is not multiple of 4.");
    }
    if (size > m_maxFileSize)
    {
        fail("File too big! File size exceeds " + std::to_string(m_maxFileSize));
    }
    m_camera->WriteRegisterLumraLegacy(FlashFileSelectID, static_cast<std::uint32_t>(fileId));
    std::uint64_t status = 0;
    EraseFlashFile(fileId, privilegeCommand, status);
    // Reads the status afresh and gives a file that is not erased yet one more attempt. An erase
    // that raised does not get here.
    if (readStatus() != FF_STAT_ERASED)
    {
        EraseFlashFile(fileId, privilegeCommand, status);
    }
    writeCommand(privilegeCommand);
    // The camera is told the length before the start command, and the packets follow only after
    // that command.
    m_camera->WriteRegisterLumraLegacy(FlashFileUploadLength, static_cast<std::uint32_t>(size));
    writeCommand(FCMD_START_FLASH_FILE_UPLOAD);
    const std::uint32_t packets = packetCount(size);
    for (std::uint32_t packet = 0; packet < packets; ++packet)
    {
        const std::uint32_t offset = packet * MaxPacketDataSize;
        // Same split as in DownloadFlashFile: full packets first, then the remainder.
        const std::uint32_t length = std::min<std::uint32_t>(MaxPacketDataSize, static_cast<std::uint32_t>(size) - offset);
        WriteDataPacket(offset, bytes.data() + offset, length, static_cast<int>(packet));
    }
    // The packets are sent without checks in between; whether the camera took the file shows only
    // here, when the status becomes valid.
    pollStatus("upload", [this](std::uint32_t current) {
        if (current == FF_STAT_FILE_VALID)
        {
            return true;
        }
        if (current == FF_STAT_PROCESSING || current == FF_STAT_FILE_UPLOADING)
        {
            return false;
        }
        if (current == FF_STAT_PROCESSING_ERROR)
        {
            HandleErrorStatus();
            fail("Upload failed.");
        }
        fail("Flash Upload command failed. Flash File Status invalid.");
    });
}

// Writes the user file and reads it back to compare each byte. A mismatch is raised after the
// flash has changed, so the earlier list is no longer there at that point.
void DpcAdapterVantrelWithPython::UploadDefectivePixelList(std::vector<std::uint8_t>& bytes)
{
    if (!CameraSupportsFlashFileAccess())
    {
        fail("The camera does not support flash file access!");
    }
    UploadFlashFile(FF_ID_UserDefect, m_settings.privilegeCommand, bytes);
    Bytes stored;
    DownloadFlashFile(FF_ID_UserDefect, stored);
    if (stored != bytes)
    {
        fail("DPC data downloaded does not match the correction data saved! ");
    }
}

std::vector<std::uint8_t>
DpcAdapterVantrelWithPython::CreateBinaryDefectFile(const std::vector<boost::shared_ptr<SensorDefect>>& defects,
                                                    CameraInfo cameraInfo)
{
    std::vector<PixelCoords> coordinates;
    // False here means a pixel beyond the 16-bit range, since other kinds are skipped. The
    // coordinates then stop at that pixel, and the check further down refuses the list before a
    // file is made from the part.
    const bool representable = pixelCoordinates(defects, true, coordinates);
    NeighborByteEncoding encoding;
    encoding.Initialize(cameraInfo, coordinates);
    if (!encoding.Generate1DNbEncodingFromDefectList())
    {
        fail("Generate1DNbEncodingFromDefectImage() failed");
    }
    if (!representable || !ValidateDefectivePixelCoordinates(coordinates, encoding))
    {
        fail("ValidateDefectivePixelCoordinates() failed");
    }
    // Sized after the validation. That passes only when it found nothing to remove, so the file
    // covers all the pixels that were collected.
    Bytes bytes(encoding.GetDefectFileSize());
    if (!encoding.PrepareBinaryDefectFile(bytes))
    {
        fail("PrepareBinaryDefectFile() failed");
    }
    return bytes;
}

// Judges by the encoding alone. The two removal calls change it, so the later checks see what the
// earlier ones left, and the encoding is only fit for a file when the result is true.
bool DpcAdapterVantrelWithPython::ValidateDefectivePixelCoordinates(std::vector<PixelCoords>&,
                                                                    NeighborByteEncoding& encoding)
{
    // Each check is stored before they are combined, so all three run even when the first has
    // already found something.
    const bool outOfRange = !encoding.RemoveOutOfRangeDefects(m_cameraInfo).empty();
    const bool uncorrectable = !encoding.RemoveUncorrectableDefects().empty();
    const bool unrecommended = !encoding.GetUnrecommendedDefects().empty();
    return !outOfRange && !uncorrectable && !unrecommended;
}

// Gives the status of the file selected last through FlashFileSelectID.
std::uint32_t DpcAdapterVantrelWithPython::readStatus()
{
    return m_camera->ReadRegisterLumraLegacy(FlashFileStatus);
}

void DpcAdapterVantrelWithPython::writeCommand(std::uint64_t command)
{
    m_camera->WriteRegisterLumraLegacy(FlashFileCommand, static_cast<std::uint32_t>(command));
}

// Waits, reads the status and passes it to handle, until handle returns true or raises, or the
// time is used up. The first read comes after the first wait, and at least one read happens even
// with a timeout of zero.
template <typename Handle>
void DpcAdapterVantrelWithPython::pollStatus(const char* operation, Handle handle)
{
    // Counted in waited periods, so an injected wait that returns at once still ends the polling.
    const std::chrono::milliseconds step = std::max(m_settings.pollPeriod, std::chrono::milliseconds(1));
    std::chrono::milliseconds waited(0);
    do
    {
        // An empty wait function falls back to sleeping.
        if (m_settings.wait)
        {
            m_settings.wait(m_settings.pollPeriod);
        }
        else
        {
            std::this_thread::sleep_for(m_settings.pollPeriod);
        }
        // Adds the nominal period, not measured time, so register access does not count. A period
        // of 10 s with a limit of 60 s gives six reads; a period of zero counts as 1 ms and still
        // reaches the limit.
        waited += step;
        if (handle(readStatus()))
        {
            return;
        }
    } while (waited < m_settings.pollTimeout);
    fail((boost::format("The flash file %1% did not finish within %2% ms.") % operation % m_settings.pollTimeout.count())
             .str());
}

} // namespace DPC
} // namespace QRV
