#ifndef LMRAPI_VIRTUAL_SENSOROPTIONS_H
#define LMRAPI_VIRTUAL_SENSOROPTIONS_H

#include <LmrApi/LmrPixelFormat.h>
#include <LmrApi/Virtual/FeatureProfile.h>
#include <LmrApi/Virtual/SensorDescription.h>

#include <cstdint>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

enum class ExposureFeatureNames
{
    ExposureTime,
    ExposureTimeAbs,
    Both // kept equal: a write to one sets the other
};

// Choices for the acquisition features that AddAcquisitionFeatures adds.
struct SensorOptions
{
    SensorDescription sensor = SensorDescription::WithFactoryDefects(640, 480);

    std::int64_t widthMinimum = 16;
    std::int64_t widthIncrement = 2;
    std::int64_t heightMinimum = 16;
    std::int64_t heightIncrement = 2;

    // PixelFormat entries; availability per entry may be set here. The first available one is current
    // unless pixelFormat names another.
    std::vector<EnumEntryProfile> pixelFormats;
    std::int64_t pixelFormat = 0;

    ExposureFeatureNames exposureNames = ExposureFeatureNames::ExposureTime;
    double exposure = 10000.0; // microseconds
    double exposureMinimum = 10.0;
    double exposureMaximum = 1000000.0;
    double gain = 0.0; // dB
    double gainMaximum = 24.0;
    double gamma = 1.0;
    double blackLevel = 4.0; // in steps of an 8-bit image
    double blackLevelMaximum = 64.0;
    bool withExposureAuto = true;
    bool withGainAuto = true;

    double frameRate = 30.0;
    double frameRateMaximum = 500.0;

    // Mono8, Mono10, Mono12, Mono12Packed.
    static std::vector<EnumEntryProfile> MonoFormats();
    // The four Bayer layouts (8, 10, 12 bits, 12 bits packed) of one colour pattern ("RG", "GR", "GB", "BG").
    static std::vector<EnumEntryProfile> BayerFormats(const char* pattern);
};

struct CameraProfile;

// Sets the profile's sensor and adds AcquisitionMode, Width, Height, WidthMax, HeightMax, PixelFormat,
// ExposureTime and/or ExposureTimeAbs, Gain, Gamma, BlackLevel, ExposureAuto, GainAuto and
// AcquisitionFrameRate. Width and Height start at their largest allowed values.
void AddAcquisitionFeatures(CameraProfile& profile, const SensorOptions& options = SensorOptions());

}
}

#endif
