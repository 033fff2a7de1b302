/*
 * Lists and looks up the files of a virtual camera through a FileAccess and checks what comes back
 * and what is thrown. Most cases replace the entries of the camera's FileSelector, some add
 * injected SDK faults, and CatchError turns the outcome into values to compare. GetFiles judges
 * the list as a whole, while GetFile looks for one name and gives an empty pointer when no
 * available entry matches. The last two tests cover lifetime: a FileAccess hands out a file again
 * as long as someone holds it, and a file stays usable after its FileAccess is gone.
 */
#include "tests/QRVTools/FileCameraFixture.h"

#include "QRVTools/src/FileAccess.h"

#include <gtest/gtest.h>

using namespace FileCameraTesting;
using QRV::FeatureHelper::FileAccess::FileAccess;
using QRV::FeatureHelper::FileAccess::FilePtr;
using LmrApi::Virtual::EnumEntryProfile;
using LmrApi::Virtual::Fault;
using LmrApi::Virtual::FaultMode;

namespace {

struct Entry
{
    const char* name;
    bool available;
};

struct ListingCase
{
    const char* label;
    std::vector<Entry> entries;
    // Names expected from GetFiles, in entry order; empty in the rows that expect an error.
    std::vector<std::string> listed;
    const char* error;
};

class FileAccessListTest : public FileCameraTest
{
protected:
    // The camera's FileSelector shows exactly these entries.
    LmrApi::CameraPtr AddCameraWithEntries(const std::vector<Entry>& entries)
    {
        // The camera starts with three real files; SetEntries then replaces what the selector
        // shows, which is how duplicates and empty names get in.
        const LmrApi::CameraPtr camera = AddFileCamera({MakeFile("P"), MakeFile("Q"), MakeFile("R")});
        std::vector<EnumEntryProfile> profiles;
        for (const Entry& entry : entries)
        {
            // The value is the number of profiles so far, giving 0, 1, 2 and so on, so two entries
            // with the same name still differ in value.
            profiles.push_back(EnumEntryProfile{entry.name, static_cast<std::int64_t>(profiles.size()), entry.available});
        }
        EXPECT_EQ(LmrErrorSuccess, Device().Features().SetEntries("FileSelector", profiles));
        return camera;
    }

    static std::vector<std::string> Names(const std::vector<FilePtr>& files)
    {
        std::vector<std::string> names;
        for (const FilePtr& file : files)
        {
            names.push_back(file->GetName());
        }
        return names;
    }
};

} // namespace

TEST_F(FileAccessListTest, ListingTable)
{
    // A name counts as a duplicate once an available entry has used it: P available then P
    // unavailable fails, while P unavailable twice is skipped without an error. The check for an
    // empty name covers unavailable entries too.
    const ListingCase cases[] = {
        {"available and unavailable", {{"P", true}, {"Q", false}, {"R", true}}, {"P", "R"}, ""},
        {"duplicate available", {{"P", true}, {"P", true}}, {}, "Duplicate file names found."},
        {"duplicate after an available one", {{"P", true}, {"P", false}}, {}, "Duplicate file names found."},
        {"duplicate among unavailable ones", {{"P", false}, {"P", false}, {"R", true}}, {"R"}, ""},
        {"empty name, even unavailable", {{"P", true}, {"", false}}, {}, "Invalid file name found."},
        {"no entries", {}, {}, ""},
    };
    for (const ListingCase& row : cases)
    {
        SCOPED_TRACE(row.label);
        const LmrApi::CameraPtr camera = AddCameraWithEntries(row.entries);
        FileAccess access(camera);
        // Stays empty when GetFiles throws, because the assignment is then never reached; the
        // error rows rely on this for their empty list.
        std::vector<FilePtr> files;
        EXPECT_EQ(row.error, CatchError([&] { files = access.GetFiles(); }).message);
        EXPECT_EQ(row.listed, Names(files));
        // The next row adds a camera under the same id, so this one has to go first.
        ASSERT_EQ(LmrErrorSuccess, LmrApi::Virtual::RemoveCamera(cameraId));
    }
}

