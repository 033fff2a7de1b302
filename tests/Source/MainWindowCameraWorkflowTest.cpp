#include "MainWindowLiveTestSupport.h"
#include "ShownMarks.h"

#include "tests/support/ModalDialogHelper.h"

#include "Source/BottomPanel.h"
#include "Source/LeftPanel.h"
#include "Source/LoaderDialog.h"
#include "Source/RightPanel.h"
#include "Source/TreeModel.h"

#include <LmrApi/Virtual/VirtualCameras.h>

#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cctype>
#include <ostream>
#include <vector>

namespace {

using MainWindowLive::LiveWindowFixture;
using MainWindowLive::MakeDpcCamera;
using MainWindowLive::MakePlainCamera;

class MainWindowCameraTest : public LiveWindowFixture
{
protected:
    // Texts of the progress dialog's step list, in order.
    QStringList StepTexts()
    {
        QStringList texts;
        // The dialog's form labels have object names and the step labels have none, which is how
        // the two are told apart.
        for (QLabel* label : access->loaderDialog()->findChildren<QLabel*>())
            if (label->parent() != nullptr && label->objectName().isEmpty())
                texts << label->text();
        return texts;
    }

    QWidget* CorrectionButton(const char* name) { return access->rightPanel()->findChild<QWidget*>(name); }
};

TEST_F(MainWindowCameraTest, MainRoadShowsTheLiveImageOfTheChosenCamera)
{
    AddCamera(MakeDpcCamera("DEV_A", 96, 64));
    Build();
    // The worker thread comes with the first selection, not with the window.
    ASSERT_EQ(access->workerThread(), nullptr);
    Grab("camera-0-started");

    // The step list as the selection leaves it, before the first frame ends the busy state.
    QStringList steps;
    bool busyAfterSelection = false;
    // The window is the context object, so the lambda runs in the window's thread and may read the
    // dialog although the controller lives on the worker thread. The first reading is kept; later
    // notices find the list filled and leave it.
    QObject::connect(access->controller(), &AsynchronousCameraController::SendPixmapToArea, window.get(), [&] {
        if (steps.isEmpty())
            steps = StepTexts();
    });
    Select("DEV_A");
    // The first frame may already have come and closed the dialog by now, so either state proves
    // that the busy state was entered.
    busyAfterSelection = access->loaderDialog()->isVisible() || access->firstFrameShown();
    EXPECT_TRUE(busyAfterSelection);
    EXPECT_FALSE(access->ui().cameraListButton->isChecked());
    EXPECT_FALSE(access->leftPanel()->isVisible());
    EXPECT_TRUE(access->cameraOpened());
    ASSERT_NE(access->workerThread(), nullptr);
    EXPECT_EQ(access->controller()->thread(), access->workerThread());

    ASSERT_TRUE(WaitForFirstFrame());
    ASSERT_EQ(steps.size(), 4) << steps.join(" | ").toStdString();
    EXPECT_TRUE(steps[0].contains("Setting new camera index...")) << steps[0].toStdString();
    EXPECT_TRUE(steps[3].contains("Starting image acquisiton...")) << steps[3].toStdString();
    // The first frame only sizes the scene and ends the busy state.
    EXPECT_EQ(access->scene()->sceneRect(), QRectF(0, 0, 96, 64));
    EXPECT_FALSE(access->loaderDialog()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(access->ui().graphicsView->isEnabled());
    EXPECT_TRUE(access->ui().cameraOptionsButton->isEnabled());
    EXPECT_EQ(access->imageWidth(), 96);
    EXPECT_EQ(access->imageHeight(), 64);
    EXPECT_EQ(access->ui().cameraNameLabel->text(), "ORBENO 1800-60m-SN-DEV_A(DEV_A)");
    EXPECT_TRUE(access->dpcSupported());
    EXPECT_TRUE(CorrectionButton("addPixelButton")->isEnabled());
    EXPECT_TRUE(CorrectionButton("uploadToCameraButton")->isEnabled());
    EXPECT_FALSE(CorrectionButton("clearListButton")->isEnabled());
    EXPECT_FALSE(access->supportedDefectCodes().empty());

    // From the second frame on the image is drawn.
    ASSERT_TRUE(WaitForShownFrames(2));
    const QPixmap shown = access->pixmapItem()->pixmap();
    EXPECT_EQ(shown.size(), QSize(96, 64));
    EXPECT_EQ(access->pixmapItem()->scene(), access->scene());

    // Within 500 ms of the first frame the pixel list opens.
    EXPECT_TRUE(SdkAccessTest::WaitUntil([this] { return access->ui().pixelListButton->isChecked(); }));
    EXPECT_FALSE(access->pixelListTimer().isActive());
    Grab("camera-1-live");
}

TEST_F(MainWindowCameraTest, ASecondCameraReusesTheWorkerThreadAndItsConnections)
{
    AddCamera(MakeDpcCamera("DEV_A"));
    AddCamera(MakePlainCamera("DEV_P"));
    Build();
    Select("DEV_A");
    ASSERT_TRUE(WaitForShownFrames(1));
    QThread* const thread = access->workerThread();

    Select("DEV_P");
    EXPECT_EQ(access->workerThread(), thread);
    // Started directly, within the selection.
    EXPECT_TRUE(access->controller()->GetIfStreaming());
    ASSERT_TRUE(WaitForFirstFrame());
    EXPECT_EQ(access->scene()->sceneRect(), QRectF(0, 0, 96, 64));
    EXPECT_FALSE(access->dpcSupported());
    for (const char* name : {"addPixelButton", "exportToFileButton", "uploadToCameraButton", "copyPixelListButton",
                             "pastePixelListButton", "automaticDetectionButton", "clearListButton"})
        EXPECT_FALSE(CorrectionButton(name)->isEnabled()) << name;

    // One drawing per notice: the frame connection was not made twice.
    QSignalSpy notices(access->controller(), &AsynchronousCameraController::SendPixmapToArea);
    // Taken as the spy starts, so both counts cover the same stretch. A doubled connection would
    // show 10 frames for 5 notices.
    const int shownBefore = access->shownFrameCount();
    ASSERT_TRUE(SdkAccessTest::WaitUntil([&] { return notices.count() >= 5; }));
    EXPECT_EQ(access->shownFrameCount() - shownBefore, notices.count());
}

// Answers every message dialog by its OK button and keeps what it said.
class MessageAnswerer
{
public:
    MessageAnswerer()
    {
        // A modal dialog runs its own event loop, in which this timer keeps firing; that lets the
        // answer come while the code that opened the dialog is still waiting in it.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            const QLabel* content = dialog->findChild<QLabel*>("contentLabel");
            // A dialog without that label is recorded by its class name, so an unexpected one
            // shows up in the failure text.
            texts << (content ? content->text() : dialog->metaObject()->className());
            dialog->accept();
        });
        timer.start(20);
    }

