/*
 * Drives the camera options panel of a live main window over one virtual colour camera, DEV_C, and
 * checks both what the panel shows and what reaches the camera. Tests begin with StartCamera,
 * which lists the camera, builds the window and selects the row, and then open the panel through
 * the cameraOptionsButton or act on its boxes directly. Number and Text ask the camera itself,
 * past the window, so a stale display can't hide a wrong value. Writes counts records in the SDK
 * call log, so a test that needs an exact count clears the log just before the action.
 */
#include "MainWindowLiveTestSupport.h"

#include "tests/support/ModalDialogHelper.h"

#include "Source/CameraOptionPanel.h"
#include "Source/LoaderDialog.h"

#include <LmrApi/Virtual/VirtualCameras.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

namespace {

using MainWindowLive::LiveWindowFixture;

// A colour camera with defect pixel correction: Bayer RG 8 (current) and Mono 8.
LmrApi::Virtual::CameraProfile MakeColourCamera(const std::string& id)
{
    LmrApi::Virtual::CameraSettings settings;
    settings.kind = LmrApi::Virtual::CameraKind::Orbeno;
    settings.id = id;
    settings.model = "ORBENO 1800-60c";
    settings.serialNumber = "SN-" + id;
    settings.width = 64;
    settings.height = 64;
    settings.pixelFormats = {LmrPixelFormatBayerRG8, LmrPixelFormatMono8};
    return LmrApi::Virtual::MakeCamera(settings);
}

class MainWindowSettingsTest : public LiveWindowFixture
{
protected:
    // The camera has to be added before Build, since the window starts the SDK. An ASSERT that
    // fails in here leaves only this helper, and the test body goes on.
    void StartCamera(bool withFrames = true)
    {
        AddCamera(MakeColourCamera("DEV_C"));
        Build();
        // Set before Select, so that not even the first frame of the stream is complete. Tests let
        // frames through later with a count of 0.
        if (!withFrames)
            LmrApi::Virtual::InjectIncompleteFrames("DEV_C", 1000000);
        Select("DEV_C");
        // WaitForStartOver also waits for the progress dialog to go, so that a test opens the
        // panel with no start work left behind it.
        if (withFrames)
            ASSERT_TRUE(WaitForShownFrames(1) && WaitForStartOver());
        else
            ASSERT_TRUE(WaitForStreamStarted());
    }

    Ui_CameraOptionsPanel& Panel() { return access->optionPanel()->ui; }

    // Counts from the last ClearCallLog on, and only writes to DEV_C; reads of the same feature
    // are passed over.
    static int Writes(const std::string& feature)
    {
        int writes = 0;
        for (const LmrApi::Virtual::CallRecord& call : LmrApi::Virtual::GetCallLog())
            if (call.cameraId == "DEV_C" && call.feature == feature && call.operation == "SetValue")
                ++writes;
        return writes;
    }

    // EXPECT is used because the ASSERT macros compile only in functions that return void. A
    // failed value read leaves -1.0 as the result.
    static double Number(const std::string& feature)
    {
        LmrApi::FeaturePtr value;
        EXPECT_EQ(LmrErrorSuccess, Find("DEV_C")->GetFeatureByName(feature.c_str(), value));
        double number = -1.0;
        EXPECT_EQ(LmrErrorSuccess, value->GetValue(number));
        return number;
    }

