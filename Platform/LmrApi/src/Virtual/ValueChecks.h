#ifndef LMRAPI_VIRTUAL_VALUECHECKS_H
#define LMRAPI_VIRTUAL_VALUECHECKS_H

#include <LmrApi/Virtual/FeatureProfile.h>

#include <cstdint>
#include <string>

namespace LmrApi
{
namespace Virtual
{

bool IsIntegerAllowed(const FeatureProfile& feature, std::int64_t value);
bool IsFloatAllowed(const FeatureProfile& feature, double value);
// First entry of that name that is available, else the first of that name; null when none has the name.
const EnumEntryProfile* FindEntryByName(const FeatureProfile& feature, const std::string& name);
const EnumEntryProfile* FindEntryByValue(const FeatureProfile& feature, std::int64_t value);
const EnumEntryProfile* CurrentEntry(const FeatureProfile& feature);

std::string ToHex(const std::string& bytes);
std::string ToHex(const std::vector<std::uint8_t>& bytes);
bool FromHex(const std::string& hex, std::vector<std::uint8_t>& bytes);

}
}

#endif