    QStringList texts;

private:
    QTimer timer;
};

struct FailedStart
{
    // More than a label: a name that begins with "no stream" makes the test take the streams from
    // the camera.
    const char* name;
    // True tests a later start, which runs within the selection, rather than the first one on the
    // worker thread.
    bool afterAGoodCamera;
    // Makes the camera DEV_F fail to start; returns the ID the list view reports.
    std::function<QString()> prepare;
    const char* message;
    // The other text the same failure may give, depending on which thread gets there first; or none.
    const char* otherMessage = nullptr;
};

const char* const idRefused =
    "Camera can't be opened, \n because could be in use by another application, or isn't on the list";

// The base is already a fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class MainWindowFailedStartTest : public MainWindowCameraTest, public ::testing::WithParamInterface<FailedStart>
{
};

TEST_P(MainWindowFailedStartTest, ShowsTheMessageAndEndsTheBusyState)
{
    const FailedStart& failure = GetParam();
    AddCamera(MakeDpcCamera("DEV_A"));
    LmrApi::Virtual::CameraProfile failing = MakeDpcCamera("DEV_F");
    // With position 0, rfind matches just at the start of the name, so "no stream" and "no stream,
    // chosen second" both count. The streams must go before AddCamera takes the profile.
    if (std::string(failure.name).rfind("no stream", 0) == 0)
        failing.streams.clear();
    AddCamera(failing);
    Build();
    if (failure.afterAGoodCamera)
    {
        Select("DEV_A");
        // A choice during the first camera's busy state would be refused.
        ASSERT_TRUE(WaitForShownFrames(1) && WaitForStartOver());
    }

    // Runs after the window is built and after the good camera, where there is one, is live, so
    // the failure concerns the start of DEV_F alone.
    const QString reportedId = failure.prepare();
    Settle();
    // Every message is answered and kept; a start can fail in more than one way at once.
    MessageAnswerer answered;
    const QStringList& messages = answered.texts;
    Select("DEV_F", reportedId);
    // A closed progress dialog alone would not do, as the message may still be on its way; a
    // recorded message alone would not either, as its dialog may still be open.
    ASSERT_TRUE(SdkAccessTest::WaitUntil(
        [&] { return !access->loaderDialog()->isVisible() && !QApplication::activeModalWidget() && !messages.isEmpty(); }));
    ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
    EXPECT_TRUE(messages[0] == failure.message || (failure.otherMessage && messages[0] == failure.otherMessage))
        << messages[0].toStdString();
    Settle();
    EXPECT_FALSE(access->loaderDialog()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(access->ui().cameraListButton->isEnabled());
    EXPECT_FALSE(access->ui().cameraOptionsButton->isEnabled());
    EXPECT_FALSE(access->ui().pixelListButton->isEnabled());
    EXPECT_FALSE(access->ui().importButton->isEnabled());
    // In the rows with a good camera before, the name of that camera must be gone as well.
    EXPECT_TRUE(access->ui().cameraNameLabel->text().isEmpty());
    // A watchdog left running could report the same failed start a second time.
    EXPECT_FALSE(access->cameraStartWatchdog().isActive());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, MainWindowFailedStartTest,
    ::testing::Values(
        FailedStart{"held by another application", false,
                    [] {
                        LmrApi::Virtual::SetHeldByOtherApplication("DEV_F", true);
                        return QString();
                    },
                    "Camera is in use by another application"},
        FailedStart{"held, chosen second", true,
                    [] {
                        LmrApi::Virtual::SetHeldByOtherApplication("DEV_F", true);
                        return QString();
                    },
                    "Camera is in use by another application"},
        FailedStart{"no stream", false, [] { return QString(); }, "Cannot open camera stream"},
        FailedStart{"no stream, chosen second", true, [] { return QString(); }, "Cannot open camera stream"},
        // The list upkeep sees the opened camera under another ID than the chosen one and drops the choice
        // before the start, without a text; the watchdog then reports the stream that never started. When the
        // SDK's open-state event comes after the start (a loaded machine), the start itself refuses the ID.
        FailedStart{"ID changed", false, [] { return QString("DEV_OTHER"); },
                    "The camera could not be started. Choose it again, or choose another camera.", idRefused},
        FailedStart{"ID changed, chosen second", true, [] { return QString("DEV_OTHER"); },
                    "The camera could not be started. Choose it again, or choose another camera.", idRefused}),
    [](const ::testing::TestParamInfo<FailedStart>& info) {
        // Parameter names may hold letters, digits and underscores, so other characters are
        // replaced: "held, chosen second" becomes held__chosen_second. The cast keeps isalnum from
        // receiving a negative value.
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(MainWindowCameraTest, ACameraThatSendsNoFrameEndsTheBusyStateByTheWatchdog)
{
    AddCamera(MakeDpcCamera("DEV_A"));
    AddCamera(MakeDpcCamera("DEV_B"));
    Build();
    // A number large enough to outlast this part of the test; passing 0 further down lets complete
    // frames through again.
    LmrApi::Virtual::InjectIncompleteFrames("DEV_A", 1000000);
    Select("DEV_A");
    ASSERT_TRUE(WaitForStreamStarted());
    ASSERT_TRUE(access->loaderDialog()->isVisible());
    EXPECT_TRUE(access->cameraStartWatchdog().isActive());
    EXPECT_FALSE(access->ui().cameraListButton->isEnabled());

    // A click on another camera while this one starts is refused.
    Select("DEV_B");
    EXPECT_EQ(access->cameraId(), "DEV_A");

    ModalDialogHelper dialogs;
    dialogs.clickButton("confirmButton");
    // Ten seconds without a frame.
    access->cameraStartTicks() = 19;
    // With the counter at 19 this check reaches the limit, so the test need not wait out the ten
    // seconds. The call returns after the message is answered, which is why handled() can be read
    // right away.
    access->checkCameraStart();
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).text("contentLabel"),
              "The camera has not sent an image. Check its settings, or choose another camera.");
    EXPECT_FALSE(access->loaderDialog()->isVisible());
    EXPECT_TRUE(access->ui().cameraListButton->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A first frame that comes during another workflow's busy state only sizes the scene.
    access->loaderDialog()->PushBackToList("Another workflow");
    // Opens the busy state for another purpose, after the watchdog has ended the camera's own. The
    // late frame must not close a dialog that belongs to other work.
    window->ApplicationLoaderShow();
    LmrApi::Virtual::InjectIncompleteFrames("DEV_A", 0);
    ASSERT_TRUE(WaitForFirstFrame());
    EXPECT_TRUE(access->loaderDialog()->isVisible());
    window->ApplicationLoaderClose();

    // Then the other camera can be chosen.
    Select("DEV_B");
    EXPECT_EQ(access->cameraId(), "DEV_B");
    EXPECT_TRUE(WaitForFirstFrame());
}

// Whether the first frame had been shown each time the progress dialog closed.
class BusyStateEnds : public QObject
{
public:
    // The filter sees the dialog's events before the dialog does, so the frame state is read at
    // the moment of closing and not when the test gets to look.
    BusyStateEnds(QWidget* dialog, MainWindowTestAccess& access) : access(access) { dialog->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            withFirstFrame.push_back(access.firstFrameShown());
        // False passes the event on, so the dialog behaves as it would without the filter.
        return false;
    }

    std::vector<bool> withFirstFrame;

private:
    MainWindowTestAccess& access;
};

struct SlowStart
{
    const char* name;
    // How long the virtual camera takes to adjust its packet size. Of the values used, 2900 lies
    // below the 3000 ms the start waits at most and 3500 above it, so that start goes on before
    // the adjustment is done.
    unsigned packetSizeAdjustMs;
    bool sendsFrames;
    const char* message; // nullptr: none
};

// GoogleTest calls this to print the parameter; without it a struct like this appears as raw
// bytes.
void PrintTo(const SlowStart& start, std::ostream* out)
{
    *out << start.name;
}

class MainWindowSlowStartTest : public MainWindowCameraTest, public ::testing::WithParamInterface<SlowStart>
{
};

// The start of the first camera runs on the worker thread and waits there for the packet-size adjustment
// (at most 3 s); the watchdog judges it only once it returned.
TEST_P(MainWindowSlowStartTest, TheWatchdogWaitsForTheStartToReturn)
{
    const SlowStart& start = GetParam();
    LmrApi::Virtual::CameraProfile camera = MakeDpcCamera("DEV_S");
    camera.streams = {LmrApi::Virtual::StreamProfile::WithPacketSizeAdjust(start.packetSizeAdjustMs)};
    AddCamera(camera);
    if (!start.sendsFrames)
    {
        // The camera answers the start and never sends a frame.
        LmrApi::Virtual::Fault silent =
            LmrApi::Virtual::Fault::OnCamera("StartContinuousImageAcquisition", LmrErrorSuccess, LmrApi::Virtual::FaultMode::Always);
        // Limits the fault to this camera. The faked result is LmrErrorSuccess, so the caller
        // takes the start for done and the missing image is left to the watchdog.
        silent.cameraId = "DEV_S";
        LmrApi::Virtual::InjectFault(silent);
    }
    Build();
    MessageAnswerer messages;
    BusyStateEnds busyEnds(access->loaderDialog(), *access);
    Select("DEV_S");

    // However long the watchdog has been running, a start still in progress is no failure.
    const bool startRunsLong = start.packetSizeAdjustMs > 0;
    // Bounds the loop in case the start does not return.
    const QDeadlineTimer deadline(30000);
    while (!access->controller()->GetIfStreaming() && access->cameraStartWatchdog().isActive() &&
           !deadline.hasExpired())
    {
        access->cameraStartTicks() = 5;
        // Called by hand between events, so the watchdog judges the start many times while the
        // worker thread still waits.
        access->checkCameraStart();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // With a quick start the busy state may already be over, so streaming is demanded just where
    // the start takes time.
    if (startRunsLong)
    {
        EXPECT_TRUE(access->controller()->GetIfStreaming()) << "the busy state ended before the start returned";
    }

    if (start.message)
    {
        // Ten seconds after the start returned the watchdog reports the missing image.
        ASSERT_TRUE(SdkAccessTest::WaitUntil([&] { return !messages.texts.isEmpty(); }, 30000));
        // After the loop the watchdog runs in real time, so the wait above allows 30 seconds for a
        // report due after about ten.
        EXPECT_EQ(messages.texts.join(" | ").toStdString(), start.message);
        EXPECT_FALSE(access->loaderDialog()->isVisible());
        EXPECT_FALSE(access->firstFrameShown());
        return;
    }
    ASSERT_TRUE(SdkAccessTest::WaitUntil([this] { return access->firstFrameShown(); }, 30000));
    Settle();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(" | ").toStdString();
    // Calling front() on an empty vector is undefined, so the test has to stop here if no closing
    // was recorded.
    ASSERT_FALSE(busyEnds.withFirstFrame.empty());
    EXPECT_TRUE(busyEnds.withFirstFrame.front()) << "the busy state ended before the first frame";
    EXPECT_FALSE(access->cameraStartWatchdog().isActive());
}

// These names reach GoogleTest unchanged, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Starts, MainWindowSlowStartTest,
    ::testing::Values(SlowStart{"quick", 0, true, nullptr}, SlowStart{"adjusts2900ms", 2900, true, nullptr},
                      SlowStart{"adjusts3500ms", 3500, true, nullptr},
                      SlowStart{"adjusts2900msNeverStreams", 2900, false,
                                "The camera has not sent an image. Check its settings, or choose another camera."}),
    [](const ::testing::TestParamInfo<SlowStart>& info) { return std::string(info.param.name); });

TEST_F(MainWindowCameraTest, TheFirstFrameKeepsTheDefectMarksOfTheView)
{
    AddCamera(MakeDpcCamera("DEV_A"));
    Build();
    // Holding back complete frames leaves time to put marks into the scene before the first one
    // sizes it.
    LmrApi::Virtual::InjectIncompleteFrames("DEV_A", 1000000);
    Select("DEV_A");
    Settle();
    // The first four values give the mark's rectangle: the 9, 2, 1, 1 of the next call is found
    // again below as QRectF(9, 2, 1, 1).
    access->treeModel()->addDefectItem(5, 6, 1, 1, 0, 0);
    access->treeModel()->addDefectItem(9, 2, 1, 1, 0, 0);
    // Counts the scene's other items too, so the frame may neither drop marks nor add items of its
    // own.
    const int itemsBefore = access->scene()->items().size();
    ASSERT_EQ(ShownMarks(*access->scene()).size(), 2u);

    LmrApi::Virtual::InjectIncompleteFrames("DEV_A", 0);
    ASSERT_TRUE(WaitForFirstFrame());
    EXPECT_EQ(access->scene()->items().size(), itemsBefore);
    EXPECT_EQ(ShownMarks(*access->scene()).size(), 2u);
    // The marks still follow the list (under ASan a deleted mark would be a use after free here).
    access->treeModel()->removeDefectPixel(5, 6);
    const std::vector<ShownMark> marks = ShownMarks(*access->scene());
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].rect, QRectF(9, 2, 1, 1));
    access->treeModel()->clear();
    EXPECT_TRUE(ShownMarks(*access->scene()).empty());
}