    static std::string Text(const std::string& feature)
    {
        LmrApi::CameraPtr camera = Find("DEV_C");
        LmrApi::FeaturePtr value;
        EXPECT_EQ(LmrErrorSuccess, camera->GetFeatureByName(feature.c_str(), value));
        std::string text;
        EXPECT_EQ(LmrErrorSuccess, value->GetValue(text));
        return text;
    }
};

// Each SendSlidersValues signal marks a part of a read, so the count tells whether one took place.
// With 4 signals at the first opening, the count stays 4 at the second and becomes 8 after the
// camera was chosen again.
TEST_F(MainWindowSettingsTest, TheSettingsAreReadOncePerCamera)
{
    StartCamera();
    QSignalSpy sliders(access->controller(), &AsynchronousCameraController::SendSlidersValues);
    // The read has to be over when setChecked returns: the checks below follow without running the
    // event loop.
    access->ui().cameraOptionsButton->setChecked(true);
    EXPECT_TRUE(access->optionPanel()->isVisible());
    EXPECT_EQ(access->ui().labelOptions->styleSheet(), "color:white; background:none;");
    EXPECT_TRUE(access->cameraSettingsRead());
    EXPECT_FALSE(access->loaderDialog()->isVisible());
    const int firstRead = sliders.count();
    EXPECT_GE(firstRead, 4);
    Grab("settings-panel-open");

    access->ui().cameraOptionsButton->setChecked(false);
    EXPECT_FALSE(access->optionPanel()->isVisible());
    EXPECT_EQ(access->ui().labelOptions->styleSheet(), "color: #dbdbdb; background:none;");
    access->ui().cameraOptionsButton->setChecked(true);
    EXPECT_EQ(sliders.count(), firstRead);

    // Choosing the camera again reads them again at the next opening.
    access->ui().cameraOptionsButton->setChecked(false);
    Select("DEV_C");
    ASSERT_TRUE(WaitForFirstFrame());
    EXPECT_FALSE(access->cameraSettingsRead());
    access->ui().cameraOptionsButton->setChecked(true);
    EXPECT_EQ(sliders.count(), 2 * firstRead);
}

TEST_F(MainWindowSettingsTest, RestoreAsksFirstAndPutsBackTheValuesRead)
{
    StartCamera();
    access->ui().cameraOptionsButton->setChecked(true);
    // Taken after the panel was opened, so it is the value the window read and has to put back.
    const double gainRead = Number("Gain");
    ASSERT_NE(gainRead, 7.5);
    LmrApi::FeaturePtr gain;
    ASSERT_EQ(LmrErrorSuccess, Find("DEV_C")->GetFeatureByName("Gain", gain));
    // Written straight to the camera, so the window still holds the older value. Without this
    // difference a restore couldn't be told from doing nothing.
    ASSERT_EQ(LmrErrorSuccess, gain->SetValue(7.5));
    // Drops the record of the test's own write, which Writes("Gain") would otherwise count.
    LmrApi::Virtual::ClearCallLog();

    // Starts as true, so that the check below fails if the callback never runs.
    bool progressShown = true;
    {
        // The block ends this helper before the second one is made for the confirming click.
        ModalDialogHelper dialogs;
        dialogs.clickButton("cancelButton", [&](QWidget*) { progressShown = access->loaderDialog()->isVisible(); });
        QTest::mouseClick(Panel().restoreDefaultButton, Qt::LeftButton);
        ASSERT_EQ(dialogs.handled(), 1);
        EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "Are you sure? \nReset camera settings");
    }
    EXPECT_FALSE(progressShown);
    EXPECT_FALSE(access->loaderDialog()->isVisible());
    EXPECT_EQ(Writes("Gain"), 0);
    EXPECT_DOUBLE_EQ(Number("Gain"), 7.5);

