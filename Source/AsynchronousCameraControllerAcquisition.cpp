#include "AsynchronousCameraController.h"

#include "CameraStreamStateHolder.h"
#include "FrameObserver.h"
#include "ImageDoubleBuffer.h"
#include "ImageMiniature.h"

#include <QMutexLocker>

namespace {

// Counts a call of StartStopAcquisition as running while it runs and as finished once it returned.
class AcquisitionCallScope
{
public:
    AcquisitionCallScope(std::atomic<int>& running, std::atomic<unsigned>& finished)
        : running(running), finished(finished)
    {
        ++running;
    }
    ~AcquisitionCallScope()
    {
        ++finished;
        --running;
    }
    AcquisitionCallScope(const AcquisitionCallScope&) = delete;
    AcquisitionCallScope& operator=(const AcquisitionCallScope&) = delete;

private:
    std::atomic<int>& running;
    std::atomic<unsigned>& finished;
};

} // namespace

unsigned AsynchronousCameraController::GetFinishedAcquisitionCalls() const
{
    return finishedAcquisitionCalls;
}

bool AsynchronousCameraController::IsAcquisitionCallRunning() const
{
    return runningAcquisitionCalls > 0;
}

void AsynchronousCameraController::StartStopAcquisition()
{
    const AcquisitionCallScope callScope(runningAcquisitionCalls, finishedAcquisitionCalls);
    PendingSignals pending;
    {
        QMutexLocker listLock(cameraListMutex);
        if (currentCameraIndex < 0)
            return;
        if (isStreaming)
        {
            StopAcquisitionLocked();
        }
        else if (!cameras.empty() && !StartAcquisitionLocked(pending))
        {
            listLock.unlock();
            EmitPending(pending);
            return;
        }
    }
    EmitPending(pending);
    CheckFeaturesWritable();
}

void AsynchronousCameraController::RestartWithPendingSettings()
{
    // A stream started since the values were sent runs with older ones.
    if (GetIfStreaming())
        StartStopAcquisition();
    if (CheckIfCamerasAreOnTheList())
    {
        if (const LmrApi::CameraPtr camera = SelectedCamera())
            WritePendingExposure(camera);
    }
    if (!GetIfStreaming())
        StartStopAcquisition();
}

void AsynchronousCameraController::StopStream()
{
    if (!isStreaming)
        return;
    {
        QMutexLocker listLock(cameraListMutex);
        StopAcquisitionLocked();
    }
    CheckFeaturesWritable();
}

void AsynchronousCameraController::StopAcquisitionLocked()
{
    QMutexLocker streamLock(&streamMutex);
    isStreaming = false;
    apiController.StopContinuousImageAcquisition();
    apiController.ClearFrameQueue();
    if (currentCamera)
        currentCamera->RevokeAllFrames();
    imageBuffer.SetDefImages();
}

// False when the start was refused before the SDK was asked; the caller then skips the writability check.
bool AsynchronousCameraController::StartAcquisitionLocked(PendingSignals& pending)
{
    std::string listedId;
    if (CheckIfCamerasAreOnTheList())
    {
        const LmrApi::CameraPtr& listed = cameras[static_cast<std::size_t>(currentCameraIndex)];
        if (!listed || listed->GetID(listedId) != LmrErrorSuccess)
            listedId.clear();
    }
    if (listedId.empty() || listedId != currentCameraId)
    {
        pending.error = tr("Camera can't be opened, \n because could be in use by another application, or isn't on "
                           "the list");
        pending.closeCameraIfBusy = true;
        currentCameraIndex = -1;
        return false;
    }

    QMutexLocker streamLock(&streamMutex);
    const LmrErrorType result = apiController.StartContinuousImageAcquisition();
    if (result == LmrErrorSuccess)
    {
        imageBuffer.SetImages(static_cast<int>(apiController.GetWidth()), static_cast<int>(apiController.GetHeight()));
        pixmapPending = false;
        // Set before the connection: the first frame signal may be handled on the worker thread at once.
        isStreaming = true;
        connect(apiController.GetFrameObserver(), SIGNAL(FrameReceivedSignal(int)), this, SLOT(OnFrameReady(int)));
        return true;
    }

    isStreaming = false;
    if (result == LmrErrorNotSupported)
    {
        pending.error = tr("Cannot open camera stream");
    }
    else if (!inUseMessageShown)
    {
        pending.error = tr("Camera is in use by another application");
        inUseMessageShown = true;
    }
    // The main window waits with its progress dialog for every failed start, also the unreported ones.
    pending.closeCameraIfBusy = true;
    return true;
}

