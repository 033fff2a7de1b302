/*
 * Checks what the controller's query methods answer for a virtual camera, and what they substitute
 * when a feature is missing, a read fails or no camera is selected. A test builds a camera
 * profile, opens it, asks the controller, and compares the answer with the signals in the log and
 * the writes the virtual SDK recorded. An injected fault is used up by the first call that matches
 * it, so it is placed shortly before the call it should hit. Tests that need a further camera
 * setup destroy the controller first, then shut the SDK down, then reset the virtual cameras.
 */
#include "ControllerOpsTestSupport.h"

#include "Source/Tarvello.h"

#include "QRVTools/src/Exception.h"
#include "QRVTools/src/FeatureHelperException.h"

#include <LmrApi/Profiles/OrbenoProfile.h>
#include <LmrApi/Virtual/VirtualCameras.h>

#include <gtest/gtest.h>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using ControllerTest::SelectedCameraFixture;
using SdkAccessTest::WaitUntil;

namespace {

class QueriesTest : public SelectedCameraFixture
{
protected:
    static CameraProfile Orbeno(const std::string& id = "ORB")
    {
        Profiles::OrbenoOptions options;
        options.id = id;
        return Profiles::MakeOrbenoProfile(options);
    }
};

TEST_F(QueriesTest, LargestImageSizeReadsWhatTheCameraHas)
{
    CameraProfile profile = TestSupport::MakeBasicProfile("WMAX");
    // Only the width maximum is added, so the expected point is 2048 in x and 0 in y: a maximum
    // that the camera lacks reads as 0 without spoiling the other one.
    profile.AddFeature(FeatureProfile::Integer("WidthMax", 2048, 2048, 2048)).ReadOnly();
    Open(profile);
    EXPECT_EQ(QPoint(2048, 0), controller->GetMaxWidthHeight());
    // Index -1 with an empty id deselects the camera. The 2048 must not survive this, or a view
    // would go on using the size of a camera that is gone.
    controller->SetNewIndex(-1, QString());
    EXPECT_EQ(QPoint(0, 0), controller->GetMaxWidthHeight());
}

TEST_F(QueriesTest, EntrySetupOfADpcCameraAndOfNone)
{
    Open(Orbeno());
    // The 9 plays the part of a code the caller already holds. It must still come first
    // afterwards, with the camera's 0, 5, 2 behind it, which shows that the call appends and does
    // not clear.
    std::vector<int> codes{9};
    bool dpc = false;
    QPoint size;
    controller->GetEntryCamerasSetup(codes, dpc, size);
    EXPECT_TRUE(dpc);
    EXPECT_EQ(QPoint(640, 480), size);
    EXPECT_EQ(std::vector<int>({9, 0, 5, 2}), codes) << "appended in the adapter's order";

    controller->SetNewIndex(-1, QString());
    // Fresh marker values: finding them unchanged shows that the call leaves all three outputs
    // alone when no camera is selected, so a caller has to initialise them itself.
    codes = {7};
    dpc = true;
    size = QPoint(1, 1);
    controller->GetEntryCamerasSetup(codes, dpc, size);
    EXPECT_EQ(std::vector<int>({7}), codes);
    EXPECT_TRUE(dpc);
    EXPECT_EQ(QPoint(1, 1), size);
}

// Two exposures are in play: the one the slider stored in the controller and the one the camera
// holds. The test follows how the range query, the read and the monitor tick move values between
// them.
TEST_F(QueriesTest, ExposureRangeBringsTheStoredExposureIntoTheRange)
{
    CameraProfile profile = SdkAccessTest::MakeStreamingProfile("RANGE");
    profile.FindFeature("ExposureTime")->floatMaximum = 5000.0;
    profile.FindFeature("ExposureTime")->floatValue = 1000.0;
    Open(profile);
    // 7000 lies above the camera's maximum of 5000 and is only stored here. The GetExposureRange
    // call below pulls the stored value down to 5000, and that is what the monitor tick then
    // writes.
    controller->UpdateSliderFeatures(7000.0, Tarvello::Exposure);
    EXPECT_EQ(std::make_pair(0.0, 24.0), controller->GetGainRange());
    EXPECT_EQ(std::make_pair(10.0, 5000.0), controller->GetExposureRange());
    Invoke("MonitorExposureTimeAndTemperature");
    EXPECT_EQ(std::vector<std::string>({"5000"}), Writes("ExposureTime")) << "the stored value was clamped";

    EXPECT_EQ(5000.0, controller->GetCurrentExposure());
    // The fault hits only the next read. The first GetCurrentExposure therefore falls back on the
    // stored 5000, while the second one reads the 300 that the camera holds by then.
    InjectFault(Fault::OnFeature("ExposureTime", "GetValue", LmrErrorTimeout));
    // Set on the virtual device itself and not through the controller, so this 300 does not show
    // up in Writes, which still lists just the 5000 further down.
    ASSERT_EQ(LmrErrorSuccess, GetDevice(cameraId)->Features().SetFloat("ExposureTime", 300.0));
    EXPECT_EQ(5000.0, controller->GetCurrentExposure()) << "the last stored value when the read fails";
    EXPECT_EQ(300.0, controller->GetCurrentExposure());
    Invoke("MonitorExposureTimeAndTemperature");
    EXPECT_EQ(std::vector<std::string>({"5000"}), Writes("ExposureTime")) << "a read value is never written back";

    // Only the maximum is checked after a failed range read: 0 there is the sign that no usable
    // range exists.
    InjectFault(Fault::OnFeature("Gain", "GetRange", LmrErrorTimeout));
    EXPECT_EQ(0.0, controller->GetGainRange().second);

    // A slider value waiting for the monitor is not replaced by the camera's older one.
    ClearCallLog();
    // The pending 2000 and the camera's 300 differ on purpose. The read has to return 300 without
    // overwriting the pending value, otherwise the tick would have nothing new to write and the
    // user's slider move would be lost.
    controller->UpdateSliderFeatures(2000.0, Tarvello::Exposure);
    EXPECT_EQ(300.0, controller->GetCurrentExposure()) << "what the camera has now";
    Invoke("MonitorExposureTimeAndTemperature");
    EXPECT_EQ(std::vector<std::string>({"2000"}), Writes("ExposureTime"));
}

TEST_F(QueriesTest, RangesWithoutTheFeaturesHaveAMaximumOfZero)
{
    CameraProfile profile = TestSupport::MakeBasicProfile("NORANGE");
    profile.RemoveFeature("Gain");
    Open(profile);
    EXPECT_EQ(0.0, controller->GetExposureRange().second);
    EXPECT_EQ(0.0, controller->GetGainRange().second);
    EXPECT_EQ(0.0, controller->GetCurrentExposure());
}

// Reading the gain takes two steps, finding the feature and reading its value, and either can
// fail. Both give 0.0, so only the error code in the signal tells them apart: the time-out code
// for the read, -3 for the lookup.
TEST_F(QueriesTest, CurrentGainReportsTheCodeOfTheFailingStep)
{
    CameraProfile profile = TestSupport::MakeBasicProfile("GAIN");
    Open(profile);
    EXPECT_EQ(1.5, controller->GetCurrentGain());
    EXPECT_TRUE(log->Entries().isEmpty());
    InjectFault(Fault::OnFeature("Gain", "GetValue", LmrErrorTimeout));
    EXPECT_EQ(0.0, controller->GetCurrentGain());
    InjectFault(Fault::OnFeature("Gain", "GetFeatureByName", LmrErrorNotFound));
    EXPECT_EQ(0.0, controller->GetCurrentGain());
    EXPECT_EQ(QStringList({QString("ErrorSignal(Cannot retrieve the current value of 'Gain'. Error: %1)").arg(LmrErrorTimeout),
                           "ErrorSignal(Cannot retrieve the current value of 'Gain'. Error: -3)"}),
              log->Take());
}

// The substitute -999.0 lies far outside real temperatures and appears in three situations. Only
// the failed lookup sends a message; a failed read and a camera without temperature control stay
// silent.
TEST_F(QueriesTest, TemperatureSetpointValueAndItsSubstitutes)
{
    Open(FullProfile());
    EXPECT_TRUE(controller->IsTemperatureControlAvailable());
    EXPECT_EQ(20.0, controller->GetCurrentTemperatureSetpointValue());
    InjectFault(Fault::OnFeature("SensorTemperatureSetpointValue", "GetValue", LmrErrorTimeout));
    EXPECT_EQ(-999.0, controller->GetCurrentTemperatureSetpointValue());
    EXPECT_TRUE(log->Entries().isEmpty()) << "a failed read is not reported";
    InjectFault(Fault::OnFeature("SensorTemperatureSetpointValue", "GetFeatureByName", LmrErrorNotFound));
    EXPECT_EQ(-999.0, controller->GetCurrentTemperatureSetpointValue());
    EXPECT_EQ(QStringList({"ErrorSignal(Cannot retrieve the current 'SensorTemperatureSetpointValue'. Error: -3)"}),
              log->Take());

    Select("FULL");
    // The controller uses the SDK, so it goes before the shutdown. The virtual cameras are cleared
    // last, which leaves COLD as the only camera of the second half.
    controller.reset();
    LmrApi::LmrSystem::GetInstance().Shutdown();
    LmrApi::Virtual::Reset();
    Open(TestSupport::MakeBasicProfile("COLD"));
    EXPECT_FALSE(controller->IsTemperatureControlAvailable());
    EXPECT_EQ(-999.0, controller->GetCurrentTemperatureSetpointValue());
    EXPECT_TRUE(log->Entries().isEmpty());
}

TEST_F(QueriesTest, PixelFormatFamilyAndVersionTexts)
{
    Open(FullProfile());
    EXPECT_EQ("Mono8", controller->GetCurrentPixelFormat().toStdString());
    EXPECT_EQ("Quorral Pro", controller->getCurrentCameraFamilyName());
    LmrVersionInfo version;
    ASSERT_EQ(LmrErrorSuccess, LmrApi::LmrSystem::GetInstance().QueryVersion(version));
    EXPECT_EQ(QString("%1.%2.%3").arg(version.major).arg(version.minor).arg(version.patch), controller->GetVersion());

    // Both faults can be set up together because each is bound to its own feature and waits for
    // the read of that feature.
    InjectFault(Fault::OnFeature("PixelFormat", "GetValue", LmrErrorTimeout));
    InjectFault(Fault::OnFeature("DeviceFamilyName", "GetValue", LmrErrorTimeout));
    EXPECT_TRUE(controller->GetCurrentPixelFormat().isEmpty());
    EXPECT_TRUE(controller->getCurrentCameraFamilyName().empty());
    controller->SetNewIndex(-1, QString());
    EXPECT_TRUE(controller->GetCurrentPixelFormat().isEmpty());
}

TEST_F(QueriesTest, ReversalIsSwitchedOffWhereItIsOn)
{
    // The cases show that the result is true when a reversal that was on has been switched off. An
    // axis that is already off gets no write, and a refused write gives false although the attempt
    // still appears in the recorded writes, as the last row expects.
    const struct
    {
        bool x;
        bool y;
        bool failWrite;
        bool result;
        std::vector<std::string> xWrites;
    } cases[] = {{true, false, false, true, {"false"}},
                 {false, false, false, false, {}},
                 {true, true, false, true, {"false"}},
                 {true, false, true, false, {"false"}}};
    int run = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(run);
        Profiles::OrbenoOptions options;
        // The number is raised only after the trace took it, so trace 0 belongs to camera REV0,
        // and each round has an id of its own.
        options.id = "REV" + std::to_string(run++);
        CameraProfile profile = Profiles::MakeOrbenoProfile(options);
        profile.FindFeature("ReverseX")->boolValue = c.x;
        profile.FindFeature("ReverseY")->boolValue = c.y;
        Open(profile);
        if (c.failWrite)
            InjectFault(Fault::OnFeature("ReverseX", "SetValue", LmrErrorInvalidAccess));
        EXPECT_EQ(c.result, controller->SetOffReverseXY());
        EXPECT_EQ(c.xWrites, Writes("ReverseX"));
        EXPECT_EQ(c.y ? std::vector<std::string>{"false"} : std::vector<std::string>{}, Writes("ReverseY"));
        controller.reset();
        LmrApi::LmrSystem::GetInstance().Shutdown();
        LmrApi::Virtual::Reset();
    }
}

