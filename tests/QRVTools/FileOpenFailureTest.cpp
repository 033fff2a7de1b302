// An open whose command ran but whose outcome cannot be confirmed must not leave the file open on the camera:
// an open file makes the camera refuse every later selection of its correction set.
#include "tests/QRVTools/FileCameraFixture.h"

#include "QRVTools/src/FileAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

using namespace FileCameraTesting;
using QRV::FeatureHelper::FileAccess::FileAccess;
using QRV::FeatureHelper::FileAccess::FilePtr;
using LmrApi::Virtual::Fault;
using LmrApi::Virtual::FaultMode;

namespace {

struct OpenFailure
{
    const char* label;
    Fault fault;
    // Whether "Close" must appear among the operations selected during the failed open; false also
    // demands that it does not appear.
    bool closeTried;
    CaughtError error;
};

std::vector<OpenFailure> OpenFailures()
{
    // Shared by two rows, because the reported error must be the same whether or not the status of
    // the close can be read.
    const CaughtError statusUnread{true, "Could not get file operation status.", true, LmrErrorTimeout};
    // The first fault hits a single status read, so the close that follows can be confirmed; with
    // FaultMode::Always it cannot. In the last row the command itself fails, so nothing was opened
    // and no close is expected.
    return {
        {"StatusUnreadable", Fault::OnFeature("FileOperationStatus", "GetValue", LmrErrorTimeout), true,
         statusUnread},
        // The close's status cannot be read either: the open's error is still the one reported.
        {"StatusNeverReadable", Fault::OnFeature("FileOperationStatus", "GetValue", LmrErrorTimeout, FaultMode::Always),
         true, statusUnread},
        {"CommandRefused", Fault::OnFeature("FileOperationExecute", "RunCommand", LmrErrorTimeout), false,
         CaughtError{true, "Could not execute file operation.", true, LmrErrorTimeout}},
    };
}

// GoogleTest finds this by its name and argument type and prints the label for a failing
// parameter.
void PrintTo(const OpenFailure& failure, std::ostream* out)
{
    *out << failure.label;
}

class FileOpenFailureTest : public FileCameraTest, public ::testing::WithParamInterface<OpenFailure>
{
};

// A TEST_F case has no parameter, so it cannot share the parameterized fixture above.
class FileOpenRefusedTest : public FileCameraTest
{
};

TEST_P(FileOpenFailureTest, AFailedOpenClosesTheFileWhenItsCommandRan)
{
    const LmrApi::CameraPtr camera = AddFileCamera({MakeFile("Set", Bytes(10))});
    const FilePtr file = FileAccess(camera).GetFile("Set");
    ASSERT_TRUE(file);
    // Getting the file can make calls of its own; with the log cleared, the search for "Close"
    // sees just what Open does.
    LmrApi::Virtual::ClearCallLog();
    LmrApi::Virtual::InjectFault(GetParam().fault);

    const CaughtError caught = CatchError([&] { file->Open("Read"); });
    EXPECT_EQ(GetParam().error.message, caught.message);
    EXPECT_EQ(GetParam().error.feature, caught.feature);
    EXPECT_EQ(GetParam().error.code, caught.code);
    const std::vector<std::string> operations = Logged("FileOperationSelector", "SetValue");
    // Compares two flags, so both a missing close and a needless one fail.
    EXPECT_EQ(GetParam().closeTried, std::find(operations.begin(), operations.end(), "Close") != operations.end());
    EXPECT_FALSE(Device().Files().IsOpen("Set"));

    // The fault in mode Always would otherwise also fail the open, read and close that follow.
    LmrApi::Virtual::ClearFaults();
    std::vector<std::uint8_t> bytes;
    // These calls are not wrapped in CatchError: if the camera still held the file open, the
    // exception would fail the test.
    file->Open("Read");
    file->Read(bytes, QRV::FeatureHelper::FileAccess::TaskObserverPtr());
    file->Close();
    EXPECT_EQ(Bytes(10), bytes) << "the file opens again at once";
}

// The label becomes part of the test name, so it must be unique and made of letters, digits or
// underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(OpenFailures, FileOpenFailureTest, ::testing::ValuesIn(OpenFailures()),
                         [](const ::testing::TestParamInfo<OpenFailure>& info) { return info.param.label; });

TEST_F(FileOpenRefusedTest, AnOpenTheCameraRefusesKeepsItsOwnError)
{
    // The file can be listed but not opened for writing: here the command runs and the camera
    // answers with a failure status, unlike the SDK faults above.
    LmrApi::Virtual::FileProfile readOnly = MakeFile("Factory", Bytes(4));
    readOnly.writable = false;
    const LmrApi::CameraPtr camera = AddFileCamera({readOnly});
    const FilePtr file = FileAccess(camera).GetFile("Factory");
    ASSERT_TRUE(file);

    const CaughtError caught = CatchError([&] { file->Open("Write"); });
    // The comparison is exact, including the two spaces after "execution".
    EXPECT_EQ("Unsuccessful file operation execution  for file \"Factory\" (Status: Failure).", caught.message);
    EXPECT_FALSE(Device().Files().IsOpen("Factory"));
    EXPECT_EQ(Bytes(4), Content("Factory"));
}

} // namespace
