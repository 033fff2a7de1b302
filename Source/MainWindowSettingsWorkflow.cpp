/*
 * Carries choices made in the camera options panel to the controller and writes the controller's
 * state back into the panel's widgets. Traffic runs both ways: click handlers set the boxes and
 * then call the controller, while SetAutoExposureButtons and SetAutoGainButtons only display a
 * mode they are given. Two flags shared with the rest of MainWindow steer it: cameraSettingsRead
 * spares a repeated read-out, and firstFrameShown holds back pixel format and debayering changes
 * until a frame has appeared. Read-out and restore run between ApplicationLoaderShow and
 * ApplicationLoaderClose.
 */
#include "MainWindow.h"

#include "AsynchronousCameraController.h"
#include "CameraOptionPanel.h"
#include "LoaderDialog.h"

#include <QCoreApplication>
#include <QStringList>

// The settings panel's requests: read-out, restore, pixel format, automatic modes and debayering.

namespace {

// These numbers are passed as they are to SetExposureMode and SetGainMode and compared with the
// modes handed to ShowAutoMode, so renumbering them changes what the controller receives.
enum AutoMode
{
    AutoModeOff = 0,
    AutoModeOnce = 1,
    AutoModeContinuous = 2
};

// Shows the camera's automatic mode on one row of three boxes; a mode the camera lacks locks the row.
void ShowAutoMode(QWidget* row, QAbstractButton* off, QAbstractButton* once, QAbstractButton* continuous, int mode)
{
    // Undoes the lock an earlier unsupported mode may have left. Mode 1 then ends with only the
    // once box checked, while a mode such as 3 leaves all three clear and the row disabled.
    row->setEnabled(true);
    continuous->setChecked(false);
    once->setChecked(false);
    off->setChecked(false);
    switch (mode)
    {
    case AutoModeOff:
        off->setChecked(true);
        break;
    case AutoModeOnce:
        once->setChecked(true);
        break;
    case AutoModeContinuous:
        continuous->setChecked(true);
        break;
    default:
        row->setEnabled(false);
        break;
    }
}

// The operator's choice on one row: exactly the chosen box stays checked, whatever the click did to it.
void ChooseAutoMode(QAbstractButton* off, QAbstractButton* once, QAbstractButton* continuous, int mode)
{
    off->setChecked(mode == AutoModeOff);
    once->setChecked(mode == AutoModeOnce);
    continuous->setChecked(mode == AutoModeContinuous);
}

} // namespace

void MainWindow::OnCameraOptionsButtonClick(int state)
{
    if (state == Qt::Checked)
    {
        ui.labelOptions->setStyleSheet(QStringLiteral("color:white; background:none;"));
        optionPanel->show();
        // SetCameraSettings sets the flag itself, so opening the panel again skips the read-out.
        // The start of a detection tests the same flag.
        if (!cameraSettingsRead)
            SetCameraSettings();
    }
    else if (state == Qt::Unchecked)
    {
        optionPanel->hide();
        ui.labelOptions->setStyleSheet(QStringLiteral("color: #dbdbdb; background:none;"));
    }
}

void MainWindow::SetCameraSettings()
{
    loaderDialog->PushBackToList(tr("Getting settings from camera..."));
    loaderDialog->PushBackToList(tr("Adjusting sliders..."));
    ApplicationLoaderShow();
    loaderDialog->DisplayNextStepInformation();
    // Lets the progress dialog paint before the controller call below, which runs on this thread's
    // time.
    QCoreApplication::processEvents();
    loaderDialog->DisplayNextStepInformation();

    controller->SetCameraSettings();

    QCoreApplication::processEvents();
    ApplicationLoaderClose();
    cameraSettingsRead = true;
}

void MainWindow::PassRestoringSettings()
{
    if (!Ask(tr("Confirm"), tr("Are you sure? \nReset camera settings")))
        return;

    loaderDialog->PushBackToList(tr("Restoring settings..."));
    ApplicationLoaderShow();
    if (controller)
    {
        loaderDialog->DisplayNextStepInformation();
        controller->RestoreSettingsToDefault();
    }
    ApplicationLoaderClose();
}

