/*
 * Runs the settings panel and the camera controller together against a virtual camera, so that a
 * value travels the whole way from SDK feature to widget and back. Each test first opens the
 * camera and connects both ends, then lets SetCameraSettings fill the panel, and only afterwards
 * plays the operator or a periodic tick. The checks read the widgets, the camera's stored feature
 * values and the SDK call log, which also reveals writes that should not have happened.
 */
#include "ControllerOpsTestSupport.h" // also prints QString in failures

#include "Source/CameraOptionPanel.h"
#include "Source/Tarvello.h"

#include <LmrApi/Virtual/VirtualCameras.h>

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace LmrApi::Virtual;
using ControllerTest::SelectedCameraFixture;

namespace {

// The settings panel on an opened virtual camera, wired to the controller the way the main window wires them.
class LivePanelTest : public SelectedCameraFixture
{
protected:
    // Call this once per test and before SetCameraSettings: the read-out arrives through these
    // signals, and a second call would double the connections, so that one choice would be written
    // twice.
    void OpenAndWire()
    {
        Open(FullProfile());
        using C = AsynchronousCameraController;
        using P = CameraOptionPanel;
        C* c = controller.get();
        P* p = &panel;
        QObject::connect(c, &C::SendSlidersValues, p, &P::SetSliders);
        QObject::connect(c, &C::SendPixelFormats, p, &P::SetPixelFormats);
        QObject::connect(c, &C::SendLockSliders, p, &P::LockChosenSliders);
        QObject::connect(c, &C::SendUpdatedSLiderValue, p, &P::SetUpdatedSliderValues);
        QObject::connect(c, &C::SendTemperatureControlStateValue, p, &P::OnControlStateChanged);
        QObject::connect(c, &C::SendActiveSetpointValue, p, &P::OnActiveSetpointChanged);
        QObject::connect(c, &C::SendComboboxValues, p, &P::SetUpdatedComboboxValues);
        QObject::connect(c, &C::SendNucModeValues, p, &P::SetNucModeValues);
        QObject::connect(c, &C::SencNucDatasetDescription, p, &P::SetNucDescription);
        QObject::connect(c, &C::SendTemperatureControlEnabled, p, &P::InitTemperatureWidgets);
        QObject::connect(c, &C::SendNucControlEnabled, p, &P::InitNucWidgets);
        QObject::connect(c, &C::SendSetpointActivationDone, p, &P::ReleaseSetpointButton);
        // From here the signals run from panel to controller and close a loop with the connections
        // above: if the panel emitted while being filled, the read-out would be written back.
        // SendNewPixelFormat is not connected, so a format pick stays in the panel here.
        QObject::connect(p, &P::SendChangedSliderValue, c, &C::UpdateSliderFeatures);
        QObject::connect(p, &P::SendChangedComboboxValue, c, &C::UpdateComboboxFeatures);
        QObject::connect(p, &P::SendActivateSetpoint, c, &C::OnActivateSetpoint);
        QObject::connect(p, &P::SendNucModeValue, c, &C::SetNucModeValue);
    }

    // The features the SDK was asked to store a value in on this camera, in order.
    std::vector<std::string> AllWrites() const
    {
        std::vector<std::string> written;
        for (const CallRecord& call : GetCallLog())
            if (call.target == CallTarget::Feature && call.cameraId == cameraId && call.operation == "SetValue")
                written.push_back(call.feature);
        return written;
    }

    static void Release(QSlider* slider, int position)
    {
        // Leaving the down state makes Qt emit sliderReleased; setValue alone would only give
        // valueChanged.
        slider->setSliderDown(true);
        slider->setValue(position);
        slider->setSliderDown(false);
    }

