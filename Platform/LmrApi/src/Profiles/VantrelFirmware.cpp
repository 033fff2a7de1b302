/*
 * Simulates a camera's flash file store behind a block of registers and two data windows, and uses
 * the stored user file to repair defective pixels in frames. Register writes reach
 * OnMemoryWritten, which keeps the selection, offset and length and passes commands on; upload
 * packets go to ReceivePacket. Slow steps advance on status reads, not on time, so a client has to
 * poll. Replacing the user file needs this order: select it, unlock and erase, poll until erased,
 * set the length, unlock and start the upload, send packets, poll until valid.
 */
#include "Profiles/VantrelFirmware.h"

#include <LmrApi/Virtual/Device.h>

#include <algorithm>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

const std::string VantrelFirmware::UserFileName = "UserDefectFlashFile";
const std::string VantrelFirmware::FactoryFileName = "FactoryDefectFlashFile";

namespace
{

constexpr std::uint64_t FlashFileMaxSize = 0x1A0A0;
constexpr std::uint64_t FlashFileLength = 0x1A0A4;
constexpr std::uint64_t FlashFileReadOffset = 0x1A0A8;
constexpr std::uint64_t FlashFileUploadLength = 0x1A0AC;
constexpr std::uint64_t FlashFileStatus = 0x1A0B0;
constexpr std::uint64_t FlashFileCommand = 0x1A0B4;
constexpr std::uint64_t FlashFileSelectID = 0x1A0BC;

constexpr std::uint32_t ERASED = 0xFFFFFFFE;
constexpr std::uint32_t UPLOADING = 0xFFFFFE00;
constexpr std::uint32_t INVALID = 0xFFFFFC00;
constexpr std::uint32_t VALID = 0xFFFFF800;
constexpr std::uint32_t PROCESSING = 0xFFFFFFC0;
constexpr std::uint32_t PROCESSING_ERROR = 0xFFFFF000;
constexpr std::uint32_t ERASING = 0xFE000000;
constexpr std::uint32_t ERASE_ERROR = 0xFC000000;
constexpr std::uint32_t UNAVAILABLE = 0xE0000000;

constexpr std::uint32_t START_UPLOAD = 2;
constexpr std::uint32_t ERASE = 5;
constexpr std::uint32_t CLEAR_ERROR = 6;

// Window packets begin with a big-endian 32-bit file offset, so a full 504-byte window carries 500
// bytes of file.
constexpr std::size_t OFFSET_SIZE = 4;
constexpr std::size_t HEADER_SIZE = 4096;
constexpr std::size_t RECORD_SIZE = 8;
constexpr int REACH = 4;

// True only if the access holds all four bytes of the register: for the one at 0x1A0B4, four bytes
// from 0x1A0B4 do, four from 0x1A0B2 do not.
bool Covers(std::uint64_t address, std::uint64_t size, std::uint64_t registerAddress)
{
    return address <= registerAddress && registerAddress + 4 <= address + size;
}

struct Record
{
    std::uint32_t column;
    std::uint32_t row;
    // Bit 8 is the neighbour 4 columns to the left, bit 4 the defect itself, bit 0 the neighbour 4
    // columns to the right.
    std::uint32_t mask;
};

// Does no bounds check; the caller must make sure that position + 4 lies within the bytes.
std::uint32_t Read32(const std::vector<std::uint8_t>& bytes, std::size_t position, bool littleEndian)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
    {
        const std::size_t shift = littleEndian ? 8 * i : 8 * (3 - i);
        value |= static_cast<std::uint32_t>(bytes[position + i]) << shift;
    }
    return value;
}

std::uint32_t Read16(const std::vector<std::uint8_t>& bytes, std::size_t position, bool littleEndian)
{
    return littleEndian ? bytes[position] | bytes[position + 1] << 8 : bytes[position] << 8 | bytes[position + 1];
}

