#include "CameraStreamStateHolder.h"

#include "AsynchronousCameraController.h"

CameraStreamStateHolder::CameraStreamStateHolder(AsynchronousCameraController& streamController)
    : controller(streamController), wasStreaming(false)
{
    if (!controller.isStreaming)
        return;
    cameraId = controller.currentCameraId;
    controller.StartStopAcquisition();
    wasStreaming = !controller.isStreaming;
}

CameraStreamStateHolder::~CameraStreamStateHolder()
{
    if (wasStreaming && !controller.isStreaming && controller.currentCameraId == cameraId)
        controller.StartStopAcquisition();
}
