/*
 * Drives single files of a virtual camera through open, write, append, read, close and delete, and
 * checks the calls made, the progress reported and the bytes left on the device. A transfer
 * selects file, operation and offset where the camera does not show them yet, then moves the data
 * in chunks limited by the range of FileAccessLength. After a chunk it checks status, result size
 * and offset. Many tests therefore clear the call log after opening, so that it holds just the
 * transfer. Errors are provoked by injected faults or by changing features on the device behind
 * the file's back.
 */
#include "tests/QRVTools/FileCameraFixture.h"

#include "QRVTools/src/FileAccess.h"

#include <gtest/gtest.h>

#include <functional>

using namespace FileCameraTesting;
using QRV::FeatureHelper::FileAccess::FileAccess;
using QRV::FeatureHelper::FileAccess::FilePtr;
using QRV::FeatureHelper::FileAccess::TaskObserverPtr;
using LmrApi::Virtual::Fault;
using LmrApi::Virtual::FaultMode;
using LmrApi::Virtual::FileProfile;

namespace {

class FileTransferTest : public FileCameraTest
{
protected:
    // Adds the camera, gets the named file and opens it in the given mode; an empty mode leaves it
    // closed. The FileAccess is a temporary, so the file returned lives on without it. An error
    // from Open is not caught here and ends the calling test.
    FilePtr OpenFile(const std::vector<FileProfile>& files, const std::string& name, const std::string& mode,
                     std::int64_t lengthMinimum = 1, std::int64_t lengthMaximum = 512)
    {
        camera = AddFileCamera(files, lengthMinimum, lengthMaximum);
        FilePtr file = FileAccess(camera).GetFile(name);
        EXPECT_TRUE(file);
        if (file && !mode.empty())
        {
            file->Open(mode);
        }
        return file;
    }

    // The size assertion returns from this helper, which keeps the loop from indexing past the
    // recorded values. The values are fractions such as 4/6, so the comparison allows for
    // rounding.
    void ExpectProgress(const std::vector<double>& expected, const RecordingObserver& observer)
    {
        ASSERT_EQ(expected.size(), observer.progress.size());
        for (std::size_t index = 0; index < expected.size(); ++index)
        {
            EXPECT_DOUBLE_EQ(expected[index], observer.progress[index]) << index;
        }
    }

    static std::vector<std::string> Repeated(std::size_t count, const std::string& text)
    {
        return std::vector<std::string>(count, text);
    }

    // Kept as a member so that a test can release it before it removes the camera.
    LmrApi::CameraPtr camera;
};

// Makes the nth matching call fail with the given code. With LmrErrorSuccess the call reports no
// error, so the file has to notice by itself that the value is not what it needs.
void Inject(const std::string& feature, const std::string& operation, LmrErrorType code, unsigned nthCall = 1)
{
    LmrApi::Virtual::InjectFault(Fault::OnFeature(feature, operation, code, FaultMode::OnNthCall, nthCall));
}

} // namespace

TEST_F(FileTransferTest, WriteMovesTenBytesInChunksOfTheCameraMaximum)
{
    // With a maximum of 4, ten bytes go out as 4, 4 and 2.
    const FilePtr file = OpenFile({MakeFile("P")}, "P", "Write", 1, 4);
    const std::vector<std::uint8_t> data = Bytes(10);
    const boost::shared_ptr<RecordingObserver> observer(new RecordingObserver);
    LmrApi::Virtual::ClearCallLog();

    file->Write(data, observer);

    EXPECT_EQ((std::vector<std::string>{"4", "4", "2"}), Logged("FileAccessLength", "SetValue"));
    EXPECT_EQ((std::vector<std::string>{"<4 bytes>", "<4 bytes>", "<2 bytes>"}), Logged("FileAccessBuffer", "SetValue"));
    // The range is read again for each of the three chunks, so a transfer follows a limit that
    // changes on the way.
    EXPECT_EQ(3u, Logged("FileAccessLength", "GetRange").size());
    EXPECT_EQ(3u, Logged("FileOperationExecute", "RunCommand").size());
    // "Write" is selected once; the offset already showed 0.
    EXPECT_EQ(std::vector<std::string>{"Write"}, Logged("FileOperationSelector", "SetValue"));
    EXPECT_TRUE(Logged("FileAccessOffset", "SetValue").empty());
    // P is still selected from opening it, and a selection that already fits is not written again.
    EXPECT_TRUE(Logged("FileSelector", "SetValue").empty());
    // One value at the start and one after each chunk: 0/10, 4/10, 8/10 and 10/10.
    ExpectProgress({0.0, 0.4, 0.8, 1.0}, *observer);
    file->Close();
    EXPECT_EQ(data, Content("P"));
}

