/*
 * Gives window tests a fresh window and a way into its private state. MainWindowFixture prepares
 * the virtual cameras, a simulated screen, a temporary current folder and a message handler before
 * the test body; MakeWindow or ShowWindow then creates the window together with a
 * MainWindowTestAccess bound to it. The access object holds only a reference, so it is of use just
 * as long as that window lives. The handler gathers connection warnings in shared inline variables
 * during the test, and TearDown turns them into a failure once the window is destroyed.
 */
#ifndef TESTS_SOURCE_MAINWINDOWTESTSUPPORT_H
#define TESTS_SOURCE_MAINWINDOWTESTSUPPORT_H

#include "Source/AsynchronousCameraController.h"
#include "Source/AutomaticDetectorDialog.h"
#include "Source/BottomPanel.h"
#include "Source/CameraOptionPanel.h"
#include "Source/CamerasInfo.h"
#include "Source/CamerasList.h"
#include "Source/CustomListView.h"
#include "Source/KeyEnterReceiver.h"
#include "Source/LeftPanel.h"
#include "Source/MainWindow.h"
#include "Source/ScreenArea.h"
#include "Source/OnboardDialog.h"
#include "Source/OverviewPanel.h"
#include "Source/RightPanel.h"
#include "Source/Tarvello.h"
#include "Source/TreeModel.h"

#include "DefectPixelAbstractionLayer/Source/QuorralPro.h"

#include "tests/support/ModalDialogHelper.h"
#include "tests/support/TemporaryStateFolder.h"

#include <LmrApi/LmrSystem.h>
#include <LmrApi/Virtual/TestControl.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QMetaMethod>
#include <QSettings>
#include <QSizeGrip>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTranslator>
#include <QTreeView>

#include <gtest/gtest.h>

#include "QStringPrinter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Reads the window's private state for the tests.
class MainWindowTestAccess
{
public:
    // Keeps a reference and owns nothing: the window must outlive this object, and another window
    // needs another access object.
    explicit MainWindowTestAccess(MainWindow& window) : w(window) {}

    // Hands out the live widgets by reference, so a test that clicks or sets one changes the
    // window itself.
    Ui_MainWindowClass& ui() { return w.ui; }
    AsynchronousCameraController* controller() { return w.controller; }
    KeyEnterReceiver* keyReceiver() { return w.keyReceiver; }
    QTranslator* translator() { return w.translator; }
    TreeModel* treeModel() { return w.treeModel; }
    RightPanel* rightPanel() { return w.rightPanel; }
    CameraOptionPanel* optionPanel() { return w.optionPanel; }
    OverviewPanel* overviewPanel() { return w.overviewPanel; }
    LeftPanel* leftPanel() { return w.leftPanel; }
    BottomPanel* bottomPanel() { return w.bottomPanel; }
    CustomListView* cameraListView() { return w.cameraListView; }
    // Made on first use, as the window does.
    OnboardDialog* tour() { return w.Tour(); }
    QSizeGrip* sizeGrip() { return w.sizeGrip; }
    QWidget& overlay() { return w.overlay; }
    QThread* workerThread() { return w.workerThread; }
    // Gives the window a worker thread as its first camera start does, for the shut-down tests.
    void adoptWorkerThread(QThread* thread)
    {
        // The pointer and the flag are set together so that the window's two records of the thread
        // agree.
        w.workerThread = thread;
        w.workerThreadCreated = true;
    }
    const QString& sdkVersion() const { return w.sdkVersion; }
    bool tutorialFinished() const { return w.tutorialFinished; }
    bool automaticDetectionEnabled() const { return w.automaticDetectionEnabled; }
    bool dpcSupported() const { return w.dpcSupported; }
    bool automaticOverview() const { return w.automaticOverview; }
    bool cameraOpened() const { return w.cameraOpened; }
    int cameraIndex() const { return w.cameraIndex; }
    int shownFrameCount() const { return w.shownFrameCount; }
    int cursorMode() const { return w.cursorMode; }
    std::vector<QTimer*> timers()
    {
        // These point at the window's own member timers and end with it. The camera start watchdog
        // is not in this list; it has its own accessor.
        return {&w.streamCheckTimer, &w.playPauseKeyTimer, &w.pixelListTimer, &w.exposureCheckTimer};
    }
    QTimer& streamCheckTimer() { return w.streamCheckTimer; }

