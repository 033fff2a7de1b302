/*
 * Turns the options of a simulated sensor into the acquisition features of a camera profile. The
 * one entry point copies the sensor description, then sets size, pixel format, exposure, gain,
 * gamma, black level and frame rate, with the automatic modes only where the options ask for them.
 * Small helpers settle ranges and starting values first, so that sizes and the pixel format begin
 * at a value their own feature allows. Two further functions build the pixel format lists that the
 * options can hold.
 */
#include <LmrApi/Virtual/SensorOptions.h>

#include <LmrApi/Virtual/CameraProfile.h>
#include <LmrApi/Virtual/PixelFormats.h>

#include <algorithm>
#include <string>

namespace LmrApi
{
namespace Virtual
{

namespace
{
// A minimum on the increment's grid, so that the largest multiple of the increment below the maximum is
// itself an allowed value.
std::int64_t GridMinimum(std::int64_t minimum, std::int64_t increment)
{
    // Rounds up to the next multiple: minimum 10 with increment 16 gives 25 / 16 * 16 = 16. A
    // minimum of 0 becomes one whole increment, so a size never starts at zero.
    return (std::max<std::int64_t>(minimum, increment) + increment - 1) / increment * increment;
}

// The feature starts at the largest allowed size. With minimum 10, maximum 1000 and increment 16
// the minimum becomes 16 and the start value 16 + 984 / 16 * 16 = 992.
FeatureProfile SizeFeature(const char* name, std::int64_t minimum, std::int64_t maximum, std::int64_t increment)
{
    // An increment of 0 would divide by zero below.
    increment = std::max<std::int64_t>(increment, 1);
    // When the maximum lies below the first grid step, the range shrinks to the maximum alone.
    minimum = std::min(GridMinimum(minimum, increment), maximum);
    const std::int64_t largest = minimum + (maximum - minimum) / increment * increment;
    return FeatureProfile::Integer(name, largest, minimum, maximum, increment);
}

FeatureProfile PixelFormatFeature(const SensorOptions& options)
{
    std::vector<EnumEntryProfile> entries = options.pixelFormats.empty() ? SensorOptions::MonoFormats()
                                                                         : options.pixelFormats;
    std::int64_t current = entries.empty() ? 0 : entries.front().value;
    auto firstAvailable = std::find_if(entries.begin(), entries.end(), [](const EnumEntryProfile& e) { return e.available; });
    // The start value is chosen in rising order of preference: the first entry, the first
    // available entry, then the format the options ask for, provided it is listed and available.
    if (firstAvailable != entries.end())
        current = firstAvailable->value;
    if (std::any_of(entries.begin(), entries.end(),
                    [&](const EnumEntryProfile& e) { return e.available && e.value == options.pixelFormat; }))
        current = options.pixelFormat;
    return FeatureProfile::Enumeration("PixelFormat", entries, current);
}

void AddExposure(CameraProfile& profile, const SensorOptions& options)
{
    std::vector<std::string> names;
    // Each test excludes only the other name, so a value that is neither of the two gives the
    // camera both features with the same range.
    if (options.exposureNames != ExposureFeatureNames::ExposureTimeAbs)
        names.push_back("ExposureTime");
    if (options.exposureNames != ExposureFeatureNames::ExposureTime)
        names.push_back("ExposureTimeAbs");
    for (const std::string& name : names)
        profile.SetFeature(FeatureProfile::Float(name, options.exposure, options.exposureMinimum, options.exposureMaximum));
}
}

std::vector<EnumEntryProfile> SensorOptions::MonoFormats()
{
    return PixelFormatEntries(
        {LmrPixelFormatMono8, LmrPixelFormatMono10, LmrPixelFormatMono12, LmrPixelFormatMono12Packed});
}

std::vector<EnumEntryProfile> SensorOptions::BayerFormats(const char* pattern)
{
    const std::string prefix = std::string("Bayer") + (pattern ? pattern : "");
    std::vector<EnumEntryProfile> entries;
    // Depth is the outer loop, so the entries come out in order of depth whatever the order of the
    // format table. The first one matters, as it can become the start value.
    for (const char* depth : {"8", "10", "12", "12Packed"})
        for (const PixelFormatInfo& format : AllPixelFormats())
            if (prefix + depth == format.name)
                entries.push_back({format.name, static_cast<std::int64_t>(format.code), true});
    return entries;
}

void AddAcquisitionFeatures(CameraProfile& profile, const SensorOptions& options)
{
    profile.sensor = options.sensor;
    const auto width = static_cast<std::int64_t>(options.sensor.width);
    const auto height = static_cast<std::int64_t>(options.sensor.height);
    profile.SetFeature(FeatureProfile::Enumeration("AcquisitionMode", {"Continuous"}, "Continuous"));
    profile.SetFeature(SizeFeature("Width", options.widthMinimum, width, options.widthIncrement));
    profile.SetFeature(SizeFeature("Height", options.heightMinimum, height, options.heightIncrement));
    // The full sensor size, which can be larger than the greatest Width when the sensor is not a
    // multiple of the increment.
    profile.SetFeature(FeatureProfile::Integer("WidthMax", width, width, width)).ReadOnly();
    profile.SetFeature(FeatureProfile::Integer("HeightMax", height, height, height)).ReadOnly();
    profile.SetFeature(PixelFormatFeature(options));
    AddExposure(profile, options);
    profile.SetFeature(FeatureProfile::Float("Gain", options.gain, 0.0, options.gainMaximum));
    profile.SetFeature(FeatureProfile::Float("Gamma", options.gamma, 0.25, 4.0));
    profile.SetFeature(FeatureProfile::Float("BlackLevel", options.blackLevel, 0.0, options.blackLevelMaximum));
    const std::vector<std::string> autoModes = {"Off", "Once", "Continuous"};
    if (options.withExposureAuto)
        profile.SetFeature(FeatureProfile::Enumeration("ExposureAuto", autoModes, "Off"));
    if (options.withGainAuto)
        profile.SetFeature(FeatureProfile::Enumeration("GainAuto", autoModes, "Off"));
    profile.SetFeature(FeatureProfile::Float("AcquisitionFrameRate", options.frameRate, 1.0, options.frameRateMaximum));
}

}
}
