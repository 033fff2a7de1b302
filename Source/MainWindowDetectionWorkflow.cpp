#include "MainWindow.h"

#include "AsynchronousCameraController.h"
#include "AutomaticDetectorDialog.h"
#include "CameraOptionPanel.h"
#include "LoaderDialog.h"
#include "RightPanel.h"

#include <QGraphicsPixmapItem>
#include <QImage>
#include <QPixmap>

#include <initializer_list>
#include <utility>

// Preparing the camera for the automatic detection and feeding its dialog with fresh frames.

namespace {

const QString BAYER8_PATTERN = QStringLiteral("Bayer(GR|RG|BG|GB)8");
const QString MONO8_PATTERN = QStringLiteral("Mono8");

void SetEnabled(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* widget : widgets)
        widget->setEnabled(enabled);
}

// The selector entry to switch to before a detection: -1 when the current format will do, -2 when the
// camera offers no format the detection can read.
int DetectionFormatIndex(CameraOptionPanel* panel, const QString& current)
{
    const bool bayer = panel->BayerFormatAvailable();
    if (bayer ? panel->CheckBayerFormat(current) : current.startsWith(MONO8_PATTERN))
        return -1;
    const int index = panel->findPixelFormat(bayer ? BAYER8_PATTERN : MONO8_PATTERN);
    return index >= 0 ? index : -2;
}

// A result this large takes about a second or more to list: the window shows its progress dialog meanwhile.
const int LARGE_DETECTION_RESULT = 100000;

} // namespace

void MainWindow::OnDetectionAddingStarted(int count)
{
    if (count < LARGE_DETECTION_RESULT)
        return;
    loaderDialog->PushBackToList(AutomaticDetectorDialog::tr("Adding..."));
    ApplicationLoaderShow();
    addingProgressShown = true;
}

void MainWindow::OnDetectionAddingFinished()
{
    if (!addingProgressShown)
        return;
    addingProgressShown = false;
    CloseProgress();
}

void MainWindow::CloseProgress()
{
    ApplicationLoaderClose();
    // The dialog is not modal: a workflow run meanwhile must not give back what the detection locked.
    if (detectionDialog && detectionDialog->isVisible())
        SetEnabled({ui.cameraListButton, ui.cameraOptionsButton, ui.importButton}, false);
}

void MainWindow::OnAutomaticDetectionButtonClick()
{
    if (!cameraSettingsRead)
    {
        SetCameraSettings();
        cameraSettingsRead = true;
    }
    ui.cameraListButton->setChecked(false);
    ui.cameraOptionsButton->setChecked(false);
    SetEnabled({ui.cameraListButton, ui.cameraOptionsButton, ui.importButton}, false);

    // A wait for frames belongs to the dialog that asked for them.
    exposureCheckTimer.stop();
    delete detectionDialog;
    detectionDialog = nullptr;

    const QString before = controller->GetCurrentPixelFormat();
    const int formatIndex = DetectionFormatIndex(optionPanel, before);
    if (formatIndex == -2)
    {
        ShowMessage(tr("No valid pixel format"),
                    tr("Supported pixel formats: BayerGR8, BayerRG8, BayerBG8, BayerGB8, Mono8"));
        // No dialog is opened, so nothing else would give the operator the buttons back.
        SetEnabled({ui.cameraListButton, ui.cameraOptionsButton, ui.importButton}, true);
        return;
    }
    if (formatIndex >= 0)
        optionPanel->ui.pixelFormatComboBox->setCurrentIndex(formatIndex);
    const QString after = controller->GetCurrentPixelFormat();

    detectionDialog = new AutomaticDetectorDialog(this, treeModel, after, imageWidth, imageHeight, supportedDefectCodes);
    connect(detectionDialog, SIGNAL(SendExposureGain(double, double)), this,
            SLOT(PassAutoDetectorSettingsSlot(double, double)));
    connect(detectionDialog, SIGNAL(CloseDialog()), this, SLOT(CloseAutomaticDetectionDialog()));
    connect(detectionDialog, &AutomaticDetectorDialog::AddingStarted, this, &MainWindow::OnDetectionAddingStarted);
    connect(detectionDialog, &AutomaticDetectorDialog::AddingFinished, this, &MainWindow::OnDetectionAddingFinished);
    // Escape and the window manager hide the dialog without its CloseDialog.
    connect(detectionDialog, &QDialog::rejected, this, [this] {
        SetEnabled({ui.cameraListButton, ui.cameraOptionsButton, ui.importButton}, true);
        CloseAutomaticDetectionDialog();
    });
    // One close per disconnect, however many detections were opened.
    connect(controller, &AsynchronousCameraController::CameraDisconnected, this,
            &MainWindow::CloseAutomaticDetectionDialog, Qt::UniqueConnection);

    detectionDialog->SetWarningText(DetectionWarningText(before, after));
    const std::pair<double, double> exposureRange = controller->GetExposureRange();
    detectionDialog->SetExposureRange(exposureRange.first, exposureRange.second, controller->GetCurrentExposure(),
                                      optionPanel->GetMaximumAutomaticExposure());
    const std::pair<double, double> gainRange = controller->GetGainRange();
    detectionDialog->SetGainRange(gainRange.first, gainRange.second, controller->GetCurrentGain());
    // Switching correction off ran a workflow of its own, which gave the buttons back.
    SetEnabled({ui.cameraListButton, ui.cameraOptionsButton, ui.importButton}, false);
    AutomaticDetectorDialog::executeDialog(detectionDialog);
}

