/*
 * Runs a LumraFile against a file on an emulated camera and checks both what the wrapper reports
 * and what the camera stored or was asked to do. The fixture puts the file "P" with 12 bytes on
 * the camera, fetches it and wraps it, so a test starts with a wrapper that has not been opened.
 * CatchError turns a thrown exception into a value that can be compared, and the call log shows
 * which commands reached the camera.
 */
#include "DefectPixelAbstractionLayer/Source/LumraFile.h"
#include "DefectPixelAbstractionLayer/Source/ScopedOpenFile.h"
#include "QRVTools/src/FileAccess.h"
#include "tests/QRVTools/FileCameraFixture.h"

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

using namespace FileCameraTesting;
using QRV::DPC::FileInterface;
using QRV::FeatureHelper::FileAccess::FileAccess;
using QRV::FeatureHelper::FileAccess::FilePtr;
using LmrApi::Virtual::Fault;

namespace {

class LumraFileTest : public FileCameraTest
{
protected:
    void SetUp() override
    {
        FileCameraTest::SetUp();
        camera = AddFileCamera({MakeFile("P", Bytes(12), 500)});
        cameraFile = FileAccess(camera).GetFile("P");
        ASSERT_TRUE(cameraFile);
        // The wrapper reports this argument as its maximum size and does not ask the camera: the
        // same camera file wrapped with 0 reports 0.
        file.reset(new LumraFile(cameraFile, 500));
    }

    LmrApi::CameraPtr camera;
    FilePtr cameraFile;
    boost::shared_ptr<FileInterface> file;
};

} // namespace

TEST_F(LumraFileTest, EmptyFileIsRefused)
{
    const CaughtError caught = CatchError([] { LumraFile refused(FilePtr(), 10); });
    EXPECT_EQ("File is null!", caught.message);
    EXPECT_FALSE(caught.feature);
}

TEST_F(LumraFileTest, PassesTheCameraFileThrough)
{
    EXPECT_EQ("P", file->GetName());
    EXPECT_EQ(12u, file->GetSize());
    EXPECT_EQ(500u, file->GetSizeMax());
    EXPECT_TRUE(file->IsWritable());

    std::vector<std::uint8_t> read;
    file->Open(FileInterface::FileOpenMode::Read);
    EXPECT_TRUE(file->IsOpen());
    file->Read(read, 0);
    EXPECT_EQ(Bytes(12), read);
    // Length 0 above returned the whole file. Length 4 returns the first four bytes, so a read
    // starts at the beginning again and replaces what the vector held.
    file->Read(read, 4);
    const std::vector<std::uint8_t> stored = Bytes(12);
    EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.begin() + 4), read);
    file->Close();
    EXPECT_FALSE(file->IsOpen());

    // Clearing drops the "Read" mode set by the first Open, which would otherwise appear in the
    // list below.
    LmrApi::Virtual::ClearCallLog();
    file->Open(FileInterface::FileOpenMode::Write);
    EXPECT_EQ(std::vector<std::string>{"Write"}, Logged("FileOpenMode", "SetValue"));
    file->Write(Bytes(5));
    // Append continues after the five bytes just written, and the twelve old bytes are gone: 5 + 3
    // = 8 bytes remain.
    file->Append(Bytes(3, 90));
    file->Close();
    std::vector<std::uint8_t> expected = Bytes(5);
    const std::vector<std::uint8_t> tail = Bytes(3, 90);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(expected, Content("P"));

    file->Delete();
    EXPECT_TRUE(Content("P").empty());
    EXPECT_FALSE(file->IsOpen());
}

TEST_F(LumraFileTest, FreshFileIsNotOpenEvenWhenTheCameraHoldsItOpen)
{
    cameraFile->Open("Read");
    ASSERT_TRUE(Device().Files().IsOpen("P"));
    // IsOpen follows the wrapper's own calls, not the state of the camera, so opening the camera
    // file directly does not show here.
    LumraFile fresh(cameraFile, 0);
    EXPECT_FALSE(fresh.IsOpen());
    EXPECT_EQ(0u, fresh.GetSizeMax());
}

TEST_F(LumraFileTest, ClosingTwiceAsksTheCameraTwice)
{
    file->Open(FileInterface::FileOpenMode::Read);
    file->Close();
    LmrApi::Virtual::ClearCallLog();
    // The second Close is not swallowed by the wrapper: the command goes out again and the
    // camera's failure reaches the caller.
    EXPECT_EQ("Unsuccessful file operation execution  for file \"P\" (Status: Failure).",
              CatchError([&] { file->Close(); }).message);
    EXPECT_EQ(1u, Logged("FileOperationExecute", "RunCommand").size());
}

TEST_F(LumraFileTest, FailedOpenKeepsTheFlag)
{
    // The fault hits the execute command, so Open throws before the wrapper counts as open.
    LmrApi::Virtual::InjectFault(Fault::OnFeature("FileOperationExecute", "RunCommand", LmrErrorTimeout));
    const CaughtError caught = CatchError([&] { file->Open(FileInterface::FileOpenMode::Read); });
    EXPECT_EQ("Could not execute file operation.", caught.message);
    EXPECT_EQ(LmrErrorTimeout, caught.code);
    EXPECT_FALSE(file->IsOpen());
}

TEST_F(LumraFileTest, GuardClosesTheCameraFileWhenTheBlockThrows)
{
    const CaughtError caught = CatchError([&] {
        QRV::DPC::ScopedOpenFile guard(file, FileInterface::FileOpenMode::Write);
        guard->Write(Bytes(4));
        // Unwinding destroys the guard before CatchError sees the exception, so the file is
        // already closed and the four bytes are kept.
        throw QRV::System::Exception("Block failed.", false);
    });
    EXPECT_EQ("Block failed.", caught.message);
    EXPECT_FALSE(Device().Files().IsOpen("P"));
    EXPECT_EQ(Bytes(4), Content("P"));
}