TEST_F(FileTransferTest, WriteStopsWhenTheRestIsBelowTheMinimum)
{
    // The first chunk takes the maximum of 8 and leaves 2, which is below the minimum of 4. The
    // write then throws, but the chunk already written stays in the file.
    const FilePtr file = OpenFile({MakeFile("P")}, "P", "Write", 4, 8);
    const std::vector<std::uint8_t> data = Bytes(10);
    EXPECT_EQ("Block size too large for file access length minimum value.",
              CatchError([&] { file->Write(data, TaskObserverPtr()); }).message);
    file->Close();
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.begin() + 8), Content("P"));
}

TEST_F(FileTransferTest, ZeroBytesExecuteNothing)
{
    const FilePtr file = OpenFile({MakeFile("P", Bytes(20))}, "P", "Write");
    const boost::shared_ptr<RecordingObserver> observer(new RecordingObserver);
    LmrApi::Virtual::ClearCallLog();
    file->Write(std::vector<std::uint8_t>(), observer);
    // A null pointer is accepted as long as the length is 0.
    file->Write(nullptr, 0, TaskObserverPtr());
    EXPECT_TRUE(Logged("FileOperationExecute", "RunCommand").empty());
    EXPECT_TRUE(Logged("FileAccessBuffer", "SetValue").empty());
    // Without any chunk the observer still sees a start and an end.
    ExpectProgress({0.0, 1.0}, *observer);
    std::string operation;
    ASSERT_EQ(LmrErrorSuccess, Device().Features().GetEnum("FileOperationSelector", operation));
    // The operation was selected although no command ran.
    EXPECT_EQ("Write", operation);
}

TEST_F(FileTransferTest, NullDataWithALengthFailsBeforeAnySdkCall)
{
    const FilePtr file = OpenFile({MakeFile("P")}, "P", "Write");
    LmrApi::Virtual::ClearCallLog();
    EXPECT_EQ("No data passed.", CatchError([&] { file->Write(nullptr, 5, TaskObserverPtr()); }).message);
    EXPECT_EQ("No data passed.", CatchError([&] { file->Append(nullptr, 5, TaskObserverPtr()); }).message);
    // The whole log is checked, not one feature: the pointer is tested before Append even asks for
    // the file size.
    EXPECT_TRUE(LmrApi::Virtual::GetCallLog().empty());
}

TEST_F(FileTransferTest, MaximumBelowOneIsRefusedInsteadOfLoopingForEver)
{
    const FilePtr file = OpenFile({MakeFile("P", Bytes(10))}, "P", "Write");
    // Set after opening so that just the write meets it. With a maximum of 0 a chunk would hold 0
    // bytes and the remaining 10 would never shrink.
    ASSERT_EQ(LmrErrorSuccess, Device().Features().SetIntegerRange("FileAccessLength", 0, 0));
    const std::vector<std::uint8_t> data = Bytes(10);
    EXPECT_EQ("Invalid maximum of file access length found.",
              CatchError([&] { file->Write(data, TaskObserverPtr()); }).message);
}

