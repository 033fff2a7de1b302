/*
 * Declares the single object through which the process reaches its virtual cameras. Lookups return
 * copies or shared pointers, so callers can use the results without the lock, even after a camera
 * has left. A changed set of cameras shows only in a new call.
 */
#ifndef LMRAPI_VIRTUAL_BUS_H
#define LMRAPI_VIRTUAL_BUS_H

#include <LmrApi/LmrCommonTypes.h>
#include <LmrApi/LmrErrorType.h>
#include <LmrApi/SharedPointerDefines.h>
#include <LmrApi/Virtual/CameraProfile.h>

#include "Virtual/DeviceRestarts.h"
#include "Virtual/EventDispatcher.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// The plugged-in virtual cameras, the transport layers and interfaces, the observers and the call-back
// thread of the process.
class Bus
{
public:
    static Bus& Instance();

    LmrErrorType Startup();
    LmrErrorType Shutdown();
    bool IsStarted() const;

    TransportLayerPtrVector GetTransportLayers() const;
    InterfacePtrVector GetInterfaces() const;
    CameraPtrVector GetCameras() const;
    CameraPtr FindCamera(const std::string& id) const;
    std::vector<std::string> GetIDs() const;
    DevicePtr GetDevice(const std::string& id) const;

    LmrErrorType Add(const CameraProfile& profile);
    // Returns LmrErrorNotFound for an unknown id. Camera objects still held by callers stay valid
    // but are unplugged.
    LmrErrorType Remove(const std::string& id);
    LmrErrorType SetHeld(const std::string& id, bool held);

    LmrErrorType Register(const ICameraListObserverPtr& observer);
    LmrErrorType Unregister(const ICameraListObserverPtr& observer);
    LmrErrorType Register(const IInterfaceListObserverPtr& observer);
    LmrErrorType Unregister(const IInterfaceListObserverPtr& observer);

    // The camera leaves the bus now and comes back after bootMs as a new camera object (DeviceReset).
    void ScheduleRestart(const std::string& id, unsigned bootMs);

    void NotifyOpenStateChanged(const CameraPtr& camera);
    void WaitForCallbacks();
    void FlushState();
    void Reset();

private:
    Bus();

    // Device and camera are added and removed as a pair; the camera is built on this device.
    struct Entry
    {
        DevicePtr device;
        CameraPtr camera;
    };

    void PostCameraEvent(const CameraPtr& camera, UpdateTriggerType reason);
    void PostInterfaceEvent(const InterfacePtr& interface, UpdateTriggerType reason);
    bool InterfaceInUse(const std::string& interfaceId) const;

    // Guards the entries, interfaces and observer lists. It is not recursive, so no public method
    // that locks may be called while it is held.
    mutable std::mutex mutex;
    // Atomic, because IsStarted reads it without the mutex.
    std::atomic<bool> started{false};
    TransportLayerPtr makerLayer;
    TransportLayerPtr foreignLayer;
    std::vector<Entry> entries;
    // By interface id, with one object shared by the cameras on that interface.
    std::map<std::string, InterfacePtr> interfaces;
    std::vector<ICameraListObserverPtr> cameraObservers;
    std::vector<IInterfaceListObserverPtr> interfaceObservers;
    EventDispatcher dispatcher;
    // Declared last and so destroyed first, while the mutex and lists that its actions use still
    // exist.
    DeviceRestarts restarts;
};

}
}

#endif
