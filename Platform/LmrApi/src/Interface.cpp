/*
 * Describes one interface by the ID and transport layer given at construction, and answers without
 * testing whether the API is started.
 */
#include <LmrApi/Interface.h>

#include <utility>

namespace LmrApi
{

Interface::Interface(std::string interfaceId, TransportLayerPtr layer)
    : id(std::move(interfaceId)), transportLayer(std::move(layer))
{
}

LmrErrorType Interface::GetID(std::string& result) const
{
    result = id;
    return LmrErrorSuccess;
}

LmrErrorType Interface::GetName(std::string& result) const
{
    // The ID also serves as the name.
    result = id;
    return LmrErrorSuccess;
}

LmrErrorType Interface::GetTransportLayer(TransportLayerPtr& result) const
{
    result = transportLayer;
    return LmrErrorSuccess;
}

}
