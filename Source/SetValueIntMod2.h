#ifndef TARVELLO_SETVALUEINTMOD2_H
#define TARVELLO_SETVALUEINTMOD2_H

#include <LmrApi/LmrApi.h>

#include <cstdint>
#include <string>

// Writes the largest even value on the feature's increment grid (at most its maximum) and, on success,
// stores it in value; value is left alone on any failure. An increment reported as 0 or less counts as 1.
LmrErrorType SetValueIntMod2(const LmrApi::CameraPtr& camera, const std::string& featureName, std::int64_t& value);

#endif
