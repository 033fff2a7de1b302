/*
 * Drives LmrCamera through the CameraAbstraction interface against a virtual camera and checks
 * three sides of it: the values handed back, the errors raised, and the SDK calls that reached the
 * device. A test adds a virtual camera, wraps it, optionally arms a fault, and then makes the call
 * under test. Errors are compared by text, SDK code and whether they are feature errors. Faults
 * and the call log live outside the wrapper, so a test clears the log just before the calls it
 * wants to count, and table tests clear faults after each row.
 */
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"
#include "tests/QRVTools/FileCameraFixture.h"

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <functional>

using namespace FileCameraTesting;
using QRV::DPC::CameraAbstraction;
using QRV::DPC::FeatureType;
using QRV::DPC::FileInterface;
using QRV::DPC::LmrCamera;
using LmrApi::Virtual::CameraProfile;
using LmrApi::Virtual::EnumEntryProfile;
using LmrApi::Virtual::Fault;
using LmrApi::Virtual::FaultMode;
using LmrApi::Virtual::FeatureProfile;

namespace {

using Files = std::vector<boost::shared_ptr<FileInterface>>;

// Makes one call of the operation fail, by default the next one. Later calls work again, which
// lets the probe table fail an open and still have the following open succeed.
void InjectNth(const std::string& feature, const std::string& operation, LmrErrorType code, unsigned nthCall = 1)
{
    LmrApi::Virtual::InjectFault(Fault::OnFeature(feature, operation, code, FaultMode::OnNthCall, nthCall));
}

// Keeps the SDK handle next to the wrapper, so a test can change the camera underneath the object
// it is testing.
class LmrCameraTest : public FileCameraTest
{
protected:
    boost::shared_ptr<CameraAbstraction> Wrap(const LmrApi::CameraPtr& camera)
    {
        return boost::shared_ptr<CameraAbstraction>(new LmrCamera(camera));
    }

    // Replaces sdkCamera, so the handle refers to the camera added last.
    boost::shared_ptr<CameraAbstraction> AddWrappedFileCamera(const std::vector<LmrApi::Virtual::FileProfile>& files)
    {
        sdkCamera = AddFileCamera(files);
        return Wrap(sdkCamera);
    }

    boost::shared_ptr<CameraAbstraction> AddWrappedCamera(CameraProfile profile)
    {
        sdkCamera = AddOpenCamera(profile);
        return Wrap(sdkCamera);
    }

    // The handle the current wrapper was built from. Tests use it to close the camera behind the
    // wrapper's back, and it has to be released before the camera is removed and added again.
    LmrApi::CameraPtr sdkCamera;
};

} // namespace

// Each operation looks the feature up first, so an unknown name gives the same text and code
// whatever was to be done with it. Even the entry query names the feature and not the entry "Off".
TEST_F(LmrCameraTest, UnknownFeatureFailsEveryFeatureOperation)
{
    const auto camera = AddWrappedFileCamera({});
    const std::string nope = "Nope";
    const std::vector<std::function<void()>> operations = {
        [&] { camera->GetFeatureType(nope); },
        [&] { camera->SetFeatureBooleanValue(nope, true); },
        [&] { camera->GetFeatureBooleanValue(nope); },
        [&] { camera->SetFeatureIntegerValue(nope, 1); },
        [&] { camera->GetFeatureIntegerValue(nope); },
        [&] { camera->GetFeatureIntegerMin(nope); },
        [&] { camera->GetFeatureIntegerMax(nope); },
        [&] { camera->GetFeatureIntegerIncrement(nope); },
        [&] { camera->SetFeatureDoubleValue(nope, 1.0); },
        [&] { camera->GetFeatureDoubleValue(nope); },
        [&] { camera->GetFeatureDoubleMin(nope); },
        [&] { camera->GetFeatureDoubleMax(nope); },
        [&] { camera->GetFeatureDoubleIncrement(nope); },
        [&] { camera->GetFeatureStringValue(nope); },
        [&] { camera->SetFeatureStringValue(nope, "x"); },
        [&] { camera->SetFeatureEnumValue(nope, "Off"); },
        [&] { camera->GetFeatureEnumValue(nope); },
        [&] { camera->GetFeatureEnumValues(nope); },
        [&] { camera->IsEnumEntryAvailable(nope, "Off"); },
        [&] { camera->RunFeatureCommand(nope); },
        [&] { camera->IsFeatureReadable(nope); },
        [&] { camera->IsFeatureWritable(nope); },
    };
    for (std::size_t index = 0; index < operations.size(); ++index)
    {
        // The lambdas carry no name, so the index is what identifies the failing operation in the
        // output.
        SCOPED_TRACE(index);
        const CaughtError caught = CatchError(operations[index]);
        EXPECT_EQ("Could not get feature \"Nope\".", caught.message);
        EXPECT_TRUE(caught.feature);
        EXPECT_EQ(LmrErrorNotFound, caught.code);
    }
}

