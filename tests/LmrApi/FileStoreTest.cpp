/*
 * Exercises a virtual camera's file-access features purely through feature reads and writes, as a
 * client would. A transfer selects a file and an operation, runs FileOperationExecute, and then
 * reads FileOperationStatus, because the command itself can return success while the operation
 * fails. Open must come before a transfer and Close after it, and the camera keeps the selectors,
 * access length, buffer and offset between calls. The fixture helpers lean on that retained state,
 * so the order in which a test calls them matters.
 */
#include "tests/support/TestCameraProfiles.h"
#include "tests/support/VirtualSystemTest.h"

using namespace LmrApi;
using namespace LmrApi::Virtual;

namespace
{

// Drives the file-access features the way a client does.
class FileStoreTest : public TestSupport::VirtualSystemTest
{
protected:
    void SetUp() override
    {
        VirtualSystemTest::SetUp();
        FileAccessOptions options;
        // With a limit of 4 bytes per transfer, the 10-byte UserSet file needs three transfers of
        // 4, 4 and 2 bytes, which makes the tests cover a short last chunk.
        options.accessLengthMaximum = 4;
        // The three files differ on purpose: UserSet is writable with room for 10 bytes, Factory
        // is read-only and starts with three bytes, and Hidden is listed but not available for
        // selection.
        options.files = {FileProfile{"UserSet", 10, true, true, true, {}},
                         FileProfile{"Factory", 64, false, true, true, {7, 7, 7}},
                         FileProfile{"Hidden", 16, true, false, true, {}}};
        camera = AddOpenCamera(TestSupport::MakeFileProfile("File1", options));
    }

    // Returns the result of running the command, not the outcome of the file operation; call
    // Status() afterwards for that. Both selectors keep their values, so later runs of
    // FileOperationExecute repeat this operation on this file.
    LmrErrorType Execute(const std::string& file, const std::string& operation)
    {
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileSelector")->SetValue(file));
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationSelector")->SetValue(operation));
        return Feature(camera, "FileOperationExecute")->RunCommand();
    }

    std::string Status()
    {
        std::string status;
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationStatus")->GetValue(status));
        return status;
    }

    std::int64_t Integer(const std::string& name)
    {
        // Starts at -1, a value that no test here expects, so an untouched result cannot pass as a
        // real one.
        std::int64_t value = -1;
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, name)->GetValue(value));
        return value;
    }

    // The mode has to be set before the Open operation runs, since that is when it takes effect.
    // Returns false when the command ran but the camera refused to open the file.
    bool OpenFile(const std::string& file, const std::string& mode)
    {
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileOpenMode")->SetValue(mode));
        EXPECT_EQ(LmrErrorSuccess, Execute(file, "Open"));
        return Status() == "Success";
    }

    // Transfers one chunk at the current offset. It does not set the selectors, so the caller must
    // already have opened the file and selected "Write". A refused chunk is reported by the return
    // value, which lets tests expect failure.
    bool WriteChunk(const std::vector<std::uint8_t>& chunk)
    {
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessLength")->SetValue(std::int64_t(chunk.size())));
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessBuffer")->SetValue(chunk));
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationExecute")->RunCommand());
        return Status() == "Success";
    }

    // Needs the file open for reading and "Read" already selected. The returned buffer can be
    // shorter than the requested length near the end of the file, and empty at the end.
    std::vector<std::uint8_t> ReadChunk(std::int64_t length)
    {
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessLength")->SetValue(length));
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationExecute")->RunCommand());
        EXPECT_EQ("Success", Status());
        std::vector<std::uint8_t> buffer;
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessBuffer")->GetValue(buffer));
        return buffer;
    }

    // Opens, fills and closes the file, so the caller finds it closed with exactly this content.
    // The ASSERT macros need a void function, and a failure leaves this helper but not the test
    // that called it.
    void WriteWhole(const std::string& file, const std::vector<std::uint8_t>& data)
    {
        ASSERT_TRUE(OpenFile(file, "Write"));
        // This selects "Write" for the chunks that follow, but it also runs the operation once
        // with whatever length and buffer are set. That run can move the offset, hence the reset
        // to 0 on the next line.
        ASSERT_EQ(LmrErrorSuccess, Execute(file, "Write"));
        ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessOffset")->SetValue(0));
        // std::min cuts the last chunk to what is left: 6 bytes go out as 4 and then 2.
        for (std::size_t done = 0; done < data.size(); done += 4)
            ASSERT_TRUE(WriteChunk(std::vector<std::uint8_t>(data.begin() + done,
                                                             data.begin() + std::min(data.size(), done + 4))));
        ASSERT_EQ(LmrErrorSuccess, Execute(file, "Close"));
        ASSERT_EQ("Success", Status());
    }

    CameraPtr camera;
};

