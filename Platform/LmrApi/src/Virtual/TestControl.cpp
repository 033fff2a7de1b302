/*
 * Free functions through which tests steer the virtual cameras. Camera, stream and held-state
 * calls go to the Bus singleton, faults and the call log to the TestHooks singleton, and the one
 * state kept here is the state directory, guarded by its own mutex. The calls that act on a
 * looked-up device return LmrErrorNotFound when the bus has none for the ID.
 */
#include <LmrApi/Virtual/TestControl.h>

#include <LmrApi/Virtual/Device.h>

#include "Virtual/Bus.h"
#include "Virtual/TestHooks.h"

#include <cstdlib>
#include <mutex>

namespace LmrApi
{
namespace Virtual
{

namespace
{
std::mutex stateDirectoryMutex;
std::string stateDirectory;

// Tries LMRAPI_STATE_DIR, then a folder under HOME, then a path relative to the working directory;
// a variable that is set but empty counts as missing.
std::string DefaultStateDirectory()
{
    if (const char* configured = std::getenv("LMRAPI_STATE_DIR"); configured && *configured)
        return configured;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/Tarvello/virtual-cameras";
    return "virtual-cameras";
}
}

void SetStateDirectory(const std::string& path)
{
    std::lock_guard<std::mutex> lock(stateDirectoryMutex);
    stateDirectory = path;
}

std::string GetStateDirectory()
{
    std::lock_guard<std::mutex> lock(stateDirectoryMutex);
    // An empty path means the default, so SetStateDirectory with an empty string restores it. The
    // environment is then read on each call.
    return stateDirectory.empty() ? DefaultStateDirectory() : stateDirectory;
}

LmrErrorType AddCamera(const CameraProfile& profile)
{
    return Bus::Instance().Add(profile);
}

LmrErrorType InjectIncompleteFrames(const std::string& id, unsigned count)
{
    const DevicePtr device = Bus::Instance().GetDevice(id);
    if (!device)
        return LmrErrorNotFound;
    device->InjectIncompleteFrames(count);
    return LmrErrorSuccess;
}

LmrErrorType GetStreamCounts(const std::string& id, StreamCounts& counts)
{
    const DevicePtr device = Bus::Instance().GetDevice(id);
    // The caller's counts keep their old value in this case.
    if (!device)
        return LmrErrorNotFound;
    counts = device->GetStreamCounts();
    return LmrErrorSuccess;
}

LmrErrorType RemoveCamera(const std::string& id)
{
    return Bus::Instance().Remove(id);
}

std::vector<std::string> GetCameraIDs()
{
    return Bus::Instance().GetIDs();
}

DevicePtr GetDevice(const std::string& id)
{
    return Bus::Instance().GetDevice(id);
}

LmrErrorType SetHeldByOtherApplication(const std::string& id, bool held)
{
    return Bus::Instance().SetHeld(id, held);
}

int InjectFault(const Fault& fault)
{
    return TestHooks::Instance().Add(fault);
}

void RemoveFault(int faultId)
{
    TestHooks::Instance().Remove(faultId);
}

void ClearFaults()
{
    TestHooks::Instance().ClearFaults();
}

std::vector<CallRecord> GetCallLog()
{
    return TestHooks::Instance().GetLog();
}

void ClearCallLog()
{
    TestHooks::Instance().ClearLog();
}

void WaitForCallbacks()
{
    Bus::Instance().WaitForCallbacks();
}

void FlushState()
{
    Bus::Instance().FlushState();
}

void Reset()
{
    // The log is cleared last, so calls recorded while the bus resets are dropped too.
    Bus::Instance().Reset();
    TestHooks::Instance().ClearFaults();
    TestHooks::Instance().ClearLog();
}

}
}
