/*
 * Forwards the system-wide calls to the one Virtual::Bus, which holds the started state, the
 * device lists and the observers. Each call except GetInstance runs through SystemCall, which
 * wraps it in Virtual::RunGuarded under its operation name. The version and list queries add
 * StartedCall, so they need a successful Startup first.
 */
#include <LmrApi/LmrSystem.h>

#include "Virtual/Bus.h"
#include "Virtual/StartupCameras.h"
#include "Virtual/TestHooks.h"

namespace LmrApi
{

using Virtual::Bus;
using Virtual::CallRecord;
using Virtual::CallTarget;

namespace
{
constexpr std::uint32_t versionMajor = 1;
constexpr std::uint32_t versionMinor = 4;
constexpr std::uint32_t versionPatch = 0;

template <typename Body>
LmrErrorType SystemCall(const char* operation, Body body)
{
    return Virtual::RunGuarded(CallRecord{CallTarget::System, std::string(), std::string(), operation}, body);
}

// The started test is made inside the guarded body. When it fails, the body does not run and the
// caller's output stays as it was.
template <typename Body>
LmrErrorType StartedCall(const char* operation, Body body)
{
    return SystemCall(operation, [&] { return Bus::Instance().IsStarted() ? body() : LmrErrorApiNotStarted; });
}
}

LmrSystem& LmrSystem::GetInstance()
{
    // Built on the first call; the language makes this initialisation happen once even if several
    // threads arrive together.
    static LmrSystem system;
    return system;
}

LmrErrorType LmrSystem::Startup()
{
    return SystemCall("Startup", [] {
        // Must be read before Startup, since afterwards a first start and a repeated one look
        // alike. A repeated Startup finds true here and does not plug the startup cameras in a
        // second time.
        const bool wasStarted = Bus::Instance().IsStarted();
        const LmrErrorType result = Bus::Instance().Startup();
        if (result == LmrErrorSuccess && !wasStarted)
            Virtual::PlugInStartupCameras();
        return result;
    });
}

LmrErrorType LmrSystem::Shutdown()
{
    return SystemCall("Shutdown", [] { return Bus::Instance().Shutdown(); });
}

LmrErrorType LmrSystem::QueryVersion(LmrVersionInfo& version) const
{
    return StartedCall("QueryVersion", [&] {
        version.major = versionMajor;
        version.minor = versionMinor;
        version.patch = versionPatch;
        return LmrErrorSuccess;
    });
}

LmrErrorType LmrSystem::GetTransportLayers(TransportLayerPtrVector& transportLayers) const
{
    return StartedCall("GetTransportLayers", [&] {
        transportLayers = Bus::Instance().GetTransportLayers();
        return LmrErrorSuccess;
    });
}

LmrErrorType LmrSystem::GetInterfaces(InterfacePtrVector& interfaces) const
{
    return StartedCall("GetInterfaces", [&] {
        interfaces = Bus::Instance().GetInterfaces();
        return LmrErrorSuccess;
    });
}

LmrErrorType LmrSystem::GetCameras(CameraPtrVector& cameras) const
{
    return StartedCall("GetCameras", [&] {
        cameras = Bus::Instance().GetCameras();
        return LmrErrorSuccess;
    });
}

LmrErrorType LmrSystem::GetCameraByID(const std::string& id, CameraPtr& camera) const
{
    return StartedCall("GetCameraByID", [&] {
        // The caller's pointer is overwritten even when no camera has this ID, and is then null.
        camera = Bus::Instance().FindCamera(id);
        return camera ? LmrErrorSuccess : LmrErrorNotFound;
    });
}

LmrErrorType LmrSystem::RegisterCameraListObserver(const ICameraListObserverPtr& observer)
{
    // Registering and unregistering use SystemCall without the started test, so this layer lets
    // observers be added before Startup and leaves the verdict to the bus.
    return SystemCall("RegisterCameraListObserver", [&] { return Bus::Instance().Register(observer); });
}

LmrErrorType LmrSystem::UnregisterCameraListObserver(const ICameraListObserverPtr& observer)
{
    return SystemCall("UnregisterCameraListObserver", [&] { return Bus::Instance().Unregister(observer); });
}

LmrErrorType LmrSystem::RegisterInterfaceListObserver(const IInterfaceListObserverPtr& observer)
{
    return SystemCall("RegisterInterfaceListObserver", [&] { return Bus::Instance().Register(observer); });
}

LmrErrorType LmrSystem::UnregisterInterfaceListObserver(const IInterfaceListObserverPtr& observer)
{
    return SystemCall("UnregisterInterfaceListObserver", [&] { return Bus::Instance().Unregister(observer); });
}

}
