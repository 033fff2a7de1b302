/*
 * Declares the helper through which Device reacts to feature access: before a read, after an
 * accepted write and after an accepted command. It keeps its own setpoints and deadlines and
 * publishes the outcome through the feature store.
 */
#ifndef LMRAPI_VIRTUAL_DEVICEFUNCTIONS_H
#define LMRAPI_VIRTUAL_DEVICEFUNCTIONS_H

#include <LmrApi/LmrErrorType.h>
#include <LmrApi/Virtual/CameraFunctions.h>
#include <LmrApi/Virtual/FeatureStore.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// The device's own behaviour behind the temperature control, NUC and reset features, whatever the family
// firmware does. Called with the camera's lock held.
class DeviceFunctions
{
public:
    DeviceFunctions(const std::string& cameraId, const CameraFunctionsProfile& profile, FeatureStore& features);

    void BeforeRead(const std::string& feature);
    void AfterWrite(const std::string& feature);
    void AfterCommand(const std::string& feature);

private:
    using Clock = std::chrono::steady_clock;

    bool IsTemperatureFeature(const std::string& feature) const;
    void RefreshTemperature();
    void Activate(std::int64_t slot, Clock::time_point at);
    std::int64_t Selected() const;

    std::string cameraId;
    CameraFunctionsProfile profile;
    // Held by reference, so the store has to outlive this object.
    FeatureStore& features;

    // Working values indexed by slot, changed when the setpoint value is written.
    std::vector<std::int64_t> setpoints;
    std::int64_t active = 0;
    bool activationPending = false;
    std::int64_t pendingSlot = 0;
    // Like pendingSlot, this has a meaning only while activationPending is true.
    Clock::time_point pendingAt;
    // Until this moment the state reads Settling, afterwards Stable, unless control is off.
    Clock::time_point settledAt;
};

}
}

#endif
