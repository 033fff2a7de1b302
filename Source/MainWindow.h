#ifndef TARVELLO_MAINWINDOW_H
#define TARVELLO_MAINWINDOW_H

#include "DefectInfo.h"
#include "ImageDoubleBuffer.h"
#include "ui_MainWindow.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QPushButton;
class AsynchronousCameraController;
class AutomaticDetectorDialog;
class CorrectionSetData;
class BottomPanel;
class CameraOptionPanel;
class CustomLabelView;
class CustomListView;
class KeyEnterReceiver;
class LeftPanel;
class LoaderDialog;
class OnboardDialog;
class OverviewPanel;
class RightPanel;
class TreeModel;

class QCloseEvent;
class QEvent;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QResizeEvent;
class QSizeGrip;
class QThread;
class QTranslator;
class QTreeView;

// The application's one frameless window: owns the panels, the defect list, the camera controller and its
// worker thread, and turns the operator's clicks, keys and dialog answers into calls of them. The
// workflows live in one source file each (camera, view, settings, correction sets, detection, defect list).
class MainWindow : public QMainWindow
{
    Q_OBJECT

    // The tests read the window's state and reach its timers, controller and key filter.
    friend class MainWindowTestAccess;

public:
    explicit MainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The first-start welcome; shown only while the settings file does not record the tour as finished.
    void WelcomingDialog();

public slots:
    // Camera selection, live image and camera events.
    void SetCameraIndex(int index, QString serial);
    void StartThreadImage();
    void SetImageFromCamera();
    void SetErrorMessage(QString info);
    void UpdateOptionList();
    void CloseLoaderDialogIfCameraBusy();
    void CheckIfRightPanelCanBeOpened();
    void ApplicationLoaderShow();
    void ApplicationLoaderClose();
    void OnPlayPauseButtonClick();
    void CheckIfStreaming();
    void ShortcutPlayPause();
    void PlayPauseShortcutController();
    void PlayPauseStateChanged(bool state);
    void OnCameraDisconnected();
    void OnTemperatureStatusUnstable(const QString& status);
    void OnRefreshCameraListButtonClick();
    void OnCameraListButtonClick(int state);

    // Correction sets.
    void UploadListToTheCamera();
    void PassReadingDefectSignal(QString name);
    void OnRightPanelButtonClick(int state);
    void SetCorrectionSet();
    void PassChangingStateSignal(QString name);
    void PassRestoringCorrectionSet();
    void SetDefaultCorrectionSetSlot(const std::string& name);

    // Automatic detection.
    void OnAutomaticDetectionButtonClick();
    void PassAutoDetectorSettingsSlot(double exposure, double gain);
    void CheckIfExposureWasSet();
    void CloseAutomaticDetectionDialog();
    void OnDetectionAddingStarted(int count);
    void OnDetectionAddingFinished();

    // Defect-list editing.
    void ShowDialog();
    void SetPressedPoint(QPointF& point, int width, int height, int type);
    void PassDeletingPoint(QPointF point);
    void DeleteAllPixelsSlot();
    void OnCopyPixelListButtonClicked();
    void OnPastePixelListButtonClicked();
    void SaveXmlFile();
    void LoadXmlFile();
    void GoToPixel(int x, int y);

    // View, overview, mouse tools and window buttons.
    void SetProperSizes();
    void ChangeWindowOverlay();
    void SetMaximumOverviewSizes(const QPoint& size);
    // The miniature, when it is the front image's, spares scaling the whole shown pixmap.
    void UpdateOverview(const QImage& miniature = QImage());
    void UpdateOverviewFromMoving();
    void SetNewRectPosition(int x, int y);
    void UpdateScaleButton(double scale);
    void AutomaticOverviewViewer();
    void OnOverviewButtonClick();
    void OnOverviewStateChanged(int state);
    void OnZoomInButtonClick();
    void OnZoomOutButtonClick();
    void OnScaleButtonClick();
    void OnOverlayCheckBoxStateChanged(int state);
    void OnMouseGrabButtonClick(int state);
    void OnRectAddButtonClick(int state);
    void OnMouseRubberButtonClick(int state);
    void ShortcutGrabCursor();
    void ShortcutSelectionCursor();
    void ShortcutRubberCursor();
    void EnableSelectEraseButtons(bool value);
    void OnCloseWindowButtonClick();
    void OnMinimizeButtonClick();
    void OnMaximizeButtonClick();
    void OnAboutButtonClick();
    void OnAboutQtButtonClick();
    void OnSupportButtonClick(int state);
    void OnLanguageBoxItemChanged();
    bool isRightPanelHidden();
    void UnlockClearButtonSlot();