TEST_F(FileAccessListTest, FailingSdkCallsCarryTheirCode)
{
    struct FaultCase
    {
        const char* operation;
        // With 2 the first call succeeds, so the failure comes in the middle of the listing.
        unsigned nthCall;
        const char* error;
    };
    const FaultCase cases[] = {
        {"GetEntries", 1, "Could not get file name entries."},
        {"EntryGetName", 2, "Could not get file entry name."},
        {"IsValueAvailable", 2, "Could not get file entry availability."},
    };
    const LmrApi::CameraPtr camera = AddFileCamera({MakeFile("P"), MakeFile("Q")});
    FileAccess access(camera);
    for (const FaultCase& row : cases)
    {
        SCOPED_TRACE(row.operation);
        LmrApi::Virtual::InjectFault(
            Fault::OnFeature("FileSelector", row.operation, LmrErrorTimeout, FaultMode::OnNthCall, row.nthCall));
        const CaughtError caught = CatchError([&] { access.GetFiles(); });
        EXPECT_EQ(row.error, caught.message);
        EXPECT_TRUE(caught.feature);
        EXPECT_EQ(LmrErrorTimeout, caught.code);
        LmrApi::Virtual::ClearFaults();
    }
}

TEST_F(FileAccessListTest, GetFileFindsAvailableEntriesOnly)
{
    // Q appears twice on purpose: GetFiles would refuse such a list, but GetFile still finds Q.
    const LmrApi::CameraPtr camera = AddCameraWithEntries({{"P", false}, {"Q", true}, {"Q", true}});
    FileAccess access(camera);
    EXPECT_FALSE(access.GetFile("Nope"));
    EXPECT_FALSE(access.GetFile("P"));
    const FilePtr file = access.GetFile("Q");
    ASSERT_TRUE(file);
    EXPECT_EQ("Q", file->GetName());
    EXPECT_EQ(camera, file->GetCamera());
}

TEST_F(FileAccessListTest, GetFileErrors)
{
    const LmrApi::CameraPtr camera = AddCameraWithEntries({{"P", true}, {"", true}});
    FileAccess access(camera);
    // An empty name is an error and not just a name without a match, even though an available
    // entry bears it here.
    EXPECT_EQ("Invalid file name found.", CatchError([&] { access.GetFile(""); }).message);

    LmrApi::Virtual::InjectFault(Fault::OnFeature("FileSelector", "GetEntries", LmrErrorTimeout));
    CaughtError caught = CatchError([&] { access.GetFile("P"); });
    EXPECT_EQ("Could not get file name entries.", caught.message);
    EXPECT_EQ(LmrErrorTimeout, caught.code);

    // The GetEntries fault above is not cleared; it was used up by the call before, otherwise its
    // message would show up again here.
    LmrApi::Virtual::InjectFault(Fault::OnFeature("FileSelector", "IsValueAvailable", LmrErrorTimeout));
    caught = CatchError([&] { access.GetFile("P"); });
    EXPECT_EQ("Could not get file entry availability.", caught.message);
    EXPECT_EQ(LmrErrorTimeout, caught.code);
}

TEST_F(FileAccessListTest, HandsOutTheLivingFileAgainAndANewOneOnceReleased)
{
    const LmrApi::CameraPtr camera = AddFileCamera({MakeFile("P"), MakeFile("Q")});
    FileAccess access(camera);
    FilePtr first = access.GetFile("P");
    const FilePtr second = access.GetFile("Q");
    // Building P and Q has read FileStatus already; clearing the log leaves those reads out of the
    // counts below.
    LmrApi::Virtual::ClearCallLog();
    EXPECT_EQ(first, access.GetFile("P"));
    EXPECT_EQ(first, access.GetFiles().front());
    // A living file is not built again, so the camera is not probed again.
    EXPECT_TRUE(Logged("FileStatus", "GetValue").empty());

    // This was the last holder of P, so the FileAccess must not keep the file alive itself. The
    // next GetFile has to build a new one, which shows as one FileStatus read.
    first.reset();
    const FilePtr renewed = access.GetFile("P");
    ASSERT_TRUE(renewed);
    EXPECT_EQ("P", renewed->GetName());
    EXPECT_EQ(1u, Logged("FileStatus", "GetValue").size());
}

TEST_F(FileAccessListTest, FilesOutliveTheirFileAccess)
{
    const LmrApi::CameraPtr camera = AddFileCamera({MakeFile("P", Bytes(5))});
    FilePtr file;
    {
        // The FileAccess ends with this block, while the file goes on reaching the camera for its
        // size.
        FileAccess access(camera);
        file = access.GetFile("P");
    }
    ASSERT_TRUE(file);
    EXPECT_EQ(5, file->GetSize());
}
