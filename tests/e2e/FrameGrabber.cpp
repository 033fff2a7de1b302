/*
 * Streams from a camera with an observer that copies complete frames, while the calling thread
 * waits on a condition variable for the first copy. The mutex guards the frame count and the
 * bytes, which both sides touch.
 */
#include "FrameGrabber.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace EndToEnd
{

namespace
{

// The first frames may have been rendered before a change reached the firmware, so a later one is kept.
const int FramesToSkip = 2;

class LastFrameObserver : public LmrApi::IFrameObserver
{
public:
    explicit LastFrameObserver(LmrApi::CameraPtr camera) : LmrApi::IFrameObserver(std::move(camera)) {}

    void FrameReceived(const LmrApi::FramePtr frame) override
    {
        LmrFrameStatusType status = LmrFrameStatusInvalid;
        const std::uint8_t* image = nullptr;
        std::uint32_t size = 0;
        if (frame->GetReceiveStatus(status) == LmrErrorSuccess && status == LmrFrameStatusComplete &&
            frame->GetImage(image) == LmrErrorSuccess && frame->GetImageSize(size) == LmrErrorSuccess)
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Complete frames 1 and 2 are counted but not copied; frame 3 is the first kept, and
            // later ones overwrite it.
            if (++received > FramesToSkip)
                bytes.assign(image, image + size);
            arrived.notify_all();
        }
        // Incomplete frames go back too, or the stream would run out of its three buffers.
        camera->QueueFrame(frame);
    }

    std::vector<std::uint8_t> Wait()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Skipped frames also notify, so the predicate sends the waiter back to sleep; after 60
        // seconds the result is empty.
        arrived.wait_for(lock, std::chrono::seconds(60), [this] { return !bytes.empty(); });
        return bytes;
    }

private:
    std::mutex mutex;
    std::condition_variable arrived;
    int received = 0;
    std::vector<std::uint8_t> bytes;
};

}

std::vector<std::uint8_t> GrabFrame(const LmrApi::CameraPtr& camera)
{
    auto observer = std::make_shared<LastFrameObserver>(camera);
    if (camera->StartContinuousImageAcquisition(3, observer) != LmrErrorSuccess)
        return {};
    std::vector<std::uint8_t> frame = observer->Wait();
    camera->StopContinuousImageAcquisition();
    camera->RevokeAllFrames();
    return frame;
}

}
