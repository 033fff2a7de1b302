#ifndef LMRAPI_TRANSPORTLAYER_H
#define LMRAPI_TRANSPORTLAYER_H

#include <LmrApi/LmrErrorType.h>
#include <LmrApi/SharedPointerDefines.h>

#include <string>

namespace LmrApi
{

// A transport layer that carries cameras; the maker's layer has the vendor "Kestrova".
class TransportLayer
{
public:
    TransportLayer(std::string id, std::string vendor, std::string name);

    LmrErrorType GetID(std::string& id) const;
    LmrErrorType GetVendor(std::string& vendor) const;
    LmrErrorType GetName(std::string& name) const;

private:
    std::string id;
    std::string vendor;
    std::string name;
};

}

#endif
