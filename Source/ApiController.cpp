/*
 * Wraps the SDK for one camera at a time. StartUp must succeed first: it registers the observers
 * and collects the supported transport layers by which GetCameraList filters. OpenCamera then
 * stores the camera and the result of opening it, and StartContinuousImageAcquisition relies on
 * both before it sets the camera up and attaches a fresh FrameObserver. Frames are fetched from
 * that observer with GetFrame and given back to the camera with QueueFrame. At the end the stream
 * is stopped, the camera closed and the SDK shut down, in that order.
 */
#include "ApiController.h"

#include "CameraObserver.h"
#include "ErrorCodeToMessage.h"
#include "FrameObserver.h"
#include "InterfaceObserver.h"
#include "SetValueIntMod2.h"
#include "TransportLayerFilter.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr int frameBufferCount = 3;
// A stream that never reports its packet size settled must not hang the acquisition start.
constexpr std::chrono::milliseconds packetSizeWaitLimit(3000);
constexpr std::chrono::milliseconds packetSizePollInterval(5);

} // namespace

ApiController::ApiController()
    : lmrSystem(LmrApi::LmrSystem::GetInstance()), openResult(LmrErrorDeviceNotOpen), acquisitionPixelFormat(0),
      acquisitionWidth(0), acquisitionHeight(0)
{
}

ApiController::~ApiController() = default;

// If the SDK itself does not start, no observer is created and their getters return null. A
// failure to list the transport layers comes later, when both observers are already registered.
LmrErrorType ApiController::StartUp()
{
    LmrErrorType result = lmrSystem.Startup();
    if (result != LmrErrorSuccess)
        return result;

    auto interfaces = std::make_shared<InterfaceObserver>();
    interfaceObserver = interfaces;
    lmrSystem.RegisterInterfaceListObserver(interfaceObserver);
    auto cameras = std::make_shared<CameraObserver>();
    cameraObserver = cameras;
    lmrSystem.RegisterCameraListObserver(cameraObserver);

    LmrApi::TransportLayerPtrVector transportLayers;
    result = lmrSystem.GetTransportLayers(transportLayers);
    if (result != LmrErrorSuccess)
        return result;
    for (const LmrApi::TransportLayerPtr& layer : transportLayers)
    {
        std::string vendor;
        std::string name;
        if (layer && layer->GetVendor(vendor) == LmrErrorSuccess && layer->GetName(name) == LmrErrorSuccess &&
            TransportLayerFilter::TLisSupported(vendor, name))
            supportedTransportLayers.push_back(layer);
    }
    return LmrErrorSuccess;
}

void ApiController::ShutDown()
{
    lmrSystem.Shutdown();
}

// An SDK failure gives an empty list, which the caller cannot tell from having no cameras. A
// camera whose transport layer cannot be read is left out.
std::vector<LmrApi::CameraPtr> ApiController::GetCameraList()
{
    LmrApi::CameraPtrVector cameras;
    if (lmrSystem.GetCameras(cameras) != LmrErrorSuccess)
        return {};
    std::vector<LmrApi::CameraPtr> listed;
    for (const LmrApi::CameraPtr& camera : cameras)
    {
        LmrApi::TransportLayerPtr layer;
        if (!camera || camera->GetTransportLayer(layer) != LmrErrorSuccess)
            continue;
        // Compares the shared pointers, not vendor or name, so a camera is listed only if its
        // layer is the very object kept by StartUp.
        if (std::find(supportedTransportLayers.begin(), supportedTransportLayers.end(), layer) !=
            supportedTransportLayers.end())
            listed.push_back(camera);
    }
    return listed;
}

// A null camera is refused without touching any state. On success the new camera replaces the held
// one without closing it, so the caller closes the old one first, as
// AsynchronousCameraController::SetNewIndex does.
LmrErrorType ApiController::OpenCamera(LmrApi::CameraPtr camera)
{
    if (!camera)
        return LmrErrorBadParameter;
    // A camera left open or streaming by an earlier run of this process is reset before the real open.
    if (camera->Open(LmrAccessModeFull) == LmrErrorSuccess)
    {
        camera->StopContinuousImageAcquisition();
        camera->Close();
    }
    const LmrErrorType result = camera->Open(LmrAccessModeFull);
    if (result == LmrErrorSuccess)
    {
        heldCamera = camera;
        openResult = LmrErrorSuccess;
        return result;
    }
    // The earlier camera is closed but stays held; the failure stored in openResult is what makes
    // a later acquisition start refuse.
    if (heldCamera)
        heldCamera->Close();
    openResult = result;
    return result;
}

// Having no camera counts as success, so teardown can call this unconditionally. The pointer stays
// held until another open succeeds.
LmrErrorType ApiController::CloseCamera()
{
    return heldCamera ? heldCamera->Close() : LmrErrorSuccess;
}