// The records of a neighbour-byte defect file, as far as the bytes hold them.
std::vector<Record> DecodeDefectFile(const std::vector<std::uint8_t>& bytes)
{
    std::vector<Record> records;
    if (bytes.size() < HEADER_SIZE)
        return records;
    // All ones reads the same in either byte order, so this word can be tested before the order of
    // the records is known.
    const bool littleEndian = Read32(bytes, 0, true) == 0xFFFFFFFF;
    // The count is read as little-endian whatever the flag says, and a negative one is taken as
    // zero.
    const auto announced = static_cast<std::int32_t>(Read32(bytes, 12, true));
    const std::size_t count = announced < 0 ? 0 : static_cast<std::size_t>(announced);
    // Stops at the last whole record: with a count of 2 and 4108 bytes, only the record at 4096 to
    // 4103 is returned.
    for (std::size_t i = 0; i < count && HEADER_SIZE + RECORD_SIZE * (i + 1) <= bytes.size(); ++i)
    {
        const std::size_t position = HEADER_SIZE + RECORD_SIZE * i;
        records.push_back(Record{Read16(bytes, position, littleEndian), Read16(bytes, position + 2, littleEndian),
                                 Read32(bytes, position + 4, littleEndian) & 0x1FF});
    }
    return records;
}

std::uint32_t PixelAt(const std::uint8_t* buffer, std::size_t index, std::size_t bytesPerPixel)
{
    if (bytesPerPixel == 1)
        return buffer[index];
    return buffer[2 * index] | buffer[2 * index + 1] << 8;
}

void SetPixel(std::uint8_t* buffer, std::size_t index, std::size_t bytesPerPixel, std::uint32_t value)
{
    if (bytesPerPixel == 1)
    {
        buffer[index] = static_cast<std::uint8_t>(value);
        return;
    }
    buffer[2 * index] = static_cast<std::uint8_t>(value);
    buffer[2 * index + 1] = static_cast<std::uint8_t>(value >> 8);
}

}

VantrelFirmware::VantrelFirmware(const VantrelOptions& options)
    : options(options)
{
    // This map also defines which IDs exist: one without an entry has no status, reads as
    // unavailable and ignores commands.
    statusById[UserFileId] = VALID;
    statusById[FactoryFileId] = VALID;
}

void VantrelFirmware::OnAttached(Device& device)
{
    device.Memory().WriteRegister(FlashFileMaxSize, options.maxFileSize);
    device.Memory().WriteRegister(FlashFileStatus, UNAVAILABLE);
}

void VantrelFirmware::OnMemoryRead(Device& device, std::uint64_t address, std::uint64_t size)
{
    // Reading the status is what moves an erase or a store forward, so this read has side effects.
    if (Covers(address, size, FlashFileStatus))
        device.Memory().WriteRegister(FlashFileStatus, ReadStatus(device));
    if (Covers(address, size, FlashFileLength))
    {
        std::vector<std::uint8_t> content;
        const std::string name = SelectedFileName();
        if (!name.empty())
            device.Files().GetContent(name, content);
        device.Memory().WriteRegister(FlashFileLength, static_cast<std::uint32_t>(content.size()));
    }
    // The window answers only reads that begin at its first byte, since each one yields a packet
    // with its own offset header.
    if (address == DownloadWindow)
        FillDownloadWindow(device, size);
}

LmrErrorType VantrelFirmware::OnMemoryWritten(Device& device, std::uint64_t address, std::uint64_t size)
{
    std::uint32_t value = 0;
    const auto written = [&](std::uint64_t registerAddress) {
        return Covers(address, size, registerAddress)
               && device.Memory().ReadRegister(registerAddress, value) == LmrErrorSuccess;
    };
    // Selection, offset and length are taken before the command, so one write over the whole
    // register block runs the command with the values it brought along.
    if (written(FlashFileSelectID))
        selectedId = value;
    if (written(FlashFileReadOffset))
        readPosition = value;
    if (written(FlashFileUploadLength))
        uploadLength = value;
    if (written(FlashFileCommand))
        RunCommand(value);
    // The size check guarantees ReceivePacket a complete offset header.
    if (address == UploadWindow && size >= OFFSET_SIZE)
    {
        std::vector<std::uint8_t> packet(size);
        if (device.Memory().Read(address, packet) == LmrErrorSuccess)
            ReceivePacket(packet);
    }
    return LmrErrorSuccess;
}

