/*
 * Holds the three strings that describe a transport layer and returns them through getters. Each
 * getter passes its operation name and value to Answer, so the calls are all recorded and guarded
 * in the same way.
 */
#include <LmrApi/TransportLayer.h>

#include "Virtual/TestHooks.h"

#include <utility>

namespace LmrApi
{

using Virtual::CallRecord;
using Virtual::CallTarget;

namespace
{
// The assignment happens inside the lambda, so result changes only if RunGuarded runs it.
LmrErrorType Answer(const char* operation, const std::string& value, std::string& result)
{
    return Virtual::RunGuarded(CallRecord{CallTarget::TransportLayer, std::string(), std::string(), operation},
                               [&] {
                                   result = value;
                                   return LmrErrorSuccess;
                               });
}
}

TransportLayer::TransportLayer(std::string layerId, std::string layerVendor, std::string layerName)
    : id(std::move(layerId)), vendor(std::move(layerVendor)), name(std::move(layerName))
{
}

LmrErrorType TransportLayer::GetID(std::string& result) const
{
    return Answer("GetID", id, result);
}

LmrErrorType TransportLayer::GetVendor(std::string& result) const
{
    return Answer("GetVendor", vendor, result);
}

LmrErrorType TransportLayer::GetName(std::string& result) const
{
    return Answer("GetName", name, result);
}

}
