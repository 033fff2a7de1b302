#ifndef LMRAPI_PROFILES_DEFECTMASKINGTABLEPROFILE_H
#define LMRAPI_PROFILES_DEFECTMASKINGTABLEPROFILE_H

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

// One rectangle of the defect masking table, in pixels.
struct DefectMaskRecord
{
    std::uint16_t x;
    std::uint16_t y;
    std::uint16_t width;
    std::uint16_t height;
};

// How the camera offers "DefectMaskEnable".
enum class DefectMaskEnableForm
{
    Boolean,
    OffOn,          // enumeration (Off, On)
    DisabledEnabled // enumeration (Disabled, Enabled)
};

struct DefectMaskingTableOptions
{
    std::string id = "DEV_KELDO_G311_1";
    std::string model = "Keldo G-311";
    std::string serialNumber = "KG311-0042817";
    std::uint32_t sensorWidth = 640;
    std::uint32_t sensorHeight = 480;
    DefectMaskEnableForm enableForm = DefectMaskEnableForm::Boolean;
    bool maskingEnabled = false;
    // The value of the maximum-entries register; the table has room for as many records and the end marker.
    std::uint32_t maxEntries = 128;
    // The table the camera starts with; unset means DefaultDefectMaskTable of the sensor size.
    std::optional<std::vector<DefectMaskRecord>> table;
};

// A pixel, a whole row, a whole column, a pixel row and a cluster, in this order.
std::vector<DefectMaskRecord> DefaultDefectMaskTable(std::uint32_t sensorWidth, std::uint32_t sensorHeight);

// An older GigE camera with the defect masking table: registers for the maximum (0x19100) and the current
// number of entries (0x19104), big-endian records x, y, width, height from 0x19300 closed by the end
// marker FF FF FF FF 00 00 00 00, and "DefectMaskEnable". The firmware recounts the records after every
// write to the table and masks them in the frames while "DefectMaskEnable" is on.
CameraProfile MakeDefectMaskingTableProfile(const DefectMaskingTableOptions& options = DefectMaskingTableOptions());

}
}
}

#endif
