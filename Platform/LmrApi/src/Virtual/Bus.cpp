/*
 * Keeps the list of plugged-in cameras and tells observers about changes to it. Adding builds a
 * device and its camera, while removing takes the entry out first and then stops, closes and saves
 * the device. List changes and the posting of their events happen under one mutex, so events are
 * queued in the order of the changes. The observers themselves run later on the dispatcher. Calls
 * that end streaming, close or save work on copied entries after the mutex is released.
 */
#include "Virtual/Bus.h"

#include <LmrApi/Camera.h>
#include <LmrApi/ICameraListObserver.h>
#include <LmrApi/IInterfaceListObserver.h>
#include <LmrApi/Interface.h>
#include <LmrApi/TransportLayer.h>
#include <LmrApi/Virtual/Device.h>

#include <algorithm>

namespace LmrApi
{
namespace Virtual
{

using Lock = std::lock_guard<std::mutex>;

// Built on first use; the language makes that first call thread-safe.
Bus& Bus::Instance()
{
    static Bus bus;
    return bus;
}

Bus::Bus()
    : makerLayer(std::make_shared<TransportLayer>("VirtualTL.Kestrova", "Kestrova", "Kestrova QRV Virtual Transport Layer")),
      foreignLayer(std::make_shared<TransportLayer>("VirtualTL.Foreign", "Nordlicht Optics", "Generic Virtual Transport Layer"))
{
}

// A second call while started succeeds and changes nothing. Cameras can be added before this call,
// but their events are dropped.
LmrErrorType Bus::Startup()
{
    Lock lock(mutex);
    if (started)
        return LmrErrorSuccess;
    dispatcher.Start();
    started = true;
    return LmrErrorSuccess;
}

// The entries stay in the list for a later start, while the observers are forgotten and must
// register again. Restarts are dealt with before the mutex is taken, because their actions call
// Remove and Add, which lock it themselves.
LmrErrorType Bus::Shutdown()
{
    // A camera that is rebooting is back before the system goes down, so that its state is saved.
    restarts.Cancel(true);
    std::vector<Entry> current;
    {
        Lock lock(mutex);
        if (!started)
            return LmrErrorApiNotStarted;
        // From here on no new event is posted, so nothing is queued by the closing steps below.
        started = false;
        current = entries;
        cameraObservers.clear();
        interfaceObservers.clear();
    }
    for (const Entry& entry : current)
        entry.camera->EndStreaming();
    dispatcher.Stop();
    for (const Entry& entry : current)
    {
        if (entry.device->IsOpen())
            entry.device->Close();
        entry.device->SaveState();
    }
    return LmrErrorSuccess;
}

bool Bus::IsStarted() const
{
    return started;
}

TransportLayerPtrVector Bus::GetTransportLayers() const
{
    // Needs no lock, as both layers are set in the constructor and not replaced afterwards.
    return {makerLayer, foreignLayer};
}

InterfacePtrVector Bus::GetInterfaces() const
{
    Lock lock(mutex);
    InterfacePtrVector result;
    for (const auto& entry : interfaces)
        result.push_back(entry.second);
    return result;
}

CameraPtrVector Bus::GetCameras() const
{
    Lock lock(mutex);
    CameraPtrVector result;
    for (const Entry& entry : entries)
        result.push_back(entry.camera);
    return result;
}

CameraPtr Bus::FindCamera(const std::string& id) const
{
    Lock lock(mutex);
    for (const Entry& entry : entries)
        if (entry.device->GetID() == id)
            return entry.camera;
    return nullptr;
}

std::vector<std::string> Bus::GetIDs() const
{
    Lock lock(mutex);
    std::vector<std::string> ids;
    for (const Entry& entry : entries)
        ids.push_back(entry.device->GetID());
    return ids;
}

DevicePtr Bus::GetDevice(const std::string& id) const
{
    Lock lock(mutex);
    for (const Entry& entry : entries)
        if (entry.device->GetID() == id)
            return entry.device;
    return nullptr;
}

// The caller must hold the mutex; locking it here again would deadlock.
bool Bus::InterfaceInUse(const std::string& interfaceId) const
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& entry) { return entry.device->GetProfile().interfaceId == interfaceId; });
}

LmrErrorType Bus::Add(const CameraProfile& profile)
{
    if (profile.id.empty())
        return LmrErrorBadParameter;
    // An early answer that spares loading a device for an id already in use. It is not enough by
    // itself, as the lock is released again before the device is built.
    if (GetDevice(profile.id))
        return LmrErrorInvalidCall;
    // The device loads its stored state outside the bus lock; that may take a while.
    auto device = std::make_shared<Device>(profile);
    const TransportLayerPtr layer = profile.transportLayer == TransportLayerKind::Maker ? makerLayer : foreignLayer;
    auto camera = std::make_shared<Camera>(device, layer);
    Lock lock(mutex);
    // Checked again, because another thread may have added the same id while the device was
    // loading.
    if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.device->GetID() == profile.id; }))
        return LmrErrorInvalidCall;
    // The first camera on an interface creates it. Its event is posted before the camera's, so
    // observers hear of the interface first.
    if (!interfaces.count(profile.interfaceId))
    {
        auto interface = std::make_shared<Interface>(profile.interfaceId, layer);
        interfaces[profile.interfaceId] = interface;
        PostInterfaceEvent(interface, UpdateTriggerPluggedIn);
    }
    entries.push_back(Entry{device, camera});
    PostCameraEvent(camera, UpdateTriggerPluggedIn);
    return LmrErrorSuccess;
}

