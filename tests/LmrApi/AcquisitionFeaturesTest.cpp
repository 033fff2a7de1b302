/*
 * Checks how sizes, pixel formats, exposure names, streams and injected faults of virtual cameras
 * behave through the public calls. A test builds a CameraProfile, changes it where needed, and
 * only then passes it to AddOpenCamera, which turns it into the open camera the test works on.
 * Tests about frames and streams begin with MakeStreamingProfile, the others put
 * AddAcquisitionFeatures on a basic profile. Results are judged by reading features back and by
 * the exact error code of a call.
 */
#include "tests/LmrApi/StreamingFixture.h"

using namespace LmrApi;
using namespace LmrApi::Virtual;
using StreamingTest::MakeStreamingProfile;

namespace
{

class AcquisitionFeaturesTest : public StreamingTest::StreamingFixture
{
};

TEST_F(AcquisitionFeaturesTest, SizesHaveRangeIncrementAndStartAtTheLargestAllowedValue)
{
    struct Case
    {
        std::uint32_t sensorWidth;
        std::int64_t increment;
        std::int64_t expectedWidth;
    };
    // The start value is the sensor width rounded down to the increment: 1030 with step 4 leaves a
    // remainder of 2 and starts at 1028, 1025 with step 3 starts at 1023, and 2592 is already 81
    // steps of 32.
    const Case cases[] = {{2591, 1, 2591}, {2592, 32, 2592}, {1030, 4, 1028}, {1025, 3, 1023}};
    int index = 0;
    for (const Case& c : cases)
    {
        CameraProfile profile = TestSupport::MakeBasicProfile("Size" + std::to_string(index++));
        SensorOptions options;
        options.sensor = SensorDescription::WithFactoryDefects(c.sensorWidth, 480);
        options.widthIncrement = c.increment;
        AddAcquisitionFeatures(profile, options);
        CameraPtr camera = AddOpenCamera(profile);
        std::int64_t minimum = 0, maximum = 0, increment = 0, width = 0, widthMax = 0;
        FeaturePtr feature = Feature(camera, "Width");
        feature->GetRange(minimum, maximum);
        feature->GetIncrement(increment);
        feature->GetValue(width);
        Feature(camera, "WidthMax")->GetValue(widthMax);
        // The maximum is the plain sensor width even when it is off the grid, as 1030 is for step
        // 4, so a caller has to round it down before writing.
        EXPECT_EQ(c.sensorWidth, maximum);
        EXPECT_EQ(c.sensorWidth, widthMax);
        EXPECT_EQ(c.increment, increment);
        EXPECT_EQ(c.expectedWidth, width);
        // With the minimum on a multiple of the increment, a grid counted from zero and one
        // counted from the minimum are the same, which the rounding in the next write relies on.
        EXPECT_EQ(0, minimum % increment);
        // The largest multiple of the increment below the maximum is always accepted.
        EXPECT_EQ(LmrErrorSuccess, feature->SetValue(maximum - maximum % increment));
        EXPECT_EQ(LmrErrorInvalidValue, feature->SetValue(maximum + increment));
    }
}

TEST_F(AcquisitionFeaturesTest, PixelFormatEntriesAreTheFormatCodesWithTheirAvailability)
{
    CameraProfile profile = TestSupport::MakeBasicProfile("Formats");
    SensorOptions options;
    options.pixelFormats = SensorOptions::MonoFormats();
    // Entry 0 is Mono8. It stays listed and its code can still be read below, but it can't be
    // selected, and the camera starts on Mono10 instead.
    options.pixelFormats[0].available = false;
    AddAcquisitionFeatures(profile, options);
    CameraPtr camera = AddOpenCamera(profile);
    FeaturePtr format = Feature(camera, "PixelFormat");
    std::int64_t current = 0;
    format->GetValue(current);
    EXPECT_EQ(0x01100003, current);
    const std::pair<const char*, std::int64_t> codes[] = {
        {"Mono8", 0x01080001}, {"Mono10", 0x01100003}, {"Mono12", 0x01100005}, {"Mono12Packed", 0x010C0006}};
    for (const auto& code : codes)
    {
        EnumEntry entry;
        ASSERT_EQ(LmrErrorSuccess, format->GetEntry(entry, code.first));
        std::int64_t value = 0;
        entry.GetValue(value);
        EXPECT_EQ(code.second, value) << code.first;
    }
    bool available = true;
    format->IsValueAvailable("Mono8", available);
    EXPECT_FALSE(available);
    EXPECT_EQ(LmrErrorInvalidValue, format->SetValue("Mono8"));

    const auto bayer = SensorOptions::BayerFormats("GB");
    // Stops the test before the indexing below could run past a shorter list; the entries are
    // compared by position, so their order is part of the check.
    ASSERT_EQ(4u, bayer.size());
    EXPECT_EQ(0x0108000A, bayer[0].value);
    EXPECT_EQ(0x0110000E, bayer[1].value);
    EXPECT_EQ(0x01100012, bayer[2].value);
    EXPECT_EQ(0x010C002C, bayer[3].value);
}

TEST_F(AcquisitionFeaturesTest, LayoutWritesAreRefusedWhileStreaming)
{
    CameraPtr camera = AddOpenCamera(MakeStreamingProfile("Locked"));
    auto observer = Start(camera, true);
    // A received frame proves that streaming is under way before the locks are looked at.
    ASSERT_TRUE(observer->WaitForFrames(1));
    for (const char* name : {"PixelFormat", "Width", "Height"})
    {
        bool writable = true;
        Feature(camera, name)->IsWritable(writable);
        EXPECT_FALSE(writable) << name;
    }
    // The same values are written again after the stop and accepted there, so the refusal comes
    // from streaming and not from the value.
    EXPECT_EQ(LmrErrorInvalidAccess, Feature(camera, "PixelFormat")->SetValue("Mono12"));
    EXPECT_EQ(LmrErrorInvalidAccess, Feature(camera, "Width")->SetValue(160));
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "Gain")->SetValue(3.0));
    ASSERT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "PixelFormat")->SetValue("Mono12"));
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "Width")->SetValue(160));
}

