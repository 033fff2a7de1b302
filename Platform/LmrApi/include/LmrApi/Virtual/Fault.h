#ifndef LMRAPI_VIRTUAL_FAULT_H
#define LMRAPI_VIRTUAL_FAULT_H

#include <LmrApi/LmrErrorType.h>

#include <cstdint>
#include <limits>
#include <string>

namespace LmrApi
{
namespace Virtual
{

// What an injected fault or a logged call is aimed at.
enum class CallTarget
{
    Feature,        // a call on a feature, GetFeatureByName and the entries' GetName/GetValue
    Memory,         // ReadMemory, WriteMemory
    Camera,         // the other camera calls
    System,         // LmrSystem calls
    TransportLayer  // TransportLayer calls
};

enum class FaultMode
{
    Once,
    Always,
    OnNthCall
};

// Makes matching calls fail with code. A fault with code 0 makes the call answer success without doing
// anything (a lookup then yields an empty pointer).
struct Fault
{
    CallTarget target = CallTarget::Feature;
    // Empty: every camera.
    std::string cameraId;
    // Feature target: the feature name; empty: every feature.
    std::string feature;
    // The call's name, e.g. "SetValue", "GetRange", "RunCommand", "GetFeatureByName", "EntryGetName",
    // "Open", "ReadMemory", "GetVendor"; empty: every call.
    std::string operation;
    // Memory target: calls whose byte range meets [addressBegin, addressEnd).
    std::uint64_t addressBegin = 0;
    std::uint64_t addressEnd = std::numeric_limits<std::uint64_t>::max();
    LmrErrorType code = LmrErrorInternalFault;
    FaultMode mode = FaultMode::Once;
    // OnNthCall: the n-th matching call (counted from 1) fails, once.
    unsigned nthCall = 1;

    static Fault OnFeature(const std::string& feature, const std::string& operation, LmrErrorType code,
                           FaultMode mode = FaultMode::Once, unsigned nthCall = 1);
    static Fault OnMemory(std::uint64_t addressBegin, std::uint64_t addressEnd, const std::string& operation,
                          LmrErrorType code, FaultMode mode = FaultMode::Once, unsigned nthCall = 1);
    static Fault OnCamera(const std::string& operation, LmrErrorType code, FaultMode mode = FaultMode::Once,
                          unsigned nthCall = 1);
    static Fault OnSystem(const std::string& operation, LmrErrorType code, FaultMode mode = FaultMode::Once,
                          unsigned nthCall = 1);
    static Fault OnTransportLayer(const std::string& operation, LmrErrorType code,
                                  FaultMode mode = FaultMode::Once, unsigned nthCall = 1);
};

}
}

#endif
