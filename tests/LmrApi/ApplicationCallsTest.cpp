/*
 * Runs an application's sequence of SDK calls against virtual cameras. OpenAsTheApplication opens
 * the camera, StartAsTheApplication prepares the stream and the sizes and fills an Acquisition,
 * and the observer stored there queues the frames that arrive by call back until the test collects
 * them with TakeFrame. ConvertsToBgra32 then reads a frame with the size and pixel format kept in
 * that Acquisition, so it fits only frames of the same start. A taken frame goes back with
 * QueueFrame while the stream runs. Stop comes before close, and RevokeAllFrames, where used,
 * between them.
 */
#include "tests/LmrApi/StreamingFixture.h"
#include "tests/support/RecordingObservers.h"

#include <LmrApi/Virtual/DefaultCameras.h>
#include <LmrImageTransform/LmrImageTransform.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using StreamingTest::MakeStreamingProfile;

namespace
{

// Declared the way the application declares its frame observer: the SDK interface as a virtual base that
// keeps the camera, frames queued while somebody takes them and handed straight back otherwise.
class QueueingFrameObserver : public virtual IFrameObserver
{
public:
    // A virtual base is constructed by the most derived class, so a class derived from this one
    // would have to pass the camera to IFrameObserver itself.
    explicit QueueingFrameObserver(CameraPtr frameCamera) : IFrameObserver(std::move(frameCamera)) {}

    void FrameReceived(const FramePtr frame) override
    {
        LmrFrameStatusType status = LmrFrameStatusInvalid;
        // With taking off the status is not even asked for. The status value itself does not
        // matter here: while frames are taken, one is queued for any status and handed back only
        // when its status can't be read.
        if (!taking || frame->GetReceiveStatus(status) != LmrErrorSuccess)
        {
            handedBack += camera->QueueFrame(frame) == LmrErrorSuccess ? 1 : 0;
            return;
        }
        {
            // The lock ends with this block, before the notification, so the woken thread does not
            // run straight into a held mutex.
            std::lock_guard<std::mutex> lock(mutex);
            frames.push_back(frame);
        }
        arrived.notify_all();
    }

    FramePtr TakeFrame()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is tested under the lock before waiting and after each wake-up, so a frame
        // that came earlier is taken at once and a false wake-up is ignored. After five seconds
        // without a frame the caller gets null.
        if (!arrived.wait_for(lock, std::chrono::seconds(5), [&] { return !frames.empty(); }))
            return nullptr;
        // The oldest frame leaves the queue and passes to the caller, who has to give it back with
        // QueueFrame if its buffer is to be filled again.
        FramePtr frame = frames.front();
        frames.pop_front();
        return frame;
    }

    std::atomic<bool> taking{true};
    std::atomic<int> handedBack{0};

private:
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<FramePtr> frames;
};

// The largest even value on the feature's increment grid, written as the application writes sizes.
LmrErrorType WriteLargestEvenValue(const CameraPtr& camera, const std::string& name, std::int64_t& value)
{
    FeaturePtr feature;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::int64_t increment = 0;
    LmrErrorType result = camera->GetFeatureByName(name, feature);
    if (result == LmrErrorSuccess)
        result = feature->GetRange(minimum, maximum);
    if (result == LmrErrorSuccess)
        result = feature->GetIncrement(increment);
    if (result != LmrErrorSuccess)
        return result;
    // For maximum 1025 and increment 3 the remainder is 2, giving 1023; that is odd, so one more
    // step down gives 1020. One step is enough: an odd multiple needs an odd increment, and taking
    // an odd number from an odd one leaves an even one.
    std::int64_t written = maximum - maximum % increment;
    if (written % 2 != 0)
        written -= increment;
    result = feature->SetValue(written);
    if (result == LmrErrorSuccess)
        value = written;
    return result;
}

// What one start has set, for the checks and the conversion that follow. After an early failure
// observer is still null and the sizes not yet written stay 0.
struct Acquisition
{
    std::shared_ptr<QueueingFrameObserver> observer;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t pixelFormat = 0;
    bool waitedForPacketSize = false;
};

