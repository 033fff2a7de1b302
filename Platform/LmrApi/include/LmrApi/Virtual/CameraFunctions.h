#ifndef LMRAPI_VIRTUAL_CAMERAFUNCTIONS_H
#define LMRAPI_VIRTUAL_CAMERAFUNCTIONS_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

struct CameraProfile;

// Sensor temperature control: set-point slots chosen with "SensorTemperatureSetpointSelector", each holding
// its "SensorTemperatureSetpointValue" (°C); "SensorTemperatureSetpointActivate" makes the selected slot the
// active one ("SensorTemperatureSetpointActive", the slot number) once the command has run. After every change
// of the target temperature "SensorTemperatureControlState" reads "Settling" for settleMs, then "Stable"; it
// reads "Off" while "SensorTemperatureControlMode" is "Off". In the "Auto" set-point mode the camera activates
// every slot that is selected at once, without the command.
struct TemperatureControlOptions
{
    std::vector<std::int64_t> setpoints{20, 10, 0, -10};
    std::int64_t setpointMinimum = -40;
    std::int64_t setpointMaximum = 60;
    std::int64_t activeSetpoint = 0;
    std::string controlMode = "On";    // "Off" or "On"
    std::string setpointMode = "Manual"; // "Manual" or "Auto"
    unsigned activationMs = 200;       // how long the activation command runs
    unsigned settleMs = 1500;          // how long the sensor takes to reach a new target
};

// Non-uniformity correction: "NUCMode" with one entry per mode and the read-only
// "NUCDatasetActiveDescription", which shows the description of the mode chosen.
struct NucOptions
{
    std::vector<std::string> modes{"Off", "On"};
    std::map<std::string, std::string> descriptions{{"Off", "No dataset active"},
                                                    {"On", "NUC_000 factory dataset, 25.0 \xC2\xB0" "C"}};
    std::string current = "Off";
};

// What the device itself does behind these features (filled by the Add functions below).
struct CameraFunctionsProfile
{
    bool temperatureControl = false;
    TemperatureControlOptions temperature;
    bool nuc = false;
    NucOptions nucOptions;
    bool deviceReset = false;
    // "DeviceReset" drops the camera from the bus at once and plugs it in again after this time, with its
    // stored state and every other setting back at its power-up value.
    unsigned rebootMs = 300;
};

// Add the features to the profile and switch the behaviour on.
void AddTemperatureControl(CameraProfile& profile, const TemperatureControlOptions& options = TemperatureControlOptions());
void AddNucControl(CameraProfile& profile, const NucOptions& options = NucOptions());
void AddDeviceReset(CameraProfile& profile, unsigned rebootMs = 300);

}
}

#endif