    // Camera, view and settings workflows.
    LoaderDialog* loaderDialog() { return w.loaderDialog; }
    QGraphicsScene* scene() { return w.scene; }
    QGraphicsPixmapItem* pixmapItem() { return w.pixmapItem; }
    QTimer& playPauseKeyTimer() { return w.playPauseKeyTimer; }
    QTimer& pixelListTimer() { return w.pixelListTimer; }
    QTimer& cameraStartWatchdog() { return w.cameraStartWatchdog; }
    // A non-const reference, so a test can set the count as well as read it; the same holds for
    // firstFrameShown().
    int& cameraStartTicks() { return w.cameraStartTicks; }
    // Runs the private check directly on the calling thread, without waiting for a timer.
    void checkCameraStart() { w.CheckCameraStart(); }
    bool& firstFrameShown() { return w.firstFrameShown; }
    bool cameraSettingsRead() const { return w.cameraSettingsRead; }
    bool playPauseKeyLatched() const { return w.playPauseKeyLatched; }
    const QString& cameraId() const { return w.cameraId; }
    int imageWidth() const { return w.imageWidth; }
    int imageHeight() const { return w.imageHeight; }
    const std::vector<int>& supportedDefectCodes() const { return w.supportedDefectCodes; }

private:
    MainWindow& w;
};

namespace MainWindowTestSupport {

// Every "QObject::connect" warning of the running test: a misspelt signature or a null end of a connection.
inline QStringList connectWarnings;
// Holds what qInstallMessageHandler() returned in SetUp, and is handed back to Qt in TearDown.
inline QtMessageHandler previousHandler = nullptr;

// Only records a match; the test fails later, in TearDown. The message is forwarded whether it
// matched or not, so normal logging goes on.
inline void FailOnConnectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Matches the text anywhere in the message and does not look at the type, so the severity Qt
    // chooses makes no difference.
    if (message.contains(QLatin1String("QObject::connect")))
        connectWarnings << message;
    // A null handler means there is nothing to forward to.
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace MainWindowTestSupport

// A window on the default virtual cameras, in a fresh working folder (Tarvello.ini, Tarvello.cache) and a
// fresh camera state folder. Every case fails on a "QObject::connect" warning.
class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts from a clean virtual system, so cameras of an earlier test do not leak into this
        // one; the defaults are switched on only after the reset.
        LmrApi::Virtual::Reset();
        LmrApi::Virtual::SetDefaultCamerasEnabled(true);
        // The offscreen platform's one screen is smaller than the window: the tests stand in a full-HD one.
        ScreenArea::Simulate(QRect(0, 0, 1920, 1080));
        ASSERT_TRUE(workingFolder.isValid());
        // Remembered before the change, because the current folder belongs to the whole process
        // and TearDown has to restore it.
        previousFolder = QDir::currentPath();
        QDir::setCurrent(workingFolder.path());
        // The list outlives a single test, so warnings of an earlier one have to be dropped here.
        MainWindowTestSupport::connectWarnings.clear();
        // Installed before any window exists, so the connections made in the window's constructor
        // are watched too.
        MainWindowTestSupport::previousHandler = qInstallMessageHandler(MainWindowTestSupport::FailOnConnectWarnings);
    }

    void TearDown() override
    {
        // The window goes first: its destructor still runs with the recorder installed and with
        // the temporary folder as the current one.
        window.reset();
        qInstallMessageHandler(MainWindowTestSupport::previousHandler);
        EXPECT_TRUE(MainWindowTestSupport::connectWarnings.isEmpty()) << MainWindowTestSupport::connectWarnings.join('\n').toStdString();
        // The process must leave the temporary folder before workingFolder, destroyed after
        // TearDown, tries to remove it.
        QDir::setCurrent(previousFolder);
        ScreenArea::Simulate(QRect());
        LmrApi::Virtual::Reset();
    }

    void WriteSettings(bool tutorialFinished, bool automaticDetection)
    {
        // QSettings writes its changes at the latest when it is destroyed, so the file is complete
        // when this function returns. Call it before MakeWindow if the window is to find the
        // values at construction.
        QSettings settings(workingFolder.filePath("Tarvello.ini"), QSettings::IniFormat);
        settings.setValue("info/TutorialFinished", tutorialFinished);
        settings.setValue("info/AutomaticDetection", automaticDetection);
    }

    MainWindow& MakeWindow()
    {
        window = std::make_unique<MainWindow>();
        // Made anew with each window, since the old access object would still refer to the
        // previous one.
        access = std::make_unique<MainWindowTestAccess>(*window);
        return *window;
    }

    MainWindow& ShowWindow()
    {
        MakeWindow().show();
        window->SetProperSizes();
        // EXPECT and not ASSERT, because a fatal gtest assertion can only be used in a function
        // returning void. A window that is never exposed therefore fails the test but is still
        // returned.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    void SaveGrab(const QString& name)
    {
        // Pictures are saved only when this variable names a folder; the result of save() is
        // ignored, so a failed write does not fail the test. The suffix of the name picks the
        // image format.
        const QByteArray folder = qgetenv("TARVELLO_GRAB_DIR");
        if (!folder.isEmpty())
            window->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
    }

    // Declared before the window, so even without TearDown the members are destroyed in the order
    // access, window, folders.
    QTemporaryDir workingFolder;
    QString previousFolder;
    TestSupport::TemporaryStateFolder stateFolder;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<MainWindowTestAccess> access;
};

#endif