TEST_F(MainWindowCameraTest, AReversedImageIsSwitchedBackWithANote)
{
    LmrApi::Virtual::CameraProfile profile = MakeDpcCamera("DEV_R");
    // Removed first, so that the profile holds the feature once, now with the value true.
    profile.RemoveFeature("ReverseX");
    profile.AddFeature(LmrApi::Virtual::FeatureProfile::Boolean("ReverseX", true));
    AddCamera(profile);
    Build();

    ModalDialogHelper dialogs;
    dialogs.clickButton("confirmButton");
    Select("DEV_R");
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).text("headerLabel"), "Camera info");
    EXPECT_EQ(dialogs.shown(0).text("contentLabel"),
              "NOTE:\nReverse X and Y have been disabled, so that coordinates are unambiguous.\nPlease reenable after "
              "you have finished.");
    ASSERT_TRUE(WaitForFirstFrame());
    // Starts as true, so a read that leaves it untouched cannot pass. The value comes from the
    // camera itself, not from the window's state.
    bool reversed = true;
    LmrApi::FeaturePtr reverseX;
    ASSERT_EQ(LmrErrorSuccess, Find("DEV_R")->GetFeatureByName("ReverseX", reverseX));
    ASSERT_EQ(LmrErrorSuccess, reverseX->GetValue(reversed));
    EXPECT_FALSE(reversed);
}

