#ifndef TARVELLO_APICONTROLLER_H
#define TARVELLO_APICONTROLLER_H

#include <LmrApi/LmrApi.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CameraObserver;
class FrameObserver;
class InterfaceObserver;

// The camera controller's thin layer over the SDK: start-up and shut-down, the maker's transport layers and
// their cameras, one open camera and its continuous acquisition, and the three SDK observers. Every SDK
// failure comes back as the SDK's code. Takes no lock of its own.
class ApiController
{
public:
    ApiController();
    // Releases the members only: the controller closes the camera and shuts the SDK down itself.
    ~ApiController();

    ApiController(const ApiController&) = delete;
    ApiController& operator=(const ApiController&) = delete;

    LmrErrorType StartUp();
    void ShutDown();

    std::vector<LmrApi::CameraPtr> GetCameraList();

    LmrErrorType OpenCamera(LmrApi::CameraPtr camera);
    LmrErrorType CloseCamera();

    LmrErrorType StartContinuousImageAcquisition();
    LmrErrorType StopContinuousImageAcquisition();

    std::int64_t GetWidth() const;
    std::int64_t GetHeight() const;
    std::int64_t GetPixelFormat() const;

    std::shared_ptr<LmrApi::Frame> GetFrame();
    void QueueFrame(std::shared_ptr<LmrApi::Frame> frame);
    void ClearFrameQueue();

    CameraObserver* GetCameraObserver();
    FrameObserver* GetFrameObserver();
    InterfaceObserver* GetInterfaceListObserver();

    std::string ErrorCodeToMessage(LmrErrorType code) const;
    // "major.minor.patch"; empty when the SDK cannot tell its version.
    std::string GetVersion() const;

private:
    // Asks the stream to adjust its packet size and waits, boundedly, until it reports done.
    static void AdjustPacketSize(const LmrApi::StreamPtr& stream);

    LmrApi::LmrSystem& lmrSystem;
    LmrApi::CameraPtr heldCamera;
    std::shared_ptr<LmrApi::IFrameObserver> frameObserver;
    std::shared_ptr<LmrApi::ICameraListObserver> cameraObserver;
    std::shared_ptr<LmrApi::IInterfaceListObserver> interfaceObserver;
    LmrErrorType openResult;
    std::int64_t acquisitionPixelFormat;
    std::int64_t acquisitionWidth;
    std::int64_t acquisitionHeight;
    std::vector<std::shared_ptr<LmrApi::TransportLayer>> supportedTransportLayers;
};

#endif