TEST_F(FileTransferTest, WriteFaultTable)
{
    struct FaultCase
    {
        const char* label;
        std::uint64_t capacity;
        // Runs after the file is open, so the fault hits the write and not the open; it may be
        // empty.
        std::function<void(FileTransferTest&)> inject;
        const char* error;
        // True for a failing SDK call, whose code must be passed on; false for a mismatch the file
        // finds itself, which has no code.
        bool feature;
    };
    // A capacity of 6 takes the first chunk of 4 but not the second, which would end at 8. The
    // offset faults use the second GetValue because the first one happens before the transfer and
    // the second checks the offset after the first chunk. The rows with LmrErrorSuccess provoke
    // wrong values instead of failing calls.
    const FaultCase cases[] = {
        {"camera refuses a chunk", 6, nullptr,
         "Unsuccessful file operation execution  for file \"P\" (Status: Failure).", false},
        {"short result", 4096, [](FileTransferTest&) { Inject("FileOperationResult", "GetValue", LmrErrorSuccess); },
         "Invalid size written by file operation.", false},
        {"offset did not advance", 4096,
         [](FileTransferTest&) { Inject("FileAccessOffset", "GetValue", LmrErrorSuccess, 2); },
         "Invalid file offset found.", false},
        {"execute fails", 4096, [](FileTransferTest&) { Inject("FileOperationExecute", "RunCommand", LmrErrorTimeout); },
         "Could not execute file operation.", true},
        {"status unreadable", 4096,
         [](FileTransferTest&) { Inject("FileOperationStatus", "GetValue", LmrErrorTimeout); },
         "Could not get file operation status.", true},
        {"range unreadable", 4096, [](FileTransferTest&) { Inject("FileAccessLength", "GetRange", LmrErrorTimeout); },
         "Could not get range of file access length.", true},
        {"length refused", 4096, [](FileTransferTest&) { Inject("FileAccessLength", "SetValue", LmrErrorTimeout); },
         "Could not set file access length file operation.", true},
        {"buffer refused", 4096, [](FileTransferTest&) { Inject("FileAccessBuffer", "SetValue", LmrErrorTimeout); },
         "Could not write into access buffer.", true},
        {"result unreadable", 4096,
         [](FileTransferTest&) { Inject("FileOperationResult", "GetValue", LmrErrorTimeout); },
         "Could not get file operation result.", true},
        {"offset unreadable", 4096,
         [](FileTransferTest&) { Inject("FileAccessOffset", "GetValue", LmrErrorTimeout, 2); },
         "Could not get file offset.", true},
        {"offset refused", 4096,
         [](FileTransferTest& test) {
             // The offset is written just when it differs from the one needed; at 0 the SetValue
             // would be skipped and the fault would never fire.
             ASSERT_EQ(LmrErrorSuccess, test.Device().Features().SetInteger("FileAccessOffset", 3));
             Inject("FileAccessOffset", "SetValue", LmrErrorTimeout);
         },
         "Could not set file offset.", true},
        {"operation refused", 4096,
         [](FileTransferTest&) { Inject("FileOperationSelector", "SetValue", LmrErrorTimeout); },
         "Could not select operation \"Write\" for file \"P\".", true},
        {"file refused", 4096,
         [](FileTransferTest& test) {
             // Selecting Q forces the write to select P again, which is the call that has to fail.
             // This is why the camera below has a second file.
             ASSERT_EQ(LmrErrorSuccess, test.Device().Features().SetEnum("FileSelector", "Q"));
             Inject("FileSelector", "SetValue", LmrErrorTimeout);
         },
         "Could not select file \"P\".", true},
    };
    for (const FaultCase& row : cases)
    {
        SCOPED_TRACE(row.label);
        {
            // Chunks of at most 4 bytes give the write several rounds, which the capacity row
            // needs to fail in the second one.
            const FilePtr file = OpenFile({MakeFile("P", {}, row.capacity), MakeFile("Q")}, "P", "Write", 1, 4);
            if (row.inject)
            {
                row.inject(*this);
            }
            const std::vector<std::uint8_t> data = Bytes(10);
            const CaughtError caught = CatchError([&] { file->Write(data, TaskObserverPtr()); });
            EXPECT_EQ(row.error, caught.message);
            EXPECT_EQ(row.feature, caught.feature);
            if (row.feature)
            {
                EXPECT_EQ(LmrErrorTimeout, caught.code);
            }
            // Done while the file still exists: its destructor closes the open file and must not
            // run into a leftover fault.
            LmrApi::Virtual::ClearFaults();
        }
        // The file went with the block above; now the last holder here lets go of the camera, and
        // the id becomes free for the next row.
        camera.reset();
        ASSERT_EQ(LmrErrorSuccess, LmrApi::Virtual::RemoveCamera(cameraId));
    }
}

