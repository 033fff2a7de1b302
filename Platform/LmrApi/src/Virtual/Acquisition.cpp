/*
 * Runs one image stream: a worker thread renders a frame per tick and passes it to the observer.
 * Frames circulate from the queue to the worker, on to the observer and back through Queue. One
 * mutex guards the queue, the frame flags and the start and stop state; it is not held while
 * rendering or during a call-back, so the observer may call Queue or Stop. Start must precede
 * Queue, and Stop ends the acquisition for good, as nothing resets its flags.
 */
#include "Virtual/Acquisition.h"

#include <LmrApi/Frame.h>
#include <LmrApi/IFrameObserver.h>
#include <LmrApi/Virtual/Device.h>

#include "Virtual/AutoModes.h"
#include "Virtual/Bus.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace LmrApi
{
namespace Virtual
{

namespace
{
// Starts at 1 because Revoke uses 0 to mark frames that belong to no acquisition.
std::atomic<std::uint64_t> nextAcquisitionId{1};

// Real cameras refuse to change the image layout while they stream.
const char* const streamLockedFeatures[] = {"Width", "Height", "PixelFormat", "AcquisitionMode"};
}

// The renderer is built from the member device, since the parameter has been moved from by then;
// device must stay declared before renderer.
Acquisition::Acquisition(DevicePtr cameraDevice, IFrameObserverPtr frameObserver, const PixelFormatInfo& pixelFormat,
                         std::uint32_t frameWidth, std::uint32_t frameHeight, int bufferCount)
    : id(nextAcquisitionId++), device(std::move(cameraDevice)), observer(std::move(frameObserver)),
      renderer(device->GetProfile().sensor, pixelFormat, frameWidth, frameHeight), format(pixelFormat),
      width(frameWidth), height(frameHeight)
{
    const auto size = static_cast<std::uint32_t>(renderer.PayloadSize());
    for (int i = 0; i < bufferCount; ++i)
    {
        auto frame = std::make_shared<Frame>(size);
        frame->width = width;
        frame->height = height;
        frame->pixelFormat = format.code;
        frame->acquisitionId = id;
        frames.push_back(frame);
    }
}

Acquisition::~Acquisition()
{
    Stop();
}

void Acquisition::Start()
{
    LockFeatures();
    // Held until workerId is set. The new thread needs this mutex for its first wait, so no
    // call-back can reach Stop before the ID is known.
    std::lock_guard<std::mutex> lock(mutex);
    for (const FramePtr& frame : frames)
    {
        frame->queued = true;
        queue.push_back(frame);
    }
    started = true;
    // The thread keeps the acquisition alive until it ends, wherever the last reference is dropped.
    auto self = shared_from_this();
    worker = std::thread([self] { self->Run(); });
    workerId = worker.get_id();
}

void Acquisition::Stop()
{
    std::unique_lock<std::mutex> lock(mutex);
    stopping = true;
    wake.notify_all();
    const bool onWorker = std::this_thread::get_id() == workerId;
    if (worker.joinable())
    {
        // Moving the thread out lets exactly one caller join or detach it; later callers find it
        // not joinable.
        std::thread thread = std::move(worker);
        // The worker takes the mutex in its loop, so joining with it held would deadlock.
        lock.unlock();
        // From inside a call-back the thread ends by itself once that call-back returns.
        if (onWorker)
            thread.detach();
        else
            thread.join();
        UnlockFeatures();
        lock.lock();
        finished = true;
        stopped.notify_all();
    }
    else if (started && !onWorker)
        stopped.wait(lock, [&] { return finished; });
    for (const FramePtr& frame : queue)
        frame->queued = false;
    queue.clear();
}

bool Acquisition::IsRunning() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return started && !stopping;
}

LmrErrorType Acquisition::Queue(const FramePtr& frame)
{
    std::lock_guard<std::mutex> lock(mutex);
    // Refuses frames of another acquisition, revoked frames, whose ID is 0, and frames already
    // queued, which would otherwise be filled twice.
    if (!started || stopping || frame->acquisitionId != id || frame->queued)
        return LmrErrorInvalidCall;
    frame->queued = true;
    queue.push_back(frame);
    return LmrErrorSuccess;
}

void Acquisition::Revoke()
{
    std::lock_guard<std::mutex> lock(mutex);
    for (const FramePtr& frame : frames)
    {
        frame->acquisitionId = 0;
        frame->queued = false;
    }
    queue.clear();
    frames.clear();
}

bool Acquisition::WaitUntil(std::chrono::steady_clock::time_point tick)
{
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate covers spurious wake-ups and a stop that was signalled before the wait began.
    return !wake.wait_until(lock, tick, [&] { return stopping; });
}

bool Acquisition::StopRequested() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return stopping;
}

