#ifndef LMRAPI_IINTERFACELISTOBSERVER_H
#define LMRAPI_IINTERFACELISTOBSERVER_H

#include <LmrApi/LmrCommonTypes.h>
#include <LmrApi/SharedPointerDefines.h>

namespace LmrApi
{

// Told about interfaces that appear or vanish; called on a thread of the SDK.
class IInterfaceListObserver
{
public:
    virtual ~IInterfaceListObserver() = default;
    virtual void InterfaceListChanged(InterfacePtr interface, UpdateTriggerType reason) = 0;
};

}

#endif