TEST_F(FileStoreTest, ChunkedWriteThenReadBack)
{
    const std::vector<std::uint8_t> data{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(OpenFile("UserSet", "Write"));
    std::string fileStatus;
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileStatus")->GetValue(fileStatus));
    EXPECT_EQ("Open", fileStatus);
    ASSERT_EQ(LmrErrorSuccess, Execute("UserSet", "Write"));
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessOffset")->SetValue(0));
    // The 10 bytes go out as 4, 4 and 2. FileOperationResult gives the bytes moved by each run,
    // and the offset advances by itself to 4, 8 and 10.
    for (std::size_t done = 0; done < data.size(); done += 4)
    {
        const std::vector<std::uint8_t> chunk(data.begin() + done, data.begin() + std::min(data.size(), done + 4));
        ASSERT_TRUE(WriteChunk(chunk));
        EXPECT_EQ(std::int64_t(chunk.size()), Integer("FileOperationResult"));
        EXPECT_EQ(std::int64_t(done + chunk.size()), Integer("FileAccessOffset"));
    }
    ASSERT_EQ(LmrErrorSuccess, Execute("UserSet", "Close"));
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileStatus")->GetValue(fileStatus));
    EXPECT_EQ("Closed", fileStatus);
    EXPECT_EQ(10, Integer("FileSize"));

    ASSERT_TRUE(OpenFile("UserSet", "Read"));
    ASSERT_EQ(LmrErrorSuccess, Execute("UserSet", "Read"));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessOffset")->SetValue(0));
    std::vector<std::uint8_t> readBack;
    // Each read asks for 4 bytes, and the third gets the remaining 2, so three reads rebuild the
    // whole file.
    for (int i = 0; i < 3; ++i)
    {
        const std::vector<std::uint8_t> chunk = ReadChunk(4);
        readBack.insert(readBack.end(), chunk.begin(), chunk.end());
    }
    EXPECT_EQ(data, readBack);
    EXPECT_EQ(2, Integer("FileOperationResult")) << "the last chunk moves what is left";
    EXPECT_EQ(10, Integer("FileAccessOffset"));
    EXPECT_TRUE(ReadChunk(4).empty()) << "a read at the end of the file succeeds with nothing";
    EXPECT_EQ(0, Integer("FileOperationResult"));
    EXPECT_EQ(10, Integer("FileAccessOffset"));
}

TEST_F(FileStoreTest, OpenForWriteTruncatesAndWriteNeedsWriteMode)
{
    WriteWhole("UserSet", {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(OpenFile("UserSet", "Read"));
    // Only the command result is checked here, because the command succeeds even in the wrong
    // mode. The refusal shows in the status that WriteChunk reads next.
    ASSERT_EQ(LmrErrorSuccess, Execute("UserSet", "Write"));
    EXPECT_FALSE(WriteChunk({9}));
    EXPECT_EQ(LmrErrorSuccess, Execute("UserSet", "Close"));

    ASSERT_TRUE(OpenFile("UserSet", "Write"));
    // Opening in write mode has already dropped the 6 bytes, before any chunk is written.
    EXPECT_EQ(0, Integer("FileSize"));
    ASSERT_EQ(LmrErrorSuccess, Execute("UserSet", "Read"));
    EXPECT_EQ("Failure", Status()) << "reading needs the read mode";
    EXPECT_EQ(LmrErrorSuccess, Execute("UserSet", "Open"));
    EXPECT_EQ("Failure", Status()) << "an open file cannot be opened again";
}

TEST_F(FileStoreTest, WritePastCapacityFailsAndKeepsTheData)
{
    WriteWhole("UserSet", {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(OpenFile("UserSet", "Write"));
    ASSERT_EQ(LmrErrorSuccess, Execute("UserSet", "Write"));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileAccessOffset")->SetValue(0));
    EXPECT_TRUE(WriteChunk({1, 1, 1, 1}));
    EXPECT_TRUE(WriteChunk({2, 2, 2, 2}));
    // The offset is 8 after two chunks, so 3 more bytes would end at 11. The chunk is refused as a
    // whole and the offset stays at 8, which leaves room for the 2 bytes that end exactly at 10.
    EXPECT_FALSE(WriteChunk({3, 3, 3})) << "11 bytes do not fit into 10";
    EXPECT_EQ(8, Integer("FileAccessOffset"));
    EXPECT_TRUE(WriteChunk({3, 3}));
    std::int64_t minimum = 0, maximum = 0;
    // The upper limit of FileSize is the capacity of the selected file, not its present size.
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileSize")->GetRange(minimum, maximum));
    EXPECT_EQ(10, maximum);
}

TEST_F(FileStoreTest, FileSizeFollowsTheSelectionWithoutOpening)
{
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileSelector")->SetValue("Factory"));
    EXPECT_EQ(3, Integer("FileSize"));
    std::int64_t minimum = 0, maximum = 0;
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileSize")->GetRange(minimum, maximum));
    EXPECT_EQ(64, maximum);
    EXPECT_EQ(LmrErrorInvalidValue, Feature(camera, "FileSelector")->SetValue("Hidden")) << "unavailable entry";
    // Starts as true, so the false below must come from the call.
    bool available = true;
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileSelector")->IsValueAvailable("Hidden", available));
    EXPECT_FALSE(available);
}

TEST_F(FileStoreTest, DeleteEmptiesAClosedWritableFileOnly)
{
    WriteWhole("UserSet", {1, 2, 3});
    ASSERT_TRUE(OpenFile("UserSet", "Read"));
    // The command succeeds and the status carries the refusal. After the Close, the same operation
    // goes through.
    EXPECT_EQ(LmrErrorSuccess, Execute("UserSet", "Delete"));
    EXPECT_EQ("Failure", Status()) << "an open file is not deleted";
    EXPECT_EQ(LmrErrorSuccess, Execute("UserSet", "Close"));
    EXPECT_EQ(LmrErrorSuccess, Execute("UserSet", "Delete"));
    EXPECT_EQ("Success", Status());
    EXPECT_EQ(0, Integer("FileSize"));
    std::vector<std::string> entries;
    // GetValues also lists Hidden, although that entry is unavailable.
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileSelector")->GetValues(entries));
    EXPECT_EQ((std::vector<std::string>{"UserSet", "Factory", "Hidden"}), entries) << "the entry stays";
}

// Whether the command is writable depends on both selectors together. Delete on a read-only file
// is stopped at the command itself with LmrErrorInvalidAccess, whereas opening that file for
// writing lets the command run and reports the failure through the status.
TEST_F(FileStoreTest, ExecuteIsNotWritableWhileDeleteIsSelectedOnAReadOnlyFile)
{
    bool writable = false;
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileSelector")->SetValue("Factory"));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationSelector")->SetValue("Delete"));
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationExecute")->IsWritable(writable));
    EXPECT_FALSE(writable);
    EXPECT_EQ(LmrErrorInvalidAccess, Feature(camera, "FileOperationExecute")->RunCommand());

    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationSelector")->SetValue("Open"));
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationExecute")->IsWritable(writable));
    EXPECT_TRUE(writable);
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileSelector")->SetValue("UserSet"));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationSelector")->SetValue("Delete"));
    EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationExecute")->IsWritable(writable));
    EXPECT_TRUE(writable);
    EXPECT_FALSE(OpenFile("Factory", "Write")) << "a read-only file cannot be opened for writing";
}

TEST_F(FileStoreTest, OptionalStatusFeaturesCanBeLeftOut)
{
    FileAccessOptions options;
    options.withFileStatus = false;
    options.withFileProcessStatus = false;
    options.accessLengthMinimum = 4;
    options.accessLengthMaximum = 8;
    options.files = {FileProfile{"Only", 32, true, true, true, {}}};
    // A second camera with its own options, next to the one from SetUp. The two access length
    // options become the range of FileAccessLength.
    const CameraPtr other = AddOpenCamera(TestSupport::MakeFileProfile("File2", options));
    FeaturePtr feature;
    EXPECT_EQ(LmrErrorNotFound, other->GetFeatureByName("FileStatus", feature));
    EXPECT_EQ(LmrErrorNotFound, other->GetFeatureByName("FileProcessStatus", feature));
    std::int64_t minimum = 0, maximum = 0;
    EXPECT_EQ(LmrErrorSuccess, Feature(other, "FileAccessLength")->GetRange(minimum, maximum));
    EXPECT_EQ(4, minimum);
    EXPECT_EQ(8, maximum);
}

}
