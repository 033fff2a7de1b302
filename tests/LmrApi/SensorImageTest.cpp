/*
 * Checks the images of a virtual camera's simulated sensor and the automatic exposure and gain
 * modes that react to them. The fixture opens one camera; a test sets features, takes a frame
 * through StreamingFixture and compares its decoded samples with the defects listed in the same
 * sensor description, or with the mean of the remaining pixels. The automatic modes are watched
 * while a stream runs, and the brightness they reach is then measured in a separate grab.
 */
#include "tests/LmrApi/StreamingFixture.h"

#include <set>
#include <thread>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using StreamingTest::MakeStreamingProfile;
using StreamingTest::SampleAt;

namespace LmrApi
{
namespace Virtual
{
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PixelFormatInfo. A failing parameterised test then prints the format's name.
void PrintTo(const PixelFormatInfo& format, std::ostream* out)
{
    *out << format.name;
}
}
}

namespace
{

class SensorImageTest : public StreamingTest::StreamingFixture
{
protected:
    void SetUp() override
    {
        StreamingFixture::SetUp();
        profile = MakeStreamingProfile("Sensor1");
        camera = AddOpenCamera(profile);
    }

    // Divides by 255, so the result is a fraction of full scale only for 8-bit formats. Without a
    // frame it returns -1.0, which lies outside every range the tests expect and so fails them.
    double Mean(const std::string& format)
    {
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "PixelFormat")->SetValue(format));
        FramePtr frame = GrabFrame(camera);
        return frame ? BackgroundMean(frame, profile.sensor, 255) : -1.0;
    }

    std::string AutoMode(const std::string& name)
    {
        std::string mode;
        Feature(camera, name)->GetValue(mode);
        return mode;
    }

    // Streams until the automatic mode has gone back to "Off"; false after a minute.
    bool WaitForAutoOff(const std::string& name)
    {
        // Frames are requeued so that the stream does not run out of buffers while the loop below
        // polls the mode.
        auto observer = Start(camera, true);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (AutoMode(name) != "Off" && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
        EXPECT_EQ(LmrErrorSuccess, camera->RevokeAllFrames());
        // The mode is read again after the stream has stopped, so the result does not depend on
        // why the loop ended.
        return AutoMode(name) == "Off";
    }

    CameraProfile profile;
    CameraPtr camera;
};

TEST(SensorDescriptionTest, FactoryDefectsHaveEveryShapeInsideTheSensor)
{
    const SensorDescription sensor = SensorDescription::WithFactoryDefects(5472, 3648);
    std::set<SensorDefectShape> shapes;
    for (const SensorDefect& defect : sensor.defects)
    {
        shapes.insert(defect.shape);
        // For a run, x + length is one past its last pixel; a run of 3 at x = 10 covers 10 to 12
        // and gives 13. Other shapes add 0, so only their origin is checked.
        EXPECT_LT(defect.x + (defect.shape == SensorDefectShape::HorizontalRun ? defect.length : 0), 5472u);
        EXPECT_LT(defect.y + (defect.shape == SensorDefectShape::VerticalRun ? defect.length : 0), 3648u);
    }
    EXPECT_EQ(5u, shapes.size());
    // Eight pixels, two runs of three, a column and a row that cross once.
    EXPECT_EQ(8u + 6u + 3648u + 5472u - 1u, sensor.DefectivePixels().size());
    // Only the column and the row grow with the sensor: 8 + 6 + 100 + 200 - 1 = 313 pixels here,
    // against 9133 for the large one. The 1 is taken off because the crossing pixel is listed
    // once.
    EXPECT_EQ(8u + 6u + 100u + 200u - 1u, SensorDescription::WithFactoryDefects(200, 100).DefectivePixels().size());
}

// WithParamInterface adds just the parameter, because the fixture already brings in
// ::testing::Test.
class SensorFormatTest : public SensorImageTest, public ::testing::WithParamInterface<PixelFormatInfo>
{
};

