/*
 * Builds fault descriptions, with one factory for each kind of call target. The factories share
 * Make for the common fields, and those for features and memory then add what narrows the fault
 * down. Nothing is checked or armed here; the result is plain data.
 */
#include <LmrApi/Virtual/Fault.h>

namespace LmrApi
{
namespace Virtual
{

namespace
{
// Fields not set here, such as the feature name and the address range, keep the defaults of Fault.
Fault Make(CallTarget target, const std::string& operation, LmrErrorType code, FaultMode mode, unsigned nthCall)
{
    Fault fault;
    fault.target = target;
    fault.operation = operation;
    fault.code = code;
    fault.mode = mode;
    fault.nthCall = nthCall;
    return fault;
}
}

Fault Fault::OnFeature(const std::string& feature, const std::string& operation, LmrErrorType code, FaultMode mode,
                       unsigned nthCall)
{
    Fault fault = Make(CallTarget::Feature, operation, code, mode, nthCall);
    fault.feature = feature;
    return fault;
}

// Both addresses are stored as given, without a check of their order.
Fault Fault::OnMemory(std::uint64_t addressBegin, std::uint64_t addressEnd, const std::string& operation,
                      LmrErrorType code, FaultMode mode, unsigned nthCall)
{
    Fault fault = Make(CallTarget::Memory, operation, code, mode, nthCall);
    fault.addressBegin = addressBegin;
    fault.addressEnd = addressEnd;
    return fault;
}

Fault Fault::OnCamera(const std::string& operation, LmrErrorType code, FaultMode mode, unsigned nthCall)
{
    return Make(CallTarget::Camera, operation, code, mode, nthCall);
}

Fault Fault::OnSystem(const std::string& operation, LmrErrorType code, FaultMode mode, unsigned nthCall)
{
    return Make(CallTarget::System, operation, code, mode, nthCall);
}

Fault Fault::OnTransportLayer(const std::string& operation, LmrErrorType code, FaultMode mode, unsigned nthCall)
{
    return Make(CallTarget::TransportLayer, operation, code, mode, nthCall);
}

}
}
