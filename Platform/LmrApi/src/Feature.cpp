/*
 * Reads, writes and queries one named feature of a virtual device or of one of its streams. A
 * Feature works from its device, its name and a stream index, and looks the profile up again on
 * each call, so it holds no pointer into a store between calls. The public methods pass a small
 * body to Run, which checks the state and takes the device lock. Read and Write sit on top of Run
 * and add the access tests and the device hooks.
 */
#include <LmrApi/Feature.h>

#include <LmrApi/Virtual/Device.h>

#include "Virtual/Bus.h"
#include "Virtual/TestHooks.h"
#include "Virtual/ValueChecks.h"

#include <cstdio>
#include <utility>

namespace LmrApi
{

using Virtual::CallRecord;
using Virtual::CallTarget;
using Virtual::FeatureProfile;

namespace
{
// A negative index selects the device's own store, and 0 or more selects a stream. Run turns a
// null store into LmrErrorNotFound, so a body running inside Run can use the result for the same
// stream without testing it again.
Virtual::FeatureStore* StoreOf(Virtual::Device& device, std::ptrdiff_t stream)
{
    return stream < 0 ? &device.Features() : device.StreamFeatures(static_cast<std::size_t>(stream));
}

// The order of the tests decides which error wins: API not started, device unplugged, device
// closed, feature missing, and only then whatever the body finds. An unknown name on a closed
// device therefore gives LmrErrorDeviceNotOpen, not LmrErrorNotFound.
template <typename Body>
LmrErrorType Run(const Virtual::DevicePtr& device, std::ptrdiff_t stream, const std::string& name,
                 const char* operation, std::string argument, Body body)
{
    // The device ID is read before any test runs, so device must not be null.
    return Virtual::RunGuarded(CallRecord{CallTarget::Feature, device->GetID(), name, operation, std::move(argument)},
                               [&] {
                                   if (!Virtual::Bus::Instance().IsStarted())
                                       return LmrErrorApiNotStarted;
                                   if (!device->IsPlugged())
                                       return LmrErrorInvalidHandle;
                                   // Held until the body returns, so the open test, the lookup and
                                   // the use of the feature pointer all happen under one lock. The
                                   // mutex is recursive, so code called from the body on the same
                                   // thread may lock it again.
                                   std::lock_guard<std::recursive_mutex> lock(device->Mutex());
                                   if (!device->IsOpen())
                                       return LmrErrorDeviceNotOpen;
                                   Virtual::FeatureStore* store = StoreOf(*device, stream);
                                   FeatureProfile* feature = store ? store->Find(name) : nullptr;
                                   if (!feature)
                                       return LmrErrorNotFound;
                                   return body(*feature);
                               });
}

// Tests readability before the body tests the type, so an unreadable feature gives
// LmrErrorInvalidAccess even if the caller also asked for the wrong type. Write puts the type
// first.
template <typename Body>
LmrErrorType Read(const Virtual::DevicePtr& device, std::ptrdiff_t stream, const std::string& name, Body body)
{
    return Run(device, stream, name, "GetValue", std::string(), [&](FeatureProfile& feature) {
        if (!feature.readable)
            return LmrErrorInvalidAccess;
        // The hook runs before the body copies the value, so a change it makes to this feature is
        // what the caller gets. The reference to the profile is held across the hook, which must
        // therefore not remove or move the profile. Stream features have no such hook.
        if (stream < 0)
            device->BeforeFeatureRead(name);
        return body(feature);
    });
}

// A wrong type is reported before the access test, a value out of range after it.
template <typename Check, typename Apply>
LmrErrorType Write(const Virtual::DevicePtr& device, std::ptrdiff_t stream, const std::string& name,
                   std::string argument, Check check, Apply apply)
{
    return Run(device, stream, name, "SetValue", std::move(argument), [&](FeatureProfile& feature) {
        // The check must leave the feature unchanged, because its verdict may still be overruled
        // by the access test. A number that IsIntegerAllowed rejects gives LmrErrorInvalidAccess
        // on a read-only integer feature and LmrErrorInvalidValue on a writable one.
        const LmrErrorType valid = check(feature);
        if (valid == LmrErrorWrongType)
            return valid;
        if (!feature.writable)
            return LmrErrorInvalidAccess;
        if (valid != LmrErrorSuccess)
            return valid;
        // A full copy, taken before apply changes the profile, so that the device hook can be
        // given the state from before the write.
        const FeatureProfile previous = feature;
        apply(feature);
        // The hook's verdict is the result of the write, so a call can fail after apply has
        // already run. A write to a stream feature ends here with success.
        return stream < 0 ? device->AfterFeatureWritten(name, previous) : LmrErrorSuccess;
    });
}

std::string FloatText(double value)
{
    char buffer[64];
    // With 17 significant digits two different doubles never give the same text, so the recorded
    // argument identifies the value: 0.1 becomes 0.10000000000000001. The longest output is about
    // 24 characters and fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

LmrErrorType IsType(const FeatureProfile& feature, LmrFeatureDataType type)
{
    return feature.type == type ? LmrErrorSuccess : LmrErrorWrongType;
}
}

Feature::Feature(Virtual::DevicePtr featureDevice, std::string featureName)
    : device(std::move(featureDevice)), name(std::move(featureName))
{
}

// The index is stored signed because negative values are reserved for the device's own features.
Feature::Feature(Virtual::DevicePtr featureDevice, std::string featureName, std::size_t streamIndex)
    : device(std::move(featureDevice)), name(std::move(featureName)), stream(static_cast<std::ptrdiff_t>(streamIndex))
{
}

LmrErrorType Feature::GetName(std::string& result) const
{
    // The name is taken from the profile although the object has it already, so this call fails
    // like the others when the device is closed or the feature is missing.
    return Run(device, stream, name, "GetName", std::string(), [&](const FeatureProfile& feature) {
        result = feature.name;
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::GetDataType(LmrFeatureDataType& type) const
{
    return Run(device, stream, name, "GetDataType", std::string(), [&](const FeatureProfile& feature) {
        type = feature.type;
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::GetValue(bool& value) const
{
    return Read(device, stream, name, [&](const FeatureProfile& feature) {
        if (feature.type != LmrFeatureDataBool)
            return LmrErrorWrongType;
        value = feature.boolValue;
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::GetValue(std::int64_t& value) const
{
    return Read(device, stream, name, [&](const FeatureProfile& feature) {
        // Enumerations keep their current choice in intValue too, so they can be read as the
        // number of the chosen entry.
        if (feature.type != LmrFeatureDataInt && feature.type != LmrFeatureDataEnum)
            return LmrErrorWrongType;
        value = feature.intValue;
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::GetValue(double& value) const
{
    return Read(device, stream, name, [&](const FeatureProfile& feature) {
        if (feature.type != LmrFeatureDataFloat)
            return LmrErrorWrongType;
        value = feature.floatValue;
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::GetValue(std::string& value) const
{
    return Read(device, stream, name, [&](const FeatureProfile& feature) {
        if (feature.type == LmrFeatureDataString)
        {
            value = feature.stringValue;
            return LmrErrorSuccess;
        }
        if (feature.type != LmrFeatureDataEnum)
            return LmrErrorWrongType;
        // An enumeration read as text gives the name of its current entry. If no entry fits the
        // current value, the caller's string is left alone and LmrErrorInvalidValue is returned.
        const Virtual::EnumEntryProfile* current = Virtual::CurrentEntry(feature);
        if (!current)
            return LmrErrorInvalidValue;
        value = current->name;
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::GetValue(std::vector<std::uint8_t>& value) const
{
    return Read(device, stream, name, [&](const FeatureProfile& feature) {
        if (feature.type != LmrFeatureDataRaw)
            return LmrErrorWrongType;
        value = feature.rawValue;
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::SetValue(bool value)
{
    return Write(
        device, stream, name, value ? "true" : "false",
        [&](const FeatureProfile& feature) { return IsType(feature, LmrFeatureDataBool); },
        [&](FeatureProfile& feature) { feature.boolValue = value; });
}

LmrErrorType Feature::SetValue(std::int64_t value)
{
    return Write(
        device, stream, name, std::to_string(value),
        [&](const FeatureProfile& feature) {
            if (feature.type == LmrFeatureDataEnum)
            {
                // For an enumeration the entries alone decide: the number must belong to an entry,
                // and that entry must be available. The integer limits are not consulted.
                const Virtual::EnumEntryProfile* entry = Virtual::FindEntryByValue(feature, value);
                return entry && entry->available ? LmrErrorSuccess : LmrErrorInvalidValue;
            }
            if (feature.type != LmrFeatureDataInt)
                return LmrErrorWrongType;
            return Virtual::IsIntegerAllowed(feature, value) ? LmrErrorSuccess : LmrErrorInvalidValue;
        },
        [&](FeatureProfile& feature) { feature.intValue = value; });
}

LmrErrorType Feature::SetValue(double value)
{
    return Write(
        device, stream, name, FloatText(value),
        [&](const FeatureProfile& feature) {
            // Nothing is converted between integer and floating point. An integer feature rejects
            // a double and a floating point feature rejects an integer, so the caller has to
            // choose the overload by the feature's type.
            if (feature.type != LmrFeatureDataFloat)
                return LmrErrorWrongType;
            return Virtual::IsFloatAllowed(feature, value) ? LmrErrorSuccess : LmrErrorInvalidValue;
        },
        [&](FeatureProfile& feature) { feature.floatValue = value; });
}

LmrErrorType Feature::SetValue(const std::string& value)
{
    // Carries the number found by the check over to apply, so the entry is searched for only once.
    // If the name belongs to an entry with value 3, the check puts 3 here and apply stores 3 in
    // intValue.
    std::int64_t entryValue = 0;
    return Write(
        device, stream, name, value,
        [&](const FeatureProfile& feature) {
            if (feature.type == LmrFeatureDataString)
                return LmrErrorSuccess;
            if (feature.type != LmrFeatureDataEnum)
                return LmrErrorWrongType;
            const Virtual::EnumEntryProfile* entry = Virtual::FindEntryByName(feature, value);
            if (!entry || !entry->available)
                return LmrErrorInvalidValue;
            entryValue = entry->value;
            return LmrErrorSuccess;
        },
        [&](FeatureProfile& feature) {
            // The check lets only strings and enumerations through, so the other branch is the
            // enumeration, which stores the entry's number and not its name.
            if (feature.type == LmrFeatureDataString)
                feature.stringValue = value;
            else
                feature.intValue = entryValue;
        });
}

LmrErrorType Feature::SetValue(const char* value)
{
    // A std::string must not be built from a null pointer, so null is turned away first. The
    // refusal still goes through Run, so a closed device or a missing feature is reported ahead of
    // LmrErrorBadParameter.
    if (!value)
        return Run(device, stream, name, "SetValue", std::string(), [](FeatureProfile&) { return LmrErrorBadParameter; });
    return SetValue(std::string(value));
}

LmrErrorType Feature::SetValue(const std::vector<std::uint8_t>& value)
{
    // Only the size goes into the call record, not the content: three bytes are recorded as "<3
    // bytes>".
    return Write(
        device, stream, name, "<" + std::to_string(value.size()) + " bytes>",
        [&](const FeatureProfile& feature) { return IsType(feature, LmrFeatureDataRaw); },
        [&](FeatureProfile& feature) { feature.rawValue = value; });
}

LmrErrorType Feature::GetRange(std::int64_t& minimum, std::int64_t& maximum) const
{
    // Uses Run and not Read, so the limits can be asked for while the feature is unreadable, and
    // the read hook is not triggered.
    return Run(device, stream, name, "GetRange", std::string(), [&](const FeatureProfile& feature) {
        if (feature.type != LmrFeatureDataInt)
            return LmrErrorWrongType;
        minimum = feature.intMinimum;
        maximum = feature.intMaximum;
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::GetRange(double& minimum, double& maximum) const
{
    return Run(device, stream, name, "GetRange", std::string(), [&](const FeatureProfile& feature) {
        if (feature.type != LmrFeatureDataFloat)
            return LmrErrorWrongType;
        minimum = feature.floatMinimum;
        maximum = feature.floatMaximum;
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::GetIncrement(std::int64_t& increment) const
{
    return Run(device, stream, name, "GetIncrement", std::string(), [&](const FeatureProfile& feature) {
        if (feature.type != LmrFeatureDataInt)
            return LmrErrorWrongType;
        increment = feature.intIncrement;
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::GetIncrement(double& increment) const
{
    return Run(device, stream, name, "GetIncrement", std::string(), [&](const FeatureProfile& feature) {
        if (feature.type != LmrFeatureDataFloat)
            return LmrErrorWrongType;
        // A step of zero or less counts as no step and leaves the caller's variable unchanged. The
        // integer overload has no such case and hands out the stored step as it is.
        if (feature.floatIncrement <= 0.0)
            return LmrErrorNotSupported;
        increment = feature.floatIncrement;
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::GetValues(std::vector<std::string>& names) const
{
    return Run(device, stream, name, "GetValues", std::string(), [&](const FeatureProfile& feature) {
        if (feature.type != LmrFeatureDataEnum)
            return LmrErrorWrongType;
        // Cleared only after the type test, so a failed call keeps the caller's list. Entries that
        // are not available are listed as well.
        names.clear();
        for (const auto& entry : feature.entries)
            names.push_back(entry.name);
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::GetEntries(EnumEntryVector& entries) const
{
    return Run(device, stream, name, "GetEntries", std::string(), [&](const FeatureProfile& feature) {
        if (feature.type != LmrFeatureDataEnum)
            return LmrErrorWrongType;
        // The entries are built from the device ID, the feature name and the entry's own name and
        // value, so they can be used after the lock is released.
        entries.clear();
        for (const auto& entry : feature.entries)
            entries.emplace_back(device->GetID(), name, entry.name, entry.value);
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::GetEntry(EnumEntry& entry, const std::string& entryName) const
{
    return Run(device, stream, name, "GetEntry", entryName, [&](const FeatureProfile& feature) {
        if (feature.type != LmrFeatureDataEnum)
            return LmrErrorWrongType;
        // The available one of entries sharing a name, so that choosing the entry by its value works.
        const Virtual::EnumEntryProfile* found = Virtual::FindEntryByName(feature, entryName);
        if (!found)
            return LmrErrorNotFound;
        entry = EnumEntry(device->GetID(), name, found->name, found->value);
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::IsValueAvailable(const std::string& entryName, bool& available) const
{
    return Run(device, stream, name, "IsValueAvailable", entryName, [&](const FeatureProfile& feature) {
        if (feature.type != LmrFeatureDataEnum)
            return LmrErrorWrongType;
        // The first entry of the name answers, as a listing in order sees it.
        for (const auto& entry : feature.entries)
            if (entry.name == entryName)
            {
                // If two entries share a name, the first unavailable and the second available, the
                // answer is false, although GetEntry picks the second.
                available = entry.available;
                return LmrErrorSuccess;
            }
        return LmrErrorNotFound;
    });
}

LmrErrorType Feature::IsValueAvailable(const char* entryName, bool& available) const
{
    // Null is refused inside Run, as in SetValue, so errors of the API or device state come first.
    if (!entryName)
        return Run(device, stream, name, "IsValueAvailable", std::string(), [](FeatureProfile&) { return LmrErrorBadParameter; });
    return IsValueAvailable(std::string(entryName), available);
}

LmrErrorType Feature::IsValueAvailable(std::int64_t value, bool& available) const
{
    return Run(device, stream, name, "IsValueAvailable", std::to_string(value), [&](const FeatureProfile& feature) {
        if (feature.type != LmrFeatureDataEnum)
            return LmrErrorWrongType;
        // The first entry with this number decides. Success means only that such an entry exists;
        // whether it can be chosen is in the output, which stays untouched when nothing matches.
        for (const auto& entry : feature.entries)
            if (entry.value == value)
            {
                available = entry.available;
                return LmrErrorSuccess;
            }
        return LmrErrorNotFound;
    });
}

LmrErrorType Feature::IsReadable(bool& readable) const
{
    return Run(device, stream, name, "IsReadable", std::string(), [&](const FeatureProfile& feature) {
        // Reports the flag that Read tests, without calling the read hook.
        readable = feature.readable;
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::IsWritable(bool& writable) const
{
    return Run(device, stream, name, "IsWritable", std::string(), [&](const FeatureProfile& feature) {
        writable = feature.writable;
        return LmrErrorSuccess;
    });
}

LmrErrorType Feature::RunCommand()
{
    return Run(device, stream, name, "RunCommand", std::string(), [&](const FeatureProfile& feature) {
        if (feature.type != LmrFeatureDataCommand)
            return LmrErrorWrongType;
        // A command has no value to set, so the writable flag decides here whether it may be run.
        if (!feature.writable)
            return LmrErrorInvalidAccess;
        // A stream command is started in the stream's own store and reports success at once. A
        // device command goes to the device, whose result is passed back and may be an error.
        if (stream >= 0)
        {
            StoreOf(*device, stream)->StartCommand(name);
            return LmrErrorSuccess;
        }
        return device->AfterCommandRun(name);
    });
}

LmrErrorType Feature::IsCommandDone(bool& done) const
{
    return Run(device, stream, name, "IsCommandDone", std::string(), [&](const FeatureProfile& feature) {
        if (feature.type != LmrFeatureDataCommand)
            return LmrErrorWrongType;
        // Asks the store in which Run has just found the feature, so device and stream commands
        // are polled in the same way.
        done = StoreOf(*device, stream)->IsCommandDone(name);
        return LmrErrorSuccess;
    });
}

}