TEST_F(AcquisitionFeaturesTest, BothExposureFeaturesStayEqual)
{
    CameraProfile profile = TestSupport::MakeBasicProfile("Exposure");
    SensorOptions options;
    options.exposureNames = ExposureFeatureNames::Both;
    AddAcquisitionFeatures(profile, options);
    CameraPtr camera = AddOpenCamera(profile);
    double value = 0.0;
    // Each name is written once and read through the other, with different numbers, so a link that
    // works in one direction only would fail.
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "ExposureTimeAbs")->SetValue(2500.0));
    Feature(camera, "ExposureTime")->GetValue(value);
    EXPECT_DOUBLE_EQ(2500.0, value);
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "ExposureTime")->SetValue(700.0));
    Feature(camera, "ExposureTimeAbs")->GetValue(value);
    EXPECT_DOUBLE_EQ(700.0, value);
}

TEST_F(AcquisitionFeaturesTest, StreamsAreFeatureContainersOfTheirOwn)
{
    CameraProfile profile = MakeStreamingProfile("GigE");
    profile.streams = {StreamProfile::WithPacketSizeAdjust(30)};
    CameraPtr camera = AddOpenCamera(profile);
    StreamPtrVector streams;
    ASSERT_EQ(LmrErrorSuccess, camera->GetStreams(streams));
    ASSERT_EQ(1u, streams.size());
    FeaturePtr adjust;
    ASSERT_EQ(LmrErrorSuccess, streams[0]->GetFeatureByName("GVSPAdjustPacketSize", adjust));
    FeaturePtr onCamera;
    EXPECT_EQ(LmrErrorNotFound, camera->GetFeatureByName("GVSPAdjustPacketSize", onCamera));
    ASSERT_EQ(LmrErrorSuccess, adjust->RunCommand());
    // Starts as true so that the false expected below has to come from the call.
    bool done = true;
    ASSERT_EQ(LmrErrorSuccess, adjust->IsCommandDone(done));
    EXPECT_FALSE(done);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < end)
        adjust->IsCommandDone(done);
    EXPECT_TRUE(done);
    FeaturePtrVector features;
    ASSERT_EQ(LmrErrorSuccess, streams[0]->GetFeatures(features));
    EXPECT_EQ(2u, features.size());

    CameraPtr plain = AddOpenCamera(MakeStreamingProfile("Plain"));
    ASSERT_EQ(LmrErrorSuccess, plain->GetStreams(streams));
    // The vector still held the first camera's stream, so a size of one also shows that GetStreams
    // replaces the content and does not append.
    ASSERT_EQ(1u, streams.size());
    EXPECT_EQ(LmrErrorNotFound, streams[0]->GetFeatureByName("GVSPAdjustPacketSize", adjust));
    ASSERT_EQ(LmrErrorSuccess, plain->Close());
    EXPECT_EQ(LmrErrorDeviceNotOpen, plain->GetStreams(streams));
}

TEST_F(AcquisitionFeaturesTest, ACameraWithoutStreamsCannotStream)
{
    CameraProfile profile = MakeStreamingProfile("NoStream");
    profile.streams.clear();
    CameraPtr camera = AddOpenCamera(profile);
    StreamPtrVector streams;
    // Having no streams is no error for the query, which succeeds with an empty list; the refusal
    // comes at the start of the acquisition.
    ASSERT_EQ(LmrErrorSuccess, camera->GetStreams(streams));
    EXPECT_TRUE(streams.empty());
    auto observer = std::make_shared<StreamingTest::RecordingFrameObserver>(camera, true);
    EXPECT_EQ(LmrErrorNotSupported, camera->StartContinuousImageAcquisition(3, observer));
}

TEST_F(AcquisitionFeaturesTest, StreamingCallsAreLoggedAndTakeFaults)
{
    CameraPtr camera = AddOpenCamera(MakeStreamingProfile("Faulty"));
    InjectFault(Fault::OnCamera("GetStreams", LmrErrorTransportLayer));
    StreamPtrVector streams;
    EXPECT_EQ(LmrErrorTransportLayer, camera->GetStreams(streams));
    InjectFault(Fault::OnCamera("StartContinuousImageAcquisition", LmrErrorResourceNotAvailable));
    auto observer = std::make_shared<StreamingTest::RecordingFrameObserver>(camera, true);
    EXPECT_EQ(LmrErrorResourceNotAvailable, camera->StartContinuousImageAcquisition(3, observer));
    bool logged = false;
    // A call that failed through a fault must still be in the log, found by operation and camera
    // ID together.
    for (const CallRecord& call : GetCallLog())
        logged = logged || (call.operation == "StartContinuousImageAcquisition" && call.cameraId == "Faulty");
    EXPECT_TRUE(logged);
}

}
