/*
 * Gives tests direct access to the private state of a MainWindow by wrapping a reference to it.
 * Each call goes straight to the window and nothing is cached, so a result shows the state at the
 * moment of the call. Embedded objects, flags and numbers come back as references that a test can
 * write through, while child objects come back as the pointers the window holds at that time.
 * Ownership stays with the window throughout.
 */
#ifndef TESTS_SOURCE_MAINWINDOWTESTACCESS_H
#define TESTS_SOURCE_MAINWINDOWTESTACCESS_H

#include "Source/MainWindow.h"

// The window's state as the tests read and prepare it (the window names this class its friend).
class MainWindowTestAccess
{
public:
    explicit MainWindowTestAccess(MainWindow& window) : window(window) {}

    Ui_MainWindowClass& Ui() { return window.ui; }
    // The pointer is returned by value: a test can act on the object behind it but cannot make the
    // window point to another one. Fetch it again after an action that may replace the object.
    AsynchronousCameraController* Controller() { return window.controller; }
    TreeModel* Tree() { return window.treeModel; }
    CustomListView* CameraListView() { return window.cameraListView; }
    LeftPanel* CameraListPanel() { return window.leftPanel; }
    CameraOptionPanel* OptionPanel() { return window.optionPanel; }
    RightPanel* CorrectionPanel() { return window.rightPanel; }
    OverviewPanel* Overview() { return window.overviewPanel; }
    CustomLabelView* OverviewPicture() { return window.labelView; }
    BottomPanel* Bottom() { return window.bottomPanel; }
    LoaderDialog* Loader() { return window.loaderDialog; }
    OnboardDialog* Tour() { return window.tour; }
    QWidget& Overlay() { return window.overlay; }
    QGraphicsScene* Scene() { return window.scene; }
    QGraphicsPixmapItem* PixmapItem() { return window.pixmapItem; }
    QThread* WorkerThread() { return window.workerThread; }
    ImageDoubleBuffer& Buffer() { return window.imageBuffer; }
    KeyEnterReceiver* KeyReceiver() { return window.keyReceiver; }

    QTimer& StreamCheckTimer() { return window.streamCheckTimer; }
    QTimer& PlayPauseKeyTimer() { return window.playPauseKeyTimer; }
    QTimer& PixelListTimer() { return window.pixelListTimer; }
    QTimer& ExposureCheckTimer() { return window.exposureCheckTimer; }
    QTimer& CameraStartWatchdog() { return window.cameraStartWatchdog; }

    // The reference is to the window's own field, so CameraOpened() = true changes the window
    // itself. Such an assignment sets this one field and runs no other window code.
    bool& CameraOpened() { return window.cameraOpened; }
    bool& OverviewPlaced() { return window.overviewPlaced; }
    bool& FirstFrameShown() { return window.firstFrameShown; }
    bool& CorrectionSetsRead() { return window.correctionSetsRead; }
    bool& CameraSettingsRead() { return window.cameraSettingsRead; }
    bool& DpcSupported() { return window.dpcSupported; }
    bool& PlayPauseKeyLatched() { return window.playPauseKeyLatched; }
    bool& WorkerThreadCreated() { return window.workerThreadCreated; }
    bool& AutomaticOverview() { return window.automaticOverview; }
    bool& TutorialFinished() { return window.tutorialFinished; }
    bool& AutomaticDetectionEnabled() { return window.automaticDetectionEnabled; }
    bool& PixelEditingEnabled() { return window.pixelEditingEnabled; }
    bool& TemperatureWarningShown() { return window.temperatureWarningShown; }
    bool& CameraStartBusy() { return window.cameraStartBusy; }
    int& CameraIndex() { return window.cameraIndex; }
    QString& CameraId() { return window.cameraId; }
    int& ImageWidth() { return window.imageWidth; }
    int& ImageHeight() { return window.imageHeight; }
    int& ShownFrameCount() { return window.shownFrameCount; }
    int& CursorMode() { return window.cursorMode; }
    std::vector<int>& SupportedDefectCodes() { return window.supportedDefectCodes; }
    QVector<DefectInfo>& CopiedDefects() { return window.copiedDefects; }

    // Being writable, the count can be preset before CheckCameraStart is called directly, which
    // spares a test the wait for a real slow start.
    int& CameraStartTicks() { return window.cameraStartTicks; }
    void CheckCameraStart() { window.CheckCameraStart(); }

private:
    // A reference cannot be rebound, so this object serves one window and must not be used after
    // that window is destroyed.
    MainWindow& window;
};

#endif
