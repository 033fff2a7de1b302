#include "MainWindow.h"

#include "LabelElider.h"

#include "AsynchronousCameraController.h"
#include "BottomPanel.h"
#include "CamerasInfo.h"
#include "CamerasList.h"
#include "CustomListView.h"
#include "CustomLabelView.h"
#include "CameraOptionPanel.h"
#include "ConfirmDialog.h"
#include "LeftPanel.h"
#include "LoaderDialog.h"
#include "MessageDialog.h"
#include "RightPanel.h"
#include "DefectOverlayItem.h"
#include "SceneRectItem.h"
#include "TreeModel.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QPushButton>
#include <QThread>

// Camera selection, the live image, the busy state, play and pause, and camera events.

namespace {

constexpr int pixelListIntervalMs = 500;
constexpr int playPauseLatchMs = 1000;
// The camera-start watchdog: a stream that is not running 3 s after the start call returned, or has sent no
// frame 10 s after it, ends the busy state. Its time runs only from that return: the start itself may wait
// for the camera (a packet-size adjustment takes seconds) on the worker thread.
constexpr int watchdogIntervalMs = 500;
constexpr int notStartedTicks = 6;
constexpr int noFrameTicks = 20;

// One step of a long workflow: the progress dialog repaints, and advances only while it is still shown
// (a first frame or a failed start may have ended the busy state in between).
void NextStep(LoaderDialog* loaderDialog, bool shown)
{
    QCoreApplication::processEvents();
    if (shown)
        loaderDialog->DisplayNextStepInformation();
    QCoreApplication::processEvents();
}

} // namespace

void MainWindow::SetCameraIndex(int index, QString serial)
{
    // A second click while a camera starts would open another camera under the running sequence.
    // Declined: the current camera stays chosen and streaming, the list as it was.
    // Another camera starts with its own list: the unsaved entries are thrown away, as on closing.
    if (cameraStartBusy ||
        !MayDiscardDefectList(tr("Are you sure? \nThe unsaved entries of the pixel list will be lost.")))
    {
        ShowOpenCameraInList();
        return;
    }

    loaderDialog->PushBackToList(tr("Setting new camera index..."));
    loaderDialog->PushBackToList(tr("Getting current settings of selected camera..."));
    loaderDialog->PushBackToList(tr("Adjusting overview panel..."));
    loaderDialog->PushBackToList(tr("Starting image acquisiton..."));
    cameraStartBusy = true;
    cameraStartReported = false;
    ApplicationLoaderShow();
    UpdateOptionList();

    cameraIndex = index;
    cameraId = serial;
    ui.cameraListButton->setChecked(false);
    QCoreApplication::processEvents();

    if (controller->GetIfStreaming())
    {
        controller->StartStopAcquisition();
        cameraOpened = false;
    }
    StartThreadImage();
    QCoreApplication::processEvents();
}

void MainWindow::ShowOpenCameraInList()
{
    // The click made its row the list's current one; the open camera's row is, or none while none is open.
    QModelIndex open;
    const auto* rows = cameraListView->GetCamerasList()->GetCamerasList();
    for (int row = 0; cameraOpened && !cameraId.isEmpty() && row < rows->size(); ++row)
        if (rows->at(row)->id == cameraId)
            open = cameraListView->model()->index(row, 0);
    cameraListView->selectionModel()->setCurrentIndex(open, QItemSelectionModel::NoUpdate);
}

