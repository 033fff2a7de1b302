/*
 * Checks which virtual cameras the system offers after start-up: the built-in set, cameras plugged
 * in beforehand, or those described by the file that LMRAPI_CAMERAS names. Those tests stop the
 * system, reset it, set the switches and start it again, because the choice has to be in place
 * before Startup. The parser tests need no system: they hand text to ParseCameraConfiguration and
 * compare the settings or the error message.
 */
#include "tests/support/TestCameraProfiles.h"
#include "tests/support/VirtualSystemTest.h"

#include <LmrApi/Feature.h>
#include <LmrApi/TransportLayer.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using TestSupport::CameraIds;

namespace
{

// Starts the SDK as the application does: nothing plugged in, the default set switched on.
class DefaultCamerasTest : public TestSupport::VirtualSystemTest
{
protected:
    // The environment variable and the default switch outlive a test, so both are put back here.
    // Otherwise the next test in the same process would start with this one's cameras.
    void TearDown() override
    {
        unsetenv("LMRAPI_CAMERAS");
        SetDefaultCamerasEnabled(false);
        VirtualSystemTest::TearDown();
    }

    // Set LMRAPI_CAMERAS before calling this, as the cameras are settled by the time it returns.
    // Shutdown comes first since the fixture has already started the system, and Reset drops
    // cameras left from before.
    CameraPtrVector StartAsTheApplication()
    {
        system.Shutdown();
        Reset();
        SetDefaultCamerasEnabled(true);
        EXPECT_EQ(LmrErrorSuccess, system.Startup());
        CameraPtrVector cameras;
        EXPECT_EQ(LmrErrorSuccess, system.GetCameras(cameras));
        return cameras;
    }

    std::string WriteFile(const std::string& text)
    {
        // The name of the running test is part of the path, so tests do not overwrite each other's
        // files. A second call within one test replaces the first file.
        const std::string path = testing::TempDir() + "tarvello-cameras-" +
                                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before anyone reads it.
        std::ofstream(path) << text;
        return path;
    }

    // Gives an empty string when the feature cannot be found, so a comparison fails instead of the
    // test crashing on an empty pointer. The camera must be open.
    std::string Text(const CameraPtr& camera, const char* feature)
    {
        FeaturePtr found;
        std::string value;
        if (camera->GetFeatureByName(feature, found) == LmrErrorSuccess)
            found->GetValue(value);
        return value;
    }
};

// Works on a camera that is not open, unlike reading features.
std::string VendorOf(const CameraPtr& camera)
{
    TransportLayerPtr layer;
    std::string vendor;
    if (camera->GetTransportLayer(layer) == LmrErrorSuccess)
        layer->GetVendor(vendor);
    return vendor;
}

TEST_F(DefaultCamerasTest, StartingWithNothingPluggedInGivesTheDefaultSet)
{
    const CameraPtrVector cameras = StartAsTheApplication();
    // The loop below indexes names by camera, so the count must match before it runs.
    ASSERT_EQ(7u, cameras.size());
    // Pairs of family and model in the order in which the system lists the cameras.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"ORBENO", "ORBENO 1800-60m"},  {"Tuvo U", "Tuvo U 500-30c"}, {"Quorral Pro", "Quorral Pro 1240-60m"},
        {"Keldo", "Keldo G-311"},       {"Tuvo", "Tuvo G-157"},       {"Sirra", "Sirra S-752m"},
        {"Nordlicht", "Nordlicht NL-1024"}};
    for (std::size_t i = 0; i < cameras.size(); ++i)
    {
        // Features can only be read while the camera is open, hence the Open and Close around each
        // round.
        ASSERT_EQ(LmrErrorSuccess, cameras[i]->Open(LmrAccessModeFull)) << i;
        EXPECT_EQ(names[i].first, Text(cameras[i], "DeviceFamilyName"));
        EXPECT_EQ(names[i].second, Text(cameras[i], "DeviceModelName"));
        std::string model;
        cameras[i]->GetModel(model);
        EXPECT_EQ(names[i].second, model);
        // Index 6, the last camera, is the only one that belongs to the other maker's transport
        // layer.
        EXPECT_EQ(i == 6 ? "Nordlicht Optics" : "Kestrova", VendorOf(cameras[i])) << names[i].second;
        EXPECT_EQ(LmrErrorSuccess, cameras[i]->Close());
    }
}

