/*
 * Checks that a firmware object attached to a camera profile is called when a client writes
 * features, runs commands, writes memory or operates on files. The sample firmware answers each
 * hook by changing the device or by recording the call, and the tests then look at the effect from
 * the client's side. The fixture and the profile share one firmware object, so the recorded calls
 * can be read straight from the test.
 */
#include "tests/support/TestCameraProfiles.h"
#include "tests/support/VirtualSystemTest.h"

using namespace LmrApi;
using namespace LmrApi::Virtual;

namespace
{

// A small family firmware: Width above 2048 is refused, "CorrectionEnable" follows a memory flag,
// a closed "UserSet" file is mirrored into memory, and "ResetCounter" clears a counter.
class SampleFirmware : public Firmware
{
public:
    LmrErrorType OnFeatureWritten(Device& device, const std::string& feature) override
    {
        std::int64_t width = 0;
        // The hook runs when the device already holds the new value, so it reads Width back
        // instead of receiving it. A width of 2048 passes and 2049 is refused; the error makes the
        // client's write fail and brings the old value back.
        if (feature == "Width" && device.Features().GetInteger("Width", width) == LmrErrorSuccess && width > 2048)
            return LmrErrorInvalidValue;
        return LmrErrorSuccess;
    }

    LmrErrorType OnCommandRun(Device& device, const std::string& feature) override
    {
        if (feature == "ResetCounter")
            device.Features().SetInteger("Counter", 0);
        return LmrErrorSuccess;
    }

    LmrErrorType OnFileOperation(Device& device, const std::string& file, FileOperation operation,
                                 bool succeeded) override
    {
        // Records one entry per call, such as "UserSet:0+": the file, the number of the operation,
        // and a plus or minus for its success.
        operations.push_back(file + ":" + std::to_string(static_cast<int>(operation)) + (succeeded ? "+" : "-"));
        std::vector<std::uint8_t> content;
        // Copies the content of whichever file is being closed. Empty content is skipped, so the
        // memory then keeps its earlier bytes.
        if (operation == FileOperation::Close && device.Files().GetContent(file, content) == LmrErrorSuccess &&
            !content.empty())
            device.Memory().Write(0x10080, content);
        return LmrErrorSuccess;
    }

    LmrErrorType OnMemoryWritten(Device& device, std::uint64_t address, std::uint64_t) override
    {
        std::uint32_t flag = 0;
        // Compares the start address alone, so a write that begins elsewhere does not update the
        // feature. Any nonzero register value turns it on.
        if (address == 0x10000 && device.Memory().ReadRegister(0x10000, flag) == LmrErrorSuccess)
            device.Features().SetBool("CorrectionEnable", flag != 0);
        return LmrErrorSuccess;
    }

    std::vector<std::string> operations;
};

// Calls hooks on the base class directly. The pixel keeping its 5 shows that the default
// CorrectFrame leaves the image alone.
TEST(FirmwareDefaultsTest, EveryHookDoesNothingByDefault)
{
    TestSupport::TemporaryStateFolder folder;
    CameraProfile profile = TestSupport::MakeBasicProfile("Plain");
    Device device(profile);
    Firmware firmware;
    EXPECT_EQ(LmrErrorSuccess, firmware.OnFeatureWritten(device, "Width"));
    EXPECT_EQ(LmrErrorSuccess, firmware.OnMemoryWritten(device, 0, 4));
    std::uint8_t pixel = 5;
    firmware.CorrectFrame(device, &pixel, 1, 1, 1, LmrPixelFormatMono8);
    EXPECT_EQ(5, pixel);
}

class FirmwareTest : public TestSupport::VirtualSystemTest
{
protected:
    void SetUp() override
    {
        VirtualSystemTest::SetUp();
        FileAccessOptions options;
        options.files = {FileProfile{"UserSet", 16, true, true, true, {}}};
        CameraProfile profile = TestSupport::MakeFileProfile("Fw1", options);
        profile.AddFeature(FeatureProfile::Boolean("CorrectionEnable", false)).ReadOnly();
        // Starts at 5, so that the reset to 0 is visible.
        profile.AddFeature(FeatureProfile::Integer("Counter", 5, 0, 100)).ReadOnly();
        profile.AddFeature(FeatureProfile::Command("ResetCounter"));
        firmware = std::make_shared<SampleFirmware>();
        // The firmware has to be in the profile before the camera is created from it.
        profile.firmware = firmware;
        camera = AddOpenCamera(profile);
    }

    std::shared_ptr<SampleFirmware> firmware;
    CameraPtr camera;
};

TEST_F(FirmwareTest, RefusedWriteFailsAndRestoresTheOldValue)
{
    const FeaturePtr width = Feature(camera, "Width");
    // The largest accepted width is stored first, so the refused 4096 has a known value to fall
    // back to.
    EXPECT_EQ(LmrErrorSuccess, width->SetValue(2048));
    EXPECT_EQ(LmrErrorInvalidValue, width->SetValue(4096));
    std::int64_t value = 0;
    EXPECT_EQ(LmrErrorSuccess, width->GetValue(value));
    EXPECT_EQ(2048, value);
}

TEST_F(FirmwareTest, CommandsMemoryAndFileOperationsReachTheFirmware)
{
    std::int64_t counter = -1;
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "ResetCounter")->RunCommand());
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "Counter")->GetValue(counter));
    EXPECT_EQ(0, counter);

    bool enabled = false;
    ASSERT_EQ(LmrErrorSuccess, camera->WriteMemory(0x10000, {0, 0, 0, 1}));
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "CorrectionEnable")->GetValue(enabled));
    EXPECT_TRUE(enabled);

    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOpenMode")->SetValue("Write"));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationSelector")->SetValue("Open"));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationExecute")->RunCommand());
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationSelector")->SetValue("Write"));
    // Length and buffer are set between selecting "Write" and running it, so each run of the
    // command below yields exactly one recorded entry.
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessLength")->SetValue(2));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessBuffer")->SetValue(std::vector<std::uint8_t>{0xAB, 0xCD}));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationExecute")->RunCommand());
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationSelector")->SetValue("Close"));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationExecute")->RunCommand());
    // The file is already closed, so this run fails as an operation although the command succeeds.
    // The firmware still hears of it, as the final "UserSet:1-" shows.
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationExecute")->RunCommand());

    EXPECT_EQ((std::vector<std::string>{"UserSet:0+", "UserSet:3+", "UserSet:1+", "UserSet:1-"}), firmware->operations);
    // The size of the vector decides how many bytes are read.
    std::vector<std::uint8_t> mirrored(2);
    ASSERT_EQ(LmrErrorSuccess, camera->ReadMemory(0x10080, mirrored));
    EXPECT_EQ((std::vector<std::uint8_t>{0xAB, 0xCD}), mirrored);
}

}