// A stream that already runs when the window would start it needs no start call of the window's own: the start
// watchdog counts for it all the same, and a camera that then sends no frame is reported.
TEST_F(MainWindowCameraTest, TheWatchdogAlsoCountsForAStreamThatRanBeforeTheStart)
{
    AddCamera(MakeDpcCamera("DEV_A"));
    LmrApi::Virtual::CameraProfile profile = MakeDpcCamera("DEV_R");
    profile.RemoveFeature("ReverseX");
    profile.AddFeature(LmrApi::Virtual::FeatureProfile::Boolean("ReverseX", true));
    AddCamera(profile);
    Build();
    Select("DEV_A");
    ASSERT_TRUE(WaitForFirstFrame());
    LmrApi::Virtual::InjectIncompleteFrames("DEV_R", 1000000);

    {
        // The note on the reversed image comes between the window's stop and its start; meanwhile the new
        // camera's stream is started, as a change of the camera list starts it on the worker thread.
        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton", [&](QWidget*) { access->controller()->StartStopAcquisition(); });
        Select("DEV_R");
        ASSERT_EQ(dialogs.handled(), 1);
    }
    ASSERT_TRUE(WaitForStreamStarted());
    ASSERT_TRUE(access->loaderDialog()->isVisible());
    ASSERT_TRUE(access->cameraStartWatchdog().isActive());

    // Ten seconds of the watchdog without a frame.
    ModalDialogHelper report;
    report.clickButton("confirmButton");
    for (int tick = 0; tick < 20 && report.handled() == 0; ++tick)
        access->checkCameraStart();
    ASSERT_EQ(report.handled(), 1);
    EXPECT_EQ(report.shown(0).text("contentLabel"),
              "The camera has not sent an image. Check its settings, or choose another camera.");
    EXPECT_FALSE(access->loaderDialog()->isVisible());
    EXPECT_TRUE(access->ui().cameraListButton->isEnabled());
}