// The injected code is success, so the lookup reports no error and yet delivers no feature. The
// wrapper has to check the result as well as the code, and it raises a plain error here, not a
// feature error, since there is no SDK failure to pass on.
TEST_F(LmrCameraTest, LookupWithoutFeatureIsAnErrorNotACrash)
{
    const auto camera = AddWrappedFileCamera({});
    LmrApi::Virtual::InjectFault(Fault::OnFeature("Width", "GetFeatureByName", LmrErrorSuccess, FaultMode::Always));
    const CaughtError caught = CatchError([&] { camera->GetFeatureIntegerValue("Width"); });
    EXPECT_EQ("Could not access feature \"Width\".", caught.message);
    EXPECT_FALSE(caught.feature);
}

// Covers the paths without faults: one feature for each type, then a round trip through the
// setters and getters.
TEST_F(LmrCameraTest, ValuesRangesAndTypes)
{
    const auto camera = AddWrappedFileCamera({});
    const std::pair<const char*, FeatureType> types[] = {
        {"Width", FeatureType::Integer},     {"Gain", FeatureType::Float},
        {"ExposureAuto", FeatureType::Enumeration}, {"DeviceFamilyName", FeatureType::String},
        {"ReverseX", FeatureType::Boolean},  {"AcquisitionStart", FeatureType::Command},
        {"LUTData", FeatureType::Raw}};
    for (const auto& type : types)
    {
        EXPECT_EQ(type.second, camera->GetFeatureType(type.first)) << type.first;
    }
    // The value has to fit the range and the step checked below: 2048 is 64 plus 124 steps of 16,
    // and it does not exceed 4096.
    camera->SetFeatureIntegerValue("Width", 2048);
    EXPECT_EQ(2048, camera->GetFeatureIntegerValue("Width"));
    EXPECT_EQ(64, camera->GetFeatureIntegerMin("Width"));
    EXPECT_EQ(4096, camera->GetFeatureIntegerMax("Width"));
    EXPECT_EQ(16, camera->GetFeatureIntegerIncrement("Width"));
    // 3.5 lies between 0 and 24 and has an exact binary form, so the round trip loses nothing.
    camera->SetFeatureDoubleValue("Gain", 3.5);
    EXPECT_DOUBLE_EQ(3.5, camera->GetFeatureDoubleValue("Gain"));
    EXPECT_DOUBLE_EQ(0.0, camera->GetFeatureDoubleMin("Gain"));
    EXPECT_DOUBLE_EQ(24.0, camera->GetFeatureDoubleMax("Gain"));
    camera->SetFeatureBooleanValue("ReverseX", true);
    EXPECT_TRUE(camera->GetFeatureBooleanValue("ReverseX"));
    camera->SetFeatureStringValue("DeviceFamilyName", "Other");
    EXPECT_EQ("Other", camera->GetFeatureStringValue("DeviceFamilyName"));
    // There is no result to compare; the command passes by not throwing.
    camera->RunFeatureCommand("AcquisitionStart");
    // SensorWidth is readable but not writable, which shows that the two queries are answered
    // independently of each other.
    EXPECT_TRUE(camera->IsFeatureReadable("SensorWidth"));
    EXPECT_FALSE(camera->IsFeatureWritable("SensorWidth"));
    EXPECT_TRUE(camera->IsFeatureWritable("Width"));
}

