#ifndef LMRAPI_LMRCOMMONTYPES_H
#define LMRAPI_LMRCOMMONTYPES_H

#include <cstdint>

// Data type of a feature, as reported by Feature::GetDataType.
enum LmrFeatureDataType : std::int32_t
{
    LmrFeatureDataUnknown = 0,
    LmrFeatureDataInt = 1,
    LmrFeatureDataFloat = 2,
    LmrFeatureDataEnum = 3,
    LmrFeatureDataString = 4,
    LmrFeatureDataBool = 5,
    LmrFeatureDataCommand = 6,
    LmrFeatureDataRaw = 7,
    LmrFeatureDataNone = 8
};

// Access modes of a camera; bit 0 is full access.
enum LmrAccessModeType : std::uint32_t
{
    LmrAccessModeNone = 0,
    LmrAccessModeFull = 1,
    LmrAccessModeRead = 2
};

// Receive status of a frame, as reported by Frame::GetReceiveStatus.
enum LmrFrameStatusType : std::int32_t
{
    LmrFrameStatusComplete = 0,
    LmrFrameStatusIncomplete = -1,
    LmrFrameStatusTooSmall = -2,
    LmrFrameStatusInvalid = -3
};

struct LmrVersionInfo
{
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
};

namespace LmrApi
{

// Reason of a camera-list or interface-list call-back.
enum UpdateTriggerType : std::int32_t
{
    UpdateTriggerPluggedIn = 0,
    UpdateTriggerPluggedOut = 1,
    UpdateTriggerOpenStateChanged = 3
};

// How StartContinuousImageAcquisition provides the frame buffers; the SDK allocates them either way.
enum FrameAllocationMode : std::int32_t
{
    FrameAllocationModeAnnounceFrame = 0,
    FrameAllocationModeAllocAndAnnounceFrame = 1
};

}

#endif
