/*
 * Adds the features shared by the GigE camera profiles and provides the big-endian byte helpers
 * their memory tables are built with. Read-only identity and sensor size come first, then the
 * image format, exposure and gain settings go through AddAcquisitionFeatures, and the stream setup
 * comes last. The model name is taken from the profile, so the caller must set profile.model
 * beforehand.
 */
#include "Profiles/GigECameraFeatures.h"

#include <LmrApi/LmrPixelFormat.h>
#include <LmrApi/Virtual/PixelFormats.h>
#include <LmrApi/Virtual/SensorOptions.h>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

void AddGigECameraFeatures(CameraProfile& profile, const std::string& family, const std::string& serialNumber,
                           const SensorDescription& sensor)
{
    const std::int64_t width = sensor.width;
    const std::int64_t height = sensor.height;
    profile.AddFeature(FeatureProfile::String("DeviceVendorName", "Kestrova")).ReadOnly();
    profile.AddFeature(FeatureProfile::String("DeviceFamilyName", family)).ReadOnly();
    profile.AddFeature(FeatureProfile::String("DeviceModelName", profile.model)).ReadOnly();
    profile.AddFeature(FeatureProfile::String("DeviceSerialNumber", serialNumber)).ReadOnly();
    profile.AddFeature(FeatureProfile::String("DeviceFirmwareVersion", "01.54.17")).ReadOnly();
    // Minimum and maximum equal the value, so the range admits only the sensor's own size.
    profile.AddFeature(FeatureProfile::Integer("SensorWidth", width, width, width, 1)).ReadOnly();
    profile.AddFeature(FeatureProfile::Integer("SensorHeight", height, height, height, 1)).ReadOnly();
    SensorOptions acquisition;
    acquisition.sensor = sensor;
    acquisition.widthMinimum = 8;
    acquisition.widthIncrement = 8;
    acquisition.heightMinimum = 8;
    acquisition.heightIncrement = 2;
    acquisition.pixelFormats = PixelFormatEntries({LmrPixelFormatMono8, LmrPixelFormatMono12});
    acquisition.exposure = 15000.0;
    acquisition.exposureMinimum = 20.0;
    acquisition.exposureMaximum = 60000000.0;
    acquisition.gainMaximum = 32.0;
    AddAcquisitionFeatures(profile, acquisition);
    // GigE streams negotiate their packet size before they start.
    profile.streams = {StreamProfile::WithPacketSizeAdjust()};
}

std::vector<std::uint8_t> BigEndian32(std::uint32_t value)
{
    // Most significant byte first: 258, or 0x00000102, becomes 00 00 01 02. Each cast keeps the
    // low eight bits of its shift.
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

void AppendBigEndian16(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
    // The high byte goes first, so 300 is appended as 0x01, 0x2C.
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

}
}
}
