/*
 * Builds the virtual camera profile of a Tuvo GigE camera that masks parts of sensor columns. The
 * options supply identity, sensor size and the optional enable features. The mask records, either
 * the caller's or the defaults, are encoded big-endian into one memory region, and a
 * ColumnMaskingFirmware is attached to the profile.
 */
#include <LmrApi/Profiles/ColumnMaskingProfile.h>

#include "Profiles/ColumnMaskingFirmware.h"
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

// The count register followed by the records, as the camera keeps them.
std::vector<std::uint8_t> EncodeTable(const std::vector<ColumnMaskRecord>& records)
{
    std::vector<std::uint8_t> bytes = BigEndian32(static_cast<std::uint32_t>(records.size()));
    for (const ColumnMaskRecord& record : records)
    {
        AppendBigEndian16(bytes, record.x);
        AppendBigEndian16(bytes, record.firstRow);
        AppendBigEndian16(bytes, record.lastRow);
    }
    return bytes;
}

}

std::vector<ColumnMaskRecord> DefaultColumnMaskTable(std::uint32_t sensorHeight)
{
    // Row bounds are inclusive: 20 to 20 is one pixel, 30 to 34 is five, and a sensor height of
    // 1200 gives 0 to 1199, the whole column.
    return {{10, 20, 20}, {11, 30, 34}, {40, 0, static_cast<std::uint16_t>(sensorHeight - 1)}};
}

CameraProfile MakeColumnMaskingProfile(const ColumnMaskingOptions& options)
{
    using Table = ColumnMaskingFirmware;
    CameraProfile profile;
    profile.id = options.id;
    profile.name = options.model;
    profile.model = options.model;
    profile.serialNumber = options.serialNumber;
    AddGigECameraFeatures(profile, "Tuvo", options.serialNumber, options.sensorWidth, options.sensorHeight);
    if (options.columnEnableFeature)
        profile.AddFeature(FeatureProfile::Boolean("DefectMaskColumnEnable", options.maskingEnabled)).Persistent();
    if (options.maskEnableFeature)
        profile.AddFeature(FeatureProfile::Boolean("DefectMaskEnable", options.maskingEnabled)).Persistent();
    std::vector<ColumnMaskRecord> records = options.table ? *options.table : DefaultColumnMaskTable(options.sensorHeight);
    // Surplus records are cut from the end before encoding, so the stored count agrees with the
    // records that are kept.
    if (records.size() > Table::maxRecords)
        records.resize(Table::maxRecords);
    // The region spans the gap from the count register to the table plus room for maxRecords,
    // however few are stored at the start.
    const std::uint64_t size = (Table::tableAddress - Table::countRegister) + Table::maxRecords * Table::recordSize;
    profile.memoryRegions.push_back({Table::countRegister, size, true, true, EncodeTable(records)});
    profile.firmware = std::make_shared<ColumnMaskingFirmware>();
    return profile;
}

}
}
}