TEST_P(SensorFormatTest, DefectsAreFullScaleWhereTheProfileSaysOnADarkBackground)
{
    const PixelFormatInfo format = GetParam();
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "PixelFormat")->SetValue(format.name));
    FramePtr frame = GrabFrame(camera);
    ASSERT_TRUE(frame);
    std::uint32_t size = 0;
    frame->GetImageSize(size);
    // 320 x 240 is the sensor size set in MakeStreamingProfile; the two have to change together.
    EXPECT_EQ(PayloadSize(format.code, 320, 240), size);

    // 8 bits give 255 and 12 bits give 4095.
    const std::uint32_t fullScale = (1u << format.bits) - 1;
    const auto defects = profile.sensor.DefectivePixels(320, 240);
    const std::set<SensorPixel> defective(defects.begin(), defects.end());
    // Counts background pixels above a quarter of full scale, which for 8 bits means 64 and up, as
    // 255 / 4 is 63. A wrong image then gives one failure for the background instead of one per
    // pixel.
    std::size_t bright = 0;
    for (std::uint32_t y = 0; y < 240; ++y)
        for (std::uint32_t x = 0; x < 320; ++x)
        {
            const std::uint32_t value = SampleAt(frame, x, y);
            if (defective.count({x, y}))
            {
                EXPECT_EQ(fullScale, value) << x << "," << y;
            }
            else if (value > fullScale / 4)
                ++bright;
        }
    EXPECT_EQ(0u, bright);
}

// The format name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryFormat, SensorFormatTest, ::testing::ValuesIn(AllPixelFormats()),
                         [](const ::testing::TestParamInfo<PixelFormatInfo>& info) { return info.param.name; });

TEST_F(SensorImageTest, PackedFramesOfAnOddWidthKeepTheContinuousLayout)
{
    CameraProfile oddProfile = TestSupport::MakeBasicProfile("Odd");
    SensorOptions options;
    options.sensor = SensorDescription::WithFactoryDefects(101, 60);
    options.widthIncrement = 1;
    options.pixelFormats = SensorOptions::MonoFormats();
    options.pixelFormat = LmrPixelFormatMono12Packed;
    options.frameRate = 200.0;
    AddAcquisitionFeatures(oddProfile, options);
    CameraPtr odd = AddOpenCamera(oddProfile);
    FramePtr frame = GrabFrame(odd);
    ASSERT_TRUE(frame);
    std::uint32_t size = 0;
    frame->GetImageSize(size);
    // Rows are not padded: 101 pixels take 151.5 bytes, so the second row starts in the middle of
    // a three-byte group. The whole frame is 72720 bits, or 9090 bytes; adding 7 rounds a partial
    // byte up.
    EXPECT_EQ((101u * 60u * 12u + 7u) / 8u, size);
    for (const SensorPixel& pixel : oddProfile.sensor.DefectivePixels(101, 60))
        EXPECT_EQ(4095u, SampleAt(frame, pixel.x, pixel.y)) << pixel.x << "," << pixel.y;
    EXPECT_LT(BackgroundMean(frame, oddProfile.sensor, 4095), 0.25);
}

TEST_F(SensorImageTest, BayerFramesCarryTheColourMosaic)
{
    // A long exposure lifts the signal well above the black level, which adds the same amount to
    // every colour and would otherwise pull the ratios towards 1.
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "ExposureTime")->SetValue(100000.0));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "PixelFormat")->SetValue("BayerRG8"));
    FramePtr frame = GrabFrame(camera);
    ASSERT_TRUE(frame);
    // Indexed by row parity times 2 plus column parity: 0 is red, 1 and 2 are the greens, 3 is
    // blue. The 40 x 80 area gives each of them 800 samples, so the sums compare directly.
    double sums[4] = {0, 0, 0, 0};
    // Above the defective row.
    for (std::uint32_t y = 0; y < 80; ++y)
        for (std::uint32_t x = 0; x < 40; ++x)
            sums[(y & 1) * 2 + (x & 1)] += SampleAt(frame, x, y);
    // R G / G B: green brighter than red, red brighter than blue, both greens alike.
    EXPECT_GT(sums[1], sums[0] * 1.1);
    EXPECT_GT(sums[0], sums[3] * 1.1);
    EXPECT_NEAR(sums[1], sums[2], sums[1] * 0.05);
}

