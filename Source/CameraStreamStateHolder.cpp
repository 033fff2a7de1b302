/*
 * Toggles acquisition off in the constructor and back on in the destructor, so the operation must
 * run while the object lives.
 */
#include "CameraStreamStateHolder.h"

#include "AsynchronousCameraController.h"

CameraStreamStateHolder::CameraStreamStateHolder(AsynchronousCameraController& streamController)
    : controller(streamController), wasStreaming(false)
{
    if (!controller.isStreaming)
        return;
    cameraId = controller.SelectedCameraId();
    controller.StartStopAcquisition();
    // Stays false if the toggle did not stop the stream.
    wasStreaming = !controller.isStreaming;
}

CameraStreamStateHolder::~CameraStreamStateHolder()
{
    if (wasStreaming && !controller.isStreaming && controller.SelectedCameraId() == cameraId)
        controller.StartStopAcquisition();
}
