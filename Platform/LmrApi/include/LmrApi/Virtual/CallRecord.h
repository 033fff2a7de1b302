#ifndef LMRAPI_VIRTUAL_CALLRECORD_H
#define LMRAPI_VIRTUAL_CALLRECORD_H

#include <LmrApi/LmrErrorType.h>
#include <LmrApi/Virtual/Fault.h>

#include <cstdint>
#include <string>

namespace LmrApi
{
namespace Virtual
{

// One entry of the call log.
struct CallRecord
{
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