// Each row fails a single SDK operation and expects the text for that step together with the
// unchanged SDK code.
TEST_F(LmrCameraTest, FailedSdkCallsCarryTheRowTextAndCode)
{
    // The operation is the SDK call to fail, and call is the wrapper method that has to reach it.
    // The two names often differ, as with GetFeatureIntegerMin and "GetRange".
    struct FailureCase
    {
        const char* feature;
        const char* operation;
        std::function<void(CameraAbstraction&)> call;
        const char* text;
    };
    // Minimum and maximum both come from "GetRange", so only the text tells them apart. Setting an
    // enumeration passes three steps, "GetEntry", "EntryGetValue" and "SetValue", and each has its
    // own text. Reading one passes "GetValue" and then "GetEntries". A change to the order or
    // number of SDK calls in the wrapper can therefore break rows here.
    const FailureCase cases[] = {
        {"Width", "GetDataType", [](CameraAbstraction& c) { c.GetFeatureType("Width"); },
         "Could not get data type of feature \"Width\"."},
        {"ReverseX", "SetValue", [](CameraAbstraction& c) { c.SetFeatureBooleanValue("ReverseX", true); },
         "Could not set value of feature \"ReverseX\"."},
        {"ReverseX", "GetValue", [](CameraAbstraction& c) { c.GetFeatureBooleanValue("ReverseX"); },
         "Could not get value of feature \"ReverseX\"."},
        {"Width", "SetValue", [](CameraAbstraction& c) { c.SetFeatureIntegerValue("Width", 128); },
         "Could not set value of feature \"Width\"."},
        {"Width", "GetValue", [](CameraAbstraction& c) { c.GetFeatureIntegerValue("Width"); },
         "Could not get value of feature \"Width\"."},
        {"Width", "GetRange", [](CameraAbstraction& c) { c.GetFeatureIntegerMin("Width"); },
         "Could not get min of feature \"Width\"."},
        {"Width", "GetRange", [](CameraAbstraction& c) { c.GetFeatureIntegerMax("Width"); },
         "Could not get max of feature \"Width\"."},
        {"Width", "GetIncrement", [](CameraAbstraction& c) { c.GetFeatureIntegerIncrement("Width"); },
         "Could not get increment of feature \"Width\"."},
        {"Gain", "SetValue", [](CameraAbstraction& c) { c.SetFeatureDoubleValue("Gain", 1.0); },
         "Could not set value of feature \"Gain\"."},
        {"Gain", "GetValue", [](CameraAbstraction& c) { c.GetFeatureDoubleValue("Gain"); },
         "Could not get value of feature \"Gain\"."},
        {"Gain", "GetRange", [](CameraAbstraction& c) { c.GetFeatureDoubleMin("Gain"); },
         "Could not get min of feature \"Gain\"."},
        {"Gain", "GetRange", [](CameraAbstraction& c) { c.GetFeatureDoubleMax("Gain"); },
         "Could not get max of feature \"Gain\"."},
        {"Gain", "GetIncrement", [](CameraAbstraction& c) { c.GetFeatureDoubleIncrement("Gain"); },
         "Could not get increment of feature \"Gain\"."},
        {"DeviceFamilyName", "GetValue", [](CameraAbstraction& c) { c.GetFeatureStringValue("DeviceFamilyName"); },
         "Could not get value of feature \"DeviceFamilyName\"."},
        {"DeviceFamilyName", "SetValue",
         [](CameraAbstraction& c) { c.SetFeatureStringValue("DeviceFamilyName", "x"); },
         "Could not set value of feature \"DeviceFamilyName\"."},
        {"ExposureAuto", "GetEntries", [](CameraAbstraction& c) { c.GetFeatureEnumValues("ExposureAuto"); },
         "Could not enum entries \"ExposureAuto\"."},
        {"ExposureAuto", "IsValueAvailable",
         [](CameraAbstraction& c) { c.IsEnumEntryAvailable("ExposureAuto", "Once"); },
         "Could not query availability of enum entry \"Once\" from feature \"ExposureAuto\"."},
        {"AcquisitionStart", "RunCommand", [](CameraAbstraction& c) { c.RunFeatureCommand("AcquisitionStart"); },
         "Could not run command \"AcquisitionStart\"."},
        {"Width", "IsReadable", [](CameraAbstraction& c) { c.IsFeatureReadable("Width"); },
         "Could not query readability of feature \"Width\"."},
        {"Width", "IsWritable", [](CameraAbstraction& c) { c.IsFeatureWritable("Width"); },
         "Could not query writability of feature \"Width\"."},
        {"ExposureAuto", "GetEntry", [](CameraAbstraction& c) { c.SetFeatureEnumValue("ExposureAuto", "Once"); },
         "Could not get enum entry \"Once\" of feature \"ExposureAuto\"."},
        {"ExposureAuto", "EntryGetValue",
         [](CameraAbstraction& c) { c.SetFeatureEnumValue("ExposureAuto", "Once"); },
         "Invalid enum entry \"Once\" of feature \"ExposureAuto\"."},
        {"ExposureAuto", "SetValue", [](CameraAbstraction& c) { c.SetFeatureEnumValue("ExposureAuto", "Once"); },
         "Could not set enum value \"Once\" of feature \"ExposureAuto\"."},
        {"ExposureAuto", "GetValue", [](CameraAbstraction& c) { c.GetFeatureEnumValue("ExposureAuto"); },
         "Could not get value of feature \"ExposureAuto\"."},
        {"ExposureAuto", "GetEntries", [](CameraAbstraction& c) { c.GetFeatureEnumValue("ExposureAuto"); },
         "Could not get enum entries of feature \"ExposureAuto\"."},
    };
    // One camera serves all rows, so no row may leave a fault behind.
    const auto camera = AddWrappedFileCamera({});
    for (const FailureCase& row : cases)
    {
        SCOPED_TRACE(row.text);
        InjectNth(row.feature, row.operation, LmrErrorTimeout);
        const CaughtError caught = CatchError([&] { row.call(*camera); });
        EXPECT_EQ(row.text, caught.message);
        EXPECT_EQ(LmrErrorTimeout, caught.code);
        // Without this, a fault that its row never reached would fire in a later one, for example
        // in the next row that uses "GetRange" on "Width".
        LmrApi::Virtual::ClearFaults();
    }
}

