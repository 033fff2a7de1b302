/*
 * Implements the camera object handed to SDK users as a thin layer over a shared virtual device.
 * Calls describe themselves in a call record and run their body through RunGuarded, where injected
 * faults can replace the result; most bodies first ask Reachable whether the system, the plug and
 * the open state allow the call. Streaming state is one acquisition pointer guarded by
 * acquisitionMutex: starting creates it, stopping leaves it in place, and revoking, closing or
 * destroying the camera drops it. Memory calls instead hold the device's recursive lock, so the
 * firmware hooks and the access form one step.
 */
#include <LmrApi/Camera.h>

#include <LmrApi/Feature.h>
#include <LmrApi/Frame.h>
#include <LmrApi/Stream.h>
#include <LmrApi/Virtual/Device.h>
#include <LmrApi/Virtual/PixelFormats.h>

#include "Virtual/Acquisition.h"
#include "Virtual/Bus.h"
#include "Virtual/TestHooks.h"

#include <limits>

#include <utility>

namespace LmrApi
{

using Virtual::Bus;
using Virtual::CallRecord;
using Virtual::CallTarget;

namespace
{
CallRecord CameraCall(const Virtual::Device& device, const char* operation)
{
    return CallRecord{CallTarget::Camera, device.GetID(), std::string(), operation};
}

// Address and size go into the record because memory faults are matched by byte range.
CallRecord MemoryCall(const Virtual::Device& device, const char* operation, std::uint64_t address, std::size_t size)
{
    CallRecord call{CallTarget::Memory, device.GetID(), std::string(), operation};
    call.address = address;
    call.size = size;
    return call;
}

// The state every camera call beyond its identity needs.
LmrErrorType Reachable(const Virtual::Device& device, bool needsOpen)
{
    // The order decides which error wins: an unplugged camera before Startup answers not started,
    // and a camera that is both unplugged and closed answers invalid handle.
    if (!Bus::Instance().IsStarted())
        return LmrErrorApiNotStarted;
    if (!device.IsPlugged())
        return LmrErrorInvalidHandle;
    if (needsOpen && !device.IsOpen())
        return LmrErrorDeviceNotOpen;
    return LmrErrorSuccess;
}

// Skips Reachable on purpose of its callers' contract: identity strings are answered for a closed
// or unplugged camera too. The result is assigned only inside the guarded body, so a fault leaves
// the caller's string as it was.
LmrErrorType Identity(const Virtual::Device& device, const char* operation, const std::string& value,
                      std::string& result)
{
    return Virtual::RunGuarded(CameraCall(device, operation), [&] {
        result = value;
        return LmrErrorSuccess;
    });
}
}

Camera::Camera(Virtual::DevicePtr cameraDevice, TransportLayerPtr layer)
    : device(std::move(cameraDevice)), transportLayer(std::move(layer))
{
    // Reads the member, since the parameter was moved from and is empty by now. The streams are
    // built once and shared by later GetStreams calls.
    for (std::size_t index = 0; index < device->StreamCount(); ++index)
        streams.push_back(std::make_shared<Stream>(device, index));
}

Camera::~Camera()
{
    // Bypasses the guard, so an injected fault cannot keep an acquisition running after its camera
    // is gone.
    EndStreaming();
}

LmrErrorType Camera::GetID(std::string& id) const
{
    return Identity(*device, "GetID", device->GetID(), id);
}

LmrErrorType Camera::GetName(std::string& name) const
{
    return Identity(*device, "GetName", device->GetProfile().name, name);
}

LmrErrorType Camera::GetModel(std::string& model) const
{
    return Identity(*device, "GetModel", device->GetProfile().model, model);
}

LmrErrorType Camera::GetSerialNumber(std::string& serialNumber) const
{
    return Identity(*device, "GetSerialNumber", device->GetProfile().serialNumber, serialNumber);
}

LmrErrorType Camera::GetInterfaceID(std::string& interfaceId) const
{
    return Identity(*device, "GetInterfaceID", device->GetProfile().interfaceId, interfaceId);
}

// Being unplugged or held elsewhere is an answer here, not an error: the call succeeds and reports
// no access.
LmrErrorType Camera::GetPermittedAccess(LmrAccessModeType& access) const
{
    return Virtual::RunGuarded(CameraCall(*device, "GetPermittedAccess"), [&] {
        const bool free = device->IsPlugged() && !device->IsHeldElsewhere();
        access = free ? LmrAccessModeType(LmrAccessModeFull | LmrAccessModeRead) : LmrAccessModeNone;
        return LmrErrorSuccess;
    });
}

LmrErrorType Camera::GetTransportLayer(TransportLayerPtr& layer) const
{
    return Virtual::RunGuarded(CameraCall(*device, "GetTransportLayer"), [&] {
        layer = transportLayer;
        return LmrErrorSuccess;
    });
}

LmrErrorType Camera::Open(LmrAccessModeType accessMode)
{
    const LmrErrorType result = Virtual::RunGuarded(CameraCall(*device, "Open"), [&] {
        const LmrErrorType state = Reachable(*device, false);
        if (state != LmrErrorSuccess)
            return state;
        if (accessMode != LmrAccessModeFull)
            return LmrErrorNotSupported;
        return device->Open();
    });
    // A fault with code 0 answers success without opening anything, hence the second look at the
    // device before observers are told. The notification is sent after the guarded body has
    // finished.
    if (result == LmrErrorSuccess && device->IsOpen())
        Bus::Instance().NotifyOpenStateChanged(shared_from_this());
    return result;
}

LmrErrorType Camera::Close()
{
    // Set only by a real close, so a fault that merely answers success sends no notification.
    bool closed = false;
    const LmrErrorType result = Virtual::RunGuarded(CameraCall(*device, "Close"), [&] {
        const LmrErrorType state = Reachable(*device, false);
        if (state != LmrErrorSuccess)
            return state;
        // Streaming ends while the device is still open; the acquisition must not outlast the open
        // state.
        if (device->IsOpen())
            EndStreaming();
        const LmrErrorType closing = device->Close();
        closed = closing == LmrErrorSuccess;
        return closing;
    });
    if (closed)
        Bus::Instance().NotifyOpenStateChanged(shared_from_this());
    return result;
}

LmrErrorType Camera::GetFeatureByName(const std::string& name, FeaturePtr& feature)
{
    // Cleared ahead of the guard, so that a failed lookup, or one answered by a code 0 fault,
    // yields an empty pointer instead of the caller's old feature.
    feature.reset();
    // Recorded against the feature name rather than the camera, which lets a fault hit the lookup
    // of a single feature.
    return Virtual::RunGuarded(CallRecord{CallTarget::Feature, device->GetID(), name, "GetFeatureByName"}, [&] {
        const LmrErrorType state = Reachable(*device, true);
        if (state != LmrErrorSuccess)
            return state;
        if (!device->Features().Has(name))
            return LmrErrorNotFound;
        feature = std::make_shared<Feature>(device, name);
        return LmrErrorSuccess;
    });
}

LmrErrorType Camera::GetFeatures(FeaturePtrVector& features)
{
    return Virtual::RunGuarded(CameraCall(*device, "GetFeatures"), [&] {
        const LmrErrorType state = Reachable(*device, true);
        if (state != LmrErrorSuccess)
            return state;
        // Cleared only after the state check, so a refused call leaves the caller's list
        // untouched.
        features.clear();
        for (const std::string& name : device->Features().GetNames())
            features.push_back(std::make_shared<Feature>(device, name));
        return LmrErrorSuccess;
    });
}

LmrErrorType Camera::ReadMemory(std::uint64_t address, std::vector<std::uint8_t>& data) const
{
    std::uint32_t completed = 0;
    return ReadMemory(address, data, completed);
}

// The incoming size of data is the number of bytes to read, so the caller must size it first.
// completed is all or nothing: the full size on success, otherwise 0.
LmrErrorType Camera::ReadMemory(std::uint64_t address, std::vector<std::uint8_t>& data, std::uint32_t& completed) const
{
    completed = 0;
    return Virtual::RunGuarded(MemoryCall(*device, "ReadMemory", address, data.size()), [&] {
        const LmrErrorType state = Reachable(*device, true);
        if (state != LmrErrorSuccess)
            return state;
        // Held over both steps, so the bytes read are those the firmware has just refreshed. The
        // lock is recursive, which lets the hook use the device's stores on this thread.
        std::lock_guard<std::recursive_mutex> lock(device->Mutex());
        device->BeforeMemoryRead(address, data.size());
        const LmrErrorType result = device->Memory().Read(address, data);
        if (result == LmrErrorSuccess)
            completed = static_cast<std::uint32_t>(data.size());
        return result;
    });
}

LmrErrorType Camera::WriteMemory(std::uint64_t address, const std::vector<std::uint8_t>& data)
{
    std::uint32_t completed = 0;
    return WriteMemory(address, data, completed);
}

LmrErrorType Camera::WriteMemory(std::uint64_t address, const std::vector<std::uint8_t>& data, std::uint32_t& completed)
{
    completed = 0;
    return Virtual::RunGuarded(MemoryCall(*device, "WriteMemory", address, data.size()), [&] {
        const LmrErrorType state = Reachable(*device, true);
        if (state != LmrErrorSuccess)
            return state;
        std::lock_guard<std::recursive_mutex> lock(device->Mutex());
        if (data.empty())
            return LmrErrorBadParameter;
        // Tested before writing, so a refused range changes no memory and does not reach the
        // firmware.
        if (!device->Memory().IsWritable(address, data.size()))
            return LmrErrorInvalidAccess;
        const LmrErrorType result = device->Memory().Write(address, data);
        if (result != LmrErrorSuccess)
            return result;
        // Set before the firmware is asked, because the bytes are already stored. If the firmware
        // rejects a 4-byte write, the call returns its error with completed at 4, and nothing is
        // rolled back here.
        completed = static_cast<std::uint32_t>(data.size());
        return device->AfterMemoryWritten(address, data.size());
    });
}

LmrErrorType Camera::GetStreams(StreamPtrVector& result)
{
    return Virtual::RunGuarded(CameraCall(*device, "GetStreams"), [&] {
        const LmrErrorType state = Reachable(*device, true);
        if (state != LmrErrorSuccess)
            return state;
        result = streams;
        return LmrErrorSuccess;
    });
}

namespace
{
// The acquisition's layout from the camera's features; -18 when the camera has no sensor to stream.
LmrErrorType ReadLayout(Virtual::Device& device, std::uint32_t& width, std::uint32_t& height,
                        const Virtual::PixelFormatInfo*& format)
{
    std::int64_t featureWidth = 0;
    std::int64_t featureHeight = 0;
    std::int64_t featureFormat = 0;
    Virtual::FeatureStore& features = device.Features();
    // Whatever the store's own error, a missing or wrongly typed feature means the camera cannot
    // stream.
    if (features.GetInteger("Width", featureWidth) != LmrErrorSuccess ||
        features.GetInteger("Height", featureHeight) != LmrErrorSuccess ||
        features.GetInteger("PixelFormat", featureFormat) != LmrErrorSuccess)
        return LmrErrorNotSupported;
    format = Virtual::FindPixelFormat(featureFormat);
    // Zero and negative sizes are refused before the conversion to unsigned, which would turn -1
    // into 4294967295.
    if (!format || featureWidth <= 0 || featureHeight <= 0)
        return LmrErrorNotSupported;
    // A frame's payload must fit 32 bits: 70000 x 70000 in Mono8 needs 4,900,000,000 bytes, above
    // 4,294,967,295, and is refused.
    if (Virtual::PayloadSize(format->code, static_cast<std::uint32_t>(featureWidth),
                             static_cast<std::uint32_t>(featureHeight)) > std::numeric_limits<std::uint32_t>::max())
        return LmrErrorNotSupported;
    width = static_cast<std::uint32_t>(featureWidth);
    height = static_cast<std::uint32_t>(featureHeight);
    return LmrErrorSuccess;
}
}

LmrErrorType Camera::StartContinuousImageAcquisition(int bufferCount, const IFrameObserverPtr& observer,
                                                     FrameAllocationMode allocationMode)
{
    return Virtual::RunGuarded(CameraCall(*device, "StartContinuousImageAcquisition"), [&] {
        const LmrErrorType state = Reachable(*device, true);
        if (state != LmrErrorSuccess)
            return state;
        if (bufferCount < 1 || !observer ||
            (allocationMode != FrameAllocationModeAnnounceFrame &&
             allocationMode != FrameAllocationModeAllocAndAnnounceFrame))
            return LmrErrorBadParameter;
        if (streams.empty())
            return LmrErrorNotSupported;
        // Kept until the new acquisition has started, so two simultaneous starts cannot both find
        // none running.
        std::lock_guard<std::mutex> lock(acquisitionMutex);
        if (acquisition && acquisition->IsRunning())
            return LmrErrorInvalidCall;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        const Virtual::PixelFormatInfo* format = nullptr;
        // The layout is taken once per start and handed to the acquisition as its width, height
        // and format.
        const LmrErrorType layout = ReadLayout(*device, width, height, format);
        if (layout != LmrErrorSuccess)
            return layout;
        // A stopped acquisition stays around until here; its frames are revoked before it is
        // replaced.
        if (acquisition)
            acquisition->Revoke();
        acquisition = std::make_shared<Virtual::Acquisition>(device, observer, *format, width, height, bufferCount);
        acquisition->Start();
        return LmrErrorSuccess;
    });
}

// Works on a closed camera and succeeds when nothing is streaming. The frames are not revoked,
// which is left to RevokeAllFrames, the next start or closing.
LmrErrorType Camera::StopContinuousImageAcquisition()
{
    return Virtual::RunGuarded(CameraCall(*device, "StopContinuousImageAcquisition"), [&] {
        const LmrErrorType state = Reachable(*device, false);
        if (state != LmrErrorSuccess)
            return state;
        // Works on a copy of the pointer, so acquisitionMutex is free during Stop and an observer
        // queueing a frame meanwhile does not block on it.
        if (const auto current = CurrentAcquisition())
            current->Stop();
        return LmrErrorSuccess;
    });
}

LmrErrorType Camera::QueueFrame(const FramePtr& frame)
{
    return Virtual::RunGuarded(CameraCall(*device, "QueueFrame"), [&] {
        // Checked before the camera's state, so an empty frame is a bad parameter even on a closed
        // camera.
        if (!frame)
            return LmrErrorBadParameter;
        const LmrErrorType state = Reachable(*device, true);
        if (state != LmrErrorSuccess)
            return state;
        const auto current = CurrentAcquisition();
        // After a stop the acquisition still exists and decides itself; only before the first
        // start or after a revoke is the answer given here.
        return current ? current->Queue(frame) : LmrErrorInvalidCall;
    });
}

LmrErrorType Camera::RevokeAllFrames()
{
    return Virtual::RunGuarded(CameraCall(*device, "RevokeAllFrames"), [&] {
        const LmrErrorType state = Reachable(*device, false);
        if (state != LmrErrorSuccess)
            return state;
        std::lock_guard<std::mutex> lock(acquisitionMutex);
        // Frames cannot be taken from a running acquisition: stop first, then revoke. With no
        // acquisition the call succeeds.
        if (acquisition && acquisition->IsRunning())
            return LmrErrorInvalidCall;
        if (acquisition)
            acquisition->Revoke();
        acquisition.reset();
        return LmrErrorSuccess;
    });
}

void Camera::EndStreaming()
{
    std::shared_ptr<Virtual::Acquisition> ended;
    {
        std::lock_guard<std::mutex> lock(acquisitionMutex);
        // Taking the pointer out under the lock gives it to one caller only, so a second call
        // finds nothing to end. Stop and Revoke then run unlocked, in that order.
        ended.swap(acquisition);
    }
    if (!ended)
        return;
    ended->Stop();
    ended->Revoke();
}

std::shared_ptr<Virtual::Acquisition> Camera::CurrentAcquisition() const
{
    // The returned copy keeps the acquisition alive for the caller even if another thread drops
    // the member meanwhile.
    std::lock_guard<std::mutex> lock(acquisitionMutex);
    return acquisition;
}

Virtual::DevicePtr Camera::GetDevice() const
{
    return device;
}

}