void MainWindow::StartThreadImage()
{
    QCoreApplication::processEvents();
    treeModel->clear();

    cameraOpened = true;
    overviewPlaced = false;
    firstFrameShown = false;
    cameraSettingsRead = false;
    dpcSupported = false;
    automaticOverview = true;
    QPoint size(0, 0);
    optionPanel->ui.debayeringOnOff->setChecked(false);
    NextStep(loaderDialog, ProgressShown());

    if (controller->GetIfStreaming())
        controller->StartStopAcquisition();
    controller->SetNewIndex(cameraIndex, cameraId);

    supportedDefectCodes.clear();
    controller->GetEntryCamerasSetup(supportedDefectCodes, dpcSupported, size);
    if (controller->SetOffReverseXY())
        SetErrorMessage(tr("NOTE:\nReverse X and Y have been disabled, so that coordinates are unambiguous.\nPlease "
                           "reenable after you have finished."));
    NextStep(loaderDialog, ProgressShown());

    for (const char* name : {"addPixelButton", "exportToFileButton", "uploadToCameraButton", "copyPixelListButton",
                             "pastePixelListButton"})
        FormWidget<QWidget>(rightPanel, name)->setEnabled(dpcSupported);
    QWidget* detectionButton = FormWidget<QWidget>(rightPanel, "automaticDetectionButton");
    if (!dpcSupported)
    {
        detectionButton->setEnabled(false);
    }
    else if (automaticDetectionEnabled)
    {
        detectionButton->setEnabled(true);
        detectionButton->show();
    }
    FormWidget<QWidget>(rightPanel, "clearListButton")->setEnabled(false);

    SetMaximumOverviewSizes(size);
    imageWidth = size.x();
    imageHeight = size.y();
    ui.graphicsView->SetSizes(imageWidth, imageHeight);
    LabelElider::Show(ui.cameraNameLabel, controller->GetCameraName(QStringLiteral("Full")));
    rightPanel->SetCameraInfo(controller->GetCameraName(QString()), supportedDefectCodes);
    NextStep(loaderDialog, ProgressShown());

    acquisitionCallsBeforeStart = controller->GetFinishedAcquisitionCalls();
    if (!workerThreadCreated)
    {
        workerThread = new QThread();
        controller->moveToThread(workerThread);
        connect(workerThread, SIGNAL(started()), controller, SLOT(StartStopAcquisition()));

        connect(controller, &AsynchronousCameraController::SendPixmapToArea, this, &MainWindow::SetImageFromCamera);
        connect(controller, SIGNAL(ErrorSignal(QString)), this, SLOT(SetErrorMessage(QString)));
        connect(controller, SIGNAL(CamerasListChangedSignal()), this, SLOT(UpdateOptionList()));
        connect(controller, SIGNAL(SendSlidersValues(double, double, double, int)), optionPanel,
                SLOT(SetSliders(double, double, double, int)));
        connect(controller, SIGNAL(SendPixelFormats(QStringList, QString)), optionPanel,
                SLOT(SetPixelFormats(QStringList, QString)));
        connect(controller, SIGNAL(SendLockSliders(int, bool)), optionPanel, SLOT(LockChosenSliders(int, bool)));
        connect(controller, SIGNAL(SendCloseCameraIfBusy()), this, SLOT(CloseLoaderDialogIfCameraBusy()));
        connect(controller, SIGNAL(SendCurrentExposureMode(int)), this, SLOT(SetAutoExposureButtons(int)));
        connect(controller, SIGNAL(SendCurrentGainMode(int)), this, SLOT(SetAutoGainButtons(int)));
        connect(controller, SIGNAL(SendUpdatedSLiderValue(double, int)), optionPanel,
                SLOT(SetUpdatedSliderValues(double, int)));
        connect(controller, &AsynchronousCameraController::SendTemperatureControlEnabled, optionPanel,
                &CameraOptionPanel::InitTemperatureWidgets);
        connect(controller, &AsynchronousCameraController::SendComboboxValues, optionPanel,
                &CameraOptionPanel::SetUpdatedComboboxValues);
        connect(controller, &AsynchronousCameraController::SendActiveSetpointValue, optionPanel,
                &CameraOptionPanel::OnActiveSetpointChanged);
        connect(controller, &AsynchronousCameraController::SendTemperatureControlStateValue, optionPanel,
                &CameraOptionPanel::OnControlStateChanged);
        connect(controller, &AsynchronousCameraController::SendTemperatureStatusUnstable, this,
                &MainWindow::OnTemperatureStatusUnstable);
        connect(controller, &AsynchronousCameraController::SendNucControlEnabled, optionPanel,
                &CameraOptionPanel::InitNucWidgets);
        connect(controller, &AsynchronousCameraController::SencNucDatasetDescription, optionPanel,
                &CameraOptionPanel::SetNucDescription);
        connect(controller, &AsynchronousCameraController::SendNucModeValues, optionPanel,
                &CameraOptionPanel::SetNucModeValues);

        workerThread->start(QThread::InheritPriority);
        workerThreadCreated = true;
        QCoreApplication::processEvents();
    }
    else if (!controller->GetIfStreaming())
    {
        controller->StartStopAcquisition();
    }

    pixelListTimer.start(pixelListIntervalMs);
    if (cameraStartBusy)
    {
        if (!cameraStartWatchdogConnected)
        {
            connect(&cameraStartWatchdog, &QTimer::timeout, this, &MainWindow::CheckCameraStart);
            cameraStartWatchdogConnected = true;
        }
        cameraStartTicks = 0;
        cameraStartWatchdog.start(watchdogIntervalMs);
    }
    NextStep(loaderDialog, ProgressShown());
}

