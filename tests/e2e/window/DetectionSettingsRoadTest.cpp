#include "WindowRoad.h"

#include "Source/AutomaticDetectorDialog.h"

#include <LmrApi/Virtual/Device.h>
#include <LmrApi/Virtual/Fault.h>
#include <LmrApi/Virtual/TestControl.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <ostream>
#include <string>

using namespace WindowRoad;

namespace {

class DetectionSettingsRoadTest : public WindowRoadTest
{
protected:
    AutomaticDetectorDialog* OpenSettingsPage()
    {
        QTest::mouseClick(PanelButton("automaticDetectionButton"), Qt::LeftButton);
        AutomaticDetectorDialog* dialog = Access().DetectionDialog();
        EXPECT_TRUE(dialog && dialog->isVisible());
        if (!dialog)
            return nullptr;
        QTest::mouseClick(dialog->findChild<QPushButton*>("configureButton"), Qt::LeftButton);
        return dialog;
    }

    // Clicks into the field and types over its text, key by key.
    static void TypeOver(QLineEdit* field, const QString& text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    static double CameraGain(const LmrApi::Virtual::DevicePtr& device)
    {
        double gain = -1.0;
        device->Features().GetFloat("Gain", gain);
        return gain;
    }

    // Waits until the run has ended with a result page and goes back to the settings page.
    void EndRun(AutomaticDetectorDialog* dialog)
    {
        auto* configure = dialog->findChild<QPushButton*>("closeButton");
        ASSERT_TRUE(WaitUntil([&] { return configure->isVisible(); }));
        QTest::mouseClick(configure, Qt::LeftButton);
    }
};

// The detection's Gain field refuses text that is no number as the operator types it, and Start then starts
// nothing; a number is taken when Start is pressed right after typing it, and one beyond the camera's range is
// shown as the gain the camera gets. Judged by the gain the virtual camera holds.
TEST_F(DetectionSettingsRoadTest, GainFieldShowsTheGainTheCameraGetsOrRefusesTheText)
{
    const CorrectionCamera camera = CameraNamed("Orbeno");
    const LmrApi::Virtual::DevicePtr device = LmrApi::Virtual::GetDevice(camera.id);
    const LmrApi::Virtual::FeatureProfile gainFeature = device->Features().Get("Gain");
    ASSERT_GT(gainFeature.floatMaximum, 5.5);
    // A gain other than 0, so that a run that took the text as 0 would show in the camera.
    ASSERT_EQ(device->Features().SetFloat("Gain", 3.0), LmrErrorSuccess);
    PickCamera(camera.id);
    const double gainBefore = CameraGain(device);
    ASSERT_EQ(gainBefore, 3.0);

    AutomaticDetectorDialog* dialog = OpenSettingsPage();
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->findChild<QLineEdit*>("currentGainLabel");
    auto* start = dialog->findChild<QPushButton*>("startDetectionButton");
    auto* refusal = dialog->findChild<QLabel*>("gainInvalidLabel");
    ASSERT_TRUE(field && start && field->isVisible());
    ASSERT_NE(refusal, nullptr);

    TypeOver(field, "abc");
    Grab("gain refused", dialog);
    EXPECT_TRUE(refusal->isVisible());
    EXPECT_EQ(refusal->text(), "Gain must be a number.");
    EXPECT_FALSE(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_TRUE(start->isVisible()) << "a run started";
    EXPECT_FALSE(Access().ExposureCheckTimer().isActive());
    EXPECT_EQ(field->text(), "abc");
    EXPECT_DOUBLE_EQ(CameraGain(device), gainBefore);

    TypeOver(field, "5.5");
    EXPECT_FALSE(refusal->isVisible());
    ASSERT_TRUE(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return CameraGain(device) == 5.5; })) << CameraGain(device);
    EndRun(dialog);

    TypeOver(field, "99999");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QString::number(gainFeature.floatMaximum, 'g', 6));
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return CameraGain(device) == gainFeature.floatMaximum; })) << CameraGain(device);
    EndRun(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
}

// How the camera answers the detection's question for its gain range.
struct NoGainRange
{
    const char* name;
    LmrErrorType code; // 0 answers success and tells nothing, so both limits stay 0
};

void PrintTo(const NoGainRange& c, std::ostream* out)
{
    *out << c.name;
}

class DetectionWithoutGainRangeTest : public DetectionSettingsRoadTest,
                                      public ::testing::WithParamInterface<NoGainRange>
{
};

// A camera that gives the detection no usable gain range holds the typed gain to none: the run takes the gain
// typed, as the camera holds it afterwards, and not a 0 from the missing range. The settings panel keeps the
// range it read before.
TEST_P(DetectionWithoutGainRangeTest, TheTypedGainIsTakenAsItIs)
{
    const CorrectionCamera camera = CameraNamed("Orbeno");
    const LmrApi::Virtual::DevicePtr device = LmrApi::Virtual::GetDevice(camera.id);
    ASSERT_GT(device->Features().Get("Gain").floatMaximum, 5.5);
    ASSERT_EQ(device->Features().SetFloat("Gain", 3.0), LmrErrorSuccess);
    PickCamera(camera.id);
    // Once without the fault, so that the settings panel has read the camera's own range before.
    AutomaticDetectorDialog* first = OpenSettingsPage();
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first->findChild<QPushButton*>("exitButton"), Qt::LeftButton);

    LmrApi::Virtual::Fault fault =
        LmrApi::Virtual::Fault::OnFeature("Gain", "GetRange", GetParam().code, LmrApi::Virtual::FaultMode::Always);
    fault.cameraId = camera.id;
    const int faultId = LmrApi::Virtual::InjectFault(fault);
    AutomaticDetectorDialog* dialog = OpenSettingsPage();
    LmrApi::Virtual::RemoveFault(faultId);
    ASSERT_NE(dialog, nullptr);
    auto* field = dialog->findChild<QLineEdit*>("currentGainLabel");
    auto* start = dialog->findChild<QPushButton*>("startDetectionButton");
    ASSERT_TRUE(field && start && field->isVisible());

    TypeOver(field, "5.5");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), "5.5");
    ASSERT_TRUE(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    EndRun(dialog);
    EXPECT_EQ(CameraGain(device), 5.5);
    QTest::mouseClick(dialog->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
}

INSTANTIATE_TEST_SUITE_P(Answers, DetectionWithoutGainRangeTest,
                         ::testing::Values(NoGainRange{"RangeRefused", LmrErrorInternalFault},
                                           NoGainRange{"RangeOfNothing", LmrErrorSuccess}),
                         [](const ::testing::TestParamInfo<NoGainRange>& info) { return std::string(info.param.name); });

}
