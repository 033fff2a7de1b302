/*
 * Holds a camera's features and gives typed and textual access to their values. The mutex belongs
 * to the caller and is held by reference; it is recursive because public methods call each other
 * while they hold it. Most typed accessors go through WithFeature, which locks, looks up the name
 * and checks the type before the accessor's own step runs. The text accessors convert and then
 * hand over to the typed setters, so a value passes the same checks whichever way it comes in.
 */
#include <LmrApi/Virtual/FeatureStore.h>

#include "Virtual/ValueChecks.h"

#include <cstdio>
#include <cstdlib>

namespace LmrApi
{
namespace Virtual
{

using Lock = std::lock_guard<std::recursive_mutex>;

// Features keep the order of the profiles, and the index maps each name to its position. Features
// without a name are left out.
FeatureStore::FeatureStore(std::recursive_mutex& storeMutex, const std::vector<FeatureProfile>& profiles)
    : mutex(storeMutex)
{
    for (const FeatureProfile& feature : profiles)
    {
        // A repeated name keeps the first definition, as a lookup by name would find it.
        if (feature.name.empty() || indexByName.count(feature.name))
            continue;
        // Taken before the push_back, so the size is the position the feature is about to get.
        indexByName[feature.name] = features.size();
        features.push_back(feature);
    }
}

// Takes no lock itself. The pointer leads into the stored features, so the caller holds the mutex
// for as long as it uses it.
FeatureProfile* FeatureStore::Find(const std::string& name)
{
    auto found = indexByName.find(name);
    return found == indexByName.end() ? nullptr : &features[found->second];
}

const FeatureProfile* FeatureStore::Find(const std::string& name) const
{
    auto found = indexByName.find(name);
    return found == indexByName.end() ? nullptr : &features[found->second];
}

std::recursive_mutex& FeatureStore::Mutex() const
{
    return mutex;
}

bool FeatureStore::Has(const std::string& name) const
{
    Lock lock(mutex);
    return Find(name) != nullptr;
}

std::vector<std::string> FeatureStore::GetNames() const
{
    Lock lock(mutex);
    std::vector<std::string> names;
    for (const FeatureProfile& feature : features)
        names.push_back(feature.name);
    return names;
}

// Returns a copy that stays valid after the lock is released; an unknown name gives a default
// FeatureProfile.
FeatureProfile FeatureStore::Get(const std::string& name) const
{
    Lock lock(mutex);
    const FeatureProfile* feature = Find(name);
    return feature ? *feature : FeatureProfile{};
}

namespace
{
// Store is deduced as const or not, and the body gets a const or a changeable feature to match, so
// getters and setters share this code. The body runs with the lock held, and only when the feature
// exists and has exactly the given type.
template <typename Store, typename Body>
LmrErrorType WithFeature(Store& store, const std::string& name, LmrFeatureDataType type, Body body)
{
    std::lock_guard<std::recursive_mutex> lock(store.Mutex());
    auto* feature = store.Find(name);
    if (!feature)
        return LmrErrorNotFound;
    if (feature->type != type)
        return LmrErrorWrongType;
    return body(*feature);
}
}

// Accepts enumerations as well as integers, since both keep their value in intValue; WithFeature
// allows one type only, so the steps are written out here.
LmrErrorType FeatureStore::GetInteger(const std::string& name, std::int64_t& value) const
{
    Lock lock(mutex);
    const FeatureProfile* feature = Find(name);
    if (!feature)
        return LmrErrorNotFound;
    if (feature->type != LmrFeatureDataInt && feature->type != LmrFeatureDataEnum)
        return LmrErrorWrongType;
    value = feature->intValue;
    return LmrErrorSuccess;
}

LmrErrorType FeatureStore::SetInteger(const std::string& name, std::int64_t value)
{
    Lock lock(mutex);
    FeatureProfile* feature = Find(name);
    if (!feature)
        return LmrErrorNotFound;
    if (feature->type == LmrFeatureDataEnum)
    {
        // An enumeration takes a number only if one of its entries carries it; the integer limits
        // are not looked at.
        if (!FindEntryByValue(*feature, value))
            return LmrErrorInvalidValue;
    }
    else if (feature->type != LmrFeatureDataInt)
        return LmrErrorWrongType;
    else if (!IsIntegerAllowed(*feature, value))
        return LmrErrorInvalidValue;
    feature->intValue = value;
    return LmrErrorSuccess;
}

LmrErrorType FeatureStore::GetFloat(const std::string& name, double& value) const
{
    return WithFeature(*this, name, LmrFeatureDataFloat, [&](const FeatureProfile& feature) {
        value = feature.floatValue;
        return LmrErrorSuccess;
    });
}

LmrErrorType FeatureStore::SetFloat(const std::string& name, double value)
{
    return WithFeature(*this, name, LmrFeatureDataFloat, [&](FeatureProfile& feature) {
        if (!IsFloatAllowed(feature, value))
            return LmrErrorInvalidValue;
        feature.floatValue = value;
        return LmrErrorSuccess;
    });
}

LmrErrorType FeatureStore::GetBool(const std::string& name, bool& value) const
{
    return WithFeature(*this, name, LmrFeatureDataBool, [&](const FeatureProfile& feature) {
        value = feature.boolValue;
        return LmrErrorSuccess;
    });
}

LmrErrorType FeatureStore::SetBool(const std::string& name, bool value)
{
    return WithFeature(*this, name, LmrFeatureDataBool, [&](FeatureProfile& feature) {
        feature.boolValue = value;
        return LmrErrorSuccess;
    });
}

LmrErrorType FeatureStore::GetString(const std::string& name, std::string& value) const
{
    return WithFeature(*this, name, LmrFeatureDataString, [&](const FeatureProfile& feature) {
        value = feature.stringValue;
        return LmrErrorSuccess;
    });
}

LmrErrorType FeatureStore::SetString(const std::string& name, const std::string& value)
{
    return WithFeature(*this, name, LmrFeatureDataString, [&](FeatureProfile& feature) {
        feature.stringValue = value;
        return LmrErrorSuccess;
    });
}

LmrErrorType FeatureStore::GetRaw(const std::string& name, std::vector<std::uint8_t>& value) const
{
    return WithFeature(*this, name, LmrFeatureDataRaw, [&](const FeatureProfile& feature) {
        value = feature.rawValue;
        return LmrErrorSuccess;
    });
}

LmrErrorType FeatureStore::SetRaw(const std::string& name, const std::vector<std::uint8_t>& value)
{
    return WithFeature(*this, name, LmrFeatureDataRaw, [&](FeatureProfile& feature) {
        feature.rawValue = value;
        return LmrErrorSuccess;
    });
}

// Fails with LmrErrorInvalidValue, and leaves the output alone, when no entry matches the current
// value.
LmrErrorType FeatureStore::GetEnum(const std::string& name, std::string& entry) const
{
    return WithFeature(*this, name, LmrFeatureDataEnum, [&](const FeatureProfile& feature) {
        const EnumEntryProfile* current = CurrentEntry(feature);
        if (!current)
            return LmrErrorInvalidValue;
        entry = current->name;
        return LmrErrorSuccess;
    });
}

LmrErrorType FeatureStore::SetEnum(const std::string& name, const std::string& entry)
{
    return WithFeature(*this, name, LmrFeatureDataEnum, [&](FeatureProfile& feature) {
        const EnumEntryProfile* found = FindEntryByName(feature, entry);
        if (!found)
            return LmrErrorInvalidValue;
        // Only the entry's number is stored, so GetInteger and GetEnum read the same state.
        feature.intValue = found->value;
        return LmrErrorSuccess;
    });
}

// The current value stays as it is, even if the new range excludes it. A caller that changes both
// sets the range first, because SetInteger checks against the stored limits.
LmrErrorType FeatureStore::SetIntegerRange(const std::string& name, std::int64_t minimum, std::int64_t maximum)
{
    return WithFeature(*this, name, LmrFeatureDataInt, [&](FeatureProfile& feature) {
        if (minimum > maximum)
            return LmrErrorBadParameter;
        feature.intMinimum = minimum;
        feature.intMaximum = maximum;
        return LmrErrorSuccess;
    });
}

LmrErrorType FeatureStore::SetFloatRange(const std::string& name, double minimum, double maximum)
{
    return WithFeature(*this, name, LmrFeatureDataFloat, [&](FeatureProfile& feature) {
        // Written as a negation so that a NaN limit is refused too: every comparison with NaN is
        // false.
        if (!(minimum <= maximum))
            return LmrErrorBadParameter;
        feature.floatMinimum = minimum;
        feature.floatMaximum = maximum;
        return LmrErrorSuccess;
    });
}

// Replaces the list but not the current value; if no new entry carries that value, GetEnum has no
// name to return.
LmrErrorType FeatureStore::SetEntries(const std::string& name, const std::vector<EnumEntryProfile>& entries)
{
    return WithFeature(*this, name, LmrFeatureDataEnum, [&](FeatureProfile& feature) {
        feature.entries = entries;
        return LmrErrorSuccess;
    });
}

// Changes every entry of that name. LmrErrorNotFound stands for an unknown feature as well as an
// unknown entry.
LmrErrorType FeatureStore::SetEntryAvailable(const std::string& name, const std::string& entry, bool available)
{
    return WithFeature(*this, name, LmrFeatureDataEnum, [&](FeatureProfile& feature) {
        bool found = false;
        for (EnumEntryProfile& candidate : feature.entries)
            if (candidate.name == entry)
            {
                candidate.available = available;
                found = true;
            }
        return found ? LmrErrorSuccess : LmrErrorNotFound;
    });
}

LmrErrorType FeatureStore::SetReadable(const std::string& name, bool readable)
{
    Lock lock(mutex);
    FeatureProfile* feature = Find(name);
    if (!feature)
        return LmrErrorNotFound;
    feature->readable = readable;
    return LmrErrorSuccess;
}

// Only stores the flag. The value setters of this class do not consult it, which lets FileStore
// update features that are marked read-only, such as FileOperationResult.
LmrErrorType FeatureStore::SetWritable(const std::string& name, bool writable)
{
    Lock lock(mutex);
    FeatureProfile* feature = Find(name);
    if (!feature)
        return LmrErrorNotFound;
    feature->writable = writable;
    return LmrErrorSuccess;
}

// Gives the value in the form SetValueText reads back: enumerations by entry name, booleans as 0
// or 1, raw data as hex. Commands have no value and end in LmrErrorWrongType.
LmrErrorType FeatureStore::GetValueText(const std::string& name, std::string& text) const
{
    Lock lock(mutex);
    const FeatureProfile* feature = Find(name);
    if (!feature)
        return LmrErrorNotFound;
    switch (feature->type)
    {
    case LmrFeatureDataInt:
        text = std::to_string(feature->intValue);
        return LmrErrorSuccess;
    case LmrFeatureDataFloat:
    {
        char buffer[64];
        // 17 significant digits are enough to get the same double back from the text; 0.1 becomes
        // 0.10000000000000001.
        std::snprintf(buffer, sizeof buffer, "%.17g", feature->floatValue);
        text = buffer;
        return LmrErrorSuccess;
    }
    case LmrFeatureDataEnum:
        // GetEnum locks the mutex a second time on this thread, which works only because it is
        // recursive.
        return GetEnum(name, text);
    case LmrFeatureDataString:
        text = feature->stringValue;
        return LmrErrorSuccess;
    case LmrFeatureDataBool:
        text = feature->boolValue ? "1" : "0";
        return LmrErrorSuccess;
    case LmrFeatureDataRaw:
        text = ToHex(feature->rawValue);
        return LmrErrorSuccess;
    default:
        return LmrErrorWrongType;
    }
}

LmrErrorType FeatureStore::SetValueText(const std::string& name, const std::string& text)
{
    Lock lock(mutex);
    const FeatureProfile* feature = Find(name);
    if (!feature)
        return LmrErrorNotFound;
    char* end = nullptr;
    switch (feature->type)
    {
    case LmrFeatureDataInt:
    {
        const long long value = std::strtoll(text.c_str(), &end, 10);
        // The whole text has to be a number: for 12x, end stops at the x. Empty text needs its own
        // test, because end then already points at the terminator and the result would pass as 0.
        if (text.empty() || *end != '\0')
            return LmrErrorInvalidValue;
        return SetInteger(name, value);
    }
    case LmrFeatureDataFloat:
    {
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0')
            return LmrErrorInvalidValue;
        return SetFloat(name, value);
    }
    case LmrFeatureDataEnum:
        return SetEnum(name, text);
    case LmrFeatureDataString:
        return SetString(name, text);
    case LmrFeatureDataBool:
        // Only these two spellings count; words such as true are refused.
        if (text != "0" && text != "1")
            return LmrErrorInvalidValue;
        return SetBool(name, text == "1");
    case LmrFeatureDataRaw:
    {
        std::vector<std::uint8_t> bytes;
        if (!FromHex(text, bytes))
            return LmrErrorInvalidValue;
        return SetRaw(name, bytes);
    }
    default:
        return LmrErrorWrongType;
    }
}

// Records when the command will be done instead of waiting for it. Starting it again replaces the
// earlier time, and an unknown name is ignored. The steady clock keeps changes of the system time
// out of this.
void FeatureStore::StartCommand(const std::string& name)
{
    Lock lock(mutex);
    const FeatureProfile* feature = Find(name);
    if (!feature)
        return;
    commandDoneAt[name] =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(feature->commandDurationMs);
}

bool FeatureStore::IsCommandDone(const std::string& name) const
{
    Lock lock(mutex);
    auto found = commandDoneAt.find(name);
    // A command that was never started counts as done.
    return found == commandDoneAt.end() || std::chrono::steady_clock::now() >= found->second;
}

}
}
