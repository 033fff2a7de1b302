/*
 * Checks which cameras the file access code accepts and how it reports the ones it refuses. Each
 * round adds a virtual camera with a chosen set of features, optionally injects a fault, and asks
 * IsCompatible, the FileAccess constructor or the feature collection about it. The rounds in a
 * loop reuse one camera id, so each removes its camera before the next is added. The other tests
 * cover the argument checks and the flag that marks a feature as optional.
 */
#include "tests/QRVTools/FileCameraFixture.h"

#include "QRVTools/src/FeatureCollection.h"
#include "QRVTools/src/FileAccess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace FileCameraTesting;
using QRV::FeatureHelper::FileAccess::FileAccess;
using LmrApi::Virtual::CameraProfile;
using LmrApi::Virtual::Fault;
using LmrApi::Virtual::FaultMode;
using LmrApi::Virtual::FeatureProfile;

namespace {

struct CapabilityCase
{
    const char* label;
    // Covers FileStatus and FileProcessStatus, the two features a camera may lack.
    bool withOptional;
    // Changes the profile before the camera exists, whereas inject makes calls fail on the camera
    // once it is open.
    std::function<void(CameraProfile&)> modify;
    std::function<void()> inject;
    // Kept apart from error because the two can disagree: with FileStatus as a string,
    // IsCompatible says yes and the constructor still throws.
    bool compatible;
    const char* error; // empty: the constructor succeeds
    // True when the error is the feature exception that carries a code; for other errors, code
    // stays LmrErrorSuccess.
    bool featureError;
    LmrErrorType code;
};

class FileAccessFeaturesTest : public FileCameraTest
{
protected:
    LmrApi::CameraPtr AddCamera(const CapabilityCase& row)
    {
        LmrApi::Virtual::FileAccessOptions options;
        options.withFileStatus = row.withOptional;
        options.withFileProcessStatus = row.withOptional;
        options.files = {MakeFile("P")};
        CameraProfile profile = TestSupport::MakeFileProfile(cameraId, options);
        // An empty std::function would throw when called, and one test passes nullptr here.
        if (row.modify)
        {
            row.modify(profile);
        }
        return AddOpenCamera(profile);
    }
};

void Nothing(CameraProfile&) {}

} // namespace

TEST_F(FileAccessFeaturesTest, CapabilityTable)
{
    // Errors that come from a failing camera call carry its code, such as a missing feature or an
    // unreadable type. A wrong type or an empty result behind a success code is found by the file
    // access code itself and carries none.
    const CapabilityCase cases[] = {
        {"all twelve features", true, Nothing, nullptr, true, "", false, LmrErrorSuccess},
        {"no optional features", false, Nothing, nullptr, true, "", false, LmrErrorSuccess},
        {"FileSize of float type", true,
         [](CameraProfile& p) { p.SetFeature(FeatureProfile::Float("FileSize", 0.0, 0.0, 10.0)); }, nullptr, false,
         "Data type of feature \"FileSize\" is unexpected.", false, LmrErrorSuccess},
        {"FileStatus as a string", true,
         [](CameraProfile& p) { p.SetFeature(FeatureProfile::String("FileStatus", "Closed")); }, nullptr, true,
         "Data type of feature \"FileStatus\" is unexpected.", false, LmrErrorSuccess},
        {"FileAccessBuffer missing", true, [](CameraProfile& p) { p.RemoveFeature("FileAccessBuffer"); }, nullptr,
         false, "Could not get feature \"FileAccessBuffer\".", true, LmrErrorNotFound},
        {"FileAccessBuffer lookup yields nothing", true, Nothing,
         [] {
             // The lookup reports success but delivers no feature, so checking the return code
             // alone would not notice it. The fault has to last, since IsCompatible and the
             // constructor must both run into it.
             LmrApi::Virtual::InjectFault(
                 Fault::OnFeature("FileAccessBuffer", "GetFeatureByName", LmrErrorSuccess, FaultMode::Always));
         },
         false, "Could not access feature \"FileAccessBuffer\".", false, LmrErrorSuccess},
        {"FileSize type unreadable", true, Nothing,
         [] {
             LmrApi::Virtual::InjectFault(
                 Fault::OnFeature("FileSize", "GetDataType", LmrErrorInternalFault, FaultMode::Always));
         },
         false, "Could not get data type of feature \"FileSize\".", true, LmrErrorInternalFault},
    };
    for (const CapabilityCase& row : cases)
    {
        SCOPED_TRACE(row.label);
        const LmrApi::CameraPtr camera = AddCamera(row);
        if (row.inject)
        {
            // Comes after AddCamera, so that adding and opening the camera are not hit by the
            // fault.
            row.inject();
        }
        EXPECT_EQ(row.compatible, FileAccess::IsCompatible(camera));
        std::unique_ptr<FileAccess> access;
        // If the constructor throws, reset is never reached and access stays empty, which the
        // check further down relies on.
        const CaughtError caught = CatchError([&] { access.reset(new FileAccess(camera)); });
        EXPECT_EQ(row.error, caught.message);
        EXPECT_EQ(row.featureError, caught.feature);
        EXPECT_EQ(row.code, caught.code);
        if (access)
        {
            EXPECT_EQ(camera, access->GetCamera());
            // One file, because AddCamera puts only "P" on the camera.
            EXPECT_EQ(1u, access->GetFiles().size());
        }
        // Faults would otherwise stay active for the removal and for the next row.
        LmrApi::Virtual::ClearFaults();
        ASSERT_EQ(LmrErrorSuccess, LmrApi::Virtual::RemoveCamera(cameraId));
    }
}

