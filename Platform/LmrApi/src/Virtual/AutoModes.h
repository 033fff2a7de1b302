#ifndef LMRAPI_VIRTUAL_AUTOMODES_H
#define LMRAPI_VIRTUAL_AUTOMODES_H

#include <LmrApi/Virtual/FeatureStore.h>
#include <LmrApi/Virtual/SensorDescription.h>

#include "Virtual/SensorSettings.h"

namespace LmrApi
{
namespace Virtual
{

// One step of automatic exposure and gain toward the sensor's target brightness, run once per frame.
// Exposure moves first, gain takes what exposure cannot reach. A "Once" mode returns to "Off" when the target
// is reached or its value can move no further. Writes the new values to the features and to settings.
void RunAutoModes(FeatureStore& features, const SensorDescription& sensor, SensorSettings& settings);

}
}

#endif
