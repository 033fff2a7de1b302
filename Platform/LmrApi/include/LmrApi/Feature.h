/*
 * Declares a handle for one feature, made of a device, a name and an optional stream index. Calls
 * return an error code and deliver results through reference parameters. The C++ type of the
 * argument picks the overload, for values as well as for ranges and increments.
 */
#ifndef LMRAPI_FEATURE_H
#define LMRAPI_FEATURE_H

#include <LmrApi/EnumEntry.h>
#include <LmrApi/LmrCommonTypes.h>
#include <LmrApi/LmrErrorType.h>
#include <LmrApi/SharedPointerDefines.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace LmrApi
{

// A camera feature reached by name. Every call is safe from several threads at once.
class Feature
{
public:
    Feature(Virtual::DevicePtr device, std::string name);
    // A feature of the camera's stream channel streamIndex.
    Feature(Virtual::DevicePtr device, std::string name, std::size_t streamIndex);

    LmrErrorType GetName(std::string& name) const;
    LmrErrorType GetDataType(LmrFeatureDataType& type) const;

    // The result parameters are non-const references, so the variable must have exactly one of
    // these types; an int does not bind to the std::int64_t overload.
    LmrErrorType GetValue(bool& value) const;
    LmrErrorType GetValue(std::int64_t& value) const;
    LmrErrorType GetValue(double& value) const;
    LmrErrorType GetValue(std::string& value) const;
    LmrErrorType GetValue(std::vector<std::uint8_t>& value) const;

    LmrErrorType SetValue(bool value);
    LmrErrorType SetValue(std::int64_t value);
    LmrErrorType SetValue(double value);
    LmrErrorType SetValue(const std::string& value);
    // Without this overload a string literal would go to SetValue(bool), because C++ prefers the
    // pointer-to-bool conversion over building a std::string.
    LmrErrorType SetValue(const char* value);
    LmrErrorType SetValue(const std::vector<std::uint8_t>& value);

    // Other integer types write the integer value, so that SetValue(5) is not ambiguous.
    template <typename T,
              typename std::enable_if<std::is_integral<T>::value && !std::is_same<T, bool>::value &&
                                          !std::is_same<T, std::int64_t>::value,
                                      int>::type = 0>
    LmrErrorType SetValue(T value)
    {
        // The cast selects the plain std::int64_t overload; the template excludes that type, so it
        // cannot call itself.
        return SetValue(static_cast<std::int64_t>(value));
    }

    LmrErrorType GetRange(std::int64_t& minimum, std::int64_t& maximum) const;
    LmrErrorType GetRange(double& minimum, double& maximum) const;
    LmrErrorType GetIncrement(std::int64_t& increment) const;
    LmrErrorType GetIncrement(double& increment) const;

    LmrErrorType GetValues(std::vector<std::string>& names) const;
    LmrErrorType GetEntries(EnumEntryVector& entries) const;
    LmrErrorType GetEntry(EnumEntry& entry, const std::string& name) const;
    LmrErrorType IsValueAvailable(const std::string& name, bool& available) const;
    LmrErrorType IsValueAvailable(const char* name, bool& available) const;
    LmrErrorType IsValueAvailable(std::int64_t value, bool& available) const;

    LmrErrorType IsReadable(bool& readable) const;
    LmrErrorType IsWritable(bool& writable) const;

    LmrErrorType RunCommand();
    LmrErrorType IsCommandDone(bool& done) const;

private:
    Virtual::DevicePtr device;
    // Goes together with stream, which tells whether the name belongs to the camera or to one of
    // its stream channels.
    std::string name;
    // -1 for a camera feature.
    std::ptrdiff_t stream = -1;
};

}

#endif