TEST_F(FileAccessFeaturesTest, CollectionHoldsEveryFeatureAndOnlyPresentOptionalOnes)
{
    using Collection = FileAccess::FeatureCollection;
    for (const bool withOptional : {true, false})
    {
        SCOPED_TRACE(withOptional);
        // Only withOptional matters in this row; the expectation fields are filler that AddCamera
        // does not read.
        const LmrApi::CameraPtr camera = AddCamera({"", withOptional, nullptr, nullptr, true, "", false, {}});
        const Collection collection(camera);
        // The order must match names below, since the loop pairs the two lists by index.
        const std::vector<LmrApi::FeaturePtr> required = {
            collection.GetFileSelector(),        collection.GetFileOperationSelector(),
            collection.GetFileOperationExecute(), collection.GetFileOpenMode(),
            collection.GetFileAccessBuffer(),    collection.GetFileAccessOffset(),
            collection.GetFileAccessLength(),    collection.GetFileOperationStatus(),
            collection.GetFileOperationResult(), collection.GetFileSize()};
        const char* const names[] = {"FileSelector",        "FileOperationSelector", "FileOperationExecute",
                                     "FileOpenMode",        "FileAccessBuffer",      "FileAccessOffset",
                                     "FileAccessLength",    "FileOperationStatus",   "FileOperationResult",
                                     "FileSize"};
        for (std::size_t index = 0; index < required.size(); ++index)
        {
            std::string name;
            // Stops the test before an empty pointer is dereferenced on the next line.
            ASSERT_TRUE(required[index]) << names[index];
            ASSERT_EQ(LmrErrorSuccess, required[index]->GetName(name));
            EXPECT_EQ(names[index], name);
        }
        // The optional getters return an empty pointer when the camera lacks the feature, and they
        // must not do so when it has it.
        EXPECT_EQ(withOptional, static_cast<bool>(collection.GetFileProcessStatus()));
        EXPECT_EQ(withOptional, static_cast<bool>(collection.GetFileStatus()));
        EXPECT_EQ(camera, collection.GetCamera());
        ASSERT_EQ(LmrErrorSuccess, LmrApi::Virtual::RemoveCamera(cameraId));
    }
}

TEST_F(FileAccessFeaturesTest, ArgumentErrorsComeBeforeAnyCameraAnswer)
{
    using Collection = FileAccess::FeatureCollection;
    const LmrApi::CameraPtr camera = AddFileCamera({MakeFile("P")});
    const LmrApi::CameraPtr none;
    // The optional flag is true here, yet a missing camera is still an error: the flag excuses a
    // missing feature only.
    EXPECT_EQ("No camera passed.", CatchError([&] { Collection::GetFeature(none, "FileSize", LmrFeatureDataInt, true); }).message);
    EXPECT_EQ("No camera passed.", CatchError([&] { Collection::CheckFeature(none, "FileSize", LmrFeatureDataInt, true); }).message);
    EXPECT_EQ("No camera passed.", CatchError([&] { FileAccess::IsCompatible(none); }).message);
    EXPECT_EQ("No camera passed.", CatchError([&] { FileAccess access(none); }).message);
    // The camera and the feature name are valid, so the unknown data type is the only thing left
    // to object to.
    EXPECT_EQ("Invalid data type passed.",
              CatchError([&] { Collection::GetFeature(camera, "FileSize", LmrFeatureDataUnknown, false); }).message);
    EXPECT_EQ("Invalid data type passed.",
              CatchError([&] { Collection::CheckFeature(camera, "FileSize", LmrFeatureDataUnknown, false); }).message);
}

TEST_F(FileAccessFeaturesTest, MissingOptionalFeatureIsEmptyButWrongTypeStillFails)
{
    using Collection = FileAccess::FeatureCollection;
    const LmrApi::CameraPtr camera = AddFileCamera({MakeFile("P")});
    // The lookup of a missing optional feature returns an empty pointer instead of throwing, so
    // callers have to test the result.
    EXPECT_FALSE(Collection::GetFeature(camera, "Nope", LmrFeatureDataEnum, true));
    // The same missing feature passes as optional and fails as required on the next line.
    EXPECT_TRUE(Collection::CheckFeature(camera, "Nope", LmrFeatureDataEnum, true));
    EXPECT_FALSE(Collection::CheckFeature(camera, "Nope", LmrFeatureDataEnum, false));
    // FileSize exists but is not a float, and being optional does not excuse a wrong type:
    // CheckFeature answers false and GetFeature throws.
    EXPECT_FALSE(Collection::CheckFeature(camera, "FileSize", LmrFeatureDataFloat, true));
    EXPECT_EQ("Data type of feature \"FileSize\" is unexpected.",
              CatchError([&] { Collection::GetFeature(camera, "FileSize", LmrFeatureDataFloat, true); }).message);
}