void MainWindow::CheckCameraStart()
{
    if (!cameraStartBusy || firstFrameShown)
    {
        cameraStartWatchdog.stop();
        return;
    }
    // A stream that already ran needed no start call of its own.
    const bool startReturned = !controller->IsAcquisitionCallRunning() &&
                               (controller->GetFinishedAcquisitionCalls() != acquisitionCallsBeforeStart ||
                                controller->GetIfStreaming());
    if (!startReturned)
    {
        cameraStartTicks = 0;
        return;
    }
    ++cameraStartTicks;
    // A start that failed before the window listened, or that did nothing at all, leaves no stream running.
    const bool notStarted = cameraStartTicks >= notStartedTicks && !controller->GetIfStreaming();
    const bool noFrame = cameraStartTicks >= noFrameTicks;
    if (!notStarted && !noFrame)
        return;

    if (notStarted)
    {
        CloseLoaderDialogIfCameraBusy();
        return;
    }
    // The camera stays open: a frame that comes later still sizes the scene, and the operator can change
    // the camera's settings or choose another camera.
    ApplicationLoaderClose();
    SetErrorMessage(tr("The camera has not sent an image. Check its settings, or choose another camera."));
}

void MainWindow::SetImageFromCamera()
{
    imageBuffer.Lock();
    const QImage& front = imageBuffer.Front();
    // A stop empties the buffer; a notice that was on its way meanwhile has nothing to show.
    if (front.isNull())
    {
        imageBuffer.Unlock();
        return;
    }

    if (!firstFrameShown)
    {
        // Only what the window itself put into the scene goes: the defect marks belong to the view.
        scene->removeItem(pixmapItem);
        for (QGraphicsItem* item : scene->items())
        {
            const bool viewMark = dynamic_cast<SceneRectItem*>(item) || dynamic_cast<DefectOverlayItem*>(item);
            if (!item->parentItem() && !viewMark)
                delete item;
        }
        scene->setSceneRect(0, 0, front.width(), front.height());
        scene->addItem(pixmapItem);
        const QSize frameSize = front.size();
        imageBuffer.Unlock();

        firstFrameShown = true;
        AdoptFrameSize(frameSize);
        ui.graphicsView->ResetViewIfUnusable();
        AutomaticOverviewViewer();
        // An overview that the previous camera left switched on is placed anew at this camera's size.
        if (bottomPanel->ui.overviewButton->isChecked() && !overviewPlaced)
            OnOverviewStateChanged(Qt::Checked);
        // A first frame that comes after the busy state ended early must not end another workflow's one.
        if (cameraStartBusy)
            ApplicationLoaderClose();
        else if (!ProgressShown())
            EnableCameraButtons();
        return;
    }

    pixmapItem->setPixmap(QPixmap::fromImage(front));
    // A notice still on its way across a restart shows a blank image or a frame already counted.
    const std::uint64_t frameNumber = imageBuffer.FrontFrameNumber();
    if (frameNumber > lastCountedFrame)
    {
        lastCountedFrame = frameNumber;
        ++shownFrameCount;
    }
    // The converter makes the next frames' miniatures for the overview as it is now.
    imageBuffer.SetMiniatureBounds(labelView->isVisible() ? labelView->size() : QSize());
    UpdateOverview(imageBuffer.FrontMiniature());
    imageBuffer.Unlock();
}

