/*
 * Fills an empty bus with the start-up profiles unless a process-wide atomic flag turns this off;
 * a bus that already has a camera is left as it is.
 */
#include "Virtual/StartupCameras.h"

#include <LmrApi/Virtual/DefaultCameras.h>
#include <LmrApi/Virtual/TestControl.h>

#include "Virtual/Bus.h"

#include <atomic>
#include <iostream>

namespace LmrApi
{
namespace Virtual
{

namespace
{
std::atomic<bool> defaultCamerasEnabled{true};
}

void SetDefaultCamerasEnabled(bool enabled)
{
    defaultCamerasEnabled = enabled;
}

void PlugInStartupCameras()
{
    if (!defaultCamerasEnabled || !Bus::Instance().GetIDs().empty())
        return;
    for (const CameraProfile& profile : GetStartupCameras(std::cerr))
        Bus::Instance().Add(profile);
}

}
}