// Forwards the choice only once a frame has been shown; before that the selector is refilled with
// its own entries.
void MainWindow::PassNewPixelFormat(QString pixelFormat)
{
    if (!controller)
        return;
    if (firstFrameShown)
    {
        controller->SetPixelFormat(pixelFormat);
        return;
    }
    // Dropped before the camera's first frame: the box shows the camera's format again, not the choice.
    QComboBox* box = optionPanel->ui.pixelFormatComboBox;
    // The entries are copied out of the box first, so that the refill gets a list that does not
    // depend on the box it changes.
    QStringList formats;
    for (int i = 0; i < box->count(); ++i)
        formats << box->itemText(i);
    optionPanel->SetPixelFormats(formats, controller->GetCurrentPixelFormat());
}

void MainWindow::SetAutoExposureButtons(int mode)
{
    ShowAutoMode(optionPanel->ui.autoExposureWidget, optionPanel->ui.offAutoExposure, optionPanel->ui.onceAutoExposure,
                 optionPanel->ui.continuousAutoExposure, mode);
}

void MainWindow::SetAutoGainButtons(int mode)
{
    ShowAutoMode(optionPanel->ui.autoGainWidget, optionPanel->ui.offAutoGain, optionPanel->ui.onceAutoGain,
                 optionPanel->ui.continuousAutoGain, mode);
}

void MainWindow::OnExposureAutoOffClick()
{
    ChooseAutoMode(optionPanel->ui.offAutoExposure, optionPanel->ui.onceAutoExposure,
                   optionPanel->ui.continuousAutoExposure, AutoModeOff);
    // The boxes are already set by now; the controller's answer, if there is one, is not looked at
    // here. The other five handlers follow the same order.
    controller->SetExposureMode(AutoModeOff);
}

void MainWindow::OnExposureAutoOnceClick()
{
    ChooseAutoMode(optionPanel->ui.offAutoExposure, optionPanel->ui.onceAutoExposure,
                   optionPanel->ui.continuousAutoExposure, AutoModeOnce);
    controller->SetExposureMode(AutoModeOnce);
}

void MainWindow::OnExposureAutoContinuousClick()
{
    ChooseAutoMode(optionPanel->ui.offAutoExposure, optionPanel->ui.onceAutoExposure,
                   optionPanel->ui.continuousAutoExposure, AutoModeContinuous);
    controller->SetExposureMode(AutoModeContinuous);
}

void MainWindow::OnGainAutoOffClick()
{
    ChooseAutoMode(optionPanel->ui.offAutoGain, optionPanel->ui.onceAutoGain, optionPanel->ui.continuousAutoGain,
                   AutoModeOff);
    controller->SetGainMode(AutoModeOff);
}

void MainWindow::OnGainAutoOnceClick()
{
    ChooseAutoMode(optionPanel->ui.offAutoGain, optionPanel->ui.onceAutoGain, optionPanel->ui.continuousAutoGain,
                   AutoModeOnce);
    controller->SetGainMode(AutoModeOnce);
}

void MainWindow::OnGainAutoContinuousClick()
{
    ChooseAutoMode(optionPanel->ui.offAutoGain, optionPanel->ui.onceAutoGain, optionPanel->ui.continuousAutoGain,
                   AutoModeContinuous);
    controller->SetGainMode(AutoModeContinuous);
}

// Toggles from the controller's state, not from the box, so it can also be called without a click,
// as the detection does to get raw values. With debayering on, it is switched off and the box ends
// up checked; the next call reverses both.
void MainWindow::OnDebayeringOnOffStateChanged()
{
    QCheckBox* box = optionPanel->ui.debayeringOnOff;
    if (!controller)
        return;
    if (!firstFrameShown)
    {
        // Nothing was switched: the box keeps showing the camera's state (checked = debayering off).
        box->setChecked(!controller->GetIfDebayering());
        return;
    }
    if (controller->GetIfDebayering())
    {
        controller->SetDebayeringOnOff(false);
        box->setChecked(true);
        box->setToolTip(tr("On"));
    }
    else
    {
        controller->SetDebayeringOnOff(true);
        box->setChecked(false);
        box->setToolTip(tr("Off"));
    }
}

// Sets debayering on whatever the current state and without waiting for a first frame. The
// controller must exist, as it is not tested here.
void MainWindow::DebayeringDefaultState()
{
    controller->SetDebayeringOnOff(true);
    optionPanel->ui.debayeringOnOff->setChecked(false);
}