void MainWindow::AdoptFrameSize(const QSize& frameSize)
{
    // A camera without the maximum-size features tells no size: the image it sends bounds marks and entries.
    if (imageWidth > 0 && imageHeight > 0)
        return;
    if (imageWidth <= 0)
        imageWidth = frameSize.width();
    if (imageHeight <= 0)
        imageHeight = frameSize.height();
    SetMaximumOverviewSizes(QPoint(imageWidth, imageHeight));
    ui.graphicsView->SetSizes(imageWidth, imageHeight);
}

void MainWindow::SetErrorMessage(QString info)
{
    if (cameraStartBusy && sender() == controller)
        cameraStartReported = true;
    ShowMessage(tr("Camera info"), info);
}

void MainWindow::UpdateOptionList()
{
    controller->StopTimers();
    ui.cameraOptionsButton->setChecked(false);
    ui.pixelListButton->setChecked(false);
    correctionSetsRead = false;
    rightPanel->ResetCorrectionSetList();
    ui.cameraOptionsButton->setEnabled(false);
    ui.pixelListButton->setEnabled(false);
    ui.importButton->setEnabled(false);
    cameraOpened = false;
}

void MainWindow::EnableCameraButtons()
{
    // The camera streams after all: what a failed start took away comes back.
    ui.cameraOptionsButton->setEnabled(true);
    ui.pixelListButton->setEnabled(true);
    ui.importButton->setEnabled(true);
    LabelElider::Show(ui.cameraNameLabel, controller->GetCameraName(QStringLiteral("Full")));
}

void MainWindow::CloseLoaderDialogIfCameraBusy()
{
    // The report can come while the start sequence has not shown its progress dialog yet.
    const bool endsCameraStart = cameraStartBusy;
    if (ProgressShown() || cameraStartBusy)
        ApplicationLoaderClose();
    ui.cameraOptionsButton->setEnabled(false);
    ui.pixelListButton->setEnabled(false);
    ui.importButton->setEnabled(false);
    LabelElider::Show(ui.cameraNameLabel, QString());
    // The controller drops some starts without a text (the camera left the list meanwhile).
    if (endsCameraStart && !cameraStartReported)
        SetErrorMessage(tr("The camera could not be started. Choose it again, or choose another camera."));
}

void MainWindow::CheckIfRightPanelCanBeOpened()
{
    if (!firstFrameShown)
        return;
    ui.pixelListButton->setChecked(true);
    pixelListTimer.stop();
}

void MainWindow::ApplicationLoaderShow()
{
    progressAside = false;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QCoreApplication::processEvents();
    loaderDialog->DisplayNextStepInformation();
    loaderDialog->show();

    ui.mouseGrabButton->setChecked(false);
    ui.mouseRectAddButton->setChecked(false);
    ui.mouseRubber->setChecked(false);
    for (QWidget* widget : {static_cast<QWidget*>(ui.graphicsView), static_cast<QWidget*>(ui.cameraListButton),
                            static_cast<QWidget*>(ui.cameraOptionsButton), static_cast<QWidget*>(ui.importButton),
                            static_cast<QWidget*>(ui.maximizeButton), static_cast<QWidget*>(ui.minimizeButton),
                            static_cast<QWidget*>(ui.mouseGrabButton), static_cast<QWidget*>(ui.mouseRectAddButton),
                            static_cast<QWidget*>(ui.mouseRubber), static_cast<QWidget*>(ui.pixelListButton)})
        widget->setEnabled(false);
    QCoreApplication::processEvents();
}

void MainWindow::ApplicationLoaderClose()
{
    progressAside = false;
    cameraStartBusy = false;
    cameraStartWatchdog.stop();

    for (QWidget* widget : {static_cast<QWidget*>(ui.graphicsView), static_cast<QWidget*>(ui.cameraListButton),
                            static_cast<QWidget*>(ui.cameraOptionsButton), static_cast<QWidget*>(ui.importButton),
                            static_cast<QWidget*>(ui.maximizeButton), static_cast<QWidget*>(ui.minimizeButton),
                            static_cast<QWidget*>(ui.mouseGrabButton), static_cast<QWidget*>(ui.pixelListButton)})
        widget->setEnabled(true);
    ui.mouseRubber->setEnabled(pixelEditingEnabled);
    ui.mouseRectAddButton->setEnabled(pixelEditingEnabled);
    // Only the window's own override goes; a nested busy state that already restored it leaves none.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (!pixelEditingEnabled)
        cursorMode = 0;
    ui.graphicsView->ChangeCurrentCursor(cursorMode);
    loaderDialog->close();
    loaderDialog->ClearInfoList();
}

