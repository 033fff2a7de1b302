/*
 * Accepts a transport layer when its vendor exactly matches a table key and its name contains the
 * text listed there.
 */
#include "TransportLayerFilter.h"

const std::map<std::string, std::string> TransportLayerFilter::SUPPORTED_VENDORS = {
    {"Kestrova", "QRV"},
};

bool TransportLayerFilter::TLisSupported(const std::string& vendor, const std::string& name)
{
    const auto entry = SUPPORTED_VENDORS.find(vendor);
    if (entry == SUPPORTED_VENDORS.end())
        return false;
    return entry->second.empty() || name.find(entry->second) != std::string::npos;
}
