#ifndef TARVELLO_TRANSPORTLAYERFILTER_H
#define TARVELLO_TRANSPORTLAYERFILTER_H

#include <map>
#include <string>

// Decides which transport layers carry the maker's own cameras.
class TransportLayerFilter
{
public:
    // Vendor name of a transport layer -> short name its name must contain (empty: any name).
    static const std::map<std::string, std::string> SUPPORTED_VENDORS;

    static bool TLisSupported(const std::string& vendor, const std::string& name);
};

#endif