TEST_F(FileTransferTest, UpdateNotRequiredEndsTheWriteAfterTheFirstChunk)
{
    const FilePtr file = OpenFile({MakeFile("P")}, "P", "Write", 1, 4);
    // The camera reports that it needs no more data. The write takes this as success: it stops
    // after the first chunk without an error.
    ASSERT_EQ(LmrErrorSuccess, Device().Features().SetEnum("FileProcessStatus", "UpdateNotRequired"));
    const boost::shared_ptr<RecordingObserver> observer(new RecordingObserver);
    const std::vector<std::uint8_t> data = Bytes(10);
    file->Write(data, observer);
    // Progress jumps from 4/10 to 1.0, since the write counts as finished although 6 bytes were
    // not sent.
    ExpectProgress({0.0, 0.4, 1.0}, *observer);
    file->Close();
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.begin() + 4), Content("P"));
}

TEST_F(FileTransferTest, AbortedObserverStopsBeforeTheFirstChunk)
{
    const FilePtr file = OpenFile({MakeFile("P")}, "P", "Write", 1, 4);
    const boost::shared_ptr<RecordingObserver> observer(new RecordingObserver);
    // The flag is set before the transfer, so this shows that it is tested ahead of the first
    // chunk and not just between chunks.
    observer->Abort();
    LmrApi::Virtual::ClearCallLog();
    const std::vector<std::uint8_t> data = Bytes(10);
    EXPECT_EQ("Process aborted by user.", CatchError([&] { file->Write(data, observer); }).message);
    EXPECT_TRUE(Logged("FileOperationExecute", "RunCommand").empty());
}

TEST_F(FileTransferTest, AppendStartsAtTheCurrentSize)
{
    const FilePtr file = OpenFile({MakeFile("P")}, "P", "Write");
    const std::vector<std::uint8_t> head = Bytes(100);
    // The seed of 200 makes the tail start 200, 207, 214, unlike the start of the head, so a tail
    // written to the wrong place shows up.
    const std::vector<std::uint8_t> tail = Bytes(6, 200);
    file->Write(head, TaskObserverPtr());
    // Moves the camera's offset away, so that the append has to set it.
    ASSERT_EQ(LmrErrorSuccess, Device().Features().SetInteger("FileAccessOffset", 0));
    LmrApi::Virtual::ClearCallLog();
    file->Append(tail, TaskObserverPtr());
    // The append starts at 100, the file size, and sets the offset once; the chunk itself moves it
    // on.
    EXPECT_EQ(std::vector<std::string>{"100"}, Logged("FileAccessOffset", "SetValue"));
    file->Close();
    std::vector<std::uint8_t> expected = head;
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(expected, Content("P"));
}

TEST_F(FileTransferTest, ReadsAThousandBytesExactly)
{
    const std::vector<std::uint8_t> data = Bytes(1000);
    // 1000 bytes in chunks of up to 256 make three full chunks and a rest of 232.
    const FilePtr file = OpenFile({MakeFile("P", data)}, "P", "Read", 1, 256);
    const boost::shared_ptr<RecordingObserver> observer(new RecordingObserver);
    LmrApi::Virtual::ClearCallLog();
    // Starts empty: the read gives the vector its size from the file.
    std::vector<std::uint8_t> read;
    file->Read(read, observer);
    EXPECT_EQ(data, read);
    EXPECT_EQ((std::vector<std::string>{"256", "256", "256", "232"}), Logged("FileAccessLength", "SetValue"));
    ExpectProgress({0.0, 0.256, 0.512, 0.768, 1.0}, *observer);
    // The read before ended at offset 1000, yet this one returns the first 10 bytes: a read starts
    // at the beginning of the file and does not continue.
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.begin() + 10),
              [&] {
                  std::vector<std::uint8_t> part;
                  file->Read(part, 10, TaskObserverPtr());
                  return part;
              }());
    EXPECT_EQ(data, file->Read(TaskObserverPtr()));
}

