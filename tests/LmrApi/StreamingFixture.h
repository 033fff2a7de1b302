#ifndef TESTS_LMRAPI_STREAMINGFIXTURE_H
#define TESTS_LMRAPI_STREAMINGFIXTURE_H

#include "tests/support/TestCameraProfiles.h"
#include "tests/support/VirtualSystemTest.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace StreamingTest
{

// Keeps every delivered frame; hands it back at once when asked to.
class RecordingFrameObserver : public LmrApi::IFrameObserver
{
public:
    RecordingFrameObserver(LmrApi::CameraPtr camera, bool requeue);

    void FrameReceived(const LmrApi::FramePtr frame) override;

    // Waits until at least count frames arrived; false on time-out.
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    std::vector<LmrApi::FramePtr> Frames() const;
    std::size_t Count() const;
    // The frame IDs as they were at delivery.
    std::vector<std::uint64_t> FrameIds() const;
    // Runs inside the call-back, before the frame is recorded.
    std::function<void(const LmrApi::FramePtr&)> onFrame;

private:
    bool requeue;
    mutable std::mutex mutex;
    std::condition_variable arrived;
    std::vector<LmrApi::FramePtr> frames;
    std::vector<std::uint64_t> frameIds;
};

// Sample (x, y) of a frame, decoded from the format's layout: 8 bits; 10 or 12 bits in little-endian 16-bit
// words; 12 bits packed, two pixels in three bytes (bits 11..4 of the first, the two low nibbles with the
// first pixel's in the low half, bits 11..4 of the second).
std::uint32_t SampleAt(const LmrApi::FramePtr& frame, std::uint32_t x, std::uint32_t y);

// A 320 x 240 camera with the acquisition features, every pixel format and 200 frames per second.
LmrApi::Virtual::CameraProfile MakeStreamingProfile(const std::string& id);

class StreamingFixture : public TestSupport::VirtualSystemTest
{
protected:
    // Starts the camera with bufferCount frames and a recording observer.
    std::shared_ptr<RecordingFrameObserver> Start(const LmrApi::CameraPtr& camera, bool requeue, int bufferCount = 3);
    LmrApi::FramePtr GrabFrame(const LmrApi::CameraPtr& camera);
    // Mean of the pixels that are not defective, as a fraction of full scale.
    double BackgroundMean(const LmrApi::FramePtr& frame, const LmrApi::Virtual::SensorDescription& sensor,
                          std::uint32_t fullScale);
};

}

#endif
