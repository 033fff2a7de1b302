#include "tests/support/TestCameraProfiles.h"
#include "tests/support/VirtualSystemTest.h"

using namespace LmrApi;
using namespace LmrApi::Virtual;

namespace
{

class StateDirectoryTest : public TestSupport::VirtualSystemTest
{
protected:
    static CameraProfile Profile(const std::string& id)
    {
        FileAccessOptions options;
        options.files = {FileProfile{"UserSet", 64, true, true, true, {}},
                         FileProfile{"Scratch", 64, true, true, false, {}}};
        CameraProfile profile = TestSupport::MakeFileProfile(id, options);
        profile.FindFeature("Gain")->persistent = true;
        profile.FindFeature("ExposureAuto")->persistent = true;
        return profile;
    }
};

TEST_F(StateDirectoryTest, StoredFilesMemoryAndSettingsSurviveRecreatingTheSystem)
{
    {
        const CameraPtr camera = AddOpenCamera(Profile("Keep/1"));
        ASSERT_EQ(LmrErrorSuccess, camera->WriteMemory(0x10004, {0xDE, 0xAD}));
        ASSERT_EQ(LmrErrorSuccess, Feature(camera, "Gain")->SetValue(7.5));
        ASSERT_EQ(LmrErrorSuccess, Feature(camera, "ExposureAuto")->SetValue("Continuous"));
        ASSERT_EQ(LmrErrorSuccess, Feature(camera, "Width")->SetValue(2048));
        ASSERT_EQ(LmrErrorSuccess, GetDevice("Keep/1")->Files().SetContent("UserSet", {1, 2, 3}));
        ASSERT_EQ(LmrErrorSuccess, GetDevice("Keep/1")->Files().SetContent("Scratch", {4, 5}));
    }
    RestartSystem();

    const CameraPtr camera = AddOpenCamera(Profile("Keep/1"));
    std::vector<std::uint8_t> bytes(2);
    ASSERT_EQ(LmrErrorSuccess, camera->ReadMemory(0x10004, bytes));
    EXPECT_EQ((std::vector<std::uint8_t>{0xDE, 0xAD}), bytes);
    double gain = 0;
    std::string mode;
    std::int64_t width = 0;
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "Gain")->GetValue(gain));
    EXPECT_EQ(7.5, gain);
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "ExposureAuto")->GetValue(mode));
    EXPECT_EQ("Continuous", mode);
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "Width")->GetValue(width));
    EXPECT_EQ(1024, width) << "settings that are not persistent start over";

    std::vector<std::uint8_t> content;
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Keep/1")->Files().GetContent("UserSet", content));
    EXPECT_EQ((std::vector<std::uint8_t>{1, 2, 3}), content);
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Keep/1")->Files().GetContent("Scratch", content));
    EXPECT_TRUE(content.empty());
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileSelector")->SetValue("UserSet"));
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileSize")->GetValue(width));
    EXPECT_EQ(3, width);

    AddCamera(Profile("Other"));
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Other")->Files().GetContent("UserSet", content));
    EXPECT_TRUE(content.empty()) << "each camera ID has its own storage";
}

TEST_F(StateDirectoryTest, StoredStateThatNoLongerFitsTheProfileIsIgnored)
{
    {
        const CameraPtr camera = AddOpenCamera(Profile("Shrink"));
        ASSERT_EQ(LmrErrorSuccess, GetDevice("Shrink")->Files().SetContent("UserSet", std::vector<std::uint8_t>(40, 1)));
        ASSERT_EQ(LmrErrorSuccess, camera->WriteMemory(0x10000, {9}));
    }
    RestartSystem();
    CameraProfile smaller = Profile("Shrink");
    smaller.files[0].capacity = 16;
    smaller.memoryRegions[0].size = 128;
    AddCamera(smaller);
    std::vector<std::uint8_t> content;
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Shrink")->Files().GetContent("UserSet", content));
    EXPECT_TRUE(content.empty());
    std::uint32_t value = 1;
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Shrink")->Memory().ReadRegister(0x10000, value));
    EXPECT_EQ(0u, value);
}

}
