/*
 * Turns each list change into a stored event and hands out copies of the events stored so far. The
 * SDK is queried first, on the thread that runs the call-back, and the mutex is held just for the
 * append or the copy.
 */
#include "tests/support/RecordingObservers.h"

#include <LmrApi/Camera.h>
#include <LmrApi/Interface.h>
#include <LmrApi/LmrSystem.h>

#include <algorithm>

namespace TestSupport
{

void RecordingCameraListObserver::CameraListChanged(LmrApi::CameraPtr camera, LmrApi::UpdateTriggerType reason)
{
    std::string id;
    // A null camera is still recorded, with an empty id.
    if (camera)
        camera->GetID(id);
    LmrApi::CameraPtrVector cameras;
    LmrApi::LmrSystem::GetInstance().GetCameras(cameras);
    const bool listed = std::find(cameras.begin(), cameras.end(), camera) != cameras.end();
    // Locked after GetID and GetCameras have returned, so a caller of Events() never waits for an
    // SDK query to finish.
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(CameraListEvent{camera, reason, id, listed, std::this_thread::get_id()});
}

std::vector<CameraListEvent> RecordingCameraListObserver::Events() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return events;
}

void RecordingInterfaceListObserver::InterfaceListChanged(LmrApi::InterfacePtr interface,
                                                          LmrApi::UpdateTriggerType reason)
{
    std::string id;
    if (interface)
        interface->GetID(id);
    std::lock_guard<std::mutex> lock(mutex);
    events.push_back(InterfaceListEvent{id, reason});
}

std::vector<InterfaceListEvent> RecordingInterfaceListObserver::Events() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return events;
}

}
