/*
 * Applies the column mask table in device memory to a frame. CorrectFrame asks whether masking is
 * on, decodes the table afresh for that frame and fills the listed columns through MaskedFrame.
 */
#include "Profiles/ColumnMaskingFirmware.h"

#include "Profiles/MaskedFrame.h"

#include <LmrApi/Virtual/Device.h>

#include <algorithm>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

void ColumnMaskingFirmware::CorrectFrame(Device& device, std::uint8_t* buffer, std::size_t bufferSize,
                                         std::uint32_t width, std::uint32_t height, LmrPixelFormatType pixelFormat)
{
    if (!IsMaskingOn(device))
        return;
    MaskedFrame frame(buffer, bufferSize, width, height, pixelFormat);
    for (const ColumnMaskRecord& record : DecodeTable(device))
        frame.FillFromLeftAndRight(record.x, record.firstRow, 1, record.lastRow - record.firstRow + 1);
}

std::vector<ColumnMaskRecord> ColumnMaskingFirmware::DecodeTable(Device& device)
{
    std::uint32_t count = 0;
    device.Memory().ReadRegister(countRegister, count);
    // The cap is applied before the multiplication, so a count of 1000 reads 64 records of 6
    // bytes, 384 in all.
    std::vector<std::uint8_t> bytes(std::min(count, maxRecords) * recordSize);
    std::vector<ColumnMaskRecord> records;
    if (device.Memory().Read(tableAddress, bytes) != LmrErrorSuccess)
        return records;
    for (std::size_t offset = 0; offset < bytes.size(); offset += recordSize)
    {
        const auto field = [&bytes, offset](std::size_t index) {
            // Each field is two bytes, high byte first: 0x01 0x2C gives 300.
            return static_cast<std::uint16_t>(bytes[offset + 2 * index] << 8 | bytes[offset + 2 * index + 1]);
        };
        // Both rows are inclusive, so rows 2 to 5 make a height of 4 in CorrectFrame. Dropping
        // reversed pairs keeps that height at 1 or more.
        if (field(2) >= field(1))
            records.push_back({field(0), field(1), field(2)});
    }
    return records;
}

bool ColumnMaskingFirmware::IsMaskingOn(Device& device)
{
    // The column switch, where the device has one, takes precedence over the general switch.
    const char* const feature =
        device.Features().Has("DefectMaskColumnEnable") ? "DefectMaskColumnEnable" : "DefectMaskEnable";
    bool on = false;
    return device.Features().GetBool(feature, on) == LmrErrorSuccess && on;
}

}
}
}
