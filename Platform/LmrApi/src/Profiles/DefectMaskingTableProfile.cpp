/*
 * Builds the virtual camera profile of a Keldo GigE camera with a defect masking table. It adds
 * the common GigE features, an enable feature in the form the options ask for, and three memory
 * regions: maximum, entry count and table. The firmware attached at the end reads that memory, so
 * the addresses and record size come from its constants, and the byte layout must match its
 * DecodeTable.
 */
#include <LmrApi/Profiles/DefectMaskingTableProfile.h>

#include "Profiles/DefectMaskingTableFirmware.h"
#include "Profiles/GigECameraFeatures.h"

#include <memory>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

namespace
{

FeatureProfile EnableFeature(const DefectMaskingTableOptions& options)
{
    const bool on = options.maskingEnabled;
    switch (options.enableForm)
    {
    case DefectMaskEnableForm::OffOn:
        return FeatureProfile::Enumeration("DefectMaskEnable", {"Off", "On"}, on ? "On" : "Off");
    case DefectMaskEnableForm::DisabledEnabled:
        return FeatureProfile::Enumeration("DefectMaskEnable", {"Disabled", "Enabled"}, on ? "Enabled" : "Disabled");
    case DefectMaskEnableForm::Boolean:
        // Boolean leaves the switch and shares the final return, which also supplies the result
        // for a value that no case names.
        break;
    }
    return FeatureProfile::Boolean("DefectMaskEnable", on);
}

std::vector<std::uint8_t> EncodeTable(const std::vector<DefectMaskRecord>& records)
{
    std::vector<std::uint8_t> bytes;
    for (const DefectMaskRecord& record : records)
    {
        AppendBigEndian16(bytes, record.x);
        AppendBigEndian16(bytes, record.y);
        AppendBigEndian16(bytes, record.width);
        AppendBigEndian16(bytes, record.height);
    }
    // The end marker follows the last record, so an empty table is stored as these eight bytes
    // alone and decodes to no records.
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00});
    return bytes;
}

void AddTableMemory(CameraProfile& profile, const DefectMaskingTableOptions& options)
{
    using Table = DefectMaskingTableFirmware;
    const std::vector<DefectMaskRecord> records =
        options.table ? *options.table : DefaultDefectMaskTable(options.sensorWidth, options.sensorHeight);
    // The count is the firmware's: it recounts the stored table whenever the camera starts.
    profile.memoryRegions.push_back({Table::maxEntriesRegister, 4, false, false, BigEndian32(options.maxEntries)});
    profile.memoryRegions.push_back({Table::entryCountRegister, 4, false, false, {}});
    // Room for every record and the end marker behind the last one.
    const std::uint64_t tableSize = (static_cast<std::uint64_t>(options.maxEntries) + 1) * Table::recordSize;
    profile.memoryRegions.push_back({Table::tableAddress, tableSize, true, true, EncodeTable(records)});
}

}

std::vector<DefectMaskRecord> DefaultDefectMaskTable(std::uint32_t sensorWidth, std::uint32_t sensorHeight)
{
    const auto width = static_cast<std::uint16_t>(sensorWidth);
    const auto height = static_cast<std::uint16_t>(sensorHeight);
    // A single pixel, a full row, a full column, a run of five pixels and a block of 3 by 2. The
    // row is as wide as the sensor, which makes the firmware fill it from above and below instead
    // of from the sides.
    return {{10, 20, 1, 1}, {0, 100, width, 1}, {200, 0, 1, height}, {300, 150, 5, 1}, {400, 300, 3, 2}};
}

CameraProfile MakeDefectMaskingTableProfile(const DefectMaskingTableOptions& options)
{
    CameraProfile profile;
    profile.id = options.id;
    profile.name = options.model;
    profile.model = options.model;
    profile.serialNumber = options.serialNumber;
    AddGigECameraFeatures(profile, "Keldo", options.serialNumber, options.sensorWidth, options.sensorHeight);
    profile.AddFeature(EnableFeature(options)).Persistent();
    AddTableMemory(profile, options);
    profile.firmware = std::make_shared<DefectMaskingTableFirmware>();
    return profile;
}

}
}
}
