#ifndef LMRAPI_PROFILES_COLUMNMASKINGPROFILE_H
#define LMRAPI_PROFILES_COLUMNMASKINGPROFILE_H

#include <LmrApi/Virtual/CameraProfile.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// One record of the column mask table: a column and the rows masked in it (both inclusive).
struct ColumnMaskRecord
{
    std::uint16_t x;
    std::uint16_t firstRow;
    std::uint16_t lastRow;
};

struct ColumnMaskingOptions
{
    std::string id = "DEV_TUVO_G157_1";
    std::string model = "Tuvo G-157";
    std::string serialNumber = "TG157-0019305";
    std::uint32_t sensorWidth = 640;
    std::uint32_t sensorHeight = 480;
    // Which enable features the camera has; the firmware follows "DefectMaskColumnEnable" when present.
    bool columnEnableFeature = true;
    bool maskEnableFeature = false;
    bool maskingEnabled = false;
    // The table the camera starts with; unset means DefaultColumnMaskTable of the sensor height.
    std::optional<std::vector<ColumnMaskRecord>> table;
};

// A pixel, a part of a column and a whole column.
std::vector<ColumnMaskRecord> DefaultColumnMaskTable(std::uint32_t sensorHeight);

// An older GigE camera with column masking: the record count at 0x19104, then up to 64 big-endian records
// x, first row, last row from 0x19108 (388 bytes mapped in all), and "DefectMaskColumnEnable" (or
// "DefectMaskEnable"). The firmware masks the counted records in the frames while the feature is on.
CameraProfile MakeColumnMaskingProfile(const ColumnMaskingOptions& options = ColumnMaskingOptions());

}
}
}

#endif
