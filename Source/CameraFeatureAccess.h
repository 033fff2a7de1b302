#ifndef TARVELLO_CAMERAFEATUREACCESS_H
#define TARVELLO_CAMERAFEATUREACCESS_H

#include <LmrApi/LmrApi.h>

#include <QString>
#include <QStringList>

#include <cstdint>

// Reads of the camera's features by name for the controller; each one answers null, false or an empty
// value for a null camera or a missing feature.
namespace CameraFeatureAccess {

// The feature, or null when the camera has none of that name.
LmrApi::FeaturePtr Find(const LmrApi::CameraPtr& camera, const char* name);
// The SDK code of the look-up (0 with a feature); -3 for a null camera.
LmrErrorType Lookup(const LmrApi::CameraPtr& camera, const char* name, LmrApi::FeaturePtr& feature);
// "ExposureTime", else "ExposureTimeAbs"; with absoluteFirst the other way round.
LmrApi::FeaturePtr Exposure(const LmrApi::CameraPtr& camera, bool absoluteFirst = false);

bool ReadText(const LmrApi::FeaturePtr& feature, QString& text);
bool ReadInteger(const LmrApi::FeaturePtr& feature, std::int64_t& value);
bool ReadIntegerRange(const LmrApi::FeaturePtr& feature, std::int64_t& minimum, std::int64_t& maximum);
// The entry texts in the camera's order; with onlyAvailable only those whose availability reads true.
bool ReadEntries(const LmrApi::FeaturePtr& feature, bool onlyAvailable, QStringList& entries);

// The decimal texts minimum..maximum, at most limit of them; empty when minimum exceeds maximum.
QStringList NumberList(std::int64_t minimum, std::int64_t maximum, std::size_t limit);

} // namespace CameraFeatureAccess

#endif
