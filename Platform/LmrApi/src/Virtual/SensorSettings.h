#ifndef LMRAPI_VIRTUAL_SENSORSETTINGS_H
#define LMRAPI_VIRTUAL_SENSORSETTINGS_H

#include <LmrApi/Virtual/FeatureStore.h>
#include <LmrApi/Virtual/SensorDescription.h>

#include <string>

namespace LmrApi
{
namespace Virtual
{

enum class AutoState
{
    Off,
    Once,
    Continuous
};

// The feature values one frame is rendered with.
struct SensorSettings
{
    double exposure = 10000.0;
    double gain = 0.0;
    double gamma = 1.0;
    double blackLevel = 0.0;
    double frameRate = 30.0;
    AutoState exposureAuto = AutoState::Off;
    AutoState gainAuto = AutoState::Off;

    bool SameImage(const SensorSettings& other) const
    {
        return exposure == other.exposure && gain == other.gain && gamma == other.gamma &&
               blackLevel == other.blackLevel;
    }
};

// Missing features keep the defaults above.
SensorSettings ReadSensorSettings(const FeatureStore& features);

// The exposure feature a camera uses: "ExposureTime", else "ExposureTimeAbs"; empty when it has neither.
std::string ExposureFeatureName(const FeatureStore& features);

// Keeps "ExposureTime" and "ExposureTimeAbs" equal after a write to either.
void MirrorLinkedFeature(FeatureStore& features, const std::string& written);

double GainFactor(double gainDb);
// Mean brightness and noise sigma of the dark image, as fractions of full scale (before gamma).
double SignalBrightness(const SensorDescription& sensor, const SensorSettings& settings);
double MeanBrightness(const SensorDescription& sensor, const SensorSettings& settings);
double NoiseSigma(const SensorDescription& sensor, const SensorSettings& settings);

}
}

#endif
