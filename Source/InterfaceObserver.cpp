/*
 * Emits directly, on whichever thread the SDK calls from.
 */
#include "InterfaceObserver.h"

void InterfaceObserver::InterfaceListChanged(LmrApi::InterfacePtr, LmrApi::UpdateTriggerType)
{
    emit updateInterfaceList();
}
