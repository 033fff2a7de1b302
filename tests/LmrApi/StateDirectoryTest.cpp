/*
 * Checks that a virtual camera's files, memory and persistent settings outlive the system that
 * held them, filed under the camera's ID. The tests write state, restart the system, add a camera
 * with the same ID again and read back what it loaded. They also cover state that no longer
 * matches the profile, IDs and file names that are awkward as paths, and a save that fails at
 * first. The profile must be supplied anew after each restart, since it decides which stored state
 * is taken over.
 */
#include "tests/support/TestCameraProfiles.h"
#include "tests/support/VirtualSystemTest.h"

#include <filesystem>
#include <fstream>

using namespace LmrApi;
using namespace LmrApi::Virtual;

namespace
{

class StateDirectoryTest : public TestSupport::VirtualSystemTest
{
protected:
    // The two files differ only in the fifth flag, and only UserSet, which has it set, is expected
    // to survive a restart. FindFeature's result is used unchecked, so the file profile must
    // contain Gain and ExposureAuto.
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
        // The inner block releases the CameraPtr before the system that it belongs to is
        // restarted.
        const CameraPtr camera = AddOpenCamera(Profile("Keep/1"));
        ASSERT_EQ(LmrErrorSuccess, camera->WriteMemory(0x10004, {0xDE, 0xAD}));
        ASSERT_EQ(LmrErrorSuccess, Feature(camera, "Gain")->SetValue(7.5));
        ASSERT_EQ(LmrErrorSuccess, Feature(camera, "ExposureAuto")->SetValue("Continuous"));
        // Width is not marked persistent in Profile, so this value, unlike the two before it, must
        // be lost.
        ASSERT_EQ(LmrErrorSuccess, Feature(camera, "Width")->SetValue(2048));
        ASSERT_EQ(LmrErrorSuccess, GetDevice("Keep/1")->Files().SetContent("UserSet", {1, 2, 3}));
        ASSERT_EQ(LmrErrorSuccess, GetDevice("Keep/1")->Files().SetContent("Scratch", {4, 5}));
    }
    // FlushState is not called first, so the state has to be on disk by the time the restart is
    // through.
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
    // FileSize reports on the file that FileSelector names, so the selector is set first. The 3
    // read into width below is the number of bytes in UserSet.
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
    // The 40 stored bytes exceed the new capacity of 16. The content is dropped as a whole, not
    // cut to its first 16 bytes.
    smaller.files[0].capacity = 16;
    smaller.memoryRegions[0].size = 128;
    AddCamera(smaller);
    std::vector<std::uint8_t> content;
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Shrink")->Files().GetContent("UserSet", content));
    EXPECT_TRUE(content.empty());
    // Starts at 1 so that a read which leaves it untouched cannot pass for the expected 0. The
    // address is still readable in the smaller region, yet the 9 stored for the former size is not
    // taken over.
    std::uint32_t value = 1;
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Shrink")->Memory().ReadRegister(0x10000, value));
    EXPECT_EQ(0u, value);
}

TEST_F(StateDirectoryTest, AnyCameraIdAndFileNameKeepsAStateOfItsOwn)
{
    // Many file systems allow 255 bytes in a name, which 256 letters exceed by one. A slash cannot
    // appear in a name at all, and 86 of them come to 258 characters if each is written as three.
    const std::string longPlain(256, 'A');
    const std::string longEscaped(86, '/');
    const std::string longFile(124, 'F');
    struct Row
    {
        std::string id;
        std::string file;
        std::vector<std::uint8_t> content;
    };
    // The IDs made of 300 letters differ only in their last character, so cutting names to a fixed
    // length would merge them. The LongFile rows put the same question to two files of one camera.
    const Row table[] = {
        {longPlain, "UserSet", {1}},
        {longPlain + "-2", "UserSet", {2}},
        {std::string(300, 'A') + "1", "UserSet", {3}},
        {std::string(300, 'A') + "2", "UserSet", {4}},
        {longEscaped, "UserSet", {5}},
        {"LongFile", longFile, {6}},
        {"LongFile", longFile + "2", {7}},
    };
    // Collects the files of every row with this ID before the camera is added, so both LongFile
    // rows end up in one profile.
    const auto addCamera = [&](const std::string& id) {
        CameraProfile profile = Profile(id);
        for (const Row& row : table)
            if (row.id == id)
                profile.files.push_back(FileProfile{row.file, 64, true, true, true, {}});
        AddCamera(profile);
    };
    // All rows are written before any is read back. If two of them shared storage, the later
    // content would replace the earlier and the second loop would see it.
    for (const Row& row : table)
    {
        if (!GetDevice(row.id))
            addCamera(row.id);
        ASSERT_EQ(LmrErrorSuccess, GetDevice(row.id)->Files().SetContent(row.file, row.content)) << row.id;
    }
    FlushState();
    RestartSystem();

    for (const Row& row : table)
    {
        // The restart leaves no devices behind, so each ID is added again when its first row comes
        // up.
        if (!GetDevice(row.id))
            addCamera(row.id);
        std::vector<std::uint8_t> content;
        EXPECT_EQ(LmrErrorSuccess, GetDevice(row.id)->Files().GetContent(row.file, content)) << row.id;
        EXPECT_EQ(row.content, content) << row.id << " / " << row.file;
    }
}

TEST_F(StateDirectoryTest, AFileThatCannotBeSavedFailsItsCloseAndIsSavedOnceItCan)
{
    namespace fs = std::filesystem;
    const CameraPtr camera = AddOpenCamera(Profile("Blocked"));
    const fs::path folder = fs::path(GetStateDirectory()) / "Blocked";
    fs::remove_all(folder);
    // A regular file now has the name of the camera's folder, so nothing can be created below that
    // path. The stream is a temporary and closes at the end of the statement, before any file
    // operation runs.
    std::ofstream(folder.string()) << "in the way";

    // RunCommand is expected to succeed even when the file operation fails; the outcome is read
    // from FileOperationStatus. The selector has to be set first, as it chooses what Execute does.
    const auto execute = [&](const std::string& operation) {
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationSelector")->SetValue(operation));
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationExecute")->RunCommand());
        std::string status;
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationStatus")->GetValue(status));
        return status;
    };
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileSelector")->SetValue("UserSet"));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOpenMode")->SetValue("Write"));
    ASSERT_EQ("Success", execute("Open"));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessOffset")->SetValue(0));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessLength")->SetValue(std::int64_t(2)));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessBuffer")->SetValue(std::vector<std::uint8_t>{8, 9}));
    ASSERT_EQ("Success", execute("Write"));
    // Write still reports Success with the folder blocked. The failed save shows only when the
    // file is closed.
    EXPECT_EQ("Failure", execute("Close")) << "the camera's storage could not be written";

    fs::remove(folder);
    // With the path free again, the flush has to save the bytes 8 and 9 still held from the failed
    // close; the restart then proves that they reached the disk.
    FlushState();
    RestartSystem();
    AddCamera(Profile("Blocked"));
    std::vector<std::uint8_t> content;
    EXPECT_EQ(LmrErrorSuccess, GetDevice("Blocked")->Files().GetContent("UserSet", content));
    EXPECT_EQ((std::vector<std::uint8_t>{8, 9}), content) << "the failed save is tried again";
}

}