TEST_F(MainWindowCameraTest, WithoutAutomaticDetectionItsButtonStaysHidden)
{
    {
        // The block ends the QSettings object, whose destructor writes the file, before Build
        // creates the window that depends on it.
        QSettings settings(workFolder.filePath("Tarvello.ini"), QSettings::IniFormat);
        settings.setValue("info/TutorialFinished", true);
        settings.setValue("info/AutomaticDetection", false);
    }
    AddCamera(MakeDpcCamera("DEV_A"));
    Build();
    Select("DEV_A");
    ASSERT_TRUE(WaitForFirstFrame());
    // isHidden tells whether the button itself was hidden; isVisible would also be false when just
    // its panel is closed.
    EXPECT_TRUE(CorrectionButton("automaticDetectionButton")->isHidden());
    EXPECT_TRUE(CorrectionButton("addPixelButton")->isEnabled());
}

TEST_F(MainWindowCameraTest, ANoticeWithoutAnImageIsSkipped)
{
    Build();
    const QRectF sceneRect = access->scene()->sceneRect();
    window->SetImageFromCamera();
    EXPECT_FALSE(access->firstFrameShown());
    EXPECT_EQ(access->scene()->sceneRect(), sceneRect);
    // Set by hand to take the path of the later frames, which draws; without an image that must be
    // skipped too.
    access->firstFrameShown() = true;
    window->SetImageFromCamera();
    EXPECT_EQ(access->shownFrameCount(), 0);
    EXPECT_TRUE(access->pixmapItem()->pixmap().isNull());
}