void AsynchronousCameraController::OnFrameReady(int /*status*/)
{
    // The signal's status may belong to a frame that a stop already dropped; the popped frame's own counts.
    bool converted = false;
    {
        QMutexLocker streamLock(&streamMutex);
        if (!isStreaming)
            return;
        std::shared_ptr<LmrApi::Frame> frame = apiController.GetFrame();
        if (!frame)
            return;
        converted = ConvertIntoBack(*frame);
        apiController.QueueFrame(frame);
    }
    if (converted)
        NotifyPixmap();
}

bool AsynchronousCameraController::ConvertIntoBack(LmrApi::Frame& frame)
{
    LmrFrameStatusType status = LmrFrameStatusInvalid;
    const std::uint8_t* data = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t size = 0;
    LmrPixelFormatType format = LmrPixelFormatMono8;
    if (frame.GetReceiveStatus(status) != LmrErrorSuccess || status != LmrFrameStatusComplete ||
        frame.GetImage(data) != LmrErrorSuccess || !data || frame.GetWidth(width) != LmrErrorSuccess ||
        frame.GetHeight(height) != LmrErrorSuccess || frame.GetPixelFormat(format) != LmrErrorSuccess ||
        frame.GetImageSize(size) != LmrErrorSuccess)
        return false;
    // A frame that does not match the acquisition would be read past its end or into the wrong layout.
    const std::uint64_t needed = FrameBytes(format, width, height);
    if (width != apiController.GetWidth() || height != apiController.GetHeight() ||
        format != apiController.GetPixelFormat() || needed == 0 || size < needed)
        return false;

    imageBuffer.Lock();
    QImage& back = imageBuffer.Back();
    if (back.isNull() || static_cast<std::uint32_t>(back.width()) != width ||
        static_cast<std::uint32_t>(back.height()) != height)
    {
        imageBuffer.Unlock();
        return false;
    }
    const int result = ConvertFrame(data, format, isDebayering, back);
    if (result == LmrErrorSuccess)
        MakeBackMiniature(data, format, width, height);
    imageBuffer.Unlock();
    // A failed conversion leaves the last good image in front rather than showing an older one.
    if (result != LmrErrorSuccess)
        return false;
    imageBuffer.Swap();
    return true;
}

void AsynchronousCameraController::MakeBackMiniature(const std::uint8_t* data, std::uint32_t format,
                                                     std::uint32_t width, std::uint32_t height)
{
    // Only where the frame's samples are the shown greys: a quarter of the memory the GUI thread would read
    // to scale the converted image. Any other image leaves the miniature to the GUI.
    QImage& miniature = imageBuffer.BackMiniature();
    if (ShownAsGrey8(format, isDebayering))
        ImageMiniature::FromGrey8(data, static_cast<int>(width), static_cast<int>(height),
                                  imageBuffer.MiniatureBounds(), miniature);
    else if (!miniature.isNull())
        miniature = QImage();
}

void AsynchronousCameraController::NotifyPixmap()
{
    // One notice at a time: a slow GUI gets the newest front image when it gets to it, never a backlog.
    if (pixmapPending.exchange(true))
        return;
    emit FrontImageReplaced();
}

void AsynchronousCameraController::SetDebayeringOnOff(bool on)
{
    CameraStreamStateHolder holder(*this);
    isDebayering = on;
}