// A stream without the feature, or one that refuses the command, is left as it is. Otherwise the
// command is polled every 5 ms for about 3 seconds at most; running out of time is not reported
// and the acquisition start goes on.
void ApiController::AdjustPacketSize(const LmrApi::StreamPtr& stream)
{
    LmrApi::FeaturePtr adjust;
    if (stream->GetFeatureByName("GVSPAdjustPacketSize", adjust) != LmrErrorSuccess || !adjust ||
        adjust->RunCommand() != LmrErrorSuccess)
        return;
    const auto deadline = std::chrono::steady_clock::now() + packetSizeWaitLimit;
    bool done = false;
    while (adjust->IsCommandDone(done) == LmrErrorSuccess && !done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(packetSizePollInterval);
}

// Returns the first error that matters: a failed open, no camera, no usable stream, or a refused
// Width, Height or PixelFormat. Setting AcquisitionMode and adjusting the packet size are attempts
// whose failure does not stop the start.
LmrErrorType ApiController::StartContinuousImageAcquisition()
{
    if (openResult != LmrErrorSuccess)
        return openResult;
    if (!heldCamera)
        return LmrErrorDeviceNotOpen;

    LmrApi::StreamPtrVector streams;
    if (heldCamera->GetStreams(streams) != LmrErrorSuccess || streams.empty() || !streams.front())
        return LmrErrorNotSupported;

    LmrApi::FeaturePtr feature;
    if (heldCamera->GetFeatureByName("AcquisitionMode", feature) == LmrErrorSuccess && feature)
        feature->SetValue("Continuous");
    AdjustPacketSize(streams.front());

    LmrErrorType result = SetValueIntMod2(heldCamera, "Width", acquisitionWidth);
    if (result != LmrErrorSuccess)
        return result;
    if ((result = SetValueIntMod2(heldCamera, "Height", acquisitionHeight)) != LmrErrorSuccess)
        return result;
    if ((result = heldCamera->GetFeatureByName("PixelFormat", feature)) != LmrErrorSuccess)
        return result;
    if (!feature)
        return LmrErrorNotFound;
    // Kept for GetPixelFormat, which therefore tells the format as of the latest start, and 0
    // before the first one.
    if ((result = feature->GetValue(acquisitionPixelFormat)) != LmrErrorSuccess)
        return result;

    // A new observer for each start, so GetFrame no longer looks at frames held by the previous
    // one.
    frameObserver = std::make_shared<FrameObserver>(heldCamera);
    return heldCamera->StartContinuousImageAcquisition(frameBufferCount, frameObserver,
                                                       LmrApi::FrameAllocationModeAnnounceFrame);
}

// Unlike CloseCamera, this reports an error when no camera is held. The frame observer stays, so
// GetFrame and ClearFrameQueue still reach it after the stop.
LmrErrorType ApiController::StopContinuousImageAcquisition()
{
    return heldCamera ? heldCamera->StopContinuousImageAcquisition() : LmrErrorDeviceNotOpen;
}

std::int64_t ApiController::GetWidth() const
{
    return acquisitionWidth;
}

std::int64_t ApiController::GetHeight() const
{
    return acquisitionHeight;
}

std::int64_t ApiController::GetPixelFormat() const
{
    return acquisitionPixelFormat;
}

std::shared_ptr<LmrApi::Frame> ApiController::GetFrame()
{
    FrameObserver* observer = GetFrameObserver();
    return observer ? observer->GetFrame() : nullptr;
}

void ApiController::QueueFrame(std::shared_ptr<LmrApi::Frame> frame)
{
    // A frame of a stopped acquisition is refused by the camera; nothing is left to do with it then.
    if (heldCamera && frame)
        heldCamera->QueueFrame(frame);
}

void ApiController::ClearFrameQueue()
{
    if (FrameObserver* observer = GetFrameObserver())
        observer->ClearFrameQueue();
}

CameraObserver* ApiController::GetCameraObserver()
{
    return dynamic_cast<CameraObserver*>(cameraObserver.get());
}

// Null until an acquisition start has got as far as creating the observer. The pointer is borrowed
// and the next start replaces its object, so ask again rather than store it.
FrameObserver* ApiController::GetFrameObserver()
{
    return dynamic_cast<FrameObserver*>(frameObserver.get());
}

InterfaceObserver* ApiController::GetInterfaceListObserver()
{
    return dynamic_cast<InterfaceObserver*>(interfaceObserver.get());
}

std::string ApiController::ErrorCodeToMessage(LmrErrorType code) const
{
    return LmrApi::Examples::ErrorCodeToMessage(code);
}

std::string ApiController::GetVersion() const
{
    LmrVersionInfo version;
    // The version only fills the About text; an SDK that cannot tell it must not stop the application.
    if (lmrSystem.QueryVersion(version) != LmrErrorSuccess)
        return std::string();
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." + std::to_string(version.patch);
}