void MainWindow::ShowMessage(const QString& title, const QString& text, const QString& buttonText,
                             const std::function<void()>& action)
{
    StepProgressAside();
    MessageDialog::ExecuteDialog(title, text, buttonText, action);
    ReturnProgress();
}

bool MainWindow::Ask(const QString& title, const QString& question)
{
    StepProgressAside();
    const bool yes = ConfirmDialog::executeDialog(title, question);
    ReturnProgress();
    return yes;
}

void MainWindow::StepProgressAside()
{
    ++messagesShown;
    if (!loaderDialog || !loaderDialog->isVisible())
        return;
    progressAside = true;
    loaderDialog->hide();
}

void MainWindow::ReturnProgress()
{
    --messagesShown;
    // Only once the workflow goes on, and no other message is still up: a workflow that ends right after
    // the message closes the dialog first.
    QTimer::singleShot(0, this, [this] {
        if (!progressAside || messagesShown > 0)
            return;
        progressAside = false;
        loaderDialog->show();
    });
}

bool MainWindow::ProgressShown() const
{
    return progressAside || (loaderDialog && loaderDialog->isVisible());
}

void MainWindow::OnPlayPauseButtonClick()
{
    if (!cameraOpened)
    {
        ShowMessage(tr("Camera Error"), tr("Please select a camera"));
        return;
    }
    controller->StartStopAcquisition();
}

void MainWindow::CheckIfStreaming()
{
    QAbstractButton* playPause = bottomPanel->ui.playPauseButton;
    const bool streaming = controller->GetIfStreaming();
    if (streaming == playPause->isChecked())
        return;
    const bool wasBlocked = playPause->blockSignals(true);
    playPause->setChecked(streaming);
    playPause->blockSignals(wasBlocked);
}

void MainWindow::ShortcutPlayPause()
{
    if (playPauseKeyLatched)
        return;
    OnPlayPauseButtonClick();
    playPauseKeyTimer.start(playPauseLatchMs);
    playPauseKeyLatched = true;
}

void MainWindow::PlayPauseShortcutController()
{
    playPauseKeyLatched = false;
    playPauseKeyTimer.stop();
}

void MainWindow::PlayPauseStateChanged(bool state)
{
    bottomPanel->ui.playPauseButton->setChecked(state);
}

void MainWindow::OnCameraDisconnected()
{
    // Through the buttons, so that each panel's button tells whether it is open: a button left unchecked
    // over an open panel would take two clicks to close it.
    ui.cameraListButton->setChecked(true);
    OnCameraListButtonClick(Qt::Checked);
    treeModel->clear();
    rightPanel->ResetCorrectionSetList();
    ui.pixelListButton->setChecked(false);
    rightPanel->hide();
    ShowMessage(tr("Connection lost"), tr("Camera has been disconnected"));
}

void MainWindow::OnTemperatureStatusUnstable(const QString& status)
{
    if (temperatureWarningShown)
        return;
    temperatureWarningShown = true;
    ShowMessage(QStringLiteral("Temperature Warning"),
                tr("Sensor Temperature is not stable, current status is '%1'").arg(status));
    temperatureWarningShown = false;
}

void MainWindow::OnRefreshCameraListButtonClick()
{
    controller->TryRefreshList();
}

void MainWindow::OnCameraListButtonClick(int state)
{
    if (state == Qt::Checked)
    {
        leftPanel->show();
        ui.labelCameras->setStyleSheet(QStringLiteral("color: white; background:none; "));
    }
    else if (state == Qt::Unchecked)
    {
        leftPanel->hide();
        ui.labelCameras->setStyleSheet(QStringLiteral("color: #dbdbdb; background:none; "));
    }
}
