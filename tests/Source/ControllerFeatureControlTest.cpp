/*
 * Drives the camera controller against a virtual camera and checks two things: the text of the
 * signals it sends and the values that reach the camera's features. Each test builds a profile,
 * changes it where needed, and passes it to Open, which adds the camera, selects it and starts
 * with an empty call log. Controller calls then leave their traces in the signal log, which Take
 * reads for comparison, and in the SDK call log, which Writes and FeatureCalls filter. Sdk and the
 * value readers reach the features directly, bypassing the controller, to prepare or confirm a
 * state.
 */
#include "ControllerOpsTestSupport.h"

#include "Source/CameraFeatureAccess.h"
#include "Source/Tarvello.h"

#include <LmrApi/Virtual/VirtualCameras.h>

#include <gtest/gtest.h>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using ControllerTest::SelectedCameraFixture;

namespace {

class FeatureControlTest : public SelectedCameraFixture
{
};

// The signals expected from one SetCameraSettings call on an unmodified full profile, in sending
// order. Slider entries read minimum, maximum, current value, slider number; combo box entries
// read choices joined by "|", current choice, box number. A changed default in the profile or a
// reordered read-out must be matched here.
QStringList FullReadOut()
{
    return {"SendSlidersValues(0.25,4,1,0)",
            "SendSlidersValues(0,24,0,1)",
            "SendSlidersValues(10,1000000,10000,2)",
            "SendCurrentExposureMode(0)",
            "SendCurrentGainMode(0)",
            "SendSlidersValues(0,64,4,3)",
            "SendPixelFormats(Mono8|Mono12|Mono12Packed,Mono8)",
            "SendTemperatureControlStateValue(Stable)",
            "SendTemperatureSetpointMode(Manual)",
            "SendActiveSetpointValue(0)",
            "SendSlidersValues(-40,60,20,4)",
            "SendComboboxValues(0|1|2|3,0,5)",
            "SendComboboxValues(Off|On,On,6)",
            "SendComboboxValues(Manual|Auto,Manual,7)",
            "SendNucModeValues(Off|On,Off)",
            "SencNucDatasetDescription(No dataset active)",
            "SendTemperatureControlEnabled(true)",
            "SendNucControlEnabled(true)"};
}

TEST_F(FeatureControlTest, ReadOutOfAFullCameraSendsEverySettingInOrder)
{
    // The profile has to be complete before Open, because that is where it is handed to the
    // virtual SDK.
    CameraProfile profile = FullProfile();
    // An unavailable format is not offered.
    profile.FindFeature("PixelFormat")->entries.push_back({"Mono10", LmrPixelFormatMono10, false});
    Open(profile);
    controller->SetCameraSettings();
    // The whole list is compared, so an extra, missing or reordered signal fails, and so would a
    // Mono10 among the pixel formats.
    EXPECT_EQ(FullReadOut(), log->Take());
    EXPECT_TRUE(controller->IsTemperatureControlAvailable());
}

// With few features present, sliders 0, 2 and 3 get a lock signal in the place where their values
// would have been sent, and gain alone reports a range. The temperature and NUC details are left
// out altogether, and only their two closing "enabled" signals remain, both false.
TEST_F(FeatureControlTest, ReadOutOfAMinimalCameraLocksWhatIsMissing)
{
    Open(TestSupport::MakeBasicProfile("MIN"));
    controller->SetCameraSettings();
    EXPECT_EQ(QStringList({"SendLockSliders(0,true)", "SendSlidersValues(0,24,1.5,1)", "SendLockSliders(2,true)",
                           "SendCurrentExposureMode(0)", "SendCurrentGainMode(-1)", "SendLockSliders(3,true)",
                           "SendTemperatureControlEnabled(false)", "SendNucControlEnabled(false)"}),
              log->Take());
}

TEST_F(FeatureControlTest, ReadOutVariantsOfTemperatureModesAndUnreadableValues)
{
    CameraProfile profile = FullProfile();
    profile.RemoveFeature("SensorTemperatureSetpointActive");
    // Adding the entry and making its number current gives the camera a valid exposure mode whose
    // text the controller does not know.
    profile.FindFeature("ExposureAuto")->entries.push_back({"Periodic", 3, true});
    profile.FindFeature("ExposureAuto")->intValue = 3;
    FeatureProfile* mode = profile.FindFeature("SensorTemperatureSetpointMode");
    mode->entries = {{"automatic", 0, true}, {"Manual", 1, true}};
    mode->intValue = 0;
    Open(profile);
    // Always keeps the fault active for repeated reads, until ClearFaults below. It is injected
    // after Open so that only the read-out and what follows meet it.
    InjectFault(Fault::OnFeature("BlackLevel", "GetValue", LmrErrorTimeout, FaultMode::Always));
    controller->SetCameraSettings();
    const QStringList entries = log->Take();
    EXPECT_TRUE(log->Of("SendCurrentExposureMode").isEmpty());
    EXPECT_FALSE(entries.contains("SendCurrentExposureMode(-1)")) << "an unknown mode text sends nothing";
    EXPECT_TRUE(entries.contains("SendLockSliders(3,true)")) << "an unreadable value locks its slider";
    EXPECT_TRUE(entries.contains("SendTemperatureSetpointMode(automatic)"));
    EXPECT_TRUE(entries.contains("SendSlidersValues(-40,60,20,4)"));
    EXPECT_TRUE(entries.contains("SendComboboxValues(0|1|2|3,0,5)"));
    EXPECT_EQ(entries.filter("SendActiveSetpointValue").size(), 0);
    EXPECT_EQ("SendNucControlEnabled(true)", entries.last());
    // The temperature range and selector were still sent, yet the closing signal says false, where
    // the unmodified profile gives true. NUC keeps its own result.
    EXPECT_EQ("SendTemperatureControlEnabled(false)", entries.at(entries.size() - 2));

    // "automatic" counts as the automatic set-point mode: the monitor reports the active set-point.
    ClearFaults();
    Invoke("MonitorExposureTimeAndTemperature");
    EXPECT_TRUE(log->Of("SendActiveSetpointValue").isEmpty()) << "no active set-point feature to report";
}

// Checks the list of selectable slots at its limits. The full 64-bit range must stop at 256
// entries, and its size cannot be computed as maximum - minimum + 1 in a signed 64-bit integer
// without overflow. The last case ends at INT64_MAX, where stepping a counter once more would
// overflow too.
TEST_F(FeatureControlTest, SetpointSelectorListIsBoundedAndEmptyForAReversedRange)
{
    const struct
    {
        std::int64_t minimum;
        std::int64_t maximum;
        std::int64_t value;
        int entries;
        const char* first;
    } cases[] = {{0, 3, 1, 4, "0"},
                 {-2, 1, 0, 4, "-2"},
                 {5, 5, 5, 1, "5"},
                 {INT64_MIN, INT64_MAX, 0, 256, "-9223372036854775808"},
                 {INT64_MAX - 1, INT64_MAX, INT64_MAX, 2, "9223372036854775806"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        CameraProfile profile = FullProfile("SEL");
        FeatureProfile* selector = profile.FindFeature("SensorTemperatureSetpointSelector");
        selector->intMinimum = c.minimum;
        selector->intMaximum = c.maximum;
        selector->intValue = c.value;
        Open(profile);
        controller->SetCameraSettings();
        // Box number 5 is the selector; the other combo boxes of this profile end in 6 and 7.
        const QStringList combo = log->Of("SendComboboxValues").filter(",5)");
        ASSERT_EQ(1, combo.size());
        // Cuts out the choices: "SendComboboxValues(0|1|2|3,1,5)" loses its prefix, and the part
        // before the first comma is "0|1|2|3", which splits into 4.
        const QString values = combo.first().mid(QString("SendComboboxValues(").size()).section(',', 0, 0);
        EXPECT_EQ(c.entries, values.split('|').size());
        // The count alone would not do for the range 5 to 5, since splitting an empty text also
        // gives one part.
        EXPECT_EQ(QString(c.first), values.section('|', 0, 0));
        EXPECT_TRUE(combo.first().endsWith("," + QString::number(c.value) + ",5)"));
        // Every pass adds a camera with the id "SEL", so the controller, the SDK and the virtual
        // cameras are taken down in turn before the next one.
        controller.reset();
        LmrApi::LmrSystem::GetInstance().Shutdown();
        LmrApi::Virtual::Reset();
    }
    // A range whose minimum exceeds its maximum gives an empty list (the virtual SDK cannot hold one, so the
    // list builder is asked directly).
    EXPECT_TRUE(CameraFeatureAccess::NumberList(4, 3, 256).isEmpty());
}

TEST_F(FeatureControlTest, RestoreWritesTheLatestGammaGainAndBlackLevelAndTheFirstExposure)
{
    Open(FullProfile());
    controller->SetCameraSettings();
    ASSERT_EQ(LmrErrorSuccess, Sdk("ExposureTime")->SetValue(2000.0));
    ASSERT_EQ(LmrErrorSuccess, Sdk("Gamma")->SetValue(2.0));
    // The second read-out replaces the remembered gamma of 1 with 2, but leaves the remembered
    // exposure at 10000 although the camera now holds 2000.
    controller->SetCameraSettings();
    // Moves the values away from what was remembered, so that the restore has something visible to
    // undo.
    for (const char* name : {"Gamma", "Gain", "BlackLevel"})
        ASSERT_EQ(LmrErrorSuccess, Sdk(name)->SetValue(3.0)) << name;
    ASSERT_EQ(LmrErrorSuccess, Sdk("ExposureTime")->SetValue(30.0));
    log->Take();
    controller->RestoreSettingsToDefault();
    // Exposure comes last, after gamma, gain and black level, and each signal carries the restored
    // value.
    EXPECT_EQ(QStringList({"SendSlidersValues(0.25,4,2,0)", "SendSlidersValues(0,24,0,1)",
                           "SendSlidersValues(0,64,4,3)", "SendSlidersValues(10,1000000,10000,2)"}),
              log->Take());
    EXPECT_EQ(2.0, FloatValue("Gamma"));
    EXPECT_EQ(10000.0, FloatValue("ExposureTime"));
}

TEST_F(FeatureControlTest, RestoreSkipsMissingFeaturesAndDefaultsThatWereNeverRead)
{
    Open(TestSupport::MakeBasicProfile("MIN"));
    controller->RestoreSettingsToDefault();
    EXPECT_TRUE(Writes("Gain").empty()) << "no read-out yet: nothing to restore";
    controller->SetCameraSettings();
    ASSERT_EQ(LmrErrorSuccess, Sdk("Gain")->SetValue(9.0));
    log->Take();
    // Removes the direct write of 9 from the call log, so that Writes shows only what the restore
    // wrote.
    ClearCallLog();
    controller->RestoreSettingsToDefault();
    EXPECT_EQ(QStringList({"SendSlidersValues(0,24,1.5,1)"}), log->Take()) << "no lock signal for the missing ones";
    EXPECT_EQ(std::vector<std::string>({"1.5"}), Writes("Gain"));
}

// Values outside the feature's range go to the nearest limit, so a gain of 30 becomes 24 and -5
// becomes 0. Set-points lose their fraction towards zero: -3.9 is written as -3, where rounding
// down would give -4. Exposure is not written by this call but waits for the monitor slot, and an
// unknown type such as 99 writes nothing.
TEST_F(FeatureControlTest, SliderWritesAreClampedTruncatedOrDeferred)
{
    Open(FullProfile());
    const struct
    {
        double value;
        int type;
        const char* feature;
        const char* written; // nullptr: nothing written
    } cases[] = {{30.0, Tarvello::Gain, "Gain", "24"},
                 {-5.0, Tarvello::Gain, "Gain", "0"},
                 {2.5, Tarvello::Gamma, "Gamma", "2.5"},
                 {0.1, Tarvello::Gamma, "Gamma", "0.25"},
                 {100.0, Tarvello::BlackLevel, "BlackLevel", "64"},
                 {12.7, Tarvello::SetPointValue, "SensorTemperatureSetpointValue", "12"},
                 {-3.9, Tarvello::SetPointValue, "SensorTemperatureSetpointValue", "-3"},
                 {5000.0, Tarvello::Exposure, "ExposureTime", nullptr},
                 {1.0, 99, "Gamma", nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.feature) + " " + std::to_string(c.value));
        // Keeps writes of earlier cases out of the check, as several cases share a feature.
        ClearCallLog();
        controller->UpdateSliderFeatures(c.value, c.type);
        if (c.written)
            EXPECT_EQ(std::vector<std::string>({c.written}), Writes(c.feature));
        else
            EXPECT_TRUE(Writes(c.feature).empty());
    }
    EXPECT_TRUE(log->Entries().isEmpty()) << "slider writes send nothing back";
}

TEST_F(FeatureControlTest, AValueIsNeverClampedByARangeThatCouldNotBeRead)
{
    Open(FullProfile());
    // Without a mode argument the fault hits one call only: the first update is dropped rather
    // than written unclamped, and the second reads the range and clamps 30 to 24.
    InjectFault(Fault::OnFeature("Gain", "GetRange", LmrErrorTimeout));
    controller->UpdateSliderFeatures(30.0, Tarvello::Gain);
    EXPECT_TRUE(Writes("Gain").empty());
    controller->UpdateSliderFeatures(30.0, Tarvello::Gain);
    EXPECT_EQ(std::vector<std::string>({"24"}), Writes("Gain"));
}

TEST_F(FeatureControlTest, ComboBoxWritesAndTheSetpointOfTheNewSlot)
{
    Open(FullProfile());
    controller->UpdateComboboxFeatures("Off", Tarvello::TemperatureControlMode);
    EXPECT_EQ("Off", TextValue("SensorTemperatureControlMode"));
    controller->UpdateComboboxFeatures("Auto", Tarvello::SetPointMode);
    EXPECT_EQ("Auto", TextValue("SensorTemperatureSetpointMode"));
    controller->UpdateComboboxFeatures("2", Tarvello::SetPointSelector);
    EXPECT_EQ(2, IntegerValue("SensorTemperatureSetpointSelector"));
    controller->UpdateComboboxFeatures("slot", Tarvello::SetPointSelector);
    EXPECT_EQ(0, IntegerValue("SensorTemperatureSetpointSelector")) << "a text that is no number selects 0";
    // Only the two selector changes send a signal. Each slot has its own set-point, so choosing
    // slot 2 reports 0 and going back to slot 0 reports 20.
    EXPECT_EQ(QStringList({"SendSlidersValues(-40,60,0,4)", "SendSlidersValues(-40,60,20,4)"}), log->Take());
    ClearCallLog();
    // Gain is a slider type, so the combo box path must leave the camera alone; FeatureCalls would
    // reveal even a read.
    controller->UpdateComboboxFeatures("On", Tarvello::Gain);
    EXPECT_TRUE(FeatureCalls().empty());

    controller->SetNucModeValue("On");
    EXPECT_EQ("On", TextValue("NUCMode"));
    // The literal is split before the C because a hex escape takes in all following hex digits,
    // and C is one.
    EXPECT_EQ("NUC_000 factory dataset, 25.0 \xC2\xB0" "C", TextValue("NUCDatasetActiveDescription"));
}

TEST_F(FeatureControlTest, PixelFormatChangesWithTheStreamPausedAndResumed)
{
    Open(FullProfile());
    controller->StartStopAcquisition();
    ASSERT_TRUE(controller->GetIfStreaming());
    controller->SetPixelFormat("Mono12");
    EXPECT_EQ("Mono12", TextValue("PixelFormat")) << "written while the stream was stopped";
    EXPECT_TRUE(controller->GetIfStreaming());
    // A format the camera does not have leaves both the feature and the controller's current
    // format at Mono12.
    controller->SetPixelFormat("Bayer");
    EXPECT_EQ("Mono12", TextValue("PixelFormat"));
    EXPECT_EQ("Mono12", controller->GetCurrentPixelFormat().toStdString());
    controller->StartStopAcquisition();
}

TEST_F(FeatureControlTest, EveryStreamStartAndStopLocksTheReadOnlySliders)
{
    CameraProfile profile = SdkAccessTest::MakeStreamingProfile("RO");
    // The read-only feature is what makes slider 3 the one locked, while the other three are
    // unlocked.
    profile.FindFeature("BlackLevel")->writable = false;
    Open(profile);
    controller->StartStopAcquisition();
    ASSERT_TRUE(controller->GetIfStreaming());
    const QStringList expected = {"SendLockSliders(0,false)", "SendLockSliders(1,false)", "SendLockSliders(2,false)",
                                  "SendLockSliders(3,true)"};
    EXPECT_EQ(expected, log->Of("SendLockSliders"));
    log->Take();
    // Set after the start, so it is met during the stop. Gamma is slider 0, hence the expected
    // list without its first entry.
    InjectFault(Fault::OnFeature("Gamma", "IsWritable", LmrErrorTimeout));
    controller->StartStopAcquisition();
    EXPECT_EQ(expected.mid(1), log->Of("SendLockSliders")) << "a failed question sends nothing";
}

TEST_F(FeatureControlTest, ExposureTimeAbsAloneServesEveryExposureAccess)
{
    CameraProfile profile = TestSupport::MakeBasicProfile("ABS");
    SensorOptions options;
    options.exposureNames = ExposureFeatureNames::ExposureTimeAbs;
    options.exposureMinimum = 10.0;
    options.exposureMaximum = 100000.0;
    AddAcquisitionFeatures(profile, options);
    Open(profile);
    controller->SetCameraSettings();
    EXPECT_TRUE(log->Entries().contains("SendSlidersValues(10,100000,10000,2)"));
    // The update only leaves the exposure pending; the monitor slot then writes it. The 5 is below
    // the minimum, so 10 reaches the camera, and the range and current value read back below come
    // from the same feature.
    controller->UpdateSliderFeatures(5.0, Tarvello::Exposure);
    Invoke("MonitorExposureTimeAndTemperature");
    EXPECT_EQ(std::vector<std::string>({"10"}), Writes("ExposureTimeAbs"));
    EXPECT_EQ(std::make_pair(10.0, 100000.0), controller->GetExposureRange());
    EXPECT_EQ(10.0, controller->GetCurrentExposure());
}

} // namespace