// The acquisition start in the application's order of calls.
LmrErrorType StartAsTheApplication(const CameraPtr& camera, Acquisition& acquisition)
{
    StreamPtrVector streams;
    // A failed query and an empty list end the same way, and no feature of the camera has been
    // written by then.
    if (camera->GetStreams(streams) != LmrErrorSuccess || streams.empty())
        return LmrErrorNotSupported;
    FeaturePtr feature;
    // Optional: a camera without the feature, or one that refuses the value, is started all the
    // same.
    if (camera->GetFeatureByName("AcquisitionMode", feature) == LmrErrorSuccess)
        feature->SetValue("Continuous");
    if (streams[0]->GetFeatureByName("GVSPAdjustPacketSize", feature) == LmrErrorSuccess &&
        feature->RunCommand() == LmrErrorSuccess)
    {
        bool done = false;
        // The flag is set only if a poll finds the command still running. A failed poll ends the
        // wait as well, without failing the start.
        while (feature->IsCommandDone(done) == LmrErrorSuccess && !done)
        {
            acquisition.waitedForPacketSize = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Sizes have to be settled before the start, because the camera refuses layout writes while it
    // streams.
    LmrErrorType result = WriteLargestEvenValue(camera, "Width", acquisition.width);
    if (result == LmrErrorSuccess)
        result = WriteLargestEvenValue(camera, "Height", acquisition.height);
    if (result == LmrErrorSuccess)
        result = camera->GetFeatureByName("PixelFormat", feature);
    if (result == LmrErrorSuccess)
        result = feature->GetValue(acquisition.pixelFormat);
    if (result != LmrErrorSuccess)
        return result;
    acquisition.observer = std::make_shared<QueueingFrameObserver>(camera);
    return camera->StartContinuousImageAcquisition(3, acquisition.observer, FrameAllocationMode(0));
}

// Open, stop, close and open again with full access, as the application opens a camera.
LmrErrorType OpenAsTheApplication(const CameraPtr& camera)
{
    // The results of stop and close are ignored; only the second Open decides. It is tried even if
    // the first one failed, so a held camera is asked twice and the last code is returned.
    if (camera->Open(LmrAccessModeFull) == LmrErrorSuccess)
    {
        camera->StopContinuousImageAcquisition();
        camera->Close();
    }
    return camera->Open(LmrAccessModeFull);
}

// Converts the frame into a BGRA32 image of the acquisition size; true when every alpha byte is 0xFF.
bool ConvertsToBgra32(const FramePtr& frame, const Acquisition& acquisition)
{
    // Points to the frame's image memory, so the caller must keep the frame until the conversion
    // is done.
    std::uint8_t* data = nullptr;
    if (frame->GetImage(data) != LmrErrorSuccess)
        return false;
    LmrImage source{};
    LmrImage destination{};
    source.size = sizeof(source);
    destination.size = sizeof(destination);
    const auto width = static_cast<std::uint32_t>(acquisition.width);
    const auto height = static_cast<std::uint32_t>(acquisition.height);
    if (LmrSetImageInfoFromPixelFormat(static_cast<std::uint32_t>(acquisition.pixelFormat), width, height,
                                       &source) != LmrErrorSuccess ||
        LmrSetImageInfoFromString("BGRA32", width, height, &destination) != LmrErrorSuccess)
        return false;
    // The factor is a size_t so that the product is not computed in 32 bits. The zero fill matters
    // for the check below: an alpha byte of 0xFF can only come from the transform.
    std::vector<std::uint8_t> bgra(std::size_t(4) * width * height, 0);
    source.data = data;
    destination.data = bgra.data();
    if (LmrImageTransform(&source, &destination, nullptr, 0) != LmrErrorSuccess)
        return false;
    for (std::size_t i = 3; i < bgra.size(); i += 4)
        if (bgra[i] != 0xFF)
            return false;
    return true;
}

class ApplicationCallsTest : public StreamingTest::StreamingFixture
{
};

TEST_F(ApplicationCallsTest, StartUpKeepsTheMakersLayerAndItsCameras)
{
    auto interfaces = std::make_shared<TestSupport::RecordingInterfaceListObserver>();
    auto cameraEvents = std::make_shared<TestSupport::RecordingCameraListObserver>();
    // Both observers are registered before a camera is added, so that the two additions below are
    // seen; the count of two camera events depends on it.
    EXPECT_EQ(LmrErrorSuccess, system.RegisterInterfaceListObserver(interfaces));
    EXPECT_EQ(LmrErrorSuccess, system.RegisterCameraListObserver(cameraEvents));
    CameraProfile foreign = TestSupport::MakeBasicProfile("Foreign");
    foreign.transportLayer = TransportLayerKind::Foreign;
    AddCamera(foreign);
    const CameraPtr own = AddCamera(TestSupport::MakeBasicProfile("Own"));

    TransportLayerPtrVector layers;
    ASSERT_EQ(LmrErrorSuccess, system.GetTransportLayers(layers));
    TransportLayerPtrVector kept;
    for (const TransportLayerPtr& layer : layers)
    {
        std::string vendor, name;
        if (layer->GetVendor(vendor) == LmrErrorSuccess && layer->GetName(name) == LmrErrorSuccess &&
            vendor == "Kestrova" && name.find("QRV") != std::string::npos)
            kept.push_back(layer);
    }
    ASSERT_EQ(1u, kept.size());
    CameraPtrVector cameras;
    ASSERT_EQ(LmrErrorSuccess, system.GetCameras(cameras));
    CameraPtrVector listed;
    // A camera is kept by comparing layer pointers, which works because a camera returns the same
    // layer object that the system lists.
    for (const CameraPtr& camera : cameras)
    {
        TransportLayerPtr layer;
        if (camera->GetTransportLayer(layer) == LmrErrorSuccess &&
            std::find(kept.begin(), kept.end(), layer) != kept.end())
            listed.push_back(camera);
    }
    EXPECT_EQ(CameraPtrVector{own}, listed);

    LmrAccessModeType access = LmrAccessModeNone;
    ASSERT_EQ(LmrErrorSuccess, own->GetPermittedAccess(access));
    EXPECT_EQ(LmrAccessModeFull, access & 1);
    LmrVersionInfo version;
    EXPECT_EQ(LmrErrorSuccess, system.QueryVersion(version));
    // Events come in through call backs, so they must be delivered before they are counted.
    WaitForCallbacks();
    EXPECT_EQ(2u, cameraEvents->Events().size());
    EXPECT_FALSE(interfaces->Events().empty());
}

TEST_F(ApplicationCallsTest, OpeningTwiceOverACloseSucceedsAndAHeldCameraFails)
{
    const CameraPtr camera = AddCamera(MakeStreamingProfile("Opened"));
    EXPECT_EQ(LmrErrorSuccess, OpenAsTheApplication(camera));
    EXPECT_EQ(LmrErrorSuccess, camera->Close());
    const CameraPtr held = AddCamera(MakeStreamingProfile("Held"));
    ASSERT_EQ(LmrErrorSuccess, SetHeldByOtherApplication("Held", true));
    EXPECT_NE(LmrErrorSuccess, OpenAsTheApplication(held));
    LmrAccessModeType access = LmrAccessModeFull;
    ASSERT_EQ(LmrErrorSuccess, held->GetPermittedAccess(access));
    EXPECT_EQ(0u, access & 1u);
}

TEST_F(ApplicationCallsTest, SizesAreWrittenAsTheLargestEvenValueOnTheGrid)
{
    struct Case
    {
        std::uint32_t maximum;
        std::int64_t increment;
        std::int64_t written;
    };
    const Case cases[] = {{2591, 1, 2590}, {2592, 32, 2592}, {1025, 3, 1020}, {1030, 4, 1028}, {1024, 8, 1024}};
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.maximum);
        CameraProfile profile = TestSupport::MakeBasicProfile("Size" + std::to_string(index++));
        SensorOptions options;
        options.sensor = SensorDescription::WithFactoryDefects(c.maximum, 64);
        options.widthIncrement = c.increment;
        AddAcquisitionFeatures(profile, options);
        const CameraPtr camera = AddCamera(profile);
        ASSERT_EQ(LmrErrorSuccess, OpenAsTheApplication(camera));
        Acquisition acquisition;
        ASSERT_EQ(LmrErrorSuccess, StartAsTheApplication(camera, acquisition));
        EXPECT_EQ(c.written, acquisition.width);
        const FramePtr frame = acquisition.observer->TakeFrame();
        ASSERT_TRUE(frame);
        std::uint32_t width = 0;
        EXPECT_EQ(LmrErrorSuccess, frame->GetWidth(width));
        // The frame has to carry the written width; an accepted write alone would not show that
        // the stream uses it.
        EXPECT_EQ(c.written, width);
        EXPECT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
        EXPECT_EQ(LmrErrorSuccess, camera->RevokeAllFrames());
        EXPECT_EQ(LmrErrorSuccess, camera->Close());
    }
}