// Entry names are translated to integers on writing and back on reading, which shows when two
// entries share an integer.
TEST_F(LmrCameraTest, EnumerationsGoThroughEntryIntegers)
{
    CameraProfile profile = TestSupport::MakeBasicProfile(cameraId);
    // "B" and "C" share the value 2, "D" is marked as not available, and the feature starts at 2.
    profile.AddFeature(FeatureProfile::Enumeration(
        "Mode", std::vector<EnumEntryProfile>{{"A", 1, true}, {"B", 2, true}, {"C", 2, true}, {"D", 3, false}}, 2));
    const auto camera = AddWrappedCamera(profile);

    EXPECT_EQ("B", camera->GetFeatureEnumValue("Mode"));
    // Drops the calls made so far, so that the log below holds just the write of "C".
    LmrApi::Virtual::ClearCallLog();
    camera->SetFeatureEnumValue("Mode", "C");
    // Written as the entry's integer, never as text.
    EXPECT_EQ(std::vector<std::string>{"2"}, Logged("Mode", "SetValue"));
    // "C" was written as 2, and reading searches the entries in order for 2, so "B" is found
    // first. A name does not always survive a round trip.
    EXPECT_EQ("B", camera->GetFeatureEnumValue("Mode"));
    camera->SetFeatureEnumValue("Mode", "A");
    EXPECT_EQ("A", camera->GetFeatureEnumValue("Mode"));
    // The listing includes "D" although it is not available; availability is a separate query.
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "D"}), camera->GetFeatureEnumValues("Mode"));
    EXPECT_TRUE(camera->IsEnumEntryAvailable("Mode", "B"));
    EXPECT_FALSE(camera->IsEnumEntryAvailable("Mode", "D"));

    // "Z" fails at the entry lookup. The exact code is left open here, and it only must not be
    // success.
    const CaughtError unknown = CatchError([&] { camera->SetFeatureEnumValue("Mode", "Z"); });
    EXPECT_EQ("Could not get enum entry \"Z\" of feature \"Mode\".", unknown.message);
    EXPECT_NE(LmrErrorSuccess, unknown.code);

    // An entry list without the current value: nothing matches, and the code is the listing's 0.
    ASSERT_EQ(LmrErrorSuccess, Device().Features().SetEntries("Mode", {{"X", 7, true}}));
    // The last value written was 1, for "A", while the only entry now stands for 7. The error has
    // the same text as a failed listing, so only the code tells the two cases apart.
    const CaughtError unmatched = CatchError([&] { camera->GetFeatureEnumValue("Mode"); });
    EXPECT_EQ("Could not get enum entries of feature \"Mode\".", unmatched.message);
    EXPECT_TRUE(unmatched.feature);
    EXPECT_EQ(LmrErrorSuccess, unmatched.code);
}