TEST_F(MainWindowCameraTest, PlayAndPause)
{
    AddCamera(MakeDpcCamera("DEV_A"));
    Build();
    QAbstractButton* playPause = access->bottomPanel()->ui.playPauseButton;

    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton");
        QTest::mouseClick(playPause, Qt::LeftButton);
        ASSERT_EQ(dialogs.handled(), 1);
        EXPECT_EQ(dialogs.shown(0).text("headerLabel"), "Camera Error");
        EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "Please select a camera");
    }

    Select("DEV_A");
    ASSERT_TRUE(WaitForShownFrames(1));
    window->CheckIfStreaming();
    EXPECT_TRUE(playPause->isChecked());

    QTest::mouseClick(playPause, Qt::LeftButton);
    EXPECT_FALSE(access->controller()->GetIfStreaming());
    window->CheckIfStreaming();
    EXPECT_FALSE(playPause->isChecked());
    QTest::mouseClick(playPause, Qt::LeftButton);
    EXPECT_TRUE(access->controller()->GetIfStreaming());

    // The P key toggles once however often it repeats within the latch.
    for (int repeat = 0; repeat < 5; ++repeat)
        QTest::keyClick(window.get(), Qt::Key_P);
    EXPECT_FALSE(access->controller()->GetIfStreaming());
    EXPECT_TRUE(access->playPauseKeyLatched());
    EXPECT_TRUE(access->playPauseKeyTimer().isActive());
    // Stands in for the timer running out: it stops the timer and releases the latch, so the next
    // press toggles again and the stopped stream starts.
    window->PlayPauseShortcutController();
    EXPECT_FALSE(access->playPauseKeyTimer().isActive());
    QTest::keyClick(window.get(), Qt::Key_P);
    EXPECT_TRUE(access->controller()->GetIfStreaming());

    // The button follows the stream without reporting a click.
    QSignalSpy clicks(playPause, &QAbstractButton::clicked);
    // Stopped without the button, which then has to catch up. Changing its checked state must not
    // emit clicked, as a click would toggle the stream again.
    access->controller()->StartStopAcquisition();
    window->CheckIfStreaming();
    EXPECT_FALSE(playPause->isChecked());
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(MainWindowCameraTest, UnpluggingTheStreamingCameraReportsTheLostConnection)
{
    AddCamera(MakeDpcCamera("DEV_A"));
    Build();
    Select("DEV_A");
    ASSERT_TRUE(WaitForShownFrames(1));
    // Without an entry the later check for an empty list would prove nothing.
    access->treeModel()->addDefectItem(3, 3, 1, 1, 0, 0);
    // The camera list is closed here, so finding it open afterwards shows that the lost connection
    // opened it.
    ASSERT_FALSE(access->ui().cameraListButton->isChecked());

    ModalDialogHelper dialogs;
    dialogs.clickButton("confirmButton");
    LmrApi::Virtual::RemoveCamera("DEV_A");
    // The removal is noticed through events, so the message comes up and is answered while
    // WaitUntil runs them.
    ASSERT_TRUE(SdkAccessTest::WaitUntil([&] { return dialogs.handled() == 1; }));
    EXPECT_EQ(dialogs.shown(0).text("headerLabel"), "Connection lost");
    EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "Camera has been disconnected");
    Settle();

    EXPECT_TRUE(access->leftPanel()->isVisible());
    EXPECT_EQ(access->ui().labelCameras->styleSheet(), "color: white; background:none; ");
    EXPECT_TRUE(access->treeModel()->isEmpty());
    EXPECT_FALSE(access->rightPanel()->isVisible());
    EXPECT_FALSE(access->ui().cameraOptionsButton->isEnabled());
    EXPECT_FALSE(access->cameraOpened());

    ModalDialogHelper noCamera;
    noCamera.clickButton("confirmButton");
    window->OnPlayPauseButtonClick();
    ASSERT_EQ(noCamera.handled(), 1);
    EXPECT_EQ(noCamera.shown(0).text("contentLabel"), "Please select a camera");
}

