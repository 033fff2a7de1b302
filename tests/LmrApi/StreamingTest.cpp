/*
 * Runs continuous acquisition on virtual cameras and checks which frames arrive, in what order and
 * with which status, and how a stream ends. SetUp opens one camera for each test. Start then
 * begins a stream with a recording observer, WaitForFrames blocks until enough frames have been
 * delivered, and the test acts on the camera while it streams. Checks that nothing more arrives
 * take a count, wait in Idle and compare the count again. A stream is stopped before its frames
 * are revoked, because a revoke during streaming is refused.
 */
#include "tests/LmrApi/StreamingFixture.h"

#include <thread>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using StreamingTest::MakeStreamingProfile;
using StreamingTest::RecordingFrameObserver;

namespace
{

class StreamingFrameTest : public StreamingTest::StreamingFixture
{
protected:
    void SetUp() override
    {
        StreamingFixture::SetUp();
        camera = AddOpenCamera(MakeStreamingProfile("Stream1"));
    }

    // Long enough for many frame ticks at 200 frames per second.
    static void Idle()
    {
        // At 200 frames per second a tick comes every 5 ms, so 100 ms spans about 20 ticks and an
        // unwanted delivery has time to show.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    CameraPtr camera;
};

TEST_F(StreamingFrameTest, FramesArriveOnlyIntoQueuedBuffersInOrder)
{
    // With requeue false the observer keeps each frame, so three buffers give three deliveries and
    // then none.
    auto observer = Start(camera, false, 3);
    ASSERT_TRUE(observer->WaitForFrames(3));
    Idle();
    auto frames = observer->Frames();
    ASSERT_EQ(3u, frames.size());
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_NE(frames[1], frames[2]);
    EXPECT_NE(frames[0], frames[2]);

    // The middle frame is handed back, not the first, so the fourth delivery must use this very
    // buffer and not simply restart at the beginning.
    ASSERT_EQ(LmrErrorSuccess, camera->QueueFrame(frames[1]));
    ASSERT_TRUE(observer->WaitForFrames(4));
    Idle();
    frames = observer->Frames();
    ASSERT_EQ(4u, frames.size());
    EXPECT_EQ(frames[1], frames[3]);

    // The IDs recorded at delivery are needed here, since frames[1] and frames[3] are the same
    // object and can hold only one current ID. They must rise but may have gaps, because ticks
    // pass while no frame is queued.
    const auto ids = observer->FrameIds();
    for (std::size_t i = 1; i < ids.size(); ++i)
        EXPECT_GT(ids[i], ids[i - 1]);
    EXPECT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
}

// What a viewer that hands frames back late costs: the ticks that found no frame are lost and counted.
TEST_F(StreamingFrameTest, TicksThatFindNoQueuedFrameAreCountedAsStarved)
{
    // An unknown camera ID is reported as not found.
    StreamCounts counts;
    EXPECT_EQ(LmrErrorNotFound, GetStreamCounts("NoSuchCamera", counts));

    // Handed back inside the call-back, the frame is queued again before the sensor's next tick.
    auto prompt = Start(camera, true, 1);
    // A single frame serves 20 deliveries only because the observer requeues it each time, so a
    // late requeue would show up as a starved tick.
    ASSERT_TRUE(prompt->WaitForFrames(20));
    ASSERT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
    ASSERT_EQ(LmrErrorSuccess, GetStreamCounts("Stream1", counts));
    EXPECT_EQ(0u, counts.starved);
    EXPECT_GE(counts.ticks, prompt->Count());
    EXPECT_LE(counts.ticks, prompt->Count() + 1) << "at most the tick the stop cut short";
    // Revokes the first stream's frame before the next Start brings two of its own.
    ASSERT_EQ(LmrErrorSuccess, camera->RevokeAllFrames());

    // Both frames kept: every tick from then on starves, until one is handed back.
    const StreamCounts before = counts;
    // The counters run on across streams, so the checks below use differences from the values
    // saved in before.
    auto keeping = Start(camera, false, 2);
    ASSERT_TRUE(keeping->WaitForFrames(2));
    // The deadline ends the loop even if the starved count never rises; the assertion after the
    // loop then fails instead of the test hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (GetStreamCounts("Stream1", counts) == LmrErrorSuccess && counts.starved < before.starved + 3 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_GE(counts.starved, before.starved + 3);
    // One returned frame is enough for exactly one more delivery, the third, whose ID shows how
    // many ticks were lost.
    ASSERT_EQ(LmrErrorSuccess, camera->QueueFrame(keeping->Frames().front()));
    ASSERT_TRUE(keeping->WaitForFrames(3));
    ASSERT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
    ASSERT_EQ(LmrErrorSuccess, GetStreamCounts("Stream1", counts));
    const auto ids = keeping->FrameIds();
    // If the kept frames had IDs 1 and 2 and ticks 3, 4 and 5 starved, the next frame has ID 6,
    // and 6 - 2 - 1 = 3 frames are missing.
    EXPECT_GE(ids[2] - ids[1] - 1, 3u) << "the frames of the starved ticks are lost";
    // This is an upper bound and not an equality, because further ticks can starve between the
    // third delivery and the stop.
    EXPECT_LE(ids[2] - ids[1] - 1, counts.starved - before.starved);
    // For example, 8 new ticks of which 5 starved leave 3, matching the three deliveries of this
    // stream.
    EXPECT_EQ(3u, (counts.ticks - before.ticks) - (counts.starved - before.starved)) << "every other tick filled a frame";
}

TEST_F(StreamingFrameTest, FramesHaveTheAcquisitionSizeAndFormat)
{
    // Size and format are set before the stream starts, and the grabbed frame must report these
    // values and not the camera's defaults.
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "Width")->SetValue(200));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "Height")->SetValue(100));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "PixelFormat")->SetValue("Mono12"));
    FramePtr frame = GrabFrame(camera);
    ASSERT_TRUE(frame);
    std::uint32_t width = 0, height = 0, imageSize = 0, bufferSize = 0;
    // Format and status start with values other than the expected ones, so a getter that writes
    // nothing is noticed.
    LmrPixelFormatType format = LmrPixelFormatMono8;
    LmrFrameStatusType status = LmrFrameStatusInvalid;
    frame->GetWidth(width);
    frame->GetHeight(height);
    frame->GetImageSize(imageSize);
    frame->GetBufferSize(bufferSize);
    frame->GetPixelFormat(format);
    frame->GetReceiveStatus(status);
    EXPECT_EQ(200u, width);
    EXPECT_EQ(100u, height);
    EXPECT_EQ(LmrPixelFormatMono12, format);
    // Mono12 stores each sample in a 16-bit word: 200 x 100 x 2 = 40000 bytes.
    EXPECT_EQ(200u * 100u * 2u, imageSize);
    EXPECT_EQ(imageSize, bufferSize);
    EXPECT_EQ(LmrFrameStatusComplete, status);
}

