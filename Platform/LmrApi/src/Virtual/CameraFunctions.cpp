/*
 * Adds optional functions to a camera profile: sensor temperature control, NUC and device reset.
 * Each one sets the features that an application sees and also records a flag and its options in
 * the profile's functions. Both parts are filled from the same options and have to agree.
 */
#include <LmrApi/Virtual/CameraFunctions.h>

#include <LmrApi/Virtual/CameraProfile.h>

#include <algorithm>

namespace LmrApi
{
namespace Virtual
{

void AddTemperatureControl(CameraProfile& profile, const TemperatureControlOptions& options)
{
    const auto slots = static_cast<std::int64_t>(options.setpoints.size());
    // Keeps the index within the setpoints: with three of them, 5 becomes 2 and -1 becomes 0.
    // Without setpoints it is 0.
    const std::int64_t active = std::min(std::max<std::int64_t>(options.activeSetpoint, 0), std::max<std::int64_t>(slots - 1, 0));
    // An empty list has no element to read, so the value starts at 0.
    const std::int64_t first = options.setpoints.empty() ? 0 : options.setpoints[static_cast<std::size_t>(active)];
    profile.SetFeature(FeatureProfile::Enumeration("SensorTemperatureControlMode", {"Off", "On"}, options.controlMode));
    // The camera starts as if already settled: a mode other than "Off" begins as "Stable", not
    // "Settling".
    profile.SetFeature(FeatureProfile::Enumeration("SensorTemperatureControlState", {"Off", "Settling", "Stable"},
                                                   options.controlMode == "Off" ? "Off" : "Stable"))
        .ReadOnly();
    profile.SetFeature(FeatureProfile::Enumeration("SensorTemperatureSetpointMode", {"Manual", "Auto"}, options.setpointMode));
    profile.SetFeature(FeatureProfile::Integer("SensorTemperatureSetpointSelector", active, 0, std::max<std::int64_t>(slots - 1, 0)));
    profile.SetFeature(FeatureProfile::Integer("SensorTemperatureSetpointValue", first, options.setpointMinimum,
                                               options.setpointMaximum));
    profile.SetFeature(FeatureProfile::Integer("SensorTemperatureSetpointActive", active, 0, std::max<std::int64_t>(slots - 1, 0)))
        .ReadOnly();
    profile.SetFeature(FeatureProfile::Command("SensorTemperatureSetpointActivate", options.activationMs));
    profile.functions.temperatureControl = true;
    profile.functions.temperature = options;
    // Replaces the index just copied with the options, which may be out of range, by the limited
    // one that the features show.
    profile.functions.temperature.activeSetpoint = active;
}

void AddNucControl(CameraProfile& profile, const NucOptions& options)
{
    profile.SetFeature(FeatureProfile::Enumeration("NUCMode", options.modes, options.current));
    // A mode without a description gets an empty text instead of an error.
    auto description = options.descriptions.find(options.current);
    profile.SetFeature(FeatureProfile::String("NUCDatasetActiveDescription",
                                              description == options.descriptions.end() ? std::string() : description->second))
        .ReadOnly();
    profile.functions.nuc = true;
    profile.functions.nucOptions = options;
}

void AddDeviceReset(CameraProfile& profile, unsigned rebootMs)
{
    // The reboot time is kept in the functions and not given to the command.
    profile.SetFeature(FeatureProfile::Command("DeviceReset"));
    profile.functions.deviceReset = true;
    profile.functions.rebootMs = rebootMs;
}

}
}