TEST_F(MainWindowCameraTest, ATemperatureWarningIsShownOnceAtATime)
{
    Build();
    int nested = 0;
    ModalDialogHelper dialogs;
    // Runs while the first warning is open. The second status must return without a dialog,
    // leaving handled() at 1; the counter shows that this call was really made.
    dialogs.clickButton("confirmButton", [&](QWidget*) {
        window->OnTemperatureStatusUnstable("Ramping");
        ++nested;
    });
    window->OnTemperatureStatusUnstable("Unstable");
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(dialogs.shown(0).text("headerLabel"), "Temperature Warning");
    EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "Sensor Temperature is not stable, current status is 'Unstable'");

    ModalDialogHelper again;
    again.clickButton("confirmButton");
    // The block on further warnings has to be lifted once the first one closes, or later ones
    // would go unreported.
    window->OnTemperatureStatusUnstable("Unstable");
    EXPECT_EQ(again.handled(), 1);
}

TEST_F(MainWindowCameraTest, TheCameraListButtonShowsAndHidesThePanel)
{
    AddCamera(MakeDpcCamera("DEV_A"));
    Build();
    EXPECT_TRUE(access->leftPanel()->isVisible());
    access->ui().cameraListButton->setChecked(false);
    EXPECT_FALSE(access->leftPanel()->isVisible());
    EXPECT_EQ(access->ui().labelCameras->styleSheet(), "color: #dbdbdb; background:none; ");
    access->ui().cameraListButton->setChecked(true);
    EXPECT_TRUE(access->leftPanel()->isVisible());

    // A camera plugged in after the start is listed after a refresh.
    AddCamera(MakePlainCamera("DEV_LATE"));
    Settle();
    // The object name must be matched as it stands, since findChild returns null for another
    // spelling.
    QTest::mouseClick(access->leftPanel()->findChild<QAbstractButton*>("refreshLishButton"), Qt::LeftButton);
    Settle();
    EXPECT_GE(RowOf("DEV_LATE"), 0);
}

} // namespace