TEST_F(StreamingFrameTest, NoCallBackAfterStopAndLateFramesAreRefused)
{
    auto observer = Start(camera, true, 3);
    ASSERT_TRUE(observer->WaitForFrames(5));
    ASSERT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
    // Taken after the stop has returned; from here on the count must not change.
    const std::size_t count = observer->Count();
    const FramePtr held = observer->Frames().back();
    // After the stop even a frame that belonged to the stream is refused, which is what an
    // observer handing frames back late will meet.
    EXPECT_EQ(LmrErrorInvalidCall, camera->QueueFrame(held));
    Idle();
    EXPECT_EQ(count, observer->Count());
    // Stopping a second time succeeds and changes nothing.
    EXPECT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());

    ASSERT_EQ(LmrErrorSuccess, camera->RevokeAllFrames());
    // A revoked frame gives the same error as one returned after the stop, while a null frame is a
    // bad parameter.
    EXPECT_EQ(LmrErrorInvalidCall, camera->QueueFrame(held));
    EXPECT_EQ(LmrErrorBadParameter, camera->QueueFrame(nullptr));
    Idle();
    EXPECT_EQ(count, observer->Count());
}

TEST_F(StreamingFrameTest, StopWhenNotStreamingIsHarmless)
{
    // Neither call has anything to undo here, and neither may keep the following Start from
    // working.
    EXPECT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
    EXPECT_EQ(LmrErrorSuccess, camera->RevokeAllFrames());
    auto observer = Start(camera, true);
    EXPECT_TRUE(observer->WaitForFrames(2));
    EXPECT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
}

