/*
 * Observers that keep a history of camera and interface list changes for a test to check. Each
 * call-back appends one event under its observer's own mutex, and Events() returns a snapshot in
 * the order of arrival. The history is not cleared, so a later snapshot contains the earlier one.
 */
#ifndef TESTS_SUPPORT_RECORDINGOBSERVERS_H
#define TESTS_SUPPORT_RECORDINGOBSERVERS_H

#include <LmrApi/ICameraListObserver.h>
#include <LmrApi/IInterfaceListObserver.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport
{

struct CameraListEvent
{
    LmrApi::CameraPtr camera;
    LmrApi::UpdateTriggerType reason;
    std::string cameraId;
    // Whether the camera was in GetCameras when the call-back ran.
    bool listed;
    // The thread that ran the call-back, for comparison with the test's own.
    std::thread::id thread;
};

// Keeps every camera-list call-back it receives.
class RecordingCameraListObserver : public LmrApi::ICameraListObserver
{
public:
    void CameraListChanged(LmrApi::CameraPtr camera, LmrApi::UpdateTriggerType reason) override;
    std::vector<CameraListEvent> Events() const;

private:
    // Mutable because the const Events() has to lock it.
    mutable std::mutex mutex;
    std::vector<CameraListEvent> events;
};

struct InterfaceListEvent
{
    // Empty when the call-back was given a null interface.
    std::string interfaceId;
    LmrApi::UpdateTriggerType reason;
};

class RecordingInterfaceListObserver : public LmrApi::IInterfaceListObserver
{
public:
    void InterfaceListChanged(LmrApi::InterfacePtr interface, LmrApi::UpdateTriggerType reason) override;
    std::vector<InterfaceListEvent> Events() const;

private:
    mutable std::mutex mutex;
    std::vector<InterfaceListEvent> events;
};

}

#endif
