/*
 * Gives access to the SDK through a single object that starts and stops it, lists transport
 * layers, interfaces and cameras, and registers observers for list changes. Queries hand their
 * results back through reference parameters, while the return value carries only the status.
 */
#ifndef LMRAPI_LMRSYSTEM_H
#define LMRAPI_LMRSYSTEM_H

#include <LmrApi/LmrCommonTypes.h>
#include <LmrApi/LmrErrorType.h>
#include <LmrApi/SharedPointerDefines.h>

namespace LmrApi
{

// The SDK's entry point: one instance per process.
class LmrSystem
{
public:
    static LmrSystem& GetInstance();

    LmrSystem(const LmrSystem&) = delete;
    LmrSystem& operator=(const LmrSystem&) = delete;

    // When no camera is plugged in, this plugs in the ones GetStartupCameras returns.
    LmrErrorType Startup();
    LmrErrorType Shutdown();
    LmrErrorType QueryVersion(LmrVersionInfo& version) const;

    LmrErrorType GetTransportLayers(TransportLayerPtrVector& transportLayers) const;
    LmrErrorType GetInterfaces(InterfacePtrVector& interfaces) const;
    LmrErrorType GetCameras(CameraPtrVector& cameras) const;
    LmrErrorType GetCameraByID(const std::string& id, CameraPtr& camera) const;

    LmrErrorType RegisterCameraListObserver(const ICameraListObserverPtr& observer);
    LmrErrorType UnregisterCameraListObserver(const ICameraListObserverPtr& observer);
    LmrErrorType RegisterInterfaceListObserver(const IInterfaceListObserverPtr& observer);
    LmrErrorType UnregisterInterfaceListObserver(const IInterfaceListObserverPtr& observer);

private:
    // Private, like the destructor, so outside code can neither create a second instance nor
    // delete the shared one.
    LmrSystem() = default;
    ~LmrSystem() = default;
};

}

#endif