    CameraOptionPanel panel;
    Ui_CameraOptionsPanel& ui = panel.ui;
};

TEST_F(LivePanelTest, ReadOutFillsThePanelAndWritesNothingBack)
{
    OpenAndWire();
    controller->SetCameraSettings();

    EXPECT_TRUE(AllWrites().empty()) << "showing the camera's settings must not change them";
    // Linear sliders hold hundredths, so a gamma range of 0.25 to 4.00 becomes 25 to 400. Exposure
    // counts decades instead: 10 000 lies three of five decades above 10, which is 3/5 of the 1
    // 000 000 steps.
    EXPECT_EQ(ui.sliderGamma->minimum(), 25);
    EXPECT_EQ(ui.sliderGamma->maximum(), 400);
    EXPECT_EQ(ui.sliderGamma->value(), 100);
    EXPECT_EQ(ui.currentGammaLabel->text(), "1.00");
    EXPECT_EQ(ui.maxGainLabel->text(), "24.0");
    EXPECT_EQ(ui.sliderExposure->value(), 600000) << "10 000 on a logarithmic 10..1 000 000";
    EXPECT_EQ(ui.currentExposureLabel->text(), "10000.000");
    EXPECT_EQ(ui.sliderBlacklvl->maximum(), 6400);
    EXPECT_EQ(ui.sliderBlacklvl->value(), 400);
    EXPECT_EQ(ui.pixelFormatComboBox->count(), 3);
    EXPECT_EQ(ui.pixelFormatComboBox->currentText(), "Mono8");
    EXPECT_FALSE(ui.debayeringOnOff->isEnabled()) << "a mono camera has nothing to debayer";
    EXPECT_TRUE(ui.frameTemperatureControl->isEnabled());
    EXPECT_EQ(ui.editControlState->text(), "Stable");
    EXPECT_EQ(ui.cmbControlMode->currentText(), "On");
    EXPECT_EQ(ui.cmbSetpointSelector->count(), 4);
    EXPECT_EQ(ui.editSetpointValue->text(), "20.0");
    EXPECT_EQ(ui.cmbNucMode->currentText(), "Off");
    EXPECT_EQ(ui.lblDatasetActiveDescr->text(), "No dataset active");
}

TEST_F(LivePanelTest, TheOperatorsSliderEditAndBoxChoicesReachTheCamera)
{
    OpenAndWire();
    controller->SetCameraSettings();
    // Drops the calls made by opening and read-out, so that the list at the end holds the
    // operator's writes alone.
    ClearCallLog();

    Release(ui.sliderGain, 1234);
    EXPECT_DOUBLE_EQ(FloatValue("Gain"), 12.34);
    ui.currentGammaLabel->clear();
    QTest::keyClicks(ui.currentGammaLabel, "2.5");
    QTest::keyClick(ui.currentGammaLabel, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(FloatValue("Gamma"), 2.5);
    // 500 lies above the maximum of 64 (slider position 6400), so both the edit and the camera end
    // at 64.
    ui.currentBlacklvlLabel->clear();
    QTest::keyClicks(ui.currentBlacklvlLabel, "500");
    QTest::keyClick(ui.currentBlacklvlLabel, Qt::Key_Return);
    EXPECT_EQ(ui.currentBlacklvlLabel->text(), "64");
    EXPECT_DOUBLE_EQ(FloatValue("BlackLevel"), 64.0);

    // 800 000 of 1 000 000 steps is four of five decades above 10, hence 100 000; the tolerance
    // below covers rounding in the logarithmic conversion.
    Release(ui.sliderExposure, 800000);
    EXPECT_TRUE(Writes("ExposureTime").empty()) << "exposure waits for the monitor tick";
    Invoke("MonitorExposureTimeAndTemperature");
    EXPECT_NEAR(FloatValue("ExposureTime"), 100000.0, 1.0);

    ui.cmbControlMode->setCurrentText("Off");
    EXPECT_EQ(TextValue("SensorTemperatureControlMode"), "Off");
    ui.cmbNucMode->setCurrentText("On");
    EXPECT_EQ(TextValue("NUCMode"), "On");
    // Changing the slot replaces the 20.0 shown so far. That returned value must not be sent on as
    // a new set-point; the list below would show such a write.
    ui.cmbSetpointSelector->setCurrentText("2");
    EXPECT_EQ(IntegerValue("SensorTemperatureSetpointSelector"), 2);
    EXPECT_EQ(ui.editSetpointValue->text(), "0.0") << "the new slot's set-point comes back to the panel";

    EXPECT_EQ(AllWrites(), (std::vector<std::string>{"Gain", "Gamma", "BlackLevel", "ExposureTime",
                                                     "SensorTemperatureControlMode", "NUCMode",
                                                     "SensorTemperatureSetpointSelector"}))
        << "each choice is written once";
}

TEST_F(LivePanelTest, AutomaticGainIsShownWithoutBeingWrittenBack)
{
    OpenAndWire();
    controller->SetCameraSettings();
    controller->SetGainMode(2);
    // Cleared after the mode change, so that anything written by that call is not counted against
    // the poll.
    ClearCallLog();

    Invoke("GainSliderAutoChange");
    EXPECT_TRUE(Writes("Gain").empty());
    // The expectation is computed from the camera's current gain: the slider takes it in
    // hundredths, the edit shows one decimal.
    EXPECT_EQ(ui.sliderGain->value(), std::lround(FloatValue("Gain") * 100));
    EXPECT_EQ(ui.currentGainLabel->text(), QString::number(FloatValue("Gain"), 'f', 1));
}

} // namespace
