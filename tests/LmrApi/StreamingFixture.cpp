/*
 * Gives the streaming tests a recording observer, a pixel decoder, a camera profile and ways to
 * start a stream or take one frame. Start hands an observer to the camera; each delivered frame is
 * stored under a mutex and wakes WaitForFrames. GrabFrame builds on this and returns the first
 * frame, whose pixels SampleAt decodes and BackgroundMean averages.
 */
#include "tests/LmrApi/StreamingFixture.h"

#include <set>

namespace StreamingTest
{

using namespace LmrApi;
using namespace LmrApi::Virtual;

RecordingFrameObserver::RecordingFrameObserver(CameraPtr frameCamera, bool requeueFrames)
    : IFrameObserver(std::move(frameCamera)), requeue(requeueFrames)
{
}

void RecordingFrameObserver::FrameReceived(const FramePtr frame)
{
    // The hook runs before the lock is taken, so it may call Count or Frames without a deadlock. A
    // waiting test sees the frame only after the hook has returned.
    if (onFrame)
        onFrame(frame);
    {
        std::lock_guard<std::mutex> lock(mutex);
        frames.push_back(frame);
        std::uint64_t id = 0;
        frame->GetFrameID(id);
        // The ID is copied on arrival because a requeued frame can be filled again and then
        // carries another one. Both lists grow under one lock, so their indexes match.
        frameIds.push_back(id);
    }
    arrived.notify_all();
    if (requeue)
        camera->QueueFrame(frame);
}

bool RecordingFrameObserver::WaitForFrames(std::size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mutex);
    // The count is a total since the observer was made, so frames that came before the call are
    // included. Returns false on timeout.
    return arrived.wait_for(lock, timeout, [&] { return frames.size() >= count; });
}

std::vector<FramePtr> RecordingFrameObserver::Frames() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return frames;
}

std::vector<std::uint64_t> RecordingFrameObserver::FrameIds() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return frameIds;
}

std::size_t RecordingFrameObserver::Count() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return frames.size();
}

std::uint32_t SampleAt(const FramePtr& frame, std::uint32_t x, std::uint32_t y)
{
    const std::uint8_t* image = nullptr;
    std::uint32_t width = 0;
    LmrPixelFormatType format = LmrPixelFormatMono8;
    // The const reference selects the GetImage overload that yields a pointer to const.
    const Frame& constFrame = *frame;
    constFrame.GetImage(image);
    frame->GetWidth(width);
    frame->GetPixelFormat(format);
    // The result is used unchecked, so the frame's format must be one that the table knows.
    const PixelFormatInfo* info = FindPixelFormat(format);
    const std::uint64_t index = std::uint64_t(y) * width + x;
    if (info->packed)
    {
        // Two 12-bit pixels share three bytes, with the low four bits of both in the middle one.
        // Bytes 12 43 56 (hex) decode to 123 for the even pixel and 564 for the odd one. Index 5
        // starts at byte 5 / 2 * 3 = 6.
        const std::uint8_t* group = image + index / 2 * 3;
        return index % 2 == 0 ? (std::uint32_t(group[0]) << 4) | (group[1] & 0x0F)
                              : (std::uint32_t(group[2]) << 4) | (group[1] >> 4);
    }
    // Wider unpacked samples take two bytes, low byte first.
    if (info->bits > 8)
        return image[2 * index] | (std::uint32_t(image[2 * index + 1]) << 8);
    return image[index];
}

CameraProfile MakeStreamingProfile(const std::string& id)
{
    CameraProfile profile = TestSupport::MakeBasicProfile(id);
    SensorOptions options;
    options.sensor = SensorDescription::WithFactoryDefects(320, 240);
    std::vector<LmrPixelFormatType> formats;
    for (const PixelFormatInfo& format : AllPixelFormats())
        formats.push_back(format.code);
    options.pixelFormats = PixelFormatEntries(formats);
    options.frameRate = 200.0;
    AddAcquisitionFeatures(profile, options);
    return profile;
}

std::shared_ptr<RecordingFrameObserver> StreamingFixture::Start(const CameraPtr& camera, bool requeue,
                                                                int bufferCount)
{
    auto observer = std::make_shared<RecordingFrameObserver>(camera, requeue);
    // An EXPECT is used because GoogleTest's ASSERT macros need a void function; the observer is
    // returned even if the start failed.
    EXPECT_EQ(LmrErrorSuccess, camera->StartContinuousImageAcquisition(bufferCount, observer));
    return observer;
}

FramePtr StreamingFixture::GrabFrame(const CameraPtr& camera)
{
    // With one buffer that is not requeued, the stream can fill only a single frame.
    auto observer = Start(camera, false, 1);
    EXPECT_TRUE(observer->WaitForFrames(1));
    EXPECT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
    EXPECT_EQ(LmrErrorSuccess, camera->RevokeAllFrames());
    const auto frames = observer->Frames();
    // Null if no frame came in time, so callers must test it. The stream is already stopped, which
    // lets them change features straight away.
    return frames.empty() ? nullptr : frames.front();
}

double StreamingFixture::BackgroundMean(const FramePtr& frame, const SensorDescription& sensor,
                                        std::uint32_t fullScale)
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    frame->GetWidth(width);
    frame->GetHeight(height);
    // Defects are left out because they sit at full scale. At 320 x 240 there are 8 + 6 + 240 +
    // 320 - 1 = 573 of them, enough to raise the mean by about 0.007, more than some tests
    // tolerate.
    const auto defects = sensor.DefectivePixels(width, height);
    const std::set<SensorPixel> defective(defects.begin(), defects.end());
    double sum = 0.0;
    std::uint64_t count = 0;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x)
            if (!defective.count({x, y}))
            {
                sum += SampleAt(frame, x, y);
                ++count;
            }
    return sum / count / fullScale;
}

}