    // Settings panel.
    void OnCameraOptionsButtonClick(int state);
    void SetCameraSettings();
    void PassRestoringSettings();
    void PassNewPixelFormat(QString pixelFormat);
    void SetAutoExposureButtons(int mode);
    void SetAutoGainButtons(int mode);
    void OnExposureAutoOffClick();
    void OnExposureAutoOnceClick();
    void OnExposureAutoContinuousClick();
    void OnGainAutoOffClick();
    void OnGainAutoOnceClick();
    void OnGainAutoContinuousClick();
    void OnDebayeringOnOffStateChanged();
    void DebayeringDefaultState();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Keeps the bottom tool bar and the overview over the image view when the view's area changes.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Every way of closing the window asks before entries added here are lost.
    void closeEvent(QCloseEvent* event) override;

private:
    void PlaceBottomPanel();
    // Keeps the whole window on its screen's available area, title-bar buttons included.
    void FitToScreen();
    void KeepLeftPanelsWhole(const QRect& area);
    // The window's own translatable texts; the form's texts are applied once, by setupUi.
    void SetStrings();
    // The constructor's connections, in the order they are made.
    void ConnectTreeModel();
    void ConnectTreeView(QTreeView* treeView);
    void ConnectWidgets();
    // True when the list holds no entries added since it was last saved, loaded or uploaded, or the
    // operator answered the question with yes.
    bool MayDiscardDefectList(const QString& question);
    // The camera list marks the open camera again after a click that opened no camera.
    void ShowOpenCameraInList();
    // Opens the edit dialog for the entry whose edit icon was clicked.
    void EditDefectEntry(int x, int y, int width, int height, int type);
    // Tells the operator when the camera system did not start; the window then runs without cameras.
    void ReportFailedCameraSystemStart();
    void PaintBeforeWelcome();
    // The tour dialog, made when it is first asked for: most starts never show it.
    OnboardDialog* Tour();

    // Helpers of the correction-set, detection and defect-list workflows.
    bool UploadWithMetadata(const std::string& target, CorrectionSetData* record);
    bool UploadAfterConfirmation(const std::string& target, CorrectionSetData* record);
    void EmptyDuplicateSet(const std::string& duplicate, CorrectionSetData* record);
    QString DetectionWarningText(const QString& before, const QString& after);
    // Switches off the correction the camera has on, for a detection on the raw image; the sets switched off.
    QStringList SwitchCorrectionOffForDetection(bool& known);
    // The panel shows on which sets the camera reports correction on.
    void ShowCameraCorrectionState();
    // Enabled whenever the list may be edited and holds something.
    void UpdateClearListButton();
    // ApplicationLoaderClose; an open detection keeps the buttons it locked.
    void CloseProgress();
    // A message or a question never shows over the progress dialog: the dialog steps aside while it is
    // up and comes back for the rest of the workflow, unless the workflow ended meanwhile.
    void ShowMessage(const QString& title, const QString& text, const QString& buttonText = QStringLiteral("OK"),
                     const std::function<void()>& action = nullptr);
    bool Ask(const QString& title, const QString& question);
    // Shows a camera's failure as a "Camera info" message.
    std::function<void(const QString&)> CameraInfoReport();
    void StepProgressAside();
    void ReturnProgress();
    // The progress dialog is shown, or has only stepped aside for a message.
    bool ProgressShown() const;
    // Stops a running stream for a workflow that needs the camera quiet; true when it did.
    bool PauseStream();
    // Restarts the stream only when PauseStream stopped it and nothing has restarted it since.
    void ResumeStream(bool paused);