TEST_F(SensorImageTest, ExposureTimesGainMovesTheBackground)
{
    const double base = Mean("Mono8");
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "ExposureTime")->SetValue(40000.0));
    const double longer = Mean("Mono8");
    // Exposure goes back to 10 ms first, so that gain is the only thing that differs from the
    // base.
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "ExposureTime")->SetValue(10000.0));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "Gain")->SetValue(12.0));
    const double gained = Mean("Mono8");
    // Dark signal 0.02 of full scale at 10 ms and 0 dB above a black level of 4 / 255.
    const double black = 4.0 / 255.0;
    EXPECT_NEAR(0.02, base - black, 0.004);
    EXPECT_NEAR(0.08, longer - black, 0.006);
    // 12 dB is a factor of 10^(12/20), about 3.98. The 40 ms exposure above is a factor of 4,
    // hence 0.08.
    EXPECT_NEAR(0.02 * 3.98, gained - black, 0.006);

    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "Gain")->SetValue(0.0));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "BlackLevel")->SetValue(20.0));
    // Raising the black level from 4 to 20 shifts the mean by 16 / 255, about 0.063, without
    // scaling the signal.
    EXPECT_NEAR(base + 16.0 / 255.0, Mean("Mono8"), 0.004);
}

TEST_F(SensorImageTest, ExposureOnceSettlesOnTheTargetAndReturnsToOff)
{
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "ExposureAuto")->SetValue("Once"));
    ASSERT_TRUE(WaitForAutoOff("ExposureAuto"));
    double exposure = 0.0;
    Feature(camera, "ExposureTime")->GetValue(exposure);
    EXPECT_GT(exposure, 50000.0);
    // The mode is Off by now, so this new stream shows the exposure that the automatic run left
    // behind.
    EXPECT_NEAR(profile.sensor.autoTargetBrightness, Mean("Mono8"), 0.02);
}

TEST_F(SensorImageTest, GainOnceSettlesOnTheTargetAndReturnsToOff)
{
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "GainAuto")->SetValue("Once"));
    ASSERT_TRUE(WaitForAutoOff("GainAuto"));
    double gain = 0.0;
    Feature(camera, "Gain")->GetValue(gain);
    // Exposure is not touched here, so gain alone has to bring the image up to the target.
    EXPECT_GT(gain, 10.0);
    EXPECT_NEAR(profile.sensor.autoTargetBrightness, Mean("Mono8"), 0.02);
}

TEST_F(SensorImageTest, OnceAtTheEndOfTheRangeStillReturnsToOff)
{
    // 100 us at most cannot reach the target: the value stops at the maximum.
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "ExposureTime")->SetValue(50.0));
    camera->Close();
    // The range is narrowed while the camera is closed. The value was set to 50 beforehand, so it
    // already lies inside 10 to 100.
    GetDevice("Sensor1")->Features().SetFloatRange("ExposureTime", 10.0, 100.0);
    ASSERT_EQ(LmrErrorSuccess, camera->Open(LmrAccessModeFull));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "ExposureAuto")->SetValue("Once"));
    ASSERT_TRUE(WaitForAutoOff("ExposureAuto"));
    double exposure = 0.0;
    Feature(camera, "ExposureTime")->GetValue(exposure);
    EXPECT_DOUBLE_EQ(100.0, exposure);
}

TEST_F(SensorImageTest, ContinuousKeepsAdjustingAndStaysOn)
{
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "ExposureAuto")->SetValue("Continuous"));
    auto observer = Start(camera, true);
    ASSERT_TRUE(observer->WaitForFrames(20));
    double exposure = 0.0;
    Feature(camera, "ExposureTime")->GetValue(exposure);
    EXPECT_GT(exposure, 50000.0);
    EXPECT_EQ("Continuous", AutoMode("ExposureAuto"));
    // A manual value is accepted while the mode is on, but the following frames have to drive it
    // up again.
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "ExposureTime")->SetValue(10000.0));
    // The observer counts from the start of the stream, so this waits for a total of 40 frames,
    // not for 40 more.
    ASSERT_TRUE(observer->WaitForFrames(40));
    Feature(camera, "ExposureTime")->GetValue(exposure);
    EXPECT_GT(exposure, 50000.0);
    EXPECT_EQ(LmrErrorSuccess, camera->StopContinuousImageAcquisition());
}

}