TEST_F(ApplicationCallsTest, AFrameTravelsFromTheCallBackToBgra32AndBack)
{
    for (const bool packetSize : {true, false})
    {
        SCOPED_TRACE(packetSize);
        CameraProfile profile = MakeStreamingProfile(packetSize ? "GigE" : "Usb");
        if (packetSize)
            profile.streams = {StreamProfile::WithPacketSizeAdjust(20)};
        const CameraPtr camera = AddCamera(profile);
        ASSERT_EQ(LmrErrorSuccess, OpenAsTheApplication(camera));
        Acquisition acquisition;
        ASSERT_EQ(LmrErrorSuccess, StartAsTheApplication(camera, acquisition));
        // Without the stream feature there is no command to wait for, so the second round expects
        // false.
        EXPECT_EQ(packetSize, acquisition.waitedForPacketSize);

        const FramePtr frame = acquisition.observer->TakeFrame();
        ASSERT_TRUE(frame);
        LmrFrameStatusType status = LmrFrameStatusInvalid;
        LmrPixelFormatType format = LmrPixelFormatMono8;
        std::uint32_t height = 0;
        EXPECT_EQ(LmrErrorSuccess, frame->GetReceiveStatus(status));
        EXPECT_EQ(0, static_cast<int>(status));
        EXPECT_EQ(LmrErrorSuccess, frame->GetPixelFormat(format));
        EXPECT_EQ(acquisition.pixelFormat, static_cast<std::int64_t>(format));
        EXPECT_EQ(LmrErrorSuccess, frame->GetHeight(height));
        EXPECT_EQ(acquisition.height, height);
        EXPECT_TRUE(ConvertsToBgra32(frame, acquisition));
        EXPECT_EQ(LmrErrorSuccess, camera->QueueFrame(frame));

        // This frame is taken while the stream runs and kept past the stop and the revoke, to see
        // what a late consumer can still do with it.
        const FramePtr late = acquisition.observer->TakeFrame();
        ASSERT_TRUE(late);
        EXPECT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
        EXPECT_EQ(LmrErrorSuccess, camera->RevokeAllFrames());
        EXPECT_NE(LmrErrorSuccess, camera->QueueFrame(late)) << "a frame handed back after the stop is refused";
        EXPECT_TRUE(ConvertsToBgra32(late, acquisition)) << "its memory stays valid while it is held";
        EXPECT_EQ(LmrErrorSuccess, camera->Close());
    }
}