    // A widget of a panel's form, found by its object name; null only when the form lacks it.
    template <class T>
    static T* FormWidget(const QObject* panel, const char* objectName)
    {
        T* widget = panel->findChild<T*>(QLatin1String(objectName));
        Q_ASSERT_X(widget, "MainWindow::FormWidget", objectName);
        return widget;
    }

    bool cameraOpened;
    bool overviewPlaced;
    bool firstFrameShown;
    bool correctionSetsRead;
    bool cameraSettingsRead;
    bool dpcSupported;
    bool playPauseKeyLatched;
    bool workerThreadCreated;
    bool automaticOverview;
    bool tutorialFinished;
    bool automaticDetectionEnabled;
    bool pixelEditingEnabled;
    TreeModel* treeModel;
    int cameraIndex;
    int imageWidth;
    int imageHeight;
    int shownFrameCount;
    // The double buffer's number of the last frame that shownFrameCount counted.
    std::uint64_t lastCountedFrame = 0;
    int cursorMode;
    QThread* workerThread;
    QGraphicsScene* scene;
    QGraphicsPixmapItem* pixmapItem;
    Ui_MainWindowClass ui;
    KeyEnterReceiver* keyReceiver;
    QTimer streamCheckTimer;
    QTimer playPauseKeyTimer;
    QTimer pixelListTimer;
    QTimer exposureCheckTimer;
    LeftPanel* leftPanel;
    AsynchronousCameraController* controller;
    CameraOptionPanel* optionPanel;
    OverviewPanel* overviewPanel;
    RightPanel* rightPanel;
    CustomLabelView* labelView;
    CustomListView* cameraListView;
    BottomPanel* bottomPanel;
    LoaderDialog* loaderDialog;
    QString cameraId;
    QSizeGrip* sizeGrip;
    std::vector<int> supportedDefectCodes;
    QTranslator* translator;
    QString sdkVersion;
    ImageDoubleBuffer imageBuffer;
    QWidget overlay;
    OnboardDialog* tour;
    AutomaticDetectorDialog* detectionDialog;
    QVector<DefectInfo> copiedDefects;
    bool temperatureWarningShown;

    // Camera workflow (MainWindowCameraWorkflow.cpp): the busy state of a camera start ends with the first
    // frame, a reported failure, or this watchdog, for a stream that did not start or sends no frame.
    void CheckCameraStart();
    void EnableCameraButtons();
    void AdoptFrameSize(const QSize& frameSize);
    QTimer cameraStartWatchdog;
    bool cameraStartWatchdogConnected = false;
    int cameraStartTicks = 0;
    // The controller's count of finished acquisition calls before the start was asked for.
    unsigned acquisitionCallsBeforeStart = 0;
    bool cameraStartBusy = false;
    // The progress dialog was shown for taking a large detection result into the list.
    bool addingProgressShown = false;
    // The progress dialog is hidden while a message is up and is to come back afterwards.
    bool progressAside = false;
    // Messages and questions of the window that are up now, nested ones included.
    int messagesShown = 0;
    // Found once: the list's count changes with every defect added.
    QPushButton* clearListButton = nullptr;
    // The controller reported why the current start failed; otherwise the window says it did not start.
    bool cameraStartReported = false;

    // View workflow (MainWindowViewWorkflow.cpp): one row of the exclusive mouse tools (0 grab, 1 add,
    // 2 erase) after its button's check state changed.
    void SetMouseTool(int mode, int state);
    // The overview stays inside the image view's area: it shrinks with it and hides where it cannot fit.
    QRect ImageArea() const;
    bool PlaceOverview(const QSize& size);
    void ShowOverviewIfItFits(bool fits);
    void FollowImageArea();
};

#endif
