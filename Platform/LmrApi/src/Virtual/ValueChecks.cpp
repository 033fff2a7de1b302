/*
 * Tests proposed values against the limits and entries of a feature profile, and converts raw
 * bytes to and from hexadecimal text. The functions keep no state and only read the profile. The
 * lookups return pointers into the profile's own entries, so a result must not outlive them.
 */
#include "Virtual/ValueChecks.h"

#include <cmath>

namespace LmrApi
{
namespace Virtual
{

bool IsIntegerAllowed(const FeatureProfile& feature, std::int64_t value)
{
    // Both limits are inclusive. This test has to come first, because the offset below relies on
    // value >= minimum.
    if (value < feature.intMinimum || value > feature.intMaximum)
        return false;
    // An increment of 1 or less puts no step on the range; leaving here also keeps a zero divisor
    // out of the modulo.
    if (feature.intIncrement <= 1)
        return true;
    // Unsigned difference: value - minimum cannot overflow once value >= minimum.
    const std::uint64_t offset = static_cast<std::uint64_t>(value) - static_cast<std::uint64_t>(feature.intMinimum);
    // Steps count from the minimum, not from zero: with minimum 3 and increment 4, 7 passes
    // (offset 4), while 8 fails (offset 5, remainder 1).
    return offset % static_cast<std::uint64_t>(feature.intIncrement) == 0;
}

bool IsFloatAllowed(const FeatureProfile& feature, double value)
{
    // NaN and the infinities are refused even when a limit is itself infinite.
    return std::isfinite(value) && value >= feature.floatMinimum && value <= feature.floatMaximum;
}

const EnumEntryProfile* FindEntryByName(const FeatureProfile& feature, const std::string& name)
{
    const EnumEntryProfile* first = nullptr;
    for (const EnumEntryProfile& entry : feature.entries)
    {
        if (entry.name != name)
            continue;
        if (entry.available)
            return &entry;
        if (!first)
            first = &entry;
    }
    return first;
}

// Several entries may share a value; an available one wins over an earlier unavailable one, as in
// the lookup by name.
const EnumEntryProfile* FindEntryByValue(const FeatureProfile& feature, std::int64_t value)
{
    const EnumEntryProfile* first = nullptr;
    for (const EnumEntryProfile& entry : feature.entries)
    {
        if (entry.value != value)
            continue;
        if (entry.available)
            return &entry;
        if (!first)
            first = &entry;
    }
    return first;
}

// Availability is ignored here, so an entry that has become unavailable is still reported as
// current; null when no entry has the value.
const EnumEntryProfile* CurrentEntry(const FeatureProfile& feature)
{
    for (const EnumEntryProfile& entry : feature.entries)
        if (entry.value == feature.intValue)
            return &entry;
    return nullptr;
}

std::string ToHex(const std::string& bytes)
{
    // Going through unsigned bytes keeps a negative char from becoming a negative index into the
    // digit table.
    return ToHex(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::string ToHex(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes)
    {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 0x0F]);
    }
    return hex;
}

namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
}

bool FromHex(const std::string& hex, std::vector<std::uint8_t>& bytes)
{
    // An odd length is refused before bytes is touched; a bad digit further on leaves the pairs
    // decoded so far in it. Empty text succeeds with no bytes.
    if (hex.size() % 2 != 0)
        return false;
    bytes.clear();
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2)
    {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return true;
}

}
}