TEST_F(StreamingFrameTest, StopFromInsideTheCallBackEndsTheStream)
{
    // The observer is made by hand instead of through Start, because onFrame must be in place
    // before the first frame can arrive.
    auto observer = std::make_shared<RecordingFrameObserver>(camera, true);
    std::atomic<int> calls{0};
    observer->onFrame = [&](const FramePtr&) {
        // The pre-increment makes exactly one call, the second, stop the stream. The stop has to
        // return although this call-back is still running, so it cannot wait for the call-back to
        // end.
        if (++calls == 2)
        {
            EXPECT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
        }
    };
    ASSERT_EQ(LmrErrorSuccess, camera->StartContinuousImageAcquisition(3, observer));
    // onFrame runs before the frame is recorded, so the second frame is still counted although the
    // stream was stopped during its delivery.
    ASSERT_TRUE(observer->WaitForFrames(2));
    Idle();
    EXPECT_EQ(2, calls.load());
    EXPECT_EQ(LmrErrorSuccess, camera->RevokeAllFrames());
}

TEST_F(StreamingFrameTest, FrameMemoryOutlivesTheRevoke)
{
    // One byte per sample lets the loop below add up the samples directly.
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "PixelFormat")->SetValue("Mono8"));
    FramePtr frame = GrabFrame(camera);
    ASSERT_TRUE(frame);
    std::uint8_t* image = nullptr;
    ASSERT_EQ(LmrErrorSuccess, frame->GetImage(image));
    std::uint32_t size = 0;
    frame->GetImageSize(size);
    // Reading all of it is what the sanitizers check.
    std::uint64_t sum = 0;
    for (std::uint32_t i = 0; i < size; ++i)
        sum += image[i];
    // A sum above zero shows that the memory holds a picture and not just zeros.
    EXPECT_GT(sum, 0u);
}

TEST_F(StreamingFrameTest, RevokeWhileStreamingIsRefused)
{
    auto observer = Start(camera, true);
    ASSERT_TRUE(observer->WaitForFrames(1));
    // Both refusals must leave the running stream alone, so that the normal stop still succeeds.
    EXPECT_EQ(LmrErrorInvalidCall, camera->RevokeAllFrames());
    EXPECT_EQ(LmrErrorInvalidCall, camera->StartContinuousImageAcquisition(3, observer));
    EXPECT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
}

TEST_F(StreamingFrameTest, StartRefusesBadArguments)
{
    auto observer = std::make_shared<RecordingFrameObserver>(camera, true);
    // The bad arguments are tried while the camera is open, so the error can only come from the
    // arguments.
    EXPECT_EQ(LmrErrorBadParameter, camera->StartContinuousImageAcquisition(0, observer));
    EXPECT_EQ(LmrErrorBadParameter, camera->StartContinuousImageAcquisition(3, nullptr));
    EXPECT_EQ(LmrErrorBadParameter,
              camera->StartContinuousImageAcquisition(3, observer, static_cast<FrameAllocationMode>(7)));
    // The same call with good arguments then fails solely because the camera is closed.
    ASSERT_EQ(LmrErrorSuccess, camera->Close());
    EXPECT_EQ(LmrErrorDeviceNotOpen, camera->StartContinuousImageAcquisition(3, observer));
}

TEST_F(StreamingFrameTest, CloseWhileStreamingStopsFirst)
{
    auto observer = Start(camera, true);
    ASSERT_TRUE(observer->WaitForFrames(2));
    ASSERT_EQ(LmrErrorSuccess, camera->Close());
    // Close is called without a stop, so the count must already be final when it returns.
    const std::size_t count = observer->Count();
    Idle();
    EXPECT_EQ(count, observer->Count());

    ASSERT_EQ(LmrErrorSuccess, camera->Open(LmrAccessModeFull));
    bool writable = false;
    // After reopening, PixelFormat must be writable, so the interrupted stream has left no lock
    // behind.
    Feature(camera, "PixelFormat")->IsWritable(writable);
    EXPECT_TRUE(writable);
    auto again = Start(camera, true);
    EXPECT_TRUE(again->WaitForFrames(2));
    EXPECT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
}

