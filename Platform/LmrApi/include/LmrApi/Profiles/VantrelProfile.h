#ifndef LMRAPI_PROFILES_VANTRELPROFILE_H
#define LMRAPI_PROFILES_VANTRELPROFILE_H

#include <LmrApi/Virtual/CameraProfile.h>

#include <cstdint>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

struct VantrelDefect
{
    std::uint16_t column = 0;
    std::uint16_t row = 0;
};

// Firmware faults of a Vantrel camera, fixed when the camera is made.
struct VantrelFaults
{
    bool eraseError = false;
    bool processingError = false;
    // The stored user file differs from the uploaded bytes in its last byte.
    bool corruptStore = false;
    bool wrongDownloadOffset = false;
    bool stuckErasing = false;
    bool stuckProcessing = false;
};

// A Vantrel camera with a PYTHON sensor: its defect list lives in the user defect flash file, reached
// through the flash-file registers; a factory copy sits beside it.
struct VantrelOptions
{
    std::string id = "DEV_VANTREL_P1300";
    std::string modelName = "Vantrel P-1300";
    std::string serialNumber = "VT100001";
    bool bayer = false;
    std::int64_t width = 1280;
    std::int64_t height = 1024;
    std::uint32_t maxFileSize = 8192;
    bool flashFileAccess = true;
    bool defectMaskEnable = true;
    std::vector<VantrelDefect> factoryDefects = {{100, 200}, {640, 512}, {1001, 20}};
    // The factory-empty variant: a factory file of length 0.
    bool factoryEmpty = false;
    std::vector<VantrelDefect> userDefects = {{100, 200}, {640, 512}, {1001, 20}};
    // The word the firmware wants right before an erase or an upload command.
    std::uint32_t privilegeCommand = 0x50520001;
    // Status reads an erase, and the processing of an upload, take to finish.
    unsigned statusReadsPerStep = 2;
    VantrelFaults faults;
};

CameraProfile MakeVantrelProfile(const VantrelOptions& options = VantrelOptions());

// The neighbour-byte defect file of the pixels, with the neighbour masks the sensor type gives.
std::vector<std::uint8_t> MakeVantrelDefectFile(const VantrelOptions& options, const std::vector<VantrelDefect>& defects);

}
}
}

#endif