QStringList MainWindow::SwitchCorrectionOffForDetection(bool& known)
{
    loaderDialog->PushBackToList(tr("Changing DPC state..."));
    ApplicationLoaderShow();
    known = false;
    const QStringList switchedOff = controller->SwitchOffCorrectionSets(&known);
    loaderDialog->DisplayNextStepInformation();
    // A failure has been reported once; asking the camera again would only repeat it. The sets switched off
    // before it are off, the others keep what the panel showed.
    if (known)
        rightPanel->DeactivateCurrentDPC();
    else
        rightPanel->ShowCorrectionOff(switchedOff);
    CloseProgress();
    return switchedOff;
}

QString MainWindow::DetectionWarningText(const QString& before, const QString& after)
{
    QString text;
    bool known = false;
    const QStringList switchedOff = SwitchCorrectionOffForDetection(known);
    // Names come from the camera and are shown as rich text. A camera that could not tell has said so in a
    // message, and the warning claims nothing about it.
    if (!switchedOff.isEmpty())
    {
        QStringList names;
        for (const QString& name : switchedOff)
            names << name.toHtmlEscaped();
        text += tr("Switch off Correction Set '%1'... \t<img src=':/icons/resources/Path Copy 4.svg'/>")
                    .arg(names.join("', '"));
    }
    else if (known)
    {
        text += tr("No Correction Set is switched on \t<img src=':/icons/resources/Path Copy 4.svg'/>");
    }
    if (after != before)
    {
        if (!text.isEmpty())
            text += "<br><br>";
        text += tr("Change Pixel Format to '%1'... \t<img src=':/icons/resources/Path Copy 4.svg'/>")
                    .arg(after.toHtmlEscaped());
    }
    return text;
}

void MainWindow::PassAutoDetectorSettingsSlot(double exposure, double gain)
{
    // Raw sensor values as grey: the detection must not see interpolated colours.
    if (optionPanel->CheckBayerFormat(controller->GetCurrentPixelFormat()) && !optionPanel->ui.debayeringOnOff->isChecked())
        OnDebayeringOnOffStateChanged();
    if (controller->GetIfStreaming())
        controller->StartStopAcquisition();
    // Only frames of the stream started below count: none of them is taken before the new settings.
    shownFrameCount = 0;
    imageBuffer.Lock();
    lastCountedFrame = imageBuffer.LastFrameNumber();
    imageBuffer.Unlock();
    optionPanel->SetValuesFromAutomatic(exposure, gain);
    pixmapItem->setPixmap(QPixmap());
    // The values reach the controller queued on its thread; the start is queued behind them, and writes the
    // exposure that would otherwise wait for the monitor's next tick.
    QMetaObject::invokeMethod(controller, &AsynchronousCameraController::RestartWithPendingSettings,
                              Qt::QueuedConnection);
    exposureCheckTimer.start(1000);
}

void MainWindow::CheckIfExposureWasSet()
{
    if (!detectionDialog)
    {
        exposureCheckTimer.stop();
        return;
    }
    imageBuffer.Lock();
    const QImage shown = pixmapItem->pixmap().toImage();
    if (!shown.isNull() && shownFrameCount > 3)
    {
        detectionDialog->SetImage(shown.copy());
        exposureCheckTimer.stop();
    }
    imageBuffer.Unlock();
}

void MainWindow::CloseAutomaticDetectionDialog()
{
    exposureCheckTimer.stop();
    // A disconnect also arrives here when no detection is open; then the buttons are not the detection's.
    const bool open = detectionDialog && detectionDialog->isVisible();
    if (detectionDialog)
    {
        // Hidden rather than closed: a close would reject the dialog and come back here.
        detectionDialog->hide();
        detectionDialog->OnStopDetectClick();
    }
    if (open)
        SetEnabled({ui.cameraListButton, ui.cameraOptionsButton, ui.importButton}, true);
}
