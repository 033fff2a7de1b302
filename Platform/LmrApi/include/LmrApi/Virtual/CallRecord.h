#ifndef LMRAPI_VIRTUAL_CALLRECORD_H
#define LMRAPI_VIRTUAL_CALLRECORD_H

#include <LmrApi/LmrErrorType.h>
#include <LmrApi/Virtual/Fault.h>

#include <cstdint>
#include <string>
#include <utility>

namespace LmrApi
{
namespace Virtual
{

// One entry of the call log.
struct CallRecord
{
    CallRecord() = default;
    CallRecord(CallTarget callTarget, std::string callCameraId, std::string callFeature, std::string callOperation,
               std::string callArgument = std::string())
        : target(callTarget), cameraId(std::move(callCameraId)), feature(std::move(callFeature)),
          operation(std::move(callOperation)), argument(std::move(callArgument))
    {
    }

    CallTarget target = CallTarget::Feature;
    std::string cameraId;
    std::string feature;
    std::string operation;
    // Text of the value written or the entry named; "<n bytes>" for byte vectors.
    std::string argument;
    std::uint64_t address = 0;
    std::uint64_t size = 0;
    LmrErrorType result = LmrErrorSuccess;
};

}
}

#endif
