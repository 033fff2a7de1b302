#ifndef LMRAPI_ICAMERALISTOBSERVER_H
#define LMRAPI_ICAMERALISTOBSERVER_H

#include <LmrApi/LmrCommonTypes.h>
#include <LmrApi/SharedPointerDefines.h>

namespace LmrApi
{

// Told about cameras plugged in, plugged out and opened or closed; called on a thread of the SDK.
class ICameraListObserver
{
public:
    virtual ~ICameraListObserver() = default;
    virtual void CameraListChanged(CameraPtr camera, UpdateTriggerType reason) = 0;
};

}

#endif
