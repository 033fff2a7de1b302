/*
 * Declares a port object that keeps its id and a pointer to its transport layer; the const getters
 * fill a reference parameter and return an error code.
 */
#ifndef LMRAPI_INTERFACE_H
#define LMRAPI_INTERFACE_H

#include <LmrApi/LmrErrorType.h>
#include <LmrApi/SharedPointerDefines.h>

#include <string>

namespace LmrApi
{

// A physical interface (port) of a transport layer.
class Interface
{
public:
    Interface(std::string id, TransportLayerPtr transportLayer);

    LmrErrorType GetID(std::string& id) const;
    LmrErrorType GetName(std::string& name) const;
    LmrErrorType GetTransportLayer(TransportLayerPtr& transportLayer) const;

private:
    std::string id;
    TransportLayerPtr transportLayer;
};

}

#endif