LmrErrorType Bus::Remove(const std::string& id)
{
    Entry removed;
    {
        Lock lock(mutex);
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const Entry& entry) { return entry.device->GetID() == id; });
        if (found == entries.end())
            return LmrErrorNotFound;
        // The copy keeps device and camera alive after the entry is erased and the lock is gone.
        removed = *found;
        entries.erase(found);
        removed.device->SetPlugged(false);
        PostCameraEvent(removed.camera, UpdateTriggerPluggedOut);
        const std::string interfaceId = removed.device->GetProfile().interfaceId;
        // Asked after the erase, so the removed camera does not count. The interface goes with its
        // last camera, and its event follows the camera's.
        if (!InterfaceInUse(interfaceId))
        {
            PostInterfaceEvent(interfaces[interfaceId], UpdateTriggerPluggedOut);
            interfaces.erase(interfaceId);
        }
    }
    removed.camera->EndStreaming();
    if (removed.device->IsOpen())
        removed.device->Close();
    removed.device->SaveState();
    return LmrErrorSuccess;
}

LmrErrorType Bus::SetHeld(const std::string& id, bool held)
{
    const CameraPtr camera = FindCamera(id);
    if (!camera)
        return LmrErrorNotFound;
    camera->GetDevice()->SetHeldElsewhere(held);
    NotifyOpenStateChanged(camera);
    return LmrErrorSuccess;
}

LmrErrorType Bus::Register(const ICameraListObserverPtr& observer)
{
    Lock lock(mutex);
    if (!started)
        return LmrErrorApiNotStarted;
    if (!observer)
        return LmrErrorBadParameter;
    // Compares pointers, so the same observer object can be registered only once.
    if (std::find(cameraObservers.begin(), cameraObservers.end(), observer) != cameraObservers.end())
        return LmrErrorInvalidCall;
    cameraObservers.push_back(observer);
    return LmrErrorSuccess;
}

// Works after a shutdown too, but then finds nothing, since the list was cleared.
LmrErrorType Bus::Unregister(const ICameraListObserverPtr& observer)
{
    Lock lock(mutex);
    auto found = std::find(cameraObservers.begin(), cameraObservers.end(), observer);
    if (found == cameraObservers.end())
        return LmrErrorNotFound;
    cameraObservers.erase(found);
    return LmrErrorSuccess;
}

LmrErrorType Bus::Register(const IInterfaceListObserverPtr& observer)
{
    Lock lock(mutex);
    if (!started)
        return LmrErrorApiNotStarted;
    if (!observer)
        return LmrErrorBadParameter;
    if (std::find(interfaceObservers.begin(), interfaceObservers.end(), observer) != interfaceObservers.end())
        return LmrErrorInvalidCall;
    interfaceObservers.push_back(observer);
    return LmrErrorSuccess;
}

LmrErrorType Bus::Unregister(const IInterfaceListObserverPtr& observer)
{
    Lock lock(mutex);
    auto found = std::find(interfaceObservers.begin(), interfaceObservers.end(), observer);
    if (found == interfaceObservers.end())
        return LmrErrorNotFound;
    interfaceObservers.erase(found);
    return LmrErrorSuccess;
}

void Bus::ScheduleRestart(const std::string& id, unsigned bootMs)
{
    const DevicePtr device = GetDevice(id);
    if (!device)
        return;
    // Copied now, because the old device has left the bus when the second action runs. Add then
    // builds a new device and camera from it.
    const CameraProfile profile = device->GetProfile();
    restarts.Schedule(bootMs, [this, id] { Remove(id); }, [this, profile] { Add(profile); });
}

void Bus::NotifyOpenStateChanged(const CameraPtr& camera)
{
    Lock lock(mutex);
    PostCameraEvent(camera, UpdateTriggerOpenStateChanged);
}

// Call with the mutex held, which protects the observer list while it is copied. An observer
// unregistered after that still receives the event, and the copy keeps it alive until then.
void Bus::PostCameraEvent(const CameraPtr& camera, UpdateTriggerType reason)
{
    if (!started)
        return;
    // The observers of the moment the event happened hear of it, on the call-back thread.
    auto observers = cameraObservers;
    dispatcher.Post([observers, camera, reason] {
        for (const auto& observer : observers)
            observer->CameraListChanged(camera, reason);
    });
}

void Bus::PostInterfaceEvent(const InterfacePtr& interface, UpdateTriggerType reason)
{
    if (!started)
        return;
    auto observers = interfaceObservers;
    dispatcher.Post([observers, interface, reason] {
        for (const auto& observer : observers)
            observer->InterfaceListChanged(interface, reason);
    });
}

void Bus::WaitForCallbacks()
{
    // Runs without the mutex, so that observers can call the bus while this waits.
    dispatcher.WaitIdle();
}

void Bus::FlushState()
{
    // The lock is taken anew for each lookup. A camera removed in between is not found and is
    // skipped; Remove saves its state itself.
    for (const std::string& id : GetIDs())
        if (DevicePtr device = GetDevice(id))
            device->SaveState();
}

// Empties the bus without posting any event. Observers stay registered and the started state does
// not change.
void Bus::Reset()
{
    // Comes before the list is emptied, since a restart that ran later could add its camera again.
    restarts.Cancel(false);
    std::vector<Entry> removed;
    {
        Lock lock(mutex);
        removed.swap(entries);
        interfaces.clear();
    }
    for (const Entry& entry : removed)
    {
        entry.camera->EndStreaming();
        entry.device->SetPlugged(false);
        if (entry.device->IsOpen())
            entry.device->Close();
        entry.device->SaveState();
    }
}

}
}
