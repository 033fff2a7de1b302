#include "MainWindow.h"

#include "AsynchronousCameraController.h"
#include "AutomaticDetectorDialog.h"
#include "BottomPanel.h"
#include "CameraOptionPanel.h"
#include "CustomLabelView.h"
#include "CustomListView.h"
#include "KeyEnterReceiver.h"
#include "LeftPanel.h"
#include "OnboardDialog.h"
#include "RightPanel.h"
#include "TreeModel.h"

#include <QAbstractButton>
#include <QTreeView>

// The constructor's connections. Some are written with signatures and some with member pointers; each
// keeps the form it was designed with, and none is ever disconnected.

void MainWindow::ConnectTreeModel()
{
    // Passing the window as context ties the lambda to its lifetime: Qt drops the connection when
    // the window is destroyed, so the captured pointer is not used afterwards.
    connect(treeModel, &TreeModel::startItemEditor, this,
            [this](int x, int y, int width, int height, int type) { EditDefectEntry(x, y, width, height, type); });
    // The model drives the scene directly here, without passing through the window; the remaining
    // model-to-view routes are made in ConnectWidgets.
    connect(treeModel, &TreeModel::SendPointToRect, ui.graphicsView, &CustomGraphicsView::AddNewRectToScene);
    connect(treeModel, &TreeModel::SendIndexToDelete, ui.graphicsView, &CustomGraphicsView::DeleteSceneRect);
}

// Takes the view as a parameter, so any view can feed its clicks to the one shared model. Call it
// once per view: a second call with the same view adds a second connection, and each click would
// then reach onClicked twice.
void MainWindow::ConnectTreeView(QTreeView* treeView)
{
    connect(treeView, &QTreeView::clicked, treeModel, &TreeModel::onClicked);
}

