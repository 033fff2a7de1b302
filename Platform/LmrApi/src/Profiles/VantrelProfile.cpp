/*
 * Builds the description of a simulated camera: its features, memory regions, two defect files and
 * the firmware object that gives the regions their behaviour. The defect files are generated from
 * lists of coordinates in the layout that VantrelFirmware decodes, so header size, record size and
 * mask bits must stay the same on both sides. The same options go to the features, the files and
 * the firmware, which keeps the three consistent.
 */
#include <LmrApi/Profiles/VantrelProfile.h>

#include "Profiles/VantrelFirmware.h"

#include <LmrApi/Virtual/FeatureProfile.h>

#include <memory>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

namespace
{

constexpr int REACH = 4;
constexpr std::uint32_t FLASH_FILE_ACCESS_BIT = 0x400000;
constexpr std::uint32_t OTHER_INQUIRY_BITS = 0x3;

// Maps offset -4 to bit 8 and +4 to bit 0, the order in which CorrectFrame tests the mask. Offsets
// beyond REACH must be filtered out first, as the shift would be negative or leave the nine bits.
std::uint32_t OffsetBit(int offset)
{
    return 1u << (REACH - offset);
}

// The usable neighbours of a defect in its row: same colour, on the sensor, not defective.
std::uint32_t NeighbourMask(const VantrelOptions& options, const std::vector<VantrelDefect>& defects,
                            const VantrelDefect& defect)
{
    const int step = options.bayer ? 2 : 1;
    // In a Bayer row every second pixel has another colour: 0xAA sets bits 1, 3, 5 and 7, the odd
    // offsets. A lone Bayer defect far from the edges ends with 0x145, offsets -4, -2, 2 and 4.
    std::uint32_t unusable = OffsetBit(0) | (step == 2 ? 0xAAu : 0u);
    for (const VantrelDefect& other : defects)
    {
        const int offset = static_cast<int>(other.column) - static_cast<int>(defect.column);
        // The list contains the defect itself, hence the test for offset 0.
        if (other.row == defect.row && offset != 0 && offset >= -REACH && offset <= REACH && offset % step == 0)
            unusable |= OffsetBit(offset);
    }
    for (int offset = -REACH; offset <= REACH; ++offset)
    {
        const std::int64_t column = static_cast<std::int64_t>(defect.column) + offset;
        // For a lone mono defect in column 1, offsets -4 to -2 fall off the sensor and the mask
        // becomes 0x2F.
        if (column < 0 || column >= options.width)
            unusable |= OffsetBit(offset);
    }
    return ~unusable & 0x1FFu;
}

// Writes the lowest byte first and does not grow the vector, so the target range must already
// exist.
void Put(std::vector<std::uint8_t>& bytes, std::size_t position, std::uint32_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes[position + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> BigEndian(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

}

// Lays out a 4096-byte header and one 8-byte record per defect; three defects give 4120 bytes. An
// empty list still yields a full header with a count of zero.
std::vector<std::uint8_t> MakeVantrelDefectFile(const VantrelOptions& options, const std::vector<VantrelDefect>& defects)
{
    // Header bytes after the seven words keep this 0xFF fill.
    std::vector<std::uint8_t> bytes(4096 + 8 * defects.size(), 0xFF);
    // The decoder relies on two of these: the first marks the records as little-endian, matching
    // Put, and the fourth, at byte 12, is the record count.
    const std::uint32_t words[] = {0xFFFFFFFF,
                                   1,
                                   4096,
                                   static_cast<std::uint32_t>(defects.size()),
                                   8,
                                   static_cast<std::uint32_t>(options.width),
                                   static_cast<std::uint32_t>(options.height)};
    for (std::size_t i = 0; i < 7; ++i)
        Put(bytes, 4 * i, words[i], 4);
    std::size_t position = 4096;
    for (const VantrelDefect& defect : defects)
    {
        Put(bytes, position, defect.column, 2);
        Put(bytes, position + 2, defect.row, 2);
        // The extra bits lie above the nine mask bits and the decoder masks them off: 0x145 is
        // stored as 0xF145 and read back as 0x145.
        Put(bytes, position + 4, NeighbourMask(options, defects, defect) | 0xF000u, 4);
        position += 8;
    }
    return bytes;
}

CameraProfile MakeVantrelProfile(const VantrelOptions& options)
{
    CameraProfile profile;
    profile.id = options.id;
    profile.name = options.modelName;
    profile.model = options.modelName;
    profile.serialNumber = options.serialNumber;
    profile.AddFeature(FeatureProfile::String("DeviceModelName", options.modelName)).ReadOnly();
    profile.AddFeature(FeatureProfile::String("DeviceSerialNumber", options.serialNumber)).ReadOnly();
    profile.AddFeature(FeatureProfile::Integer("SensorWidth", options.width, 0, options.width)).ReadOnly();
    profile.AddFeature(FeatureProfile::Integer("SensorHeight", options.height, 0, options.height)).ReadOnly();
    profile.AddFeature(FeatureProfile::Integer("Width", options.width, 1, options.width)).ReadOnly();
    profile.AddFeature(FeatureProfile::Integer("Height", options.height, 1, options.height)).ReadOnly();
    profile.AddFeature(FeatureProfile::Enumeration("SensorType", {"Mono", "Bayer"}, options.bayer ? "Bayer" : "Mono"))
        .ReadOnly();
    profile.AddFeature(FeatureProfile::Boolean("DefectMaskEnable", options.defectMaskEnable)).Persistent();

    // The access bit follows the same option that makes the firmware report status 0, so both
    // agree on whether the flash can be used: 0x400003 with access, 0x3 without.
    const std::uint32_t inquiry = OTHER_INQUIRY_BITS | (options.flashFileAccess ? FLASH_FILE_ACCESS_BIT : 0u);
    profile.memoryRegions.push_back({VantrelFirmware::ControlsInquiry1, 4, false, false, BigEndian(inquiry)});
    // Addresses and sizes come from the firmware class, because its hooks compare accesses against
    // the same constants.
    profile.memoryRegions.push_back(
        {VantrelFirmware::RegisterBlock, VantrelFirmware::RegisterBlockSize, true, false, {}});
    profile.memoryRegions.push_back({VantrelFirmware::UploadWindow, VantrelFirmware::WindowSize, true, false, {}});
    profile.memoryRegions.push_back({VantrelFirmware::DownloadWindow, VantrelFirmware::WindowSize, false, false, {}});

    // An empty factory file has no bytes at all, unlike one without defects, which still has its
    // header.
    const std::vector<std::uint8_t> factory =
        options.factoryEmpty ? std::vector<std::uint8_t>() : MakeVantrelDefectFile(options, options.factoryDefects);
    profile.files.push_back(FileProfile{VantrelFirmware::UserFileName, options.maxFileSize, true, true, true,
                                        MakeVantrelDefectFile(options, options.userDefects)});
    profile.files.push_back(
        FileProfile{VantrelFirmware::FactoryFileName, options.maxFileSize, false, true, true, factory});
    // Each call creates its own firmware, so profiles made separately share no flash state.
    profile.firmware = std::make_shared<VantrelFirmware>(options);
    return profile;
}

}
}
}
