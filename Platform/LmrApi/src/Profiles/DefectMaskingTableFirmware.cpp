/*
 * Reads a table of defect rectangles from camera memory, keeps its entry count register current
 * and masks the rectangles in frames. DecodeTable is the shared step: Recount uses it on attach
 * and after table writes, and CorrectFrame decodes the table afresh for each frame while masking
 * is on. MaskedFrame does the pixel work.
 */
#include "Profiles/DefectMaskingTableFirmware.h"

#include "Profiles/MaskedFrame.h"

#include <LmrApi/Virtual/Device.h>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

namespace
{

const char* const enableFeature = "DefectMaskEnable";

std::uint16_t Be16(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    // High byte first: 0x01 0x2C gives 300.
    return static_cast<std::uint16_t>(bytes[offset] << 8 | bytes[offset + 1]);
}

bool IsEndMarker(const std::vector<std::uint8_t>& record)
{
    const std::vector<std::uint8_t> marker{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    return record == marker;
}

bool IsPacketTrailer(const std::vector<std::uint8_t>& record)
{
    // A record of nothing but 0xFF also ends the table; the end marker differs in its last four
    // bytes, which are zero.
    return record == std::vector<std::uint8_t>(record.size(), 0xFF);
}

}

void DefectMaskingTableFirmware::OnAttached(Device& device)
{
    Recount(device);
}

LmrErrorType DefectMaskingTableFirmware::OnMemoryWritten(Device& device, std::uint64_t address, std::uint64_t size)
{
    // Writes that end at or below the table start are ignored. The count register lies there, so
    // Recount's own write to 0x19104 could not meet this test and cause another recount.
    if (address + size > tableAddress)
        Recount(device);
    return LmrErrorSuccess;
}

void DefectMaskingTableFirmware::CorrectFrame(Device& device, std::uint8_t* buffer, std::size_t bufferSize,
                                              std::uint32_t width, std::uint32_t height,
                                              LmrPixelFormatType pixelFormat)
{
    if (!IsMaskingOn(device))
        return;
    std::int64_t sensorWidth = 0;
    device.Features().GetInteger("SensorWidth", sensorWidth);
    MaskedFrame frame(buffer, bufferSize, width, height, pixelFormat);
    for (const DefectMaskRecord& record : DecodeTable(device))
    {
        // A whole row has no neighbours to its left and right, only the rows around it.
        if (record.width >= sensorWidth)
            frame.FillFromAboveAndBelow(record.x, record.y, record.width, record.height);
        else
            frame.FillFromLeftAndRight(record.x, record.y, record.width, record.height);
    }
}

std::vector<DefectMaskRecord> DefectMaskingTableFirmware::DecodeTable(Device& device)
{
    std::uint32_t maxEntries = 0;
    device.Memory().ReadRegister(maxEntriesRegister, maxEntries);
    std::vector<DefectMaskRecord> records;
    std::vector<std::uint8_t> bytes(recordSize);
    for (std::uint32_t i = 0; i < maxEntries; ++i)
    {
        // Record i sits at tableAddress + 8 * i, so record 2 is at 0x19310. The first unreadable
        // record, end marker or trailer ends the list, and whatever lies behind it is ignored.
        if (device.Memory().Read(tableAddress + i * recordSize, bytes) != LmrErrorSuccess || IsEndMarker(bytes) ||
            IsPacketTrailer(bytes))
            break;
        records.push_back({Be16(bytes, 0), Be16(bytes, 2), Be16(bytes, 4), Be16(bytes, 6)});
    }
    return records;
}

void DefectMaskingTableFirmware::Recount(Device& device)
{
    device.Memory().WriteRegister(entryCountRegister, static_cast<std::uint32_t>(DecodeTable(device).size()));
}

bool DefectMaskingTableFirmware::IsMaskingOn(Device& device)
{
    // The profile may declare the feature as a Boolean or as one of two enumerations, whose active
    // entries are On and Enabled. Another entry or a failed read counts as off.
    const FeatureProfile feature = device.Features().Get(enableFeature);
    if (feature.type == LmrFeatureDataBool)
        return feature.boolValue;
    std::string entry;
    return device.Features().GetEnum(enableFeature, entry) == LmrErrorSuccess && (entry == "On" || entry == "Enabled");
}

}
}
}