// Checks both directions against the raw device memory. A write and read through the wrapper alone
// would also pass if both used the wrong byte order.
TEST_F(LmrCameraTest, RegistersAreStoredMostSignificantByteFirst)
{
    const auto camera = AddWrappedFileCamera({});
    camera->WriteRegisterLumraLegacy(0x10004, 64);
    // The size of the vector sets how much is read, here the four bytes of one register.
    std::vector<std::uint8_t> stored(4);
    ASSERT_EQ(LmrErrorSuccess, Device().Memory().Read(0x10004, stored));
    EXPECT_EQ((std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x40}), stored);
    EXPECT_EQ(64u, camera->ReadRegisterLumraLegacy(0x10004));

    // The bytes 00 00 01 02 give 1 * 256 + 2 = 258. Read in the opposite order they would give
    // 33619968.
    ASSERT_EQ(LmrErrorSuccess, Device().Memory().Write(0x10008, {0x00, 0x00, 0x01, 0x02}));
    EXPECT_EQ(258u, camera->ReadRegisterLumraLegacy(0x10008));

    // Four different bytes, so a swap of any two of them would show.
    camera->WriteRegisterLumraLegacy(0x10010, 0x12345678);
    ASSERT_EQ(LmrErrorSuccess, Device().Memory().Read(0x10010, stored));
    EXPECT_EQ((std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x78}), stored);
}

// A block written through the wrapper must come back unchanged, and failed accesses must name the
// address.
TEST_F(LmrCameraTest, MemoryBlocksAndTheAddressInTheErrorText)
{
    const auto camera = AddWrappedFileCamera({});
    const std::vector<std::uint8_t> block = Bytes(16);
    camera->WriteMemory(0x10020, block);
    std::vector<std::uint8_t> read(16);
    camera->ReadMemory(0x10020, read);
    EXPECT_EQ(block, read);

    // Holds one text for reading and one for writing, since register and block access share them.
    struct AddressCase
    {
        std::uint64_t address;
        const char* readText;
        const char* writeText;
    };
    // The address appears in lower-case hexadecimal without padding, and the text shows only its
    // low 32 bits: 0x1234567890 becomes 0x34567890. Both addresses are ones the virtual camera
    // refuses to read or write.
    const AddressCase cases[] = {
        {0xABC, "Error reading memory 0xabc.", "Error writing memory 0xabc."},
        {0x1234567890ULL, "Error reading memory 0x34567890.", "Error writing memory 0x34567890."},
    };
    for (const AddressCase& row : cases)
    {
        // Four bytes, the same length as a register, so both kinds of access cover the same range.
        std::vector<std::uint8_t> bytes(4);
        CaughtError caught = CatchError([&] { camera->ReadMemory(row.address, bytes); });
        EXPECT_EQ(row.readText, caught.message);
        EXPECT_NE(LmrErrorSuccess, caught.code);
        EXPECT_EQ(row.readText, CatchError([&] { camera->ReadRegisterLumraLegacy(row.address); }).message);
        EXPECT_EQ(row.writeText, CatchError([&] { camera->WriteMemory(row.address, bytes); }).message);
        // The register calls must deliver an SDK code too, not just the text, so the full error is
        // kept here.
        caught = CatchError([&] { camera->WriteRegisterLumraLegacy(row.address, 1); });
        EXPECT_EQ(row.writeText, caught.message);
        EXPECT_NE(LmrErrorSuccess, caught.code);
    }
}

