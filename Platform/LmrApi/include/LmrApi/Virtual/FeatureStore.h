#ifndef LMRAPI_VIRTUAL_FEATURESTORE_H
#define LMRAPI_VIRTUAL_FEATURESTORE_H

#include <LmrApi/LmrErrorType.h>
#include <LmrApi/Virtual/FeatureProfile.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// The feature values of one camera. These calls are the firmware's view: they ignore the access flags and
// the injected faults, but keep types, ranges and entries. Thread-safe.
class FeatureStore
{
public:
    FeatureStore(std::recursive_mutex& mutex, const std::vector<FeatureProfile>& features);

    bool Has(const std::string& name) const;
    std::vector<std::string> GetNames() const;
    // A copy of the feature's current state; empty name when there is none.
    FeatureProfile Get(const std::string& name) const;

    LmrErrorType GetInteger(const std::string& name, std::int64_t& value) const;
    LmrErrorType SetInteger(const std::string& name, std::int64_t value);
    LmrErrorType GetFloat(const std::string& name, double& value) const;
    LmrErrorType SetFloat(const std::string& name, double value);
    LmrErrorType GetBool(const std::string& name, bool& value) const;
    LmrErrorType SetBool(const std::string& name, bool value);
    LmrErrorType GetString(const std::string& name, std::string& value) const;
    LmrErrorType SetString(const std::string& name, const std::string& value);
    LmrErrorType GetRaw(const std::string& name, std::vector<std::uint8_t>& value) const;
    LmrErrorType SetRaw(const std::string& name, const std::vector<std::uint8_t>& value);
    // Current entry of an enumeration by name (first entry with the current integer).
    LmrErrorType GetEnum(const std::string& name, std::string& entry) const;
    // Chooses the first available entry of that name.
    LmrErrorType SetEnum(const std::string& name, const std::string& entry);

    LmrErrorType SetIntegerRange(const std::string& name, std::int64_t minimum, std::int64_t maximum);
    LmrErrorType SetFloatRange(const std::string& name, double minimum, double maximum);
    LmrErrorType SetEntries(const std::string& name, const std::vector<EnumEntryProfile>& entries);
    LmrErrorType SetEntryAvailable(const std::string& name, const std::string& entry, bool available);
    LmrErrorType SetReadable(const std::string& name, bool readable);
    LmrErrorType SetWritable(const std::string& name, bool writable);

    // Text form of a value, as kept in the state directory; enumerations use the entry name.
    LmrErrorType GetValueText(const std::string& name, std::string& text) const;
    LmrErrorType SetValueText(const std::string& name, const std::string& text);

    // Used by the SDK objects; the caller holds the lock.
    FeatureProfile* Find(const std::string& name);
    const FeatureProfile* Find(const std::string& name) const;
    void StartCommand(const std::string& name);
    bool IsCommandDone(const std::string& name) const;

    std::recursive_mutex& Mutex() const;

private:
    std::recursive_mutex& mutex;
    std::vector<FeatureProfile> features;
    std::map<std::string, std::size_t> indexByName;
    std::map<std::string, std::chrono::steady_clock::time_point> commandDoneAt;
};

}
}

#endif