    ModalDialogHelper dialogs;
    dialogs.clickButton("confirmButton");
    QTest::mouseClick(Panel().restoreDefaultButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_DOUBLE_EQ(Number("Gain"), gainRead);
    EXPECT_FALSE(access->loaderDialog()->isVisible());
    // A null cursor shows that no override cursor was left set after the restore.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowSettingsTest, APixelFormatChoiceCountsOnlyAfterTheFirstFrame)
{
    StartCamera(false);
    // The camera sends no complete frame; the watchdog ends the start and the panel can be opened.
    ModalDialogHelper watchdog;
    watchdog.clickButton("confirmButton");
    // Ten seconds without a frame.
    access->cameraStartTicks() = 19;
    // With the counter at 19 this one direct call ends the start, and the test needn't wait. It
    // opens a modal dialog, which is why the answer was prepared first.
    access->checkCameraStart();
    access->ui().cameraOptionsButton->setChecked(true);
    QComboBox* formats = Panel().pixelFormatComboBox;
    ASSERT_EQ(formats->currentText(), "BayerRG8");
    const int mono = formats->findText("Mono8");
    ASSERT_GE(mono, 0);

    LmrApi::Virtual::ClearCallLog();
    // The choice is refused as a whole: nothing is written, and the box goes back by itself.
    formats->setCurrentIndex(mono);
    EXPECT_EQ(Writes("PixelFormat"), 0);
    EXPECT_EQ(Text("PixelFormat"), "BayerRG8");
    EXPECT_EQ(formats->currentText(), "BayerRG8") << "the box shows the camera's format again";

    // The stream is still running after the watchdog's message, so complete frames arrive without
    // selecting the camera again.
    LmrApi::Virtual::InjectIncompleteFrames("DEV_C", 0);
    ASSERT_TRUE(WaitForFirstFrame());
    // This counts as a change only because the box went back to BayerRG8; setting the index it
    // already has would emit no signal.
    formats->setCurrentIndex(mono);
    EXPECT_EQ(Writes("PixelFormat"), 1);
    EXPECT_EQ(Text("PixelFormat"), "Mono8");
}

TEST_F(MainWindowSettingsTest, AutomaticModeRowsAreExclusiveAndFollowTheCamera)
{
    StartCamera();
    access->ui().cameraOptionsButton->setChecked(true);
    // -1 disables the row and clears all three boxes, so no mode looks chosen.
    window->SetAutoGainButtons(-1);
    EXPECT_FALSE(Panel().autoGainWidget->isEnabled());
    EXPECT_FALSE(Panel().offAutoGain->isChecked() || Panel().onceAutoGain->isChecked() ||
                 Panel().continuousAutoGain->isChecked());

    window->SetAutoGainButtons(2);
    EXPECT_TRUE(Panel().autoGainWidget->isEnabled());
    QTest::mouseClick(Panel().onceAutoGain, Qt::LeftButton);
    EXPECT_TRUE(Panel().onceAutoGain->isChecked());
    EXPECT_FALSE(Panel().offAutoGain->isChecked());
    EXPECT_FALSE(Panel().continuousAutoGain->isChecked());
    // A second click on the checked box keeps it checked.
    QTest::mouseClick(Panel().onceAutoGain, Qt::LeftButton);
    EXPECT_TRUE(Panel().onceAutoGain->isChecked());
    // A lower bound, because the log was not cleared and the box was clicked twice.
    EXPECT_GE(Writes("GainAuto"), 1);

    // The other direction: a mode reported to the window moves the check mark without a click.
    window->SetAutoGainButtons(0);
    EXPECT_TRUE(Panel().offAutoGain->isChecked());
    EXPECT_FALSE(Panel().onceAutoGain->isChecked());

    QTest::mouseClick(Panel().continuousAutoExposure, Qt::LeftButton);
    EXPECT_TRUE(Panel().continuousAutoExposure->isChecked());
    EXPECT_FALSE(Panel().offAutoExposure->isChecked());
    EXPECT_EQ(Text("ExposureAuto"), "Continuous");
    QTest::mouseClick(Panel().offAutoExposure, Qt::LeftButton);
    EXPECT_EQ(Text("ExposureAuto"), "Off");
}

TEST_F(MainWindowSettingsTest, TheDebayeringSwitch)
{
    StartCamera(false);
    QCheckBox* box = Panel().debayeringOnOff;
    // Enabled by hand, since a disabled box ignores clicks and the checks below would then pass
    // without testing the refusal.
    box->setEnabled(true);
    EXPECT_FALSE(box->isChecked());
    // Before the first frame a click changes nothing, not even the box.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(access->controller()->GetIfDebayering());

    LmrApi::Virtual::InjectIncompleteFrames("DEV_C", 0);
    ASSERT_TRUE(WaitForFirstFrame());
    box->setEnabled(true);
    QTest::mouseClick(box, Qt::LeftButton);
    // Box and state run opposite ways: the box is checked while GetIfDebayering answers false.
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(access->controller()->GetIfDebayering());
    EXPECT_EQ(box->toolTip(), "On");
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(access->controller()->GetIfDebayering());
    EXPECT_EQ(box->toolTip(), "Off");

    // A format that cannot be debayered switches it back on.
    QTest::mouseClick(box, Qt::LeftButton);
    window->DebayeringDefaultState();
    EXPECT_FALSE(box->isChecked());
    EXPECT_TRUE(access->controller()->GetIfDebayering());
}

} // namespace
