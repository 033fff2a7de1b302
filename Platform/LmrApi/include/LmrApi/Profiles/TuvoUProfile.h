#ifndef LMRAPI_PROFILES_TUVOUPROFILE_H
#define LMRAPI_PROFILES_TUVOUPROFILE_H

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

// A camera of the Tuvo U family: correction sets "Factory" and "User" chosen with "CorrectionSetSelector";
// the one file "DefectPixelCorrection" shows the storage of the selected set as a Tuvo U DPC file.
struct TuvoUOptions
{
    std::string id = "DEV_TUVOU_0001";
    std::string name = "Tuvo U 500";
    std::string model = "Tuvo U 500-30c";
    std::string serialNumber = "TU0001";
    std::int64_t sensorWidth = 640;
    std::int64_t sensorHeight = 480;
    bool reverseX = true;
    bool reverseY = true;
    // The factory list of the "Factory" set; the sensor streams exactly these defects.
    std::vector<PixelRun> factoryDefects = {{12, 8, 1}, {300, 50, 1}, {400, 60, 3}};
    std::uint64_t setFileCapacity = 16384;
    // PixelFormat entries; empty gives the Mono formats.
    std::vector<EnumEntryProfile> pixelFormats;
};

CameraProfile MakeTuvoUProfile(const TuvoUOptions& options = TuvoUOptions());

// The Tuvo U DPC file with the normal orientation only, as the camera maker stores a factory list.
std::vector<std::uint8_t> EncodeTuvoUDefectFile(const std::vector<PixelRun>& defects, std::uint32_t width,
                                                std::uint32_t height);

}
}
}

#endif
