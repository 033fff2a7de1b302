/*
 * Re-emits the call-back's arguments unchanged, on the thread that called.
 */
#include "CameraObserver.h"

void CameraObserver::CameraListChanged(LmrApi::CameraPtr camera, LmrApi::UpdateTriggerType reason)
{
    emit CameraListChangedSignal(camera, reason);
}
