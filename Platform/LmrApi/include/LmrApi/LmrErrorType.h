/*
 * Gives the SDK one set of result codes, on a fixed signed 32-bit type so that the negative values
 * keep their numbers when a result is handled as a plain integer.
 */
#ifndef LMRAPI_LMRERRORTYPE_H
#define LMRAPI_LMRERRORTYPE_H

#include <cstdint>

// Result of every SDK call: 0 is success, a negative value names the failure.
enum LmrErrorType : std::int32_t
{
    LmrErrorSuccess = 0,
    LmrErrorInternalFault = -1,
    LmrErrorApiNotStarted = -2,
    LmrErrorNotFound = -3,
    LmrErrorInvalidHandle = -4,
    LmrErrorDeviceNotOpen = -5,
    // CameraMemory::Read returns this when any byte of the requested range is unmapped.
    LmrErrorInvalidAccess = -6,
    LmrErrorBadParameter = -7,
    LmrErrorWrongLibraryVersion = -8,
    LmrErrorMoreData = -9,
    LmrErrorWrongType = -10,
    LmrErrorInvalidValue = -11,
    LmrErrorTimeout = -12,
    LmrErrorTransportLayer = -13,
    LmrErrorResourceNotAvailable = -14,
    LmrErrorInvalidCall = -15,
    LmrErrorTransportLayerNotLoaded = -16,
    LmrErrorNotImplemented = -17,
    LmrErrorNotSupported = -18
};

#endif
