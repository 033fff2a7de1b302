/*
 * Builds feature descriptions, with a factory for each data type. Each one starts from Named,
 * which sets name and type, and fills in only the fields its type uses, so the others keep the
 * defaults of FeatureProfile. ReadOnly and Persistent then adjust a finished description. Values
 * are not checked against their limits here.
 */
#include <LmrApi/Virtual/FeatureProfile.h>

namespace LmrApi
{
namespace Virtual
{

namespace
{
FeatureProfile Named(const std::string& name, LmrFeatureDataType type)
{
    FeatureProfile feature;
    feature.name = name;
    feature.type = type;
    return feature;
}
}

FeatureProfile FeatureProfile::Integer(const std::string& name, std::int64_t value, std::int64_t minimum,
                                       std::int64_t maximum, std::int64_t increment)
{
    FeatureProfile feature = Named(name, LmrFeatureDataInt);
    feature.intValue = value;
    feature.intMinimum = minimum;
    feature.intMaximum = maximum;
    feature.intIncrement = increment;
    return feature;
}

FeatureProfile FeatureProfile::Float(const std::string& name, double value, double minimum, double maximum,
                                     double increment)
{
    FeatureProfile feature = Named(name, LmrFeatureDataFloat);
    feature.floatValue = value;
    feature.floatMinimum = minimum;
    feature.floatMaximum = maximum;
    feature.floatIncrement = increment;
    return feature;
}

FeatureProfile FeatureProfile::Boolean(const std::string& name, bool value)
{
    FeatureProfile feature = Named(name, LmrFeatureDataBool);
    feature.boolValue = value;
    return feature;
}

FeatureProfile FeatureProfile::String(const std::string& name, const std::string& value)
{
    FeatureProfile feature = Named(name, LmrFeatureDataString);
    feature.stringValue = value;
    return feature;
}

FeatureProfile FeatureProfile::Raw(const std::string& name, const std::vector<std::uint8_t>& value)
{
    FeatureProfile feature = Named(name, LmrFeatureDataRaw);
    feature.rawValue = value;
    return feature;
}

// A command has no value to read, so it is marked unreadable; the duration is what
// FeatureStore::StartCommand adds to the start time.
FeatureProfile FeatureProfile::Command(const std::string& name, unsigned durationMs)
{
    FeatureProfile feature = Named(name, LmrFeatureDataCommand);
    feature.readable = false;
    feature.commandDurationMs = durationMs;
    return feature;
}

// Entries are numbered by their position and all start available. With the names Read and Write
// and Write as current, the value becomes 1; a current name that is not in the list leaves it at
// 0.
FeatureProfile FeatureProfile::Enumeration(const std::string& name, const std::vector<std::string>& entryNames,
                                           const std::string& current)
{
    std::vector<EnumEntryProfile> entries;
    std::int64_t currentValue = 0;
    for (std::size_t i = 0; i < entryNames.size(); ++i)
    {
        entries.push_back(EnumEntryProfile{entryNames[i], static_cast<std::int64_t>(i), true});
        if (entryNames[i] == current)
            currentValue = static_cast<std::int64_t>(i);
    }
    return Enumeration(name, entries, currentValue);
}

FeatureProfile FeatureProfile::Enumeration(const std::string& name, const std::vector<EnumEntryProfile>& entries,
                                           std::int64_t currentValue)
{
    FeatureProfile feature = Named(name, LmrFeatureDataEnum);
    feature.entries = entries;
    feature.intValue = currentValue;
    return feature;
}

// Changes this object and returns it, so that calls can be chained onto a factory's result.
FeatureProfile& FeatureProfile::ReadOnly()
{
    writable = false;
    return *this;
}

FeatureProfile& FeatureProfile::Persistent()
{
    persistent = true;
    return *this;
}

}
}
