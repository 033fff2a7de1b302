#ifndef LMRAPI_VIRTUAL_ACQUISITION_H
#define LMRAPI_VIRTUAL_ACQUISITION_H

#include <LmrApi/LmrErrorType.h>
#include <LmrApi/SharedPointerDefines.h>
#include <LmrApi/Virtual/PixelFormats.h>

#include "Virtual/SensorRenderer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// One continuous acquisition of a camera: its announced frames, the queue of frames waiting to be filled, and
// the sensor thread that renders a frame per tick of the frame rate and hands it to the observer.
class Acquisition : public std::enable_shared_from_this<Acquisition>
{
public:
    Acquisition(DevicePtr device, IFrameObserverPtr observer, const PixelFormatInfo& format, std::uint32_t width,
                std::uint32_t height, int bufferCount);
    ~Acquisition();

    Acquisition(const Acquisition&) = delete;
    Acquisition& operator=(const Acquisition&) = delete;

    // Queues every frame, locks the acquisition features and starts the sensor thread.
    void Start();
    // Once it returns no call-back runs any more (except the one that called it); the queue is emptied.
    void Stop();
    bool IsRunning() const;
    LmrErrorType Queue(const FramePtr& frame);
    // The frames are no longer announced; the application's pointers stay valid.
    void Revoke();

private:
    void Run();
    // False once a stop was asked for.
    bool WaitUntil(std::chrono::steady_clock::time_point tick);
    bool StopRequested() const;
    bool DeviceStreams() const;
    FramePtr TakeQueued();
    void Fill(Frame& frame, const SensorSettings& settings, std::uint64_t frameId);
    void LockFeatures();
    void UnlockFeatures();

    const std::uint64_t id;
    DevicePtr device;
    IFrameObserverPtr observer;
    SensorRenderer renderer;
    PixelFormatInfo format;
    std::uint32_t width;
    std::uint32_t height;
    std::vector<FramePtr> frames;

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable stopped;
    std::deque<FramePtr> queue;
    std::thread worker;
    std::thread::id workerId;
    bool started = false;
    bool stopping = false;
    bool finished = false;
    std::vector<std::string> lockedFeatures;
};

}
}

#endif
