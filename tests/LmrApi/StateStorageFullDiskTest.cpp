// A camera whose state cannot be saved in full keeps what it had stored before.
#include "tests/support/FullDisk.h"
#include "tests/support/TestCameraProfiles.h"
#include "tests/support/VirtualSystemTest.h"

#include <filesystem>
#include <fstream>

using namespace LmrApi;
using namespace LmrApi::Virtual;

namespace
{

namespace fs = std::filesystem;

const std::string CameraId = "FullDisk";
// Written before each disturbance and expected unchanged after it, so the tests must use other
// values for whatever they try to save in between.
const std::vector<std::uint8_t> StoredContent = {1, 2, 3};
const std::vector<std::uint8_t> StoredWord = {0xDE, 0xAD};

CameraProfile Profile()
{
    FileAccessOptions options;
    // The capacity of 512 leaves room for the 200 bytes written on the full disk, so the device
    // accepts them and only the saving can fail.
    options.files = {FileProfile{"UserSet", 512, true, true, true, {}}};
    return TestSupport::MakeFileProfile(CameraId, options);
}

// Searches below the state directory recursively, because cameras keep their files in subfolders.
std::vector<fs::path> TemporaryFiles()
{
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(GetStateDirectory()))
        if (entry.path().extension() == ".tmp")
            found.push_back(entry.path());
    return found;
}

class StateStorageFullDiskTest : public TestSupport::VirtualSystemTest
{
protected:
    // Adds the camera afresh, so the values come from disk and not from a live device. No camera
    // with this ID may exist when it is called, and it removes its own at the end.
    void ExpectTheStoredState()
    {
        const CameraPtr camera = AddOpenCamera(Profile());
        std::vector<std::uint8_t> content;
        EXPECT_EQ(LmrErrorSuccess, GetDevice(CameraId)->Files().GetContent("UserSet", content));
        EXPECT_EQ(StoredContent, content);
        std::vector<std::uint8_t> word(2);
        EXPECT_EQ(LmrErrorSuccess, camera->ReadMemory(0x10004, word));
        EXPECT_EQ(StoredWord, word);
        EXPECT_EQ(LmrErrorSuccess, RemoveCamera(CameraId));
    }
};

TEST_F(StateStorageFullDiskTest, ASaveThatDoesNotFitKeepsThePreviousStateAndLeavesNoTemporaryFile)
{
    {
        const CameraPtr camera = AddOpenCamera(Profile());
        ASSERT_EQ(LmrErrorSuccess, camera->WriteMemory(0x10004, StoredWord));
        ASSERT_EQ(LmrErrorSuccess, GetDevice(CameraId)->Files().SetContent("UserSet", StoredContent));
    }
    // The camera is removed so that the same ID can be added again on the full disk.
    ASSERT_EQ(LmrErrorSuccess, RemoveCamera(CameraId));

    // The result says only that the new values were accepted and the flush was called, not that
    // anything was saved. The checks after it look at the disk itself.
    const bool childRan = TestSupport::RunOnAFullDisk(64, [this] {
        const CameraPtr camera = AddOpenCamera(Profile());
        if (!camera || camera->WriteMemory(0x10004, {0xBE, 0xEF}) != LmrErrorSuccess ||
            GetDevice(CameraId)->Files().SetContent("UserSet", std::vector<std::uint8_t>(200, 7)) != LmrErrorSuccess)
            return false;
        FlushState();
        return true;
    });
    ASSERT_TRUE(childRan);

    EXPECT_EQ(0u, TemporaryFiles().size());
    // Both parts must be the old ones: neither the 200 sevens nor the new memory word may come
    // back.
    ExpectTheStoredState();
}

TEST_F(StateStorageFullDiskTest, TemporaryFilesLeftByAKilledProcessAreNeverLoaded)
{
    {
        const CameraPtr camera = AddOpenCamera(Profile());
        ASSERT_EQ(LmrErrorSuccess, camera->WriteMemory(0x10004, StoredWord));
        ASSERT_EQ(LmrErrorSuccess, GetDevice(CameraId)->Files().SetContent("UserSet", StoredContent));
    }
    ASSERT_EQ(LmrErrorSuccess, RemoveCamera(CameraId));
    // Paths are gathered before anything is created, because a directory iterator may or may not
    // visit entries added while it runs.
    std::vector<fs::path> stored;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(GetStateDirectory()))
        if (entry.is_regular_file())
            stored.push_back(entry.path());
    ASSERT_GE(stored.size(), 2u) << "the set's file and the memory";
    // Each stored file gets a broken neighbour with .tmp appended to its full name, while the real
    // one stays intact.
    for (const fs::path& path : stored)
        std::ofstream(path.string() + ".tmp", std::ios::binary) << "half a file";

    ExpectTheStoredState();
}

}
