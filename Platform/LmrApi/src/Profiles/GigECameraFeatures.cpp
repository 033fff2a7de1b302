#include "Profiles/GigECameraFeatures.h"

#include <LmrApi/LmrPixelFormat.h>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

void AddGigECameraFeatures(CameraProfile& profile, const std::string& family, const std::string& serialNumber,
                           std::uint32_t sensorWidth, std::uint32_t sensorHeight)
{
    const std::int64_t width = sensorWidth;
    const std::int64_t height = sensorHeight;
    profile.AddFeature(FeatureProfile::String("DeviceVendorName", "Kestrova")).ReadOnly();
    profile.AddFeature(FeatureProfile::String("DeviceFamilyName", family)).ReadOnly();
    profile.AddFeature(FeatureProfile::String("DeviceModelName", profile.model)).ReadOnly();
    profile.AddFeature(FeatureProfile::String("DeviceSerialNumber", serialNumber)).ReadOnly();
    profile.AddFeature(FeatureProfile::String("DeviceFirmwareVersion", "01.54.17")).ReadOnly();
    profile.AddFeature(FeatureProfile::Integer("SensorWidth", width, width, width, 1)).ReadOnly();
    profile.AddFeature(FeatureProfile::Integer("SensorHeight", height, height, height, 1)).ReadOnly();
    profile.AddFeature(FeatureProfile::Integer("Width", width, 8, width, 8));
    profile.AddFeature(FeatureProfile::Integer("Height", height, 8, height, 2));
    profile.AddFeature(FeatureProfile::Enumeration(
        "PixelFormat", {{"Mono8", LmrPixelFormatMono8, true}, {"Mono12", LmrPixelFormatMono12, true}},
        LmrPixelFormatMono8));
    profile.AddFeature(FeatureProfile::Float("ExposureTime", 15000.0, 20.0, 60000000.0));
    profile.AddFeature(FeatureProfile::Float("Gain", 0.0, 0.0, 32.0));
}

std::vector<std::uint8_t> BigEndian32(std::uint32_t value)
{
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

void AppendBigEndian16(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

}
}
}
