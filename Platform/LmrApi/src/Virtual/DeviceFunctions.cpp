/*
 * Simulates temperature control, the NUC description and the device reset in response to feature
 * reads, writes and commands. No timer runs for the temperature: deadlines are stored, and each
 * temperature access compares them with the clock and updates the state feature. An activation
 * command sets a first deadline, and once that has passed the chosen slot becomes active and the
 * settling time counts from it. A reset is handed to the bus.
 */
#include "Virtual/DeviceFunctions.h"

#include "Virtual/Bus.h"

namespace LmrApi
{
namespace Virtual
{

namespace
{
const char* const controlMode = "SensorTemperatureControlMode";
const char* const controlState = "SensorTemperatureControlState";
const char* const setpointMode = "SensorTemperatureSetpointMode";
const char* const setpointSelector = "SensorTemperatureSetpointSelector";
const char* const setpointValue = "SensorTemperatureSetpointValue";
const char* const setpointActive = "SensorTemperatureSetpointActive";
const char* const setpointActivate = "SensorTemperatureSetpointActivate";
const char* const nucMode = "NUCMode";
const char* const nucDescription = "NUCDatasetActiveDescription";
const char* const deviceReset = "DeviceReset";
}

// The setpoints are copied so that writes change the working values and not the profile. With
// settledAt at the present moment the sensor starts out settled.
DeviceFunctions::DeviceFunctions(const std::string& id, const CameraFunctionsProfile& functions, FeatureStore& store)
    : cameraId(id), profile(functions), features(store), setpoints(functions.temperature.setpoints),
      active(functions.temperature.activeSetpoint), settledAt(Clock::now())
{
}

std::int64_t DeviceFunctions::Selected() const
{
    std::int64_t slot = 0;
    features.GetInteger(setpointSelector, slot);
    return slot;
}

bool DeviceFunctions::IsTemperatureFeature(const std::string& feature) const
{
    // 17 is the length of the prefix "SensorTemperature". A shorter name compares as different.
    return profile.temperatureControl && feature.compare(0, 17, "SensorTemperature") == 0;
}

// A new target temperature: the sensor needs settleMs to reach it.
void DeviceFunctions::Activate(std::int64_t slot, Clock::time_point at)
{
    if (slot < 0 || slot >= static_cast<std::int64_t>(setpoints.size()))
        return;
    // Temperatures are compared, not slot numbers, so switching between two slots with the same
    // value needs no settling. The active slot has to be a valid index here.
    const bool newTarget = setpoints[static_cast<std::size_t>(slot)] != setpoints[static_cast<std::size_t>(active)];
    active = slot;
    features.SetInteger(setpointActive, active);
    if (newTarget)
        settledAt = at + std::chrono::milliseconds(profile.temperature.settleMs);
}

void DeviceFunctions::RefreshTemperature()
{
    const Clock::time_point now = Clock::now();
    if (activationPending && now >= pendingAt)
    {
        activationPending = false;
        // Counting from the due time, not from now, makes the result independent of when somebody
        // looks. With activation due at 1000 ms, a settling time of 500 ms and the next read at
        // 1800 ms, the sensor settled at 1500 ms and reads as Stable.
        Activate(pendingSlot, pendingAt);
    }
    std::string mode;
    features.GetEnum(controlMode, mode);
    // Off takes precedence over the settling deadline.
    features.SetEnum(controlState, mode == "Off" ? "Off" : (now < settledAt ? "Settling" : "Stable"));
}

void DeviceFunctions::BeforeRead(const std::string& feature)
{
    if (IsTemperatureFeature(feature))
        RefreshTemperature();
}

void DeviceFunctions::AfterWrite(const std::string& feature)
{
    if (profile.nuc && feature == nucMode)
    {
        std::string mode;
        features.GetEnum(nucMode, mode);
        auto description = profile.nucOptions.descriptions.find(mode);
        // A mode without an entry clears the description, so the text of the previous mode does
        // not linger.
        features.SetString(nucDescription,
                           description == profile.nucOptions.descriptions.end() ? std::string() : description->second);
        return;
    }
    if (!IsTemperatureFeature(feature))
        return;
    // An activation that has come due is carried out first, so that the code below compares
    // against the right active slot.
    RefreshTemperature();
    const Clock::time_point now = Clock::now();
    const std::int64_t slot = Selected();
    std::string mode;
    features.GetEnum(setpointMode, mode);
    // Choosing a slot brings its stored temperature into the value feature.
    if (feature == setpointSelector && slot >= 0 && slot < static_cast<std::int64_t>(setpoints.size()))
        features.SetInteger(setpointValue, setpoints[static_cast<std::size_t>(slot)]);
    else if (feature == setpointValue && slot >= 0 && slot < static_cast<std::int64_t>(setpoints.size()))
    {
        std::int64_t value = 0;
        features.GetInteger(setpointValue, value);
        // Only a different value for the active slot moves the target. Editing another slot is
        // stored without disturbing the current state.
        const bool targetMoves = slot == active && value != setpoints[static_cast<std::size_t>(slot)];
        setpoints[static_cast<std::size_t>(slot)] = value;
        if (targetMoves)
            settledAt = now + std::chrono::milliseconds(profile.temperature.settleMs);
    }
    else if (feature == controlMode)
    {
        std::string control;
        features.GetEnum(controlMode, control);
        // Writing any mode but Off restarts the settling time, even if the mode was the same
        // before.
        if (control != "Off")
            settledAt = now + std::chrono::milliseconds(profile.temperature.settleMs);
    }
    // In Auto mode the selected slot becomes active at once, without the activation command and
    // its delay.
    if (mode == "Auto" && (feature == setpointSelector || feature == setpointMode))
        Activate(slot, now);
    // The second refresh publishes the state that follows from the deadlines changed above.
    RefreshTemperature();
}

void DeviceFunctions::AfterCommand(const std::string& feature)
{
    if (IsTemperatureFeature(feature) && feature == setpointActivate)
    {
        // Completes an earlier activation that is already due before its slot and time are
        // overwritten. One that is not yet due is replaced by the new command.
        RefreshTemperature();
        activationPending = true;
        // The slot is captured now, so moving the selector during the delay does not change what
        // gets activated.
        pendingSlot = Selected();
        pendingAt = Clock::now() + std::chrono::milliseconds(profile.temperature.activationMs);
    }
    else if (profile.deviceReset && feature == deviceReset)
        Bus::Instance().ScheduleRestart(cameraId, profile.rebootMs);
}

}
}