TEST_F(FileTransferTest, SizeQueryTouchesNothingElse)
{
    const FilePtr file = OpenFile({MakeFile("P", Bytes(1000))}, "P", "Read");
    LmrApi::Virtual::ClearCallLog();
    std::uint64_t length = 0;
    // A null buffer together with a length pointer asks for the size, which is stored in length;
    // no data is moved.
    file->Read(nullptr, &length, TaskObserverPtr());
    EXPECT_EQ(1000u, length);
    EXPECT_TRUE(Logged("FileOperationExecute", "RunCommand").empty());
    EXPECT_TRUE(Logged("FileOperationSelector", "SetValue").empty());
    EXPECT_EQ(1u, Logged("FileSize", "GetValue").size());
}

TEST_F(FileTransferTest, ReadRefusals)
{
    const FilePtr file = OpenFile({MakeFile("P", Bytes(100))}, "P", "Read", 1, 64);
    std::vector<std::uint8_t> buffer(100);
    std::uint64_t length = 0;
    // The length pointer is required even with a valid buffer, because it tells how much fits.
    EXPECT_EQ("No size passed.", CatchError([&] { file->Read(buffer.data(), nullptr, TaskObserverPtr()); }).message);
    // The length of 0 is what counts, not the real size of the buffer: 0 is less than the 100
    // bytes of the file.
    EXPECT_EQ("Not enough data passed.",
              CatchError([&] { file->Read(buffer.data(), &length, TaskObserverPtr()); }).message);

    // Each fault here is used up by the read right after it, so the cases follow each other
    // without ClearFaults. A new case must keep this pairing, or its fault would hit a later one.
    Inject("FileAccessBuffer", "GetValue", LmrErrorSuccess);
    EXPECT_EQ("Insufficient data read from access buffer.",
              CatchError([&] { file->Read(buffer, TaskObserverPtr()); }).message);

    Inject("FileAccessLength", "GetRange", LmrErrorTimeout);
    const CaughtError range = CatchError([&] { file->Read(buffer, TaskObserverPtr()); });
    EXPECT_EQ("Could not get range of file access length.", range.message);
    // The same message comes without an SDK code when reading, whereas the write table expects
    // one.
    EXPECT_FALSE(range.feature);

    Inject("FileOperationResult", "GetValue", LmrErrorSuccess);
    EXPECT_EQ("Invalid size read by file operation.",
              CatchError([&] { file->Read(buffer, TaskObserverPtr()); }).message);

    Inject("FileAccessBuffer", "GetValue", LmrErrorTimeout);
    const CaughtError unreadable = CatchError([&] { file->Read(buffer, TaskObserverPtr()); });
    EXPECT_EQ("Could not read access buffer.", unreadable.message);
    EXPECT_EQ(LmrErrorTimeout, unreadable.code);

    Inject("FileSize", "GetValue", LmrErrorTimeout);
    const CaughtError size = CatchError([&] { file->GetSize(); });
    EXPECT_EQ("Could not get file size.", size.message);
    EXPECT_EQ(LmrErrorTimeout, size.code);
}

TEST_F(FileTransferTest, EmptyFileReadsNothing)
{
    const FilePtr file = OpenFile({MakeFile("P")}, "P", "Read");
    LmrApi::Virtual::ClearCallLog();
    // An empty file leaves the vector passed in as it was, so its old content must not be taken
    // for file data. The overload that returns a vector gives an empty one.
    std::vector<std::uint8_t> kept = {9, 9};
    file->Read(kept, TaskObserverPtr());
    EXPECT_EQ((std::vector<std::uint8_t>{9, 9}), kept);
    EXPECT_TRUE(file->Read(TaskObserverPtr()).empty());
    std::uint8_t byte = 0;
    std::uint64_t length = 0;
    const boost::shared_ptr<RecordingObserver> observer(new RecordingObserver);
    // With a real buffer this is a read and not a size query; a length of 0 is enough for an empty
    // file.
    file->Read(&byte, &length, observer);
    EXPECT_EQ(0u, length);
    ExpectProgress({0.0, 1.0}, *observer);
    EXPECT_TRUE(Logged("FileOperationExecute", "RunCommand").empty());
}

