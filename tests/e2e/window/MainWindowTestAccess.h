/*
 * Lets tests reach a MainWindow's private widgets, controller and counters through one-line
 * accessors. Each call reads the member afresh, so a test can poll a value such as the shown frame
 * count until it changes. The objects still belong to the window, and callers must not delete
 * them.
 */
#ifndef TESTS_E2E_WINDOW_MAINWINDOWTESTACCESS_H
#define TESTS_E2E_WINDOW_MAINWINDOWTESTACCESS_H

#include "Source/MainWindow.h"

#include <vector>

// What the end-to-end tests read of the window's private state (the window names this class its friend).
class MainWindowTestAccess
{
public:
    explicit MainWindowTestAccess(MainWindow& window) : window(window) {}

    Ui_MainWindowClass& Ui() { return window.ui; }
    AsynchronousCameraController* Controller() { return window.controller; }
    TreeModel* Tree() { return window.treeModel; }
    RightPanel* CorrectionPanel() { return window.rightPanel; }
    CameraOptionPanel* OptionPanel() { return window.optionPanel; }
    LeftPanel* CameraListPanel() { return window.leftPanel; }
    CustomListView* CameraListView() { return window.cameraListView; }
    LoaderDialog* Loader() { return window.loaderDialog; }
    QGraphicsPixmapItem* PixmapItem() { return window.pixmapItem; }
    AutomaticDetectorDialog* DetectionDialog() { return window.detectionDialog; }
    QTimer& ExposureCheckTimer() { return window.exposureCheckTimer; }
    int ShownFrameCount() const { return window.shownFrameCount; }
    int ImageWidth() const { return window.imageWidth; }
    int ImageHeight() const { return window.imageHeight; }
    int CameraIndex() const { return window.cameraIndex; }
    bool DpcSupported() const { return window.dpcSupported; }
    bool FirstFrameShown() const { return window.firstFrameShown; }
    // Refers to the window's live vector; copy it to compare values before and after a change.
    const std::vector<int>& SupportedDefectCodes() const { return window.supportedDefectCodes; }

private:
    // A reference, not ownership: the window must outlive this object.
    MainWindow& window;
};

#endif