// Runs the same queries before and after closing, so the later failures can only come from the
// closed camera.
TEST_F(LmrCameraTest, ClosedCameraIsNotOpenAndRefusesItsFeatureListAndFiles)
{
    const auto camera = AddWrappedFileCamera({MakeFile("P")});
    EXPECT_TRUE(camera->IsOpen());
    const std::vector<std::string> names = camera->GetAvailableFeatures();
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "FileSelector"));
    EXPECT_TRUE(camera->IsFileAccessSupported());

    // Closes the SDK camera directly. The wrapper is not told, so IsOpen has to ask the camera and
    // must not rely on a remembered state.
    ASSERT_EQ(LmrErrorSuccess, sdkCamera->Close());
    EXPECT_FALSE(camera->IsOpen());
    // The feature list fails in the SDK, so this is a feature error that carries the SDK code.
    const CaughtError unlisted = CatchError([&] { camera->GetAvailableFeatures(); });
    EXPECT_EQ("Could not get the features of the camera.", unlisted.message);
    EXPECT_TRUE(unlisted.feature);
    EXPECT_EQ(LmrErrorDeviceNotOpen, unlisted.code);
    // The file calls are refused by a check of the wrapper itself. GetFiles reports the same text
    // as the support query, and as a plain error, not a feature error.
    const std::string text = "Camera must be opened to query File Access compatibility.";
    EXPECT_EQ(text, CatchError([&] { camera->IsFileAccessSupported(); }).message);
    const CaughtError caught = CatchError([&] { camera->GetFiles(); });
    EXPECT_EQ(text, caught.message);
    EXPECT_FALSE(caught.feature);
}

// On an open camera without file access the query answers false and does not throw, while asking
// for the files is an error.
TEST_F(LmrCameraTest, CameraWithoutFileAccess)
{
    const auto camera = AddWrappedCamera(TestSupport::MakeBasicProfile(cameraId));
    EXPECT_FALSE(camera->IsFileAccessSupported());
    EXPECT_EQ("File Access is not supported.", CatchError([&] { camera->GetFiles(); }).message);
}

// "Q" is marked as not available and is left out, and the others keep their order. The three
// maximum sizes differ, so a mix-up between files would show.
TEST_F(LmrCameraTest, GetFilesWrapsTheAvailableFilesInOrder)
{
    const auto camera = AddWrappedFileCamera(
        {MakeFile("P", Bytes(3), 1000), MakeFile("Q", {}, 2000, false), MakeFile("R", {}, 3000)});
    const Files files = camera->GetFiles();
    ASSERT_EQ(2u, files.size());
    EXPECT_EQ("P", files[0]->GetName());
    EXPECT_EQ(1000u, files[0]->GetSizeMax());
    // The current size is the 3 bytes of content, as opposed to the maximum of 1000.
    EXPECT_EQ(3u, files[0]->GetSize());
    EXPECT_EQ("R", files[1]->GetName());
    EXPECT_EQ(3000u, files[1]->GetSizeMax());
    // Finding the maximum size involves opening the file for a moment. Both the wrapper's state
    // and the device have to show it closed again afterwards.
    EXPECT_FALSE(files[0]->IsOpen());
    EXPECT_FALSE(Device().Files().IsOpen("P"));
    EXPECT_FALSE(Device().Files().IsOpen("R"));
}

// An unknown name gives an empty pointer and not an exception, so callers have to test the result.
// The name is rejected before any file operation runs or any size is read.
TEST_F(LmrCameraTest, GetFileOfAnUnknownNameIsEmptyAndProbesNothing)
{
    const auto camera = AddWrappedFileCamera({MakeFile("P")});
    // Setting up the camera may have logged calls of its own; the empty logs below are about
    // GetFile alone.
    LmrApi::Virtual::ClearCallLog();
    EXPECT_FALSE(camera->GetFile("Nope"));
    EXPECT_TRUE(Logged("FileOperationExecute", "RunCommand").empty());
    EXPECT_TRUE(Logged("FileSize", "GetRange").empty());
}