// Two kinds of failure have to stay distinguishable: a camera without the command throws a system
// exception with a text, while a command that the camera refuses throws a feature exception
// carrying the SDK's error code.
TEST_F(QueriesTest, ResetRestartsTheCameraOrSaysWhyNot)
{
    Open(TestSupport::MakeBasicProfile("NORESET"));
    try
    {
        controller->ResetCamera();
        ADD_FAILURE() << "no exception";
    }
    catch (const QRV::System::Exception& error)
    {
        EXPECT_EQ("Cannot reset camera: DeviceReset feature not available!", error.GetMessage());
    }
    controller.reset();
    LmrApi::LmrSystem::GetInstance().Shutdown();
    LmrApi::Virtual::Reset();

    CameraProfile resettable = Orbeno("RESET");
    // The camera must stay away long enough for the first wait below to see the list without it; a
    // restart that is too quick could slip between two looks.
    resettable.functions.rebootMs = 1500;
    Open(resettable);
    InjectFault(Fault::OnFeature("DeviceReset", "RunCommand", LmrErrorTimeout));
    try
    {
        controller->ResetCamera();
        ADD_FAILURE() << "a refused reset passed for one that happened";
    }
    catch (const QRV::FeatureHelper::Exception& error)
    {
        EXPECT_EQ(LmrErrorTimeout, error.GetError());
    }
    // The refused attempt used up the fault, so the next reset goes through. The spy is connected
    // before that call, as a signal sent during it would otherwise be missed.
    QSignalSpy disconnected(controller.get(), &AsynchronousCameraController::CameraDisconnected);
    controller->ResetCamera();
    EXPECT_TRUE(WaitUntil([&] { return disconnected.count() == 1 && !RowIds().contains("RESET"); }))
        << "the camera drops off";
    EXPECT_TRUE(WaitUntil([&] { return RowIds().contains("RESET"); })) << "and comes back";
}

