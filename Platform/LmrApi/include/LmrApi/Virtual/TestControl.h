#ifndef LMRAPI_VIRTUAL_TESTCONTROL_H
#define LMRAPI_VIRTUAL_TESTCONTROL_H

#include <LmrApi/LmrErrorType.h>
#include <LmrApi/SharedPointerDefines.h>
#include <LmrApi/Virtual/CallRecord.h>
#include <LmrApi/Virtual/CameraProfile.h>
#include <LmrApi/Virtual/Fault.h>
#include <LmrApi/Virtual/StreamCounts.h>

#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// Folder for the cameras' stored state. Default: $LMRAPI_STATE_DIR, else
// ~/.local/share/Tarvello/virtual-cameras. Read when a camera is created.
void SetStateDirectory(const std::string& path);
std::string GetStateDirectory();

// Plugs a camera in (before or after Startup); observers hear of it once the system runs.
// Fails with -7 for an empty ID, -15 when a camera of that ID is plugged in.
LmrErrorType AddCamera(const CameraProfile& profile);
// Plugs a camera out: it is closed, its state saved, observers told. -3 when unknown.
LmrErrorType RemoveCamera(const std::string& id);
std::vector<std::string> GetCameraIDs();
DevicePtr GetDevice(const std::string& id);

// While held, Open fails with -6 and GetPermittedAccess reports no access. -3 when unknown.
LmrErrorType SetHeldByOtherApplication(const std::string& id, bool held);

// The camera's next count frames arrive with status incomplete (-1), their lower half not filled. -3 when
// unknown.
LmrErrorType InjectIncompleteFrames(const std::string& id, unsigned count);

// Frame-rate ticks of the camera's sensor since it was plugged in; a starved tick found no queued frame, so
// that frame was lost. -3 when unknown.
LmrErrorType GetStreamCounts(const std::string& id, StreamCounts& counts);

// Returns an ID for RemoveFault.
int InjectFault(const Fault& fault);
void RemoveFault(int faultId);
void ClearFaults();

std::vector<CallRecord> GetCallLog();
void ClearCallLog();

// Whether LmrSystem::Startup plugs in the start-up cameras (the default set, or the file of $LMRAPI_CAMERAS)
// when no camera is plugged in. On unless switched off; tests that build their own cameras switch it off.
void SetDefaultCamerasEnabled(bool enabled);

// Blocks until every queued observer call-back has run.
void WaitForCallbacks();
// Saves every camera's changed state now.
void FlushState();
// Removes every camera without call-backs (state is saved), faults and the call log.
void Reset();

}
}

#endif
