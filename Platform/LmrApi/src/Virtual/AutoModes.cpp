/*
 * Adjusts exposure and gain from the brightness computed for the current settings, without looking
 * at image data. Each step derives one brightness factor, lets exposure take what its range allows
 * and hands the rest to gain. Features and settings are written together, so the brightness check
 * at the end already sees the new values.
 */
#include "Virtual/AutoModes.h"

#include <algorithm>
#include <cmath>

namespace LmrApi
{
namespace Virtual
{

namespace
{
// Fraction of the remaining way covered per frame (in the logarithm), so that the image settles smoothly.
constexpr double stepExponent = 0.6;
// Relative to the target: a target of 0.5 accepts 0.49 to 0.51.
constexpr double settledTolerance = 0.02;
// Keeps the ratio finite and positive when the image is dark or the black level alone reaches the
// target.
constexpr double smallestSignal = 1e-9;

double Clamp(const FeatureStore& features, const std::string& name, double value)
{
    const FeatureProfile feature = features.Get(name);
    return std::min(std::max(value, feature.floatMinimum), feature.floatMaximum);
}

// Multiplies the exposure by factor within its range; returns the factor it really moved by.
double MoveExposure(FeatureStore& features, SensorSettings& settings, double factor)
{
    const std::string name = ExposureFeatureName(features);
    // An exposure of zero cannot be scaled, and the division below needs it positive.
    if (name.empty() || settings.exposure <= 0.0)
        return 1.0;
    const double exposure = Clamp(features, name, settings.exposure * factor);
    features.SetFloat(name, exposure);
    MirrorLinkedFeature(features, name);
    const double moved = exposure / settings.exposure;
    settings.exposure = exposure;
    return moved;
}

double MoveGain(FeatureStore& features, SensorSettings& settings, double factor)
{
    if (!features.Has("Gain"))
        return 1.0;
    // Gain is in decibels: a factor of 2 adds about 6.02.
    const double gain = Clamp(features, "Gain", settings.gain + 20.0 * std::log10(factor));
    features.SetFloat("Gain", gain);
    const double moved = GainFactor(gain - settings.gain);
    settings.gain = gain;
    return moved;
}

void EndOnce(FeatureStore& features, const char* name, AutoState& state)
{
    if (state != AutoState::Once)
        return;
    // Feature and state change together, so both show that the mode has ended.
    features.SetEnum(name, "Off");
    state = AutoState::Off;
}
}

void RunAutoModes(FeatureStore& features, const SensorDescription& sensor, SensorSettings& settings)
{
    if (settings.exposureAuto == AutoState::Off && settings.gainAuto == AutoState::Off)
        return;
    std::lock_guard<std::recursive_mutex> lock(features.Mutex());
    const double target = sensor.autoTargetBrightness;
    const double wanted = std::max(target - settings.blackLevel / 255.0, smallestSignal);
    const double signal = std::max(SignalBrightness(sensor, settings), smallestSignal);
    // A signal at a quarter of the wanted level gives 4 to the power 0.6, about 2.3, instead of 4.
    double step = std::pow(wanted / signal, stepExponent);
    double moved = 1.0;
    if (settings.exposureAuto != AutoState::Off)
    {
        const double exposureMoved = MoveExposure(features, settings, step);
        // If 2.3 was asked and exposure moved by 1.5, about 1.53 is left for gain.
        step /= exposureMoved;
        moved *= exposureMoved;
    }
    if (settings.gainAuto != AutoState::Off)
        moved *= MoveGain(features, settings, step);
    const bool reached = std::abs(MeanBrightness(sensor, settings) - target) <= settledTolerance * target;
    const bool stuck = std::abs(moved - 1.0) < 1e-6;
    if (reached || stuck)
    {
        EndOnce(features, "ExposureAuto", settings.exposureAuto);
        EndOnce(features, "GainAuto", settings.gainAuto);
    }
}

}
}