void MainWindow::ConnectWidgets()
{
    connect(leftPanel->ui.refreshLishButton, SIGNAL(clicked()), this,
            SLOT(OnRefreshCameraListButtonClick()));
    connect(cameraListView, SIGNAL(SendCurrentIndex(int, QString)), this, SLOT(SetCameraIndex(int, QString)));
    connect(labelView, SIGNAL(SendNewRectPosition(int, int)), this, SLOT(SetNewRectPosition(int, int)));
    connect(labelView, SIGNAL(SendUpdateOverview()), this, SLOT(UpdateOverviewFromMoving()));

    connect(keyReceiver, SIGNAL(SetGrabCursor()), this, SLOT(ShortcutGrabCursor()));
    connect(keyReceiver, SIGNAL(SetRubberCursor()), this, SLOT(ShortcutRubberCursor()));
    connect(keyReceiver, SIGNAL(SetSelectionCursor()), this, SLOT(ShortcutSelectionCursor()));
    connect(keyReceiver, SIGNAL(SetPlayPause()), this, SLOT(ShortcutPlayPause()));
    connect(keyReceiver, SIGNAL(DecreaseZoom()), this, SLOT(OnZoomOutButtonClick()));
    connect(keyReceiver, SIGNAL(IncreaseZoom()), this, SLOT(OnZoomInButtonClick()));

    connect(treeModel, &TreeModel::SendClearingList, ui.graphicsView, &CustomGraphicsView::RemoveAllRects);
    connect(treeModel, &TreeModel::SendNewPixelPoint, ui.graphicsView, &CustomGraphicsView::MovePixelRects);
    connect(treeModel, &TreeModel::SendNumberOfDefects, rightPanel, &RightPanel::OnNumberOfDefectsUpdated);
    // Emptying the list sends no count of its own.
    connect(treeModel, &TreeModel::SendClearingList, rightPanel, [this] { rightPanel->OnNumberOfDefectsUpdated(0); });
    connect(treeModel, &TreeModel::SendNumberOfDefects, this, [this] { UpdateClearListButton(); });
    connect(treeModel, &TreeModel::SendClearingList, this, [this] { UpdateClearListButton(); });
    // Before the window's own connection below: the tree's edit columns follow first, the mouse tools second.
    connect(rightPanel, &RightPanel::EnablePixelEditingSignal, treeModel, &TreeModel::EnableEditDeleteButtons);

    connect(ui.cameraListButton, SIGNAL(stateChanged(int)), this, SLOT(OnCameraListButtonClick(int)));
    connect(ui.cameraOptionsButton, SIGNAL(stateChanged(int)), this, SLOT(OnCameraOptionsButtonClick(int)));
    connect(ui.pixelListButton, SIGNAL(stateChanged(int)), this, SLOT(OnRightPanelButtonClick(int)));
    connect(ui.mouseGrabButton, SIGNAL(stateChanged(int)), this, SLOT(OnMouseGrabButtonClick(int)));
    connect(ui.mouseRubber, SIGNAL(stateChanged(int)), this, SLOT(OnMouseRubberButtonClick(int)));
    connect(ui.mouseRectAddButton, SIGNAL(stateChanged(int)), this, SLOT(OnRectAddButtonClick(int)));
    connect(ui.supportButton, SIGNAL(stateChanged(int)), this, SLOT(OnSupportButtonClick(int)));
    connect(ui.importButton, SIGNAL(clicked()), this, SLOT(LoadXmlFile()));
    connect(ui.exitButton, SIGNAL(clicked()), this, SLOT(OnCloseWindowButtonClick()));
    connect(ui.minimizeButton, SIGNAL(clicked()), this, SLOT(OnMinimizeButtonClick()));
    connect(ui.maximizeButton, SIGNAL(clicked()), this, SLOT(OnMaximizeButtonClick()));
    connect(ui.graphicsView, SIGNAL(SendPressedMousePos(QPointF&, int, int, int)), this,
            SLOT(SetPressedPoint(QPointF&, int, int, int)));
    connect(ui.graphicsView, SIGNAL(SendDeleteSignal(QPointF)), this, SLOT(PassDeletingPoint(QPointF)));
    connect(ui.graphicsView, SIGNAL(SendScaleFactor(double)), this, SLOT(UpdateScaleButton(double)));
    connect(ui.graphicsView, SIGNAL(SendUpdateView()), this, SLOT(UpdateOverviewFromMoving()));
    connect(ui.languageBox, SIGNAL(currentIndexChanged(int)), this, SLOT(OnLanguageBoxItemChanged()));
    connect(ui.aboutButton, SIGNAL(clicked()), this, SLOT(OnAboutButtonClick()));
    connect(ui.aboutQtButton, SIGNAL(clicked()), this, SLOT(OnAboutQtButtonClick()));

    connect(bottomPanel->ui.scaleButton, SIGNAL(clicked()), this,
            SLOT(OnScaleButtonClick()));
    connect(bottomPanel->ui.overlayButton, SIGNAL(stateChanged(int)), this,
            SLOT(OnOverlayCheckBoxStateChanged(int)));
    connect(bottomPanel->ui.zoomInButton, SIGNAL(clicked()), this,
            SLOT(OnZoomInButtonClick()));
    connect(bottomPanel->ui.zoomOutButton, SIGNAL(clicked()), this,
            SLOT(OnZoomOutButtonClick()));
    connect(bottomPanel->ui.playPauseButton, SIGNAL(clicked()), this,
            SLOT(OnPlayPauseButtonClick()));
    connect(bottomPanel->ui.overviewButton, SIGNAL(stateChanged(int)), this,
            SLOT(OnOverviewStateChanged(int)));
    connect(bottomPanel->ui.overviewButton, SIGNAL(clicked()), this,
            SLOT(OnOverviewButtonClick()));

    connect(FormWidget<QAbstractButton>(rightPanel, "copyPixelListButton"), SIGNAL(clicked()), this,
            SLOT(OnCopyPixelListButtonClicked()));
    connect(FormWidget<QAbstractButton>(rightPanel, "pastePixelListButton"), SIGNAL(clicked()), this,
            SLOT(OnPastePixelListButtonClicked()));
    connect(FormWidget<QAbstractButton>(rightPanel, "exportToFileButton"), SIGNAL(clicked()), this,
            SLOT(SaveXmlFile()));
    connect(FormWidget<QAbstractButton>(rightPanel, "uploadToCameraButton"), SIGNAL(clicked()), this,
            SLOT(UploadListToTheCamera()));
    connect(rightPanel, SIGNAL(SignalToAddPixels()), this, SLOT(ShowDialog()));
    connect(FormWidget<QAbstractButton>(rightPanel, "clearListButton"), SIGNAL(clicked()), this,
            SLOT(DeleteAllPixelsSlot()));
    connect(FormWidget<QAbstractButton>(rightPanel, "restoreDefaultSetButton"), SIGNAL(clicked()), this,
            SLOT(PassRestoringCorrectionSet()));
    connect(rightPanel, SIGNAL(ReadDefectsSignal(QString)), this, SLOT(PassReadingDefectSignal(QString)));
    connect(rightPanel, SIGNAL(ChangeDpcStateSignal(QString)), this, SLOT(PassChangingStateSignal(QString)));
    connect(rightPanel, SIGNAL(EnablePixelEditingSignal(bool)), this, SLOT(EnableSelectEraseButtons(bool)));
    // After the panel's own button states and the window's editing flag.
    connect(rightPanel, &RightPanel::EnablePixelEditingSignal, this, [this] { UpdateClearListButton(); });
    connect(FormWidget<QAbstractButton>(rightPanel, "automaticDetectionButton"), SIGNAL(clicked()), this,
            SLOT(OnAutomaticDetectionButtonClick()));
    connect(rightPanel, SIGNAL(SetDefaultCorrectionSetSignal(const std::string&)), this,
            SLOT(SetDefaultCorrectionSetSlot(const std::string&)));

    connect(optionPanel, SIGNAL(SendNewPixelFormat(QString)), this, SLOT(PassNewPixelFormat(QString)));
    connect(optionPanel, SIGNAL(SetDebayeringtoDefault()), this, SLOT(DebayeringDefaultState()));
    connect(optionPanel->ui.restoreDefaultButton, SIGNAL(clicked()), this,
            SLOT(PassRestoringSettings()));
    connect(optionPanel->ui.continuousAutoExposure, SIGNAL(clicked()), this,
            SLOT(OnExposureAutoContinuousClick()));
    connect(optionPanel->ui.onceAutoExposure, SIGNAL(clicked()), this,
            SLOT(OnExposureAutoOnceClick()));
    connect(optionPanel->ui.offAutoExposure, SIGNAL(clicked()), this,
            SLOT(OnExposureAutoOffClick()));
    connect(optionPanel->ui.continuousAutoGain, SIGNAL(clicked()), this,
            SLOT(OnGainAutoContinuousClick()));
    connect(optionPanel->ui.onceAutoGain, SIGNAL(clicked()), this,
            SLOT(OnGainAutoOnceClick()));
    connect(optionPanel->ui.offAutoGain, SIGNAL(clicked()), this,
            SLOT(OnGainAutoOffClick()));
    connect(optionPanel->ui.debayeringOnOff, SIGNAL(clicked()), this,
            SLOT(OnDebayeringOnOffStateChanged()));

    // Queued onto the worker thread once the controller lives there.
    connect(optionPanel, &CameraOptionPanel::SendChangedSliderValue, controller,
            &AsynchronousCameraController::UpdateSliderFeatures);
    connect(optionPanel, &CameraOptionPanel::SendChangedComboboxValue, controller,
            &AsynchronousCameraController::UpdateComboboxFeatures);
    connect(optionPanel, &CameraOptionPanel::SendActivateSetpoint, controller,
            &AsynchronousCameraController::OnActivateSetpoint);
    connect(optionPanel, &CameraOptionPanel::SendNucModeValue, controller,
            &AsynchronousCameraController::SetNucModeValue);
    connect(controller, &AsynchronousCameraController::SendSetpointActivationDone, optionPanel,
            &CameraOptionPanel::ReleaseSetpointButton);
    connect(controller, &AsynchronousCameraController::CameraDisconnected, this, &MainWindow::OnCameraDisconnected);

    connect(&pixelListTimer, SIGNAL(timeout()), this, SLOT(CheckIfRightPanelCanBeOpened()));
    connect(&streamCheckTimer, SIGNAL(timeout()), this, SLOT(CheckIfStreaming()));
    connect(&playPauseKeyTimer, SIGNAL(timeout()), this, SLOT(PlayPauseShortcutController()));
    connect(&exposureCheckTimer, SIGNAL(timeout()), this, SLOT(CheckIfExposureWasSet()));
}