TEST_F(DefaultCamerasTest, TheDefaultSetSpansTheSensorSizesAndFormatsWithFactoryDefects)
{
    // Both start at the opposite end of their range, so the first camera sets them both.
    std::uint64_t smallest = UINT64_MAX;
    std::uint64_t largest = 0;
    bool mono8 = false;
    bool bayer8 = false;
    for (CameraProfile profile : MakeDefaultCameras())
    {
        const std::uint64_t area = std::uint64_t(profile.sensor.width) * profile.sensor.height;
        smallest = std::min(smallest, area);
        largest = std::max(largest, area);
        EXPECT_FALSE(profile.sensor.DefectivePixels().empty()) << profile.model;
        EXPECT_FALSE(profile.id.empty());
        EXPECT_FALSE(profile.serialNumber.empty());
        EXPECT_FALSE(profile.interfaceId.empty());
        for (const EnumEntryProfile& entry : profile.FindFeature("PixelFormat")->entries)
        {
            mono8 = mono8 || entry.name == "Mono8";
            // The prefix is compared first, which also ensures the name is not empty before back()
            // is called. "BayerRG8" would pass, while "BayerRG12" ends in 2 and would not.
            bayer8 = bayer8 || (entry.name.compare(0, 5, "Bayer") == 0 && entry.name.back() == '8');
        }
    }
    EXPECT_EQ(640u * 480u, smallest);
    EXPECT_GE(largest, 5000000u);
    EXPECT_TRUE(mono8);
    EXPECT_TRUE(bayer8);
}

TEST_F(DefaultCamerasTest, CamerasPluggedInBeforeStartOrASwitchedOffSetKeepTheDefaultsAway)
{
    system.Shutdown();
    Reset();
    SetDefaultCamerasEnabled(true);
    // The default set is switched on here, yet one camera present before Startup is enough to keep
    // it away.
    ASSERT_EQ(LmrErrorSuccess, Virtual::AddCamera(TestSupport::MakeBasicProfile("Own")));
    ASSERT_EQ(LmrErrorSuccess, system.Startup());
    EXPECT_EQ(std::vector<std::string>{"Own"}, GetCameraIDs());

    system.Shutdown();
    Reset();
    // Now nothing is plugged in, so only the switch decides and the list stays empty.
    SetDefaultCamerasEnabled(false);
    ASSERT_EQ(LmrErrorSuccess, system.Startup());
    EXPECT_TRUE(GetCameraIDs().empty());
}

TEST_F(DefaultCamerasTest, AConfigurationFileReplacesOrExtendsTheSet)
{
    // The text also covers comments, leading blanks, quoted values with spaces and an empty line.
    // setenv copies the value, so the temporary path may vanish afterwards.
    setenv("LMRAPI_CAMERAS",
           WriteFile("# two cameras only\n"
                     "orbeno id=DEV_A model=\"ORBENO 2400-25m\" width=2448 height=2048 formats=Mono8,Mono12 fps=120\n"
                     "  plain id=DEV_B family=Vexa model=\"Vexa V-1\" transport=foreign fps=59.94\n\n")
               .c_str(),
           1);
    CameraPtrVector cameras = StartAsTheApplication();
    // Without a "defaults" line the file replaces the built-in set, leaving just these two.
    ASSERT_EQ((std::vector<std::string>{"DEV_A", "DEV_B"}), CameraIds(cameras));
    ASSERT_EQ(LmrErrorSuccess, cameras[0]->Open(LmrAccessModeFull));
    EXPECT_EQ("ORBENO 2400-25m", Text(cameras[0], "DeviceModelName"));
    EXPECT_EQ("ORBENO", Text(cameras[0], "DeviceFamilyName"));
    std::int64_t width = 0;
    FeaturePtr feature;
    ASSERT_EQ(LmrErrorSuccess, cameras[0]->GetFeatureByName("SensorWidth", feature));
    feature->GetValue(width);
    EXPECT_EQ(2448, width);
    EXPECT_EQ("Nordlicht Optics", VendorOf(cameras[1]));
    // The sensor paces its frames by this feature.
    double rate = 0.0;
    ASSERT_EQ(LmrErrorSuccess, cameras[0]->GetFeatureByName("AcquisitionFrameRate", feature));
    feature->GetValue(rate);
    EXPECT_EQ(120.0, rate);
    ASSERT_EQ(LmrErrorSuccess, cameras[1]->Open(LmrAccessModeFull));
    ASSERT_EQ(LmrErrorSuccess, cameras[1]->GetFeatureByName("AcquisitionFrameRate", feature));
    feature->GetValue(rate);
    // 59.94 has no exact binary form, so a few units of rounding are allowed, whereas 120 above is
    // compared exactly.
    EXPECT_DOUBLE_EQ(59.94, rate);

    // A "defaults" line keeps the seven built-in cameras, and the one after it is added at the
    // end: 7 + 1 = 8.
    setenv("LMRAPI_CAMERAS", WriteFile("defaults\ntuvo-u id=DEV_C\n").c_str(), 1);
    cameras = StartAsTheApplication();
    ASSERT_EQ(8u, cameras.size());
    EXPECT_EQ("DEV_C", CameraIds(cameras).back());
    ASSERT_EQ(LmrErrorSuccess, cameras.back()->Open(LmrAccessModeFull));
    ASSERT_EQ(LmrErrorSuccess, cameras.back()->GetFeatureByName("AcquisitionFrameRate", feature));
    feature->GetValue(rate);
    EXPECT_EQ(30.0, rate) << "a camera without fps keeps the usual rate";
}

