/*
 * Wraps feature access so that callers need not test for a null camera or feature themselves.
 * Lookup does the basic search and keeps the error code; Find reduces it to a pointer or null, and
 * Exposure tries two names through Find. The Read functions take such a pointer and report success
 * as a bool.
 */
#include "CameraFeatureAccess.h"

#include <string>
#include <vector>

namespace CameraFeatureAccess {

LmrErrorType Lookup(const LmrApi::CameraPtr& camera, const char* name, LmrApi::FeaturePtr& feature)
{
    // Cleared first, so that a failed look-up cannot leave the caller's earlier feature in place.
    feature.reset();
    if (!camera)
        return LmrErrorNotFound;
    const LmrErrorType result = camera->GetFeatureByName(name, feature);
    // Success without a feature counts as not found, so a success code guarantees a usable
    // pointer.
    if (result == LmrErrorSuccess && !feature)
        return LmrErrorNotFound;
    return result;
}

LmrApi::FeaturePtr Find(const LmrApi::CameraPtr& camera, const char* name)
{
    LmrApi::FeaturePtr feature;
    return Lookup(camera, name, feature) == LmrErrorSuccess ? feature : LmrApi::FeaturePtr();
}

LmrApi::FeaturePtr Exposure(const LmrApi::CameraPtr& camera, bool absoluteFirst)
{
    const char* first = absoluteFirst ? "ExposureTimeAbs" : "ExposureTime";
    const char* second = absoluteFirst ? "ExposureTime" : "ExposureTimeAbs";
    LmrApi::FeaturePtr feature = Find(camera, first);
    return feature ? feature : Find(camera, second);
}

bool ReadText(const LmrApi::FeaturePtr& feature, QString& text)
{
    std::string value;
    if (!feature || feature->GetValue(value) != LmrErrorSuccess)
        return false;
    text = QString::fromStdString(value);
    return true;
}

bool ReadInteger(const LmrApi::FeaturePtr& feature, std::int64_t& value)
{
    return feature && feature->GetValue(value) == LmrErrorSuccess;
}

bool ReadIntegerRange(const LmrApi::FeaturePtr& feature, std::int64_t& minimum, std::int64_t& maximum)
{
    return feature && feature->GetRange(minimum, maximum) == LmrErrorSuccess;
}

// Appends to entries without clearing it. An entry whose availability cannot be read is left out
// when onlyAvailable is set.
bool ReadEntries(const LmrApi::FeaturePtr& feature, bool onlyAvailable, QStringList& entries)
{
    std::vector<std::string> names;
    if (!feature || feature->GetValues(names) != LmrErrorSuccess)
        return false;
    for (const std::string& name : names)
    {
        bool available = false;
        if (!onlyAvailable || (feature->IsValueAvailable(name, available) == LmrErrorSuccess && available))
            entries << QString::fromStdString(name);
    }
    return true;
}

// From 3 to 7 with a limit of 3 gives "3", "4", "5"; a limit of 0 gives an empty list.
QStringList NumberList(std::int64_t minimum, std::int64_t maximum, std::size_t limit)
{
    QStringList list;
    // Counted in 64 bits: a range that spans the whole integer type must neither wrap nor run for ever.
    for (std::int64_t value = minimum; value <= maximum && static_cast<std::size_t>(list.size()) < limit; ++value)
    {
        list << QString::number(value);
        // Leaves before the increment, which would overflow when maximum is the largest 64-bit
        // value.
        if (value == maximum)
            break;
    }
    return list;
}

} // namespace CameraFeatureAccess
