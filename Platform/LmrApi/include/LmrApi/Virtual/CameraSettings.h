#ifndef LMRAPI_VIRTUAL_CAMERASETTINGS_H
#define LMRAPI_VIRTUAL_CAMERASETTINGS_H

#include <LmrApi/LmrPixelFormat.h>
#include <LmrApi/Virtual/CameraProfile.h>

#include <cstdint>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// The kinds of camera that the default set and the camera configuration file can make.
enum class CameraKind
{
    Orbeno,
    TuvoU,
    QuorralPro,
    DefectMaskingGigE, // older GigE camera with the defect masking table
    ColumnMaskingGigE, // older GigE camera with the column masking table
    Plain              // a camera of a family without defect pixel correction
};

// Identity and sensor of one camera; the family's factory defects are laid out over the sensor size.
struct CameraSettings
{
    CameraKind kind = CameraKind::Plain;
    std::string id;
    std::string name;  // empty: the model
    std::string model; // also "DeviceModelName"
    std::string serialNumber;
    std::string interfaceId = "VirtualInterface0";
    TransportLayerKind transportLayer = TransportLayerKind::Maker;
    // "DeviceFamilyName" of a plain camera; the family kinds name their own family.
    std::string family;
    std::uint32_t width = 640;
    std::uint32_t height = 480;
    // Empty: the family's usual formats.
    std::vector<LmrPixelFormatType> pixelFormats;
    // Frames per second the camera starts with ("AcquisitionFrameRate").
    double frameRate = 30.0;
};

// Width and height a camera of the settings may have.
const std::uint32_t MinimumSensorSize = 64;
const std::uint32_t MaximumSensorSize = 8192;
// Frame rates a camera of the settings may start with, in frames per second.
const double MinimumFrameRate = 1.0;
const double MaximumFrameRate = 500.0;

CameraProfile MakeCamera(const CameraSettings& settings);

}
}

#endif
