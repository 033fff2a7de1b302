#ifndef LMRAPI_VIRTUAL_FEATUREPROFILE_H
#define LMRAPI_VIRTUAL_FEATUREPROFILE_H

#include <LmrApi/LmrCommonTypes.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

struct EnumEntryProfile
{
    std::string name;
    std::int64_t value = 0;
    bool available = true;
};

// How one feature of a virtual camera looks and starts.
struct FeatureProfile
{
    std::string name;
    LmrFeatureDataType type = LmrFeatureDataInt;
    bool readable = true;
    bool writable = true;
    // Kept under the state directory and restored when the camera is created again.
    bool persistent = false;

    std::int64_t intValue = 0;
    std::int64_t intMinimum = std::numeric_limits<std::int64_t>::min();
    std::int64_t intMaximum = std::numeric_limits<std::int64_t>::max();
    std::int64_t intIncrement = 1;

    double floatValue = 0.0;
    double floatMinimum = -std::numeric_limits<double>::max();
    double floatMaximum = std::numeric_limits<double>::max();
    // 0 means the feature has no increment (GetIncrement answers -18).
    double floatIncrement = 0.0;

    bool boolValue = false;
    std::string stringValue;
    std::vector<std::uint8_t> rawValue;

    // An enumeration keeps the integer of its current entry in intValue.
    std::vector<EnumEntryProfile> entries;

    // 0: done when RunCommand returns; otherwise IsCommandDone is false for this long.
    unsigned commandDurationMs = 0;

    static FeatureProfile Integer(const std::string& name, std::int64_t value, std::int64_t minimum,
                                  std::int64_t maximum, std::int64_t increment = 1);
    static FeatureProfile Float(const std::string& name, double value, double minimum, double maximum,
                                double increment = 0.0);
    static FeatureProfile Boolean(const std::string& name, bool value);
    static FeatureProfile String(const std::string& name, const std::string& value);
    static FeatureProfile Raw(const std::string& name, const std::vector<std::uint8_t>& value = {});
    static FeatureProfile Command(const std::string& name, unsigned durationMs = 0);
    // Entries numbered 0, 1, 2, ... in the given order, all available; the first is current.
    static FeatureProfile Enumeration(const std::string& name, const std::vector<std::string>& entryNames,
                                      const std::string& current = std::string());
    static FeatureProfile Enumeration(const std::string& name, const std::vector<EnumEntryProfile>& entries,
                                      std::int64_t currentValue);

    FeatureProfile& ReadOnly();
    FeatureProfile& Persistent();
};

}
}

#endif