bool Acquisition::DeviceStreams() const
{
    return Bus::Instance().IsStarted() && device->IsPlugged() && device->IsOpen();
}

FramePtr Acquisition::TakeQueued()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (stopping || queue.empty())
        return nullptr;
    FramePtr frame = queue.front();
    queue.pop_front();
    // Cleared before the call-back, so the observer can queue the same frame again from inside it.
    frame->queued = false;
    return frame;
}

void Acquisition::Run()
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point tick = Clock::now();
    std::uint64_t frameId = 0;
    // Losing the device ends the loop without setting stopping; Stop is still needed to unlock the
    // features.
    while (WaitUntil(tick) && DeviceStreams())
    {
        SensorSettings settings = ReadSensorSettings(device->Features());
        RunAutoModes(device->Features(), device->GetProfile().sensor, settings);
        // The lower limit avoids a division by zero and caps the interval at 10 seconds; a rate of
        // 50 gives 20 ms.
        const double rate = std::max(settings.frameRate, 0.1);
        tick += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        // A sensor that fell behind starts its next frame now rather than rushing to catch up.
        tick = std::max(tick, Clock::now());
        // Counts ticks, not deliveries: if no frame is queued at tick 5, the observer sees IDs 4
        // and 6.
        const std::uint64_t thisFrame = frameId++;
        FramePtr frame = TakeQueued();
        device->CountSensorTick(!frame);
        if (!frame)
            continue;
        Fill(*frame, settings, thisFrame);
        // A stop may have arrived during rendering; the frame is then dropped.
        if (!StopRequested())
            observer->FrameReceived(frame);
    }
}

void Acquisition::Fill(Frame& frame, const SensorSettings& settings, std::uint64_t frameId)
{
    const bool incomplete = device->TakeIncompleteFrame();
    const std::uint32_t rows = incomplete ? height / 2 : height;
    std::uint8_t* buffer = frame.buffer.data();
    renderer.Render(buffer, settings, rows);
    if (incomplete)
    {
        const std::size_t filled = static_cast<std::size_t>(PayloadSize(format.code, width, rows));
        // Buffers are reused, so without this the lower part would still show an earlier image.
        // With height 5, rows 0 and 1 are rendered and the rest is zeroed.
        std::memset(buffer + filled, 0, frame.buffer.size() - filled);
    }
    device->CorrectFrame(buffer, frame.buffer.size(), width, height, format.code);
    frame.frameId = frameId;
    frame.status = incomplete ? LmrFrameStatusIncomplete : LmrFrameStatusComplete;
}

void Acquisition::LockFeatures()
{
    FeatureStore& features = device->Features();
    // Keeps the check and the change together for other users of the store's mutex.
    std::lock_guard<std::recursive_mutex> lock(features.Mutex());
    for (const char* name : streamLockedFeatures)
    {
        const FeatureProfile* feature = features.Find(name);
        if (feature && feature->writable)
        {
            features.SetWritable(name, false);
            // Only features that were writable are remembered, so UnlockFeatures does not open one
            // that was read-only before the start.
            lockedFeatures.push_back(name);
        }
    }
}

void Acquisition::UnlockFeatures()
{
    for (const std::string& name : lockedFeatures)
        device->Features().SetWritable(name, true);
    lockedFeatures.clear();
}

}
}
