/*
 * Checks the two tools that tests use to steer and watch the API: injected faults, which make
 * chosen calls return chosen results, and the call log, which records what was called. SetUp opens
 * one camera and keeps its Width feature. The tests inject a fault, make the matching call and
 * compare its result, often with a neighbouring call that must still succeed. Objects needed later
 * are fetched before a fault that could block their lookup is injected.
 */
#include "tests/support/TestCameraProfiles.h"
#include "tests/support/VirtualSystemTest.h"

using namespace LmrApi;
using namespace LmrApi::Virtual;

namespace
{

class TestControlTest : public TestSupport::VirtualSystemTest
{
protected:
    void SetUp() override
    {
        VirtualSystemTest::SetUp();
        camera = AddOpenCamera(TestSupport::MakeBasicProfile("Cam1"));
        width = Feature(camera, "Width");
    }

    CameraPtr camera;
    FeaturePtr width;
};

TEST_F(TestControlTest, FeatureFaultsFireOnceAlwaysOrOnTheNthCall)
{
    std::int64_t value = 0;
    // Without a mode the fault fires on one call and is then used up, so the second read succeeds.
    InjectFault(Fault::OnFeature("Width", "GetValue", LmrErrorTimeout));
    EXPECT_EQ(LmrErrorTimeout, width->GetValue(value));
    EXPECT_EQ(LmrErrorSuccess, width->GetValue(value));

    // Counting starts at the injection: 64 and 80 pass, 96 is the third call and fails, and 112
    // passes again.
    InjectFault(Fault::OnFeature("Width", "SetValue", LmrErrorInvalidAccess, FaultMode::OnNthCall, 3));
    EXPECT_EQ(LmrErrorSuccess, width->SetValue(64));
    EXPECT_EQ(LmrErrorSuccess, width->SetValue(80));
    EXPECT_EQ(LmrErrorInvalidAccess, width->SetValue(96));
    EXPECT_EQ(LmrErrorSuccess, width->SetValue(112));
    EXPECT_EQ(LmrErrorSuccess, width->GetValue(value));
    EXPECT_EQ(112, value);

    // Fetched before the fault is set, because the fault also makes the lookup by name fail.
    const FeaturePtr gainFeature = Feature(camera, "Gain");
    // An Always fault stays until it is removed, so its number is kept for RemoveFault.
    const int always = InjectFault(Fault::OnFeature("Gain", std::string(), LmrErrorInternalFault, FaultMode::Always));
    double gain = 0;
    FeaturePtr lookedUp;
    EXPECT_EQ(LmrErrorInternalFault, camera->GetFeatureByName("Gain", lookedUp)) << "every call on the feature";
    EXPECT_EQ(LmrErrorInternalFault, gainFeature->GetValue(gain));
    EXPECT_EQ(LmrErrorInternalFault, gainFeature->SetValue(2.0));
    RemoveFault(always);
    EXPECT_EQ(LmrErrorSuccess, gainFeature->GetValue(gain));
}

TEST_F(TestControlTest, LookupsEntriesMemoryAndCameraCallsCanFail)
{
    FeaturePtr feature;
    InjectFault(Fault::OnFeature("Gain", "GetFeatureByName", LmrErrorNotFound));
    EXPECT_EQ(LmrErrorNotFound, camera->GetFeatureByName("Gain", feature));
    InjectFault(Fault::OnFeature("Gain", "GetFeatureByName", LmrErrorSuccess));
    EXPECT_EQ(LmrErrorSuccess, camera->GetFeatureByName("Gain", feature));
    EXPECT_FALSE(feature) << "a success fault yields no feature";

    EnumEntryVector entries;
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "ExposureAuto")->GetEntries(entries));
    // The count runs across the entries of the feature: reading the first entry's name is call 1,
    // reading the second's is call 2 and fails.
    InjectFault(Fault::OnFeature("ExposureAuto", "EntryGetName", LmrErrorBadParameter, FaultMode::OnNthCall, 2));
    std::string name;
    EXPECT_EQ(LmrErrorSuccess, entries[0].GetName(name));
    EXPECT_EQ(LmrErrorBadParameter, entries[1].GetName(name));

    InjectFault(Fault::OnMemory(0x10010, 0x10020, "ReadMemory", LmrErrorTimeout, FaultMode::Always));
    std::vector<std::uint8_t> bytes(16);
    // Sixteen bytes from 0x10000 end at 0x1000F, one short of the faulty range. Starting at
    // 0x1000F they reach 0x1001E and overlap it.
    EXPECT_EQ(LmrErrorSuccess, camera->ReadMemory(0x10000, bytes));
    EXPECT_EQ(LmrErrorTimeout, camera->ReadMemory(0x1000F, bytes)) << "the range meets the faulty one";
    // The write hits the faulty range but succeeds, since the fault names ReadMemory only.
    EXPECT_EQ(LmrErrorSuccess, camera->WriteMemory(0x10010, bytes));

    InjectFault(Fault::OnCamera("GetID", LmrErrorInternalFault));
    std::string id;
    EXPECT_EQ(LmrErrorInternalFault, camera->GetID(id));
    InjectFault(Fault::OnTransportLayer("GetVendor", LmrErrorInternalFault));
    TransportLayerPtrVector layers;
    ASSERT_EQ(LmrErrorSuccess, system.GetTransportLayers(layers));
    std::string vendor;
    EXPECT_EQ(LmrErrorInternalFault, layers[0]->GetVendor(vendor));
    InjectFault(Fault::OnSystem("GetCameras", LmrErrorInternalFault));
    CameraPtrVector cameras;
    EXPECT_EQ(LmrErrorInternalFault, system.GetCameras(cameras));

    // Always is used so that the fault would certainly fire on this read if the camera ID were not
    // compared.
    Fault otherCamera = Fault::OnFeature("Width", "GetValue", LmrErrorTimeout, FaultMode::Always);
    otherCamera.cameraId = "Cam2";
    InjectFault(otherCamera);
    std::int64_t value = 0;
    EXPECT_EQ(LmrErrorSuccess, width->GetValue(value)) << "a fault for another camera does not fire";
}

TEST_F(TestControlTest, CallLogKeepsFeatureCallAndResultInOrder)
{
    // Drops the calls that SetUp made, so the log starts with this test's own.
    ClearCallLog();
    width->SetValue(128);
    std::int64_t value = 0;
    width->GetValue(value);
    // The value is refused, yet the call must still be logged, together with its error.
    width->SetValue(5);
    Feature(camera, "AcquisitionStart")->RunCommand();

    std::vector<CallRecord> calls;
    // Fetching AcquisitionStart logs a lookup as well; without this filter the positions checked
    // below would shift.
    for (const CallRecord& call : GetCallLog())
        if (call.target == CallTarget::Feature && call.operation != "GetFeatureByName")
            calls.push_back(call);
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ("Width", calls[0].feature);
    EXPECT_EQ("SetValue", calls[0].operation);
    EXPECT_EQ("128", calls[0].argument);
    EXPECT_EQ(LmrErrorSuccess, calls[0].result);
    EXPECT_EQ("GetValue", calls[1].operation);
    EXPECT_EQ(LmrErrorInvalidValue, calls[2].result);
    EXPECT_EQ("AcquisitionStart", calls[3].feature);
    EXPECT_EQ("RunCommand", calls[3].operation);
    EXPECT_EQ("Cam1", calls[3].cameraId);
}

}
