/*
 * Takes one snapshot of the features that shape a frame and computes brightness and noise from it
 * as fractions of full scale. Signal and noise both grow linearly with exposure and with the gain
 * factor, while the black level and the noise floor are added unscaled.
 */
#include "Virtual/SensorSettings.h"

#include <cmath>

namespace LmrApi
{
namespace Virtual
{

namespace
{
const char* const exposureTime = "ExposureTime";
const char* const exposureTimeAbs = "ExposureTimeAbs";

// A missing feature or an unknown entry counts as Off.
AutoState ReadAuto(const FeatureStore& features, const char* name)
{
    std::string entry;
    if (features.GetEnum(name, entry) != LmrErrorSuccess)
        return AutoState::Off;
    if (entry == "Once")
        return AutoState::Once;
    return entry == "Continuous" ? AutoState::Continuous : AutoState::Off;
}
}

SensorSettings ReadSensorSettings(const FeatureStore& features)
{
    // Held across all reads, so that writers that take this mutex cannot leave the snapshot with
    // values from two states; recursive, so the same thread may lock it again inside the reads.
    std::lock_guard<std::recursive_mutex> lock(features.Mutex());
    SensorSettings settings;
    const std::string exposure = ExposureFeatureName(features);
    if (!exposure.empty())
        features.GetFloat(exposure, settings.exposure);
    features.GetFloat("Gain", settings.gain);
    features.GetFloat("Gamma", settings.gamma);
    features.GetFloat("BlackLevel", settings.blackLevel);
    features.GetFloat("AcquisitionFrameRate", settings.frameRate);
    settings.exposureAuto = ReadAuto(features, "ExposureAuto");
    settings.gainAuto = ReadAuto(features, "GainAuto");
    return settings;
}

std::string ExposureFeatureName(const FeatureStore& features)
{
    if (features.Has(exposureTime))
        return exposureTime;
    return features.Has(exposureTimeAbs) ? exposureTimeAbs : std::string();
}

void MirrorLinkedFeature(FeatureStore& features, const std::string& written)
{
    const bool isTime = written == exposureTime;
    if (!isTime && written != exposureTimeAbs)
        return;
    double value = 0.0;
    // Reads the value back from the store, so the twin gets what was stored; when that read fails
    // the twin stays as it is.
    if (features.GetFloat(written, value) == LmrErrorSuccess)
        features.SetFloat(isTime ? exposureTimeAbs : exposureTime, value);
}

double GainFactor(double gainDb)
{
    // Amplitude decibels: 20 dB multiplies by 10, 6 dB by about 2.
    return std::pow(10.0, gainDb / 20.0);
}

double SignalBrightness(const SensorDescription& sensor, const SensorSettings& settings)
{
    return sensor.darkSignalPerMicrosecond * settings.exposure * GainFactor(settings.gain);
}

double MeanBrightness(const SensorDescription& sensor, const SensorSettings& settings)
{
    return settings.blackLevel / 255.0 + SignalBrightness(sensor, settings);
}

double NoiseSigma(const SensorDescription& sensor, const SensorSettings& settings)
{
    return sensor.noiseFloor + sensor.noisePerMicrosecond * settings.exposure * GainFactor(settings.gain);
}

}
}
