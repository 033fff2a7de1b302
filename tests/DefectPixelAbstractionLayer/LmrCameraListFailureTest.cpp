// Lists that the SDK cannot read in full are errors: a shorter list would pass for a camera without the
// missing feature or set, and an entry passed over for another entry of the same value.
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"
#include "tests/QRVTools/FileCameraFixture.h"

#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <ostream>

using namespace FileCameraTesting;
using QRV::DPC::CameraAbstraction;
using QRV::DPC::LmrCamera;
using LmrApi::Virtual::Fault;
using LmrApi::Virtual::FaultMode;

namespace {

// One row of the table: the fault to arm, the call that has to meet it, and the exact text the
// resulting error must carry. The label doubles as the test name.
struct ListFailure
{
    const char* label;
    // Holds no camera id yet, because the rows are built before a fixture object exists. The test
    // body fills it in on a copy.
    Fault fault;
    std::function<void(CameraAbstraction&)> call;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ListFailure. Without it a failing row would be printed as raw bytes.
void PrintTo(const ListFailure& failure, std::ostream* out)
{
    *out << failure.label;
}

std::vector<ListFailure> ListFailures()
{
    const auto features = [](CameraAbstraction& camera) { camera.GetAvailableFeatures(); };
    const auto entries = [](CameraAbstraction& camera) { camera.GetFeatureEnumValues("ExposureAuto"); };
    const auto current = [](CameraAbstraction& camera) { camera.GetFeatureEnumValue("ExposureAuto"); };
    // The fault on the third EntryGetName call hits "Continuous", the last of three entries, so
    // two names have already been read when the listing fails.
    return {
        {"FeatureListUnreadable", Fault::OnCamera("GetFeatures", LmrErrorTimeout), features,
         "Could not get the features of the camera."},
        {"OneFeatureNameUnreadable", Fault::OnFeature("Gain", "GetName", LmrErrorTimeout), features,
         "Could not get the name of a feature of the camera."},
        {"FirstEntryNameUnreadable", Fault::OnFeature("ExposureAuto", "EntryGetName", LmrErrorTimeout), entries,
         "Could not enum entries \"ExposureAuto\"."},
        {"LastEntryNameUnreadable",
         Fault::OnFeature("ExposureAuto", "EntryGetName", LmrErrorTimeout, FaultMode::OnNthCall, 3), entries,
         "Could not enum entries \"ExposureAuto\"."},
        {"CurrentEntryValueUnreadable", Fault::OnFeature("ExposureAuto", "EntryGetValue", LmrErrorTimeout), current,
         "Could not get enum entries of feature \"ExposureAuto\"."},
        {"CurrentEntryNameUnreadable", Fault::OnFeature("ExposureAuto", "EntryGetName", LmrErrorTimeout), current,
         "Could not get enum entries of feature \"ExposureAuto\"."},
    };
}

class LmrCameraListFailureTest : public FileCameraTest, public ::testing::WithParamInterface<ListFailure>
{
};

TEST_P(LmrCameraListFailureTest, AnUnreadableNameFailsTheListWithTheSdkCode)
{
    const boost::shared_ptr<CameraAbstraction> camera(new LmrCamera(AddFileCamera({MakeFile("Set")})));
    // This baseline has to be read before the fault is injected, or its own name reads would meet
    // the fault. It also confirms the three entries that the "LastEntryNameUnreadable" row counts
    // on.
    const std::vector<std::string> entries = camera->GetFeatureEnumValues("ExposureAuto");
    ASSERT_EQ((std::vector<std::string>{"Off", "Once", "Continuous"}), entries);
    Fault fault = GetParam().fault;
    fault.cameraId = cameraId;
    LmrApi::Virtual::InjectFault(fault);

    const CaughtError caught = CatchError([&] { GetParam().call(*camera); });
    EXPECT_EQ(GetParam().message, caught.message);
    EXPECT_TRUE(caught.feature);
    EXPECT_EQ(LmrErrorTimeout, caught.code);

    // With the fault gone the same object lists everything again, so a failed listing leaves no
    // lasting state behind.
    LmrApi::Virtual::ClearFaults();
    EXPECT_EQ(entries, camera->GetFeatureEnumValues("ExposureAuto"));
    EXPECT_FALSE(camera->GetAvailableFeatures().empty());
}

// The label becomes part of the test name, so labels must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lists, LmrCameraListFailureTest, ::testing::ValuesIn(ListFailures()),
                         [](const ::testing::TestParamInfo<ListFailure>& info) { return info.param.label; });

} // namespace
