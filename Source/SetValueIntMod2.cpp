/*
 * Reads an integer feature's range and step, writes an even multiple of the step derived from the
 * maximum, and returns the first error met.
 */
#include "SetValueIntMod2.h"

LmrErrorType SetValueIntMod2(const LmrApi::CameraPtr& camera, const std::string& featureName, std::int64_t& value)
{
    LmrApi::FeaturePtr feature;
    LmrErrorType result = camera->GetFeatureByName(featureName, feature);
    if (result != LmrErrorSuccess)
        return result;
    if (!feature)
        return LmrErrorNotFound;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    if ((result = feature->GetRange(minimum, maximum)) != LmrErrorSuccess)
        return result;
    std::int64_t increment = 1;
    if ((result = feature->GetIncrement(increment)) != LmrErrorSuccess)
        return result;
    // A zero increment would divide by zero; the camera then accepts every integer.
    if (increment <= 0)
        increment = 1;

    // With a maximum of 1027 and an increment of 5, the multiple 1025 is odd, so one more step
    // down gives 1020. An even increment has only even multiples and never needs that step.
    std::int64_t written = maximum - maximum % increment;
    if (written % 2 != 0)
        written -= increment;
    result = feature->SetValue(written);
    if (result == LmrErrorSuccess)
        value = written;
    return result;
}