TEST_F(StreamingFrameTest, PlugOutAndShutdownEndTheStream)
{
    auto observer = Start(camera, true);
    ASSERT_TRUE(observer->WaitForFrames(2));
    // The camera is removed in mid-stream, and no delivery may follow once the call has returned.
    ASSERT_EQ(LmrErrorSuccess, RemoveCamera("Stream1"));
    const std::size_t count = observer->Count();
    Idle();
    EXPECT_EQ(count, observer->Count());

    // The shutdown case needs a second camera, as the first has just been removed.
    CameraPtr second = AddOpenCamera(MakeStreamingProfile("Stream2"));
    auto other = Start(second, true);
    ASSERT_TRUE(other->WaitForFrames(2));
    system.Shutdown();
    const std::size_t otherCount = other->Count();
    Idle();
    EXPECT_EQ(otherCount, other->Count());
}

TEST_F(StreamingFrameTest, InjectedIncompleteFramesCarryTheirStatus)
{
    // Injected before the start, so the one incomplete frame is the first of the stream and the
    // second is complete again.
    ASSERT_EQ(LmrErrorSuccess, InjectIncompleteFrames("Stream1", 1));
    EXPECT_EQ(LmrErrorNotFound, InjectIncompleteFrames("Nobody", 1));
    // Buffers are not requeued, so a late frame cannot refill the first one before it is read.
    auto observer = Start(camera, false);
    ASSERT_TRUE(observer->WaitForFrames(2));
    ASSERT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
    const auto frames = observer->Frames();
    // Each status starts as the opposite of what is expected, so an unchanged variable fails the
    // check.
    LmrFrameStatusType first = LmrFrameStatusComplete, second = LmrFrameStatusInvalid;
    frames[0]->GetReceiveStatus(first);
    frames[1]->GetReceiveStatus(second);
    EXPECT_EQ(LmrFrameStatusIncomplete, first);
    EXPECT_EQ(LmrFrameStatusComplete, second);
}

TEST_F(StreamingFrameTest, EveryFrameGoesThroughTheFirmwareHook)
{
    // Clears the first pixel of every row, wherever the sensor put a defect.
    class ClearingFirmware : public Firmware
    {
    public:
        // Called with the raw image buffer, which it changes in place before the observer gets the
        // frame.
        void CorrectFrame(Device&, std::uint8_t* buffer, std::size_t size, std::uint32_t width,
                          std::uint32_t height, LmrPixelFormatType format) override
        {
            EXPECT_EQ(LmrPixelFormatMono8, format);
            EXPECT_EQ(std::size_t(width) * height, size);
            // In Mono8 row y starts at byte y * width; with a width of 320, row 2 starts at byte
            // 640.
            for (std::uint32_t y = 0; y < height; ++y)
                buffer[std::size_t(y) * width] = 0;
            ++calls;
        }
        // Atomic, so the test can read the count while frames are still being corrected.
        std::atomic<int> calls{0};
    };
    auto firmware = std::make_shared<ClearingFirmware>();
    CameraProfile profile = MakeStreamingProfile("Fw");
    // The firmware is part of the profile, so it must be set before the camera is created from it.
    profile.firmware = firmware;
    CameraPtr corrected = AddOpenCamera(profile);
    ASSERT_EQ(LmrErrorSuccess, Feature(corrected, "PixelFormat")->SetValue("Mono8"));
    FramePtr frame = GrabFrame(corrected);
    ASSERT_TRUE(frame);
    // At least one, as more frames may have passed the hook before the grab ended.
    EXPECT_GE(firmware->calls.load(), 1);
    // In the row of the profile's last defect, pixel 1 must read full scale, so the zero that the
    // hook wrote to pixel 0 stands out against it.
    const std::uint32_t row = profile.sensor.defects.back().y;
    EXPECT_EQ(0u, StreamingTest::SampleAt(frame, 0, row));
    EXPECT_EQ(255u, StreamingTest::SampleAt(frame, 1, row));
}

}