// Replaces each listed pixel by the rounded mean of the neighbours its mask allows in the same
// row. The frame stays as it is while the user file is not valid, for example during an erase or
// upload.
void VantrelFirmware::CorrectFrame(Device& device, std::uint8_t* buffer, std::size_t bufferSize, std::uint32_t width,
                                   std::uint32_t height, LmrPixelFormatType)
{
    bool enabled = false;
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    if (device.Features().GetBool("DefectMaskEnable", enabled) != LmrErrorSuccess || !enabled || pixels == 0)
        return;
    const std::size_t bytesPerPixel = bufferSize / pixels;
    if (statusById[UserFileId] != VALID || (bytesPerPixel != 1 && bytesPerPixel != 2))
        return;
    std::vector<std::uint8_t> content;
    device.Files().GetContent(UserFileName, content);
    for (const Record& record : DecodeDefectFile(content))
    {
        // The file may come from a client, so its coordinates can lie outside this frame.
        if (record.row >= height || record.column >= width)
            continue;
        std::uint64_t sum = 0;
        std::uint32_t used = 0;
        for (int offset = -REACH; offset <= REACH; ++offset)
        {
            const std::int64_t column = static_cast<std::int64_t>(record.column) + offset;
            // The mask is not enough on its own: an uploaded one could name the defect itself or
            // columns beyond the row's ends, which would read from another row.
            if (offset == 0 || (record.mask & (1u << (REACH - offset))) == 0 || column < 0 || column >= width)
                continue;
            // Works in place, so a neighbour repaired by an earlier record contributes its
            // repaired value.
            sum += PixelAt(buffer, static_cast<std::size_t>(record.row) * width + column, bytesPerPixel);
            ++used;
        }
        // Adding used / 2 rounds to nearest: neighbours 10 and 11 give (21 + 1) / 2 = 11. Without
        // a usable neighbour the pixel keeps its value.
        if (used > 0)
            SetPixel(buffer, static_cast<std::size_t>(record.row) * width + record.column, bytesPerPixel,
                     static_cast<std::uint32_t>((sum + used / 2) / used));
    }
}

// Returns the status of the selected file and completes a pending step when its reads are used up.
// With flash access switched off it returns 0 and nothing advances.
std::uint32_t VantrelFirmware::ReadStatus(Device& device)
{
    if (!options.flashFileAccess)
        return 0;
    std::uint32_t* status = SelectedStatus();
    if (!status)
        return UNAVAILABLE;
    // A stuck step does not count as busy here, so its status is returned unchanged on each read.
    const bool busy = (*status == ERASING && !options.faults.stuckErasing)
                      || (*status == PROCESSING && !options.faults.stuckProcessing);
    // With readsLeft at 3, two reads still report the busy status and the third completes the
    // step; 0 and 1 both complete on the first read.
    if (!busy || (readsLeft > 0 && --readsLeft > 0))
        return *status;
    if (*status == ERASING)
    {
        device.Files().SetContent(SelectedFileName(), {});
        *status = options.faults.eraseError ? ERASE_ERROR : ERASED;
    }
    else if (options.faults.processingError)
        *status = PROCESSING_ERROR;
    else
    {
        std::vector<std::uint8_t> stored = uploadBuffer;
        // The damage goes into a copy and the status still becomes valid, so a client notices it
        // only by reading the file back.
        if (options.faults.corruptStore && !stored.empty())
            stored.back() ^= 0xFF;
        device.Files().SetContent(SelectedFileName(), stored);
        *status = VALID;
    }
    return *status;
}