// Getting a file probes its maximum size: open for reading, read the maximum of "FileSize", close.
// The rows fail one step at a time and check the size, the SDK calls made and the state left
// behind.
TEST_F(LmrCameraTest, SizeProbeTable)
{
    const std::string user = "DefectPixelCorrectionUser";
    // Describes the file, the fault to arm and the outcome expected at the device.
    struct ProbeCase
    {
        const char* label;
        std::string file;
        std::vector<std::uint8_t> content;
        // May be empty, which means the row runs without a fault.
        std::function<void()> inject;
        // A probe that fails at the maximum or at the close still yields a file object, with 0
        // here.
        std::uint64_t sizeMax;
        std::vector<std::string> modes; // the open modes written to the camera
        // Counts opens and closes together, failed ones included, as both go through
        // "FileOperationExecute".
        std::size_t executions;
        bool leftOpen;
    };
    // A normal probe executes twice, open and close. For the empty user set the failed "Read"
    // open, the "Write" open and the close make 3. Where no second open is tried, the one failed
    // open is all, and the maximum of 1000 is read without an open file. In the last row execution
    // 2 is the close, so the file stays open. Opening a stored set for writing could cost its
    // content, hence the row with 10 bytes.
    const ProbeCase cases[] = {
        {"normal file", "P", Bytes(10), nullptr, 1000, {"Read"}, 2, false},
        {"empty user set opened for writing", user, {},
         [] { InjectNth("FileOperationExecute", "RunCommand", LmrErrorTimeout); }, 1000, {"Read", "Write"}, 3, false},
        {"stored user set is never opened for writing", user, Bytes(10),
         [] { InjectNth("FileOperationExecute", "RunCommand", LmrErrorTimeout); }, 1000, {"Read"}, 1, false},
        {"other file probed without an open", "P", {},
         [] { InjectNth("FileOperationExecute", "RunCommand", LmrErrorTimeout); }, 1000, {"Read"}, 1, false},
        {"failing maximum leaves no file open", "P", Bytes(10),
         [] { InjectNth("FileSize", "GetRange", LmrErrorTimeout); }, 0, {"Read"}, 2, false},
        {"failing close", "P", Bytes(10),
         [] { InjectNth("FileOperationExecute", "RunCommand", LmrErrorTimeout, 2); }, 0, {"Read"}, 2, true},
    };
    for (const ProbeCase& row : cases)
    {
        SCOPED_TRACE(row.label);
        {
            const auto camera = AddWrappedFileCamera({MakeFile(row.file, row.content, 1000)});
            // The open mode shows "Write" first, so that a "Read" open has to write it.
            ASSERT_EQ(LmrErrorSuccess, Device().Features().SetEnum("FileOpenMode", "Write"));
            // Calling an empty std::function would throw std::bad_function_call.
            if (row.inject)
            {
                row.inject();
            }
            // Cleared after the setup, so the modes and executions counted below come from GetFile
            // alone.
            LmrApi::Virtual::ClearCallLog();
            const boost::shared_ptr<FileInterface> file = camera->GetFile(row.file);
            ASSERT_TRUE(file);
            EXPECT_EQ(row.sizeMax, file->GetSizeMax());
            EXPECT_EQ(row.modes, Logged("FileOpenMode", "SetValue"));
            EXPECT_EQ(row.executions, Logged("FileOperationExecute", "RunCommand").size());
            EXPECT_EQ(row.leftOpen, Device().Files().IsOpen(row.file));
            // The probe must not alter the file, whichever path it took.
            EXPECT_EQ(row.content, Content(row.file));
            // Faults must not outlast their row, because the next one performs the same
            // operations.
            LmrApi::Virtual::ClearFaults();
        }
        // The inner scope has already destroyed the wrapper and the file. Dropping the fixture's
        // handle as well comes before the removal, which frees the camera id for the next row.
        sdkCamera.reset();
        ASSERT_EQ(LmrErrorSuccess, LmrApi::Virtual::RemoveCamera(cameraId));
    }
}