TEST_F(FileTransferTest, ConstructorClosesAFileTheCameraStillHoldsOpen)
{
    camera = AddFileCamera({MakeFile("P", Bytes(3)), MakeFile("Q")});
    // Opens P through the camera's features alone, so that no File object knows of it. File,
    // operation and mode have to be set before the command runs, since it acts on what is
    // selected.
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileSelector")->SetValue("P"));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationSelector")->SetValue("Open"));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOpenMode")->SetValue("Read"));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationExecute")->RunCommand());
    ASSERT_TRUE(Device().Files().IsOpen("P"));

    // Creating the File object closes P on the camera; without that the Open below would meet a
    // file that is already open.
    const FilePtr file = FileAccess(camera).GetFile("P");
    ASSERT_TRUE(file);
    EXPECT_FALSE(Device().Files().IsOpen("P"));
    file->Open("Read");
    EXPECT_EQ(Bytes(3), file->Read(TaskObserverPtr()));
}

TEST_F(FileTransferTest, WritableProbe)
{
    FileProfile readOnly = MakeFile("R");
    readOnly.writable = false;
    camera = AddFileCamera({MakeFile("P"), readOnly});
    FileAccess access(camera);
    LmrApi::Virtual::ClearCallLog();
    // The answer comes from whether the execute command is writable while "Delete" is selected, so
    // asking never deletes anything.
    EXPECT_TRUE(access.GetFile("P")->IsWritable());
    EXPECT_FALSE(access.GetFile("R")->IsWritable());
    // The probe selects "Delete" and executes nothing.
    EXPECT_TRUE(Logged("FileOperationExecute", "RunCommand").empty());
    std::string operation;
    ASSERT_EQ(LmrErrorSuccess, Device().Features().GetEnum("FileOperationSelector", operation));
    EXPECT_EQ("Delete", operation);

    // A failing probe counts as not writable and throws nothing. P was writable above, so the
    // false below comes from the fault. The fault is set before the file is created, so it applies
    // whenever the probe takes place.
    Inject("FileOperationExecute", "IsWritable", LmrErrorTimeout);
    const FilePtr probed = FileAccess(camera).GetFile("P");
    ASSERT_TRUE(probed);
    EXPECT_FALSE(probed->IsWritable());
}

TEST_F(FileTransferTest, OpenCloseDeleteAndTheDestructor)
{
    camera = AddFileCamera({MakeFile("P", Bytes(8))});
    {
        const FilePtr file = FileAccess(camera).GetFile("P");
        file->Open("Read");
        EXPECT_TRUE(Device().Files().IsOpen("P"));
        EXPECT_EQ(8, file->GetSize());
        file->Close();
        EXPECT_FALSE(Device().Files().IsOpen("P"));
        // Closing a second time is not ignored: the camera answers with a failure and the file
        // passes it on as an error.
        EXPECT_EQ("Unsuccessful file operation execution  for file \"P\" (Status: Failure).",
                  CatchError([&] { file->Close(); }).message);
        // Delete removes the content but not the entry: P can be opened again right after.
        file->Delete();
        EXPECT_TRUE(Content("P").empty());
        // Left open on purpose, so that the end of the block has something to close.
        file->Open("Write");
    }
    // The last holder's release closes the file it left open.
    EXPECT_FALSE(Device().Files().IsOpen("P"));

    const FilePtr file = FileAccess(camera).GetFile("P");
    // The mode is set before the command runs, so this fault stops the open early.
    Inject("FileOpenMode", "SetValue", LmrErrorTimeout);
    const CaughtError caught = CatchError([&] { file->Open("Read"); });
    EXPECT_EQ("Could not select file open mode \"Read\".", caught.message);
    EXPECT_EQ(LmrErrorTimeout, caught.code);
}

