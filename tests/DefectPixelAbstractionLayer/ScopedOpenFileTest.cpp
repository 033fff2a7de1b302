/*
 * Checks that ScopedOpenFile opens a file when it is built and closes it once when it goes,
 * whether the block ends normally or by an exception. A fake file logs the calls it gets, and each
 * test compares that log with the expected order. The tests hold their own shared pointer to the
 * file, so the log can still be read after the guard is gone.
 */
#include "DefectPixelAbstractionLayer/Source/ScopedOpenFile.h"
#include "QRVTools/src/Exception.h"

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

using namespace QRV::DPC;

namespace {

class RecordingFile : public FileInterface
{
public:
    std::string GetName() override { return "F"; }
    bool IsOpen() override { return open; }
    void Open(FileOpenMode mode) override
    {
        // Logged before the failure check, so a refused open still shows in the log as an attempt.
        calls.push_back(mode == FileOpenMode::Read ? "open-read" : "open-write");
        if (failOpen)
        {
            throw QRV::System::Exception("open failed.", false);
        }
        open = true;
    }
    void Close() override
    {
        calls.push_back("close");
        if (failClose)
        {
            throw QRV::System::Exception("close failed.", false);
        }
        // Not reached when the close fails, so IsOpen still answers true afterwards. A guard that
        // went by IsOpen alone would then close a second time.
        open = false;
    }
    void Delete() override {}
    void Read(std::vector<std::uint8_t>&, std::uint64_t) override { calls.push_back("read"); }
    void Append(const std::vector<std::uint8_t>&) override {}
    void Write(const std::vector<std::uint8_t>&) override { calls.push_back("write"); }
    std::uint64_t GetSize() override { return 0; }
    std::uint64_t GetSizeMax() override { return 0; }
    bool IsWritable() override { return true; }

    std::vector<std::string> calls;
    bool open = false;
    bool failOpen = false;
    bool failClose = false;
};

using Calls = std::vector<std::string>;

} // namespace

TEST(ScopedOpenFileTest, OpensForTheBlockAndClosesAtItsEnd)
{
    boost::shared_ptr<RecordingFile> file(new RecordingFile);
    {
        ScopedOpenFile guard(file, FileInterface::FileOpenMode::Write);
        guard->Write({1});
    }
    EXPECT_EQ((Calls{"open-write", "write", "close"}), file->calls);
}

TEST(ScopedOpenFileTest, ClosesWhenTheBodyThrows)
{
    boost::shared_ptr<RecordingFile> file(new RecordingFile);
    try
    {
        ScopedOpenFile guard(file, FileInterface::FileOpenMode::Read);
        std::vector<std::uint8_t> bytes;
        guard->Read(bytes, 0);
        throw QRV::System::Exception("body failed.", false);
    }
    catch (const QRV::System::Exception& e)
    {
        // The body's own message must arrive, which shows that closing during unwinding does not
        // replace the exception.
        EXPECT_EQ("body failed.", e.GetMessage());
    }
    EXPECT_EQ((Calls{"open-read", "read", "close"}), file->calls);
}

TEST(ScopedOpenFileTest, FailedOpenLeavesNoGuardAndNoClose)
{
    boost::shared_ptr<RecordingFile> file(new RecordingFile);
    file->failOpen = true;
    // The constructor throws, so no object exists and no destructor runs; the log must end at the
    // open.
    EXPECT_THROW(ScopedOpenFile(file, FileInterface::FileOpenMode::Read), QRV::System::Exception);
    EXPECT_EQ((Calls{"open-read"}), file->calls);
}

TEST(ScopedOpenFileTest, ExplicitCloseReportsFailureAndDestructorDoesNotRetry)
{
    boost::shared_ptr<RecordingFile> file(new RecordingFile);
    file->failClose = true;
    {
        ScopedOpenFile guard(file, FileInterface::FileOpenMode::Write);
        EXPECT_THROW(guard.Close(), QRV::System::Exception);
    }
    // A single "close" although the guard was destroyed after its failed Close.
    EXPECT_EQ((Calls{"open-write", "close"}), file->calls);
}

TEST(ScopedOpenFileTest, DestructorSwallowsACloseFailure)
{
    boost::shared_ptr<RecordingFile> file(new RecordingFile);
    file->failClose = true;
    // The inner braces destroy the guard inside the macro, so the failing close happens where it
    // is watched.
    EXPECT_NO_THROW({ ScopedOpenFile guard(file, FileInterface::FileOpenMode::Write); });
    EXPECT_EQ((Calls{"open-write", "close"}), file->calls);
}