// The camera is in the list but not selected, so what is tested is the missing selection and not
// an empty list.
TEST_F(QueriesTest, WithoutASelectedCameraEveryOperationAnswersItsSubstitute)
{
    ASSERT_EQ(LmrErrorSuccess, AddCamera(FullProfile()));
    cameraId = "FULL";
    Create();
    // Drops the calls made while the controller started, so that the final check for feature calls
    // covers only the operations below.
    ClearCallLog();
    log = std::make_unique<ControllerTest::ControllerSignalLog>(*controller);
    // These calls return nothing. Their proof comes at the end: no unexpected signal and no
    // feature call on the SDK.
    controller->SetCameraSettings();
    controller->RestoreSettingsToDefault();
    controller->UpdateSliderFeatures(1.0, Tarvello::Gain);
    controller->UpdateSliderFeatures(1.0, Tarvello::SetPointValue);
    controller->UpdateComboboxFeatures("1", Tarvello::SetPointSelector);
    controller->UpdateComboboxFeatures("On", Tarvello::TemperatureControlMode);
    controller->SetNucModeValue("On");
    controller->SetPixelFormat("Mono8");
    controller->SetExposureMode(2);
    controller->SetGainMode(1);
    Invoke("ExposureSliderAutoChange");
    Invoke("GainSliderAutoChange");
    Invoke("MonitorExposureTimeAndTemperature");
    controller->OnActivateSetpoint();
    EXPECT_EQ(QPoint(0, 0), controller->GetMaxWidthHeight());
    EXPECT_EQ(0.0, controller->GetExposureRange().second);
    EXPECT_EQ(0.0, controller->GetGainRange().second);
    EXPECT_EQ(0.0, controller->GetCurrentExposure());
    EXPECT_TRUE(controller->GetCurrentPixelFormat().isEmpty());
    EXPECT_TRUE(controller->getCurrentCameraFamilyName().empty());
    EXPECT_FALSE(controller->SetOffReverseXY());
    EXPECT_THROW(controller->ResetCamera(), QRV::System::Exception);
    EXPECT_EQ(0.0, controller->GetCurrentGain());
    // Two operations speak up even without a camera: the activation still sends its done signal,
    // so that a waiting button is released, and the gain query reports -3.
    EXPECT_EQ(QStringList({"SendSetpointActivationDone()", "ErrorSignal(Cannot retrieve the current value of 'Gain'. Error: -3)"}),
              log->Take());
    EXPECT_TRUE(FeatureCalls().empty());
}

} // namespace