TEST_F(FileTransferTest, ZeroBytesStillSelectTheFileTheOperationAndOffsetZero)
{
    const FilePtr file = OpenFile({MakeFile("P", Bytes(20)), MakeFile("Q", Bytes(20))}, "P", "Write");
    // File, operation and offset are all moved away on the device, so each of them has to be
    // written again and shows in the log.
    ASSERT_EQ(LmrErrorSuccess, Device().Features().SetEnum("FileSelector", "Q"));
    ASSERT_EQ(LmrErrorSuccess, Device().Features().SetEnum("FileOperationSelector", "Read"));
    ASSERT_EQ(LmrErrorSuccess, Device().Features().SetInteger("FileAccessOffset", 7));
    LmrApi::Virtual::ClearCallLog();
    file->Write(nullptr, 0, TaskObserverPtr());
    // P, "Write" and offset 0 are set although there is nothing to write, so a zero-byte write
    // leaves the camera in the same state as the start of a real one.
    EXPECT_EQ(std::vector<std::string>{"P"}, Logged("FileSelector", "SetValue"));
    EXPECT_EQ(std::vector<std::string>{"Write"}, Logged("FileOperationSelector", "SetValue"));
    EXPECT_EQ(std::vector<std::string>{"0"}, Logged("FileAccessOffset", "SetValue"));
    EXPECT_TRUE(Logged("FileOperationExecute", "RunCommand").empty());
}

TEST_F(FileTransferTest, AppendProgressCountsOnlyTheAppendedBytes)
{
    const FilePtr file = OpenFile({MakeFile("P")}, "P", "Write", 1, 512);
    file->Write(Bytes(100), TaskObserverPtr());
    // The first 100 bytes went out in one chunk under the maximum of 512; lowering it to 4 now
    // splits the append into 4 and 2.
    ASSERT_EQ(LmrErrorSuccess, Device().Features().SetIntegerRange("FileAccessLength", 1, 4));
    const boost::shared_ptr<RecordingObserver> observer(new RecordingObserver);
    LmrApi::Virtual::ClearCallLog();
    file->Append(Bytes(6, 200), observer);
    EXPECT_EQ((std::vector<std::string>{"4", "2"}), Logged("FileAccessLength", "SetValue"));
    // After the first chunk progress is 4/6 and not 104/106: the existing 100 bytes count for the
    // offset but not for the progress.
    ExpectProgress({0.0, 4.0 / 6.0, 1.0}, *observer);
    // The offset check after each chunk compares with 104 and 106, so reaching here means both matched.
    EXPECT_EQ(106, file->GetSize());
}

TEST_F(FileTransferTest, NegativeFileSizeIsRefusedBeforeAnyTransfer)
{
    const FilePtr file = OpenFile({MakeFile("P", Bytes(10))}, "P", "Read");
    // The range is widened first so that it admits the negative value set next.
    ASSERT_EQ(LmrErrorSuccess, Device().Features().SetIntegerRange("FileSize", -100, 100));
    ASSERT_EQ(LmrErrorSuccess, Device().Features().SetInteger("FileSize", -5));
    LmrApi::Virtual::ClearCallLog();
    EXPECT_EQ("Invalid file size found.", CatchError([&] { file->GetSize(); }).message);
    std::vector<std::uint8_t> kept = {7};
    // The size is checked before the vector is touched, so the caller's data survives the error.
    EXPECT_EQ("Invalid file size found.", CatchError([&] { file->Read(kept, TaskObserverPtr()); }).message);
    EXPECT_EQ(std::vector<std::uint8_t>{7}, kept);
    // Append needs the size as its start offset, so it fails in the same way before sending
    // anything.
    EXPECT_EQ("Invalid file size found.", CatchError([&] { file->Append(Bytes(3), TaskObserverPtr()); }).message);
    EXPECT_TRUE(Logged("FileOperationExecute", "RunCommand").empty());
    EXPECT_TRUE(Logged("FileAccessBuffer", "SetValue").empty());
}