TEST_F(DefaultCamerasTest, AWrongFileIsReportedWithItsLineAndTheDefaultsAreUsed)
{
    // The first line is valid and the second is not, as 12 is below the least width of 64. One
    // wrong line discards the whole file, so seven cameras start and not one.
    const std::string path = WriteFile("orbeno id=DEV_A\nquorral-pro id=DEV_B width=12\n");
    setenv("LMRAPI_CAMERAS", path.c_str(), 1);
    // Capturing has to begin before the start, because the message is written to stderr during it.
    testing::internal::CaptureStderr();
    const CameraPtrVector cameras = StartAsTheApplication();
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(7u, cameras.size());
    EXPECT_NE(std::string::npos, message.find("Camera configuration " + path + ", line 2: width must be")) << message;
    EXPECT_NE(std::string::npos, message.find("default virtual cameras are used")) << message;

    // A file that cannot be read is handled like a wrong one: a message, then the default set.
    setenv("LMRAPI_CAMERAS", (path + ".missing").c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(7u, StartAsTheApplication().size());
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find(path + ".missing cannot be read."));
}

TEST(CameraConfigurationTest, EachWrongLineNamesTheLineAndWhatIsWrong)
{
    struct Case
    {
        const char* text;
        // Holds only the part after the common prefix, which the loop puts in front.
        const char* error;
    };
    const std::vector<Case> cases = {
        {"orbeno model=X", "line 1: the camera has no id."},
        {"\n# ok\nvantrel id=A", "line 3: unknown camera kind \"vantrel\"."},
        {"orbeno id=A colour=red", "line 1: unknown key \"colour\"."},
        {"orbeno id=A model=\"ORBENO 1", "line 1: a double quote is not closed."},
        {"orbeno id=A height=9000", "line 1: height must be a whole number from 64 to 8192, not \"9000\"."},
        {"orbeno id=A width=1e3", "line 1: width must be a whole number from 64 to 8192, not \"1e3\"."},
        {"plain id=A fps=0.5", "line 1: fps must be a number of frames per second from 1 to 500, not \"0.5\"."},
        {"plain id=A fps=501", "line 1: fps must be a number of frames per second from 1 to 500, not \"501\"."},
        {"plain id=A fps=29,97", "line 1: fps must be a number of frames per second from 1 to 500, not \"29,97\"."},
        {"plain id=A fps=60.", "line 1: fps must be a number of frames per second from 1 to 500, not \"60.\"."},
        {"plain id=A fps=1e2", "line 1: fps must be a number of frames per second from 1 to 500, not \"1e2\"."},
        {"tuvo-u id=A formats=Mono8,RGB8", "line 1: unknown pixel format \"RGB8\"."},
        {"plain id=A transport=usb", "line 1: transport must be maker or foreign, not \"usb\"."},
        {"orbeno id=A family=Other", "line 1: family can only be given to a plain camera."},
        {"orbeno id=A id=B", "line 1: key \"id\" is given twice."},
        {"orbeno id", "line 1: \"id\" is not of the form key=value."},
        {"orbeno id=A\nplain id=A", "line 2: a camera with id \"A\" is already listed."},
        {"defaults\norbeno id=DEV_1AB22C0F41B7", "line 2: a camera with id \"DEV_1AB22C0F41B7\" is already listed."},
        {"defaults all", "line 1: \"defaults\" takes no keys."},
        {"\"\" id=A", "line 1: the line names no camera kind."},
    };
    for (const Case& c : cases)
    {
        std::istringstream text(c.text);
        std::vector<CameraSettings> cameras;
        std::string error;
        // The file name only labels the message, since the text itself comes from the stream.
        EXPECT_FALSE(ParseCameraConfiguration(text, "cams.txt", cameras, error)) << c.text;
        EXPECT_EQ(std::string("Camera configuration cams.txt, ") + c.error, error) << c.text;
        // Nothing may be handed out after an error, even where an earlier line was correct, as
        // with the repeated id "A".
        EXPECT_TRUE(cameras.empty());
    }
}

TEST(CameraConfigurationTest, UnsetKeysKeepTheDefaultCameraOfTheKind)
{
    // The first line leaves out the model and the size, the second the family, so the checks below
    // show what each kind fills in.
    std::istringstream text("gige-column-mask id=G2 serial=\"TG 1\" interface=eth1\nplain id=P height=64 width=64\n");
    std::vector<CameraSettings> cameras;
    std::string error;
    ASSERT_TRUE(ParseCameraConfiguration(text, "cams.txt", cameras, error)) << error;
    ASSERT_EQ(2u, cameras.size());
    EXPECT_EQ(CameraKind::ColumnMaskingGigE, cameras[0].kind);
    EXPECT_EQ("Tuvo G-157", cameras[0].model);
    EXPECT_EQ("TG 1", cameras[0].serialNumber);
    EXPECT_EQ("eth1", cameras[0].interfaceId);
    EXPECT_EQ(1600u, cameras[0].width);
    EXPECT_EQ("Sirra", cameras[1].family);
    // MakeCamera turns the settings into a full profile, and 64, the smallest width allowed, must
    // reach the sensor.
    EXPECT_EQ(64u, MakeCamera(cameras[1]).sensor.width);
}

}