// Erase and upload each need the privilege command directly before them, because any other command
// withdraws the privilege.
void VantrelFirmware::RunCommand(std::uint32_t command)
{
    // Saved first, since the next line already overwrites the flag with what this command grants
    // to its successor.
    const bool wasPrivileged = privileged;
    privileged = command == options.privilegeCommand;
    std::uint32_t* status = SelectedStatus();
    if (!status)
        return;
    if (command == CLEAR_ERROR)
    {
        // Leads to invalid rather than valid: the file must be erased before an upload can start.
        if (*status == ERASE_ERROR || *status == PROCESSING_ERROR)
            *status = INVALID;
        return;
    }
    // The factory copy is never erased or written.
    if (!wasPrivileged || selectedId != UserFileId)
        return;
    const bool busy = *status == ERASING || *status == UPLOADING || *status == PROCESSING;
    if (command == ERASE && !busy)
    {
        *status = ERASING;
        readsLeft = options.statusReadsPerStep;
    }
    else if (command == START_UPLOAD && *status == ERASED && uploadLength > 0 && uploadLength <= options.maxFileSize)
    {
        *status = UPLOADING;
        // Sized in full up front so that packets can be placed by offset in any order.
        uploadBuffer.assign(uploadLength, 0);
        received = 0;
    }
}

// Copies one packet into the upload buffer. For a length of 1200, packets of 500, 500 and 200
// bytes end the upload, and the file itself is written later by ReadStatus.
void VantrelFirmware::ReceivePacket(const std::vector<std::uint8_t>& packet)
{
    std::uint32_t* status = SelectedStatus();
    if (!status || *status != UPLOADING)
        return;
    const std::uint32_t offset = Read32(packet, 0, false);
    const std::size_t size = packet.size() - OFFSET_SIZE;
    // A packet beyond the announced length ends the upload as invalid, before anything is copied
    // outside the buffer.
    if (offset + size > uploadBuffer.size())
    {
        *status = INVALID;
        return;
    }
    std::copy(packet.begin() + OFFSET_SIZE, packet.end(), uploadBuffer.begin() + offset);
    received += size;
    if (received >= uploadBuffer.size())
    {
        *status = PROCESSING;
        readsLeft = options.statusReadsPerStep;
    }
}

// Builds a packet of offset and data, then moves the position on, so repeated reads walk through
// the file: two 504-byte reads deliver bytes 0 to 499 and 500 to 999.
void VantrelFirmware::FillDownloadWindow(Device& device, std::uint64_t size)
{
    if (size < OFFSET_SIZE || size > WindowSize)
        return;
    std::vector<std::uint8_t> content;
    const std::string name = SelectedFileName();
    if (!name.empty())
        device.Files().GetContent(name, content);
    // The fault shifts only the announced offset; the data still comes from readPosition.
    const std::uint32_t offset = readPosition + (options.faults.wrongDownloadOffset ? 4 : 0);
    std::vector<std::uint8_t> packet{static_cast<std::uint8_t>(offset >> 24), static_cast<std::uint8_t>(offset >> 16),
                                     static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset)};
    for (std::uint64_t i = 0; i + OFFSET_SIZE < size; ++i)
    {
        const std::uint64_t position = readPosition + i;
        // Bytes past the end of the file read as 0xFF, so the client needs the length register to
        // know where to stop.
        packet.push_back(position < content.size() ? content[position] : 0xFF);
    }
    device.Memory().Write(DownloadWindow, packet);
    readPosition += static_cast<std::uint32_t>(size - OFFSET_SIZE);
}

std::string VantrelFirmware::SelectedFileName() const
{
    if (selectedId == UserFileId)
        return UserFileName;
    if (selectedId == FactoryFileId)
        return FactoryFileName;
    return std::string();
}

std::uint32_t* VantrelFirmware::SelectedStatus()
{
    const auto found = statusById.find(selectedId);
    return found == statusById.end() ? nullptr : &found->second;
}

}
}
}