TEST_F(ApplicationCallsTest, FramesNobodyTakesGoBackToTheCameraFromTheCallBack)
{
    const CameraPtr camera = AddCamera(MakeStreamingProfile("Untaken"));
    ASSERT_EQ(LmrErrorSuccess, OpenAsTheApplication(camera));
    Acquisition acquisition;
    ASSERT_EQ(LmrErrorSuccess, StartAsTheApplication(camera, acquisition));
    acquisition.observer->taking = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Ten returns from three buffers mean that at least one of them came round four times, so
    // frames are really filled again after their return.
    while (acquisition.observer->handedBack < 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(acquisition.observer->handedBack.load(), 10) << "three buffers keep cycling";
    EXPECT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
    EXPECT_EQ(LmrErrorSuccess, camera->Close());
}

TEST_F(ApplicationCallsTest, ACameraWithoutStreamsIsNotSupported)
{
    CameraProfile profile = MakeStreamingProfile("NoStream");
    profile.streams.clear();
    const CameraPtr camera = AddCamera(profile);
    ASSERT_EQ(LmrErrorSuccess, OpenAsTheApplication(camera));
    Acquisition acquisition;
    EXPECT_EQ(LmrErrorNotSupported, StartAsTheApplication(camera, acquisition));
    // The helper gives up on the empty stream list before it starts anything, so the camera's own
    // refusal needs this direct call.
    EXPECT_EQ(LmrErrorNotSupported,
              camera->StartContinuousImageAcquisition(3, std::make_shared<QueueingFrameObserver>(camera)));
}

// The application runs on the default set: each maker's camera streams a frame that converts to BGRA32.
TEST_F(ApplicationCallsTest, EveryDefaultCameraStreamsIntoBgra32)
{
    for (const CameraProfile& profile : MakeDefaultCameras())
    {
        // Other transport layers are left out, as the application keeps only the cameras of its
        // maker's layer.
        if (profile.transportLayer != TransportLayerKind::Maker)
            continue;
        SCOPED_TRACE(profile.model);
        const CameraPtr camera = AddCamera(profile);
        ASSERT_EQ(LmrErrorSuccess, OpenAsTheApplication(camera));
        Acquisition acquisition;
        ASSERT_EQ(LmrErrorSuccess, StartAsTheApplication(camera, acquisition));
        const bool gige = profile.interfaceId.find("GigE") != std::string::npos;
        EXPECT_EQ(gige, acquisition.waitedForPacketSize) << "GigE streams adjust their packet size";
        EXPECT_EQ(0, acquisition.width % 2);
        const FramePtr frame = acquisition.observer->TakeFrame();
        ASSERT_TRUE(frame);
        EXPECT_TRUE(ConvertsToBgra32(frame, acquisition));
        EXPECT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
        EXPECT_EQ(LmrErrorSuccess, camera->RevokeAllFrames());
        EXPECT_EQ(LmrErrorSuccess, camera->Close());
    }
}

}
