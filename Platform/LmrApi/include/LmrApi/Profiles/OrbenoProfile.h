#ifndef LMRAPI_PROFILES_ORBENOPROFILE_H
#define LMRAPI_PROFILES_ORBENOPROFILE_H

#include <LmrApi/Profiles/PixelRun.h>
#include <LmrApi/Virtual/CameraProfile.h>
#include <LmrApi/Virtual/FeatureProfile.h>

#include <cstdint>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// A camera of the Orbeno family: correction sets "Preset" (read-only, the factory list) and "User"
// (writable, empty at first), each in its own file "DefectPixelCorrection<set>" holding an Orbeno DPC file;
// with "DeviceReset".
struct OrbenoOptions
{
    std::string id = "DEV_ORBENO_0001";
    std::string name = "Orbeno 1800";
    std::string model = "ORBENO 1800-60m";
    std::string serialNumber = "OR0001";
    std::int64_t sensorWidth = 640;
    std::int64_t sensorHeight = 480;
    // The four variants of the family: both reversals, X only, Y only, neither.
    bool reverseX = true;
    bool reverseY = true;
    // The factory list of the "Preset" set; the sensor streams exactly these defects.
    std::vector<PixelRun> factoryDefects = {{10, 20, 1}, {100, 30, 1}, {200, 40, 5}, {320, 200, 1}};
    std::uint64_t setFileCapacity = 16384;
    // PixelFormat entries; empty gives the Mono formats.
    std::vector<EnumEntryProfile> pixelFormats;
};

CameraProfile MakeOrbenoProfile(const OrbenoOptions& options = OrbenoOptions());

// The Orbeno DPC file of the camera's normal orientation, as the camera maker stores a factory list.
std::vector<std::uint8_t> EncodeOrbenoDefectFile(const std::vector<PixelRun>& defects, std::uint32_t width,
                                                 std::uint32_t height);

}
}
}

#endif
