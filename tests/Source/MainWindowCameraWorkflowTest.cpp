#include "MainWindowTestSupport.h"

#include "tests/support/ModalDialogHelper.h"

#include "Source/BottomPanel.h"
#include "Source/LeftPanel.h"
#include "Source/LoaderDialog.h"
#include "Source/RightPanel.h"
#include "Source/TreeModel.h"

#include <LmrApi/Virtual/VirtualCameras.h>

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cctype>

namespace {

using MainWindowTest::MainWindowFixture;
using MainWindowTest::MakeDpcCamera;
using MainWindowTest::MakePlainCamera;

class MainWindowCameraTest : public MainWindowFixture
{
protected:
    // Texts of the progress dialog's step list, in order.
    QStringList StepTexts()
    {
        QStringList texts;
        for (QLabel* label : access->Loader()->findChildren<QLabel*>())
            if (label->parent() != nullptr && label->objectName().isEmpty())
                texts << label->text();
        return texts;
    }

    QWidget* CorrectionButton(const char* name) { return access->CorrectionPanel()->findChild<QWidget*>(name); }
};

TEST_F(MainWindowCameraTest, MainRoadShowsTheLiveImageOfTheChosenCamera)
{
    AddCamera(MakeDpcCamera("DEV_A", 96, 64));
    Build();
    ASSERT_EQ(access->WorkerThread(), nullptr);
    Grab("camera-0-started");

    // The step list as the selection leaves it, before the first frame ends the busy state.
    QStringList steps;
    bool busyAfterSelection = false;
    QObject::connect(access->Controller(), &AsynchronousCameraController::SendPixmapToArea, window.get(), [&] {
        if (steps.isEmpty())
            steps = StepTexts();
    });
    Select("DEV_A");
    busyAfterSelection = access->Loader()->isVisible() || access->FirstFrameShown();
    EXPECT_TRUE(busyAfterSelection);
    EXPECT_FALSE(access->Ui().cameraListButton->isChecked());
    EXPECT_FALSE(access->CameraListPanel()->isVisible());
    EXPECT_TRUE(access->CameraOpened());
    ASSERT_NE(access->WorkerThread(), nullptr);
    EXPECT_EQ(access->Controller()->thread(), access->WorkerThread());

    ASSERT_TRUE(WaitForFirstFrame());
    ASSERT_EQ(steps.size(), 4) << steps.join(" | ").toStdString();
    EXPECT_TRUE(steps[0].contains("Setting new camera index...")) << steps[0].toStdString();
    EXPECT_TRUE(steps[3].contains("Starting image acquisiton...")) << steps[3].toStdString();
    // The first frame only sizes the scene and ends the busy state.
    EXPECT_EQ(access->Scene()->sceneRect(), QRectF(0, 0, 96, 64));
    EXPECT_FALSE(access->Loader()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(access->Ui().graphicsView->isEnabled());
    EXPECT_TRUE(access->Ui().cameraOptionsButton->isEnabled());
    EXPECT_EQ(access->ImageWidth(), 96);
    EXPECT_EQ(access->ImageHeight(), 64);
    EXPECT_EQ(access->Ui().cameraNameLabel->text(), "ORBENO 1800-60m-SN-DEV_A(DEV_A)");
    EXPECT_TRUE(access->DpcSupported());
    EXPECT_TRUE(CorrectionButton("addPixelButton")->isEnabled());
    EXPECT_TRUE(CorrectionButton("uploadToCameraButton")->isEnabled());
    EXPECT_FALSE(CorrectionButton("clearListButton")->isEnabled());
    EXPECT_FALSE(access->SupportedDefectCodes().empty());

    // From the second frame on the image is drawn.
    ASSERT_TRUE(WaitForShownFrames(2));
    const QPixmap shown = access->PixmapItem()->pixmap();
    EXPECT_EQ(shown.size(), QSize(96, 64));
    EXPECT_EQ(access->PixmapItem()->scene(), access->Scene());

    // Within 500 ms of the first frame the pixel list opens.
    EXPECT_TRUE(SdkAccessTest::WaitUntil([this] { return access->Ui().pixelListButton->isChecked(); }));
    EXPECT_FALSE(access->PixelListTimer().isActive());
    Grab("camera-1-live");
}

TEST_F(MainWindowCameraTest, ASecondCameraReusesTheWorkerThreadAndItsConnections)
{
    AddCamera(MakeDpcCamera("DEV_A"));
    AddCamera(MakePlainCamera("DEV_P"));
    Build();
    Select("DEV_A");
    ASSERT_TRUE(WaitForShownFrames(1));
    QThread* const thread = access->WorkerThread();

    Select("DEV_P");
    EXPECT_EQ(access->WorkerThread(), thread);
    // Started directly, within the selection.
    EXPECT_TRUE(access->Controller()->GetIfStreaming());
    ASSERT_TRUE(WaitForFirstFrame());
    EXPECT_EQ(access->Scene()->sceneRect(), QRectF(0, 0, 96, 64));
    EXPECT_FALSE(access->DpcSupported());
    for (const char* name : {"addPixelButton", "exportToFileButton", "uploadToCameraButton", "copyPixelListButton",
                             "pastePixelListButton", "automaticDetectionButton", "clearListButton"})
        EXPECT_FALSE(CorrectionButton(name)->isEnabled()) << name;

    // One drawing per notice: the frame connection was not made twice.
    QSignalSpy notices(access->Controller(), &AsynchronousCameraController::SendPixmapToArea);
    access->ShownFrameCount() = 0;
    ASSERT_TRUE(SdkAccessTest::WaitUntil([&] { return notices.count() >= 5; }));
    EXPECT_EQ(access->ShownFrameCount(), notices.count());
}

struct FailedStart
{
    const char* name;
    bool afterAGoodCamera;
    // Makes the camera DEV_F fail to start; returns the ID the list view reports.
    std::function<QString()> prepare;
    const char* message;
};

class MainWindowFailedStartTest : public MainWindowCameraTest, public ::testing::WithParamInterface<FailedStart>
{
};

TEST_P(MainWindowFailedStartTest, ShowsTheMessageAndEndsTheBusyState)
{
    const FailedStart& failure = GetParam();
    AddCamera(MakeDpcCamera("DEV_A"));
    LmrApi::Virtual::CameraProfile failing = MakeDpcCamera("DEV_F");
    if (std::string(failure.name).rfind("no stream", 0) == 0)
        failing.streams.clear();
    AddCamera(failing);
    Build();
    if (failure.afterAGoodCamera)
    {
        Select("DEV_A");
        ASSERT_TRUE(WaitForShownFrames(1));
    }

    const QString reportedId = failure.prepare();
    Settle();
    // Every message is answered and kept; a start can fail in more than one way at once.
    QStringList messages;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const QLabel* content = dialog->findChild<QLabel*>("contentLabel");
        messages << (content ? content->text() : dialog->metaObject()->className());
        dialog->accept();
    });
    answer.start(50);
    Select("DEV_F", reportedId);
    ASSERT_TRUE(SdkAccessTest::WaitUntil(
        [&] { return !access->Loader()->isVisible() && !QApplication::activeModalWidget() && !messages.isEmpty(); }));
    EXPECT_EQ(messages, QStringList{failure.message});
    Settle();
    EXPECT_FALSE(access->Loader()->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(access->Ui().cameraListButton->isEnabled());
    EXPECT_FALSE(access->Ui().cameraOptionsButton->isEnabled());
    EXPECT_FALSE(access->Ui().pixelListButton->isEnabled());
    EXPECT_FALSE(access->Ui().importButton->isEnabled());
    EXPECT_TRUE(access->Ui().cameraNameLabel->text().isEmpty());
    EXPECT_FALSE(access->CameraStartWatchdog().isActive());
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
        // before the start, without a text; the watchdog then reports the stream that never started.
        FailedStart{"ID changed", false, [] { return QString("DEV_OTHER"); },
                    "The camera could not be started. Choose it again, or choose another camera."},
        FailedStart{"ID changed, chosen second", true, [] { return QString("DEV_OTHER"); },
                    "The camera could not be started. Choose it again, or choose another camera."}),
    [](const ::testing::TestParamInfo<FailedStart>& info) {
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
    LmrApi::Virtual::InjectIncompleteFrames("DEV_A", 1000000);
    Select("DEV_A");
    ASSERT_TRUE(SdkAccessTest::WaitUntil([this] { return access->Controller()->GetIfStreaming(); }));
    ASSERT_TRUE(access->Loader()->isVisible());
    EXPECT_TRUE(access->CameraStartWatchdog().isActive());
    EXPECT_FALSE(access->Ui().cameraListButton->isEnabled());

    // A click on another camera while this one starts is refused.
    Select("DEV_B");
    EXPECT_EQ(access->CameraId(), "DEV_A");

    ModalDialogHelper dialogs;
    dialogs.clickButton("confirmButton");
    // Ten seconds without a frame.
    access->CameraStartTicks() = 19;
    access->CheckCameraStart();
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).text("contentLabel"),
              "The camera has not sent an image. Check its settings, or choose another camera.");
    EXPECT_FALSE(access->Loader()->isVisible());
    EXPECT_TRUE(access->Ui().cameraListButton->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A first frame that comes during another workflow's busy state only sizes the scene.
    access->Loader()->PushBackToList("Another workflow");
    window->ApplicationLoaderShow();
    LmrApi::Virtual::InjectIncompleteFrames("DEV_A", 0);
    ASSERT_TRUE(WaitForFirstFrame());
    EXPECT_TRUE(access->Loader()->isVisible());
    window->ApplicationLoaderClose();

    // Then the other camera can be chosen.
    Select("DEV_B");
    EXPECT_EQ(access->CameraId(), "DEV_B");
    EXPECT_TRUE(WaitForFirstFrame());
}

TEST_F(MainWindowCameraTest, TheFirstFrameKeepsTheDefectMarksOfTheView)
{
    AddCamera(MakeDpcCamera("DEV_A"));
    Build();
    LmrApi::Virtual::InjectIncompleteFrames("DEV_A", 1000000);
    Select("DEV_A");
    Settle();
    access->Tree()->addDefectItem(5, 6, 1, 1, 0, 0);
    access->Tree()->addDefectItem(9, 2, 1, 1, 0, 0);
    const int itemsBefore = access->Scene()->items().size();
    ASSERT_EQ(itemsBefore, 3);

    LmrApi::Virtual::InjectIncompleteFrames("DEV_A", 0);
    ASSERT_TRUE(WaitForFirstFrame());
    EXPECT_EQ(access->Scene()->items().size(), itemsBefore);
    // The marks still follow the list (under ASan a deleted mark would be a use after free here).
    access->Tree()->removeDefectPixel(5, 6);
    EXPECT_EQ(access->Scene()->items().size(), itemsBefore - 1);
    access->Tree()->clear();
    EXPECT_EQ(access->Scene()->items().size(), 1);
}

TEST_F(MainWindowCameraTest, ANoticeWithoutAnImageIsSkipped)
{
    Build();
    const QRectF sceneRect = access->Scene()->sceneRect();
    window->SetImageFromCamera();
    EXPECT_FALSE(access->FirstFrameShown());
    EXPECT_EQ(access->Scene()->sceneRect(), sceneRect);
    access->FirstFrameShown() = true;
    window->SetImageFromCamera();
    EXPECT_EQ(access->ShownFrameCount(), 0);
    EXPECT_TRUE(access->PixmapItem()->pixmap().isNull());
}

TEST_F(MainWindowCameraTest, PlayAndPause)
{
    AddCamera(MakeDpcCamera("DEV_A"));
    Build();
    QAbstractButton* playPause = access->Bottom()->ui.playPauseButton;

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
    EXPECT_FALSE(access->Controller()->GetIfStreaming());
    window->CheckIfStreaming();
    EXPECT_FALSE(playPause->isChecked());
    QTest::mouseClick(playPause, Qt::LeftButton);
    EXPECT_TRUE(access->Controller()->GetIfStreaming());

    // The P key toggles once however often it repeats within the latch.
    for (int repeat = 0; repeat < 5; ++repeat)
        QTest::keyClick(window.get(), Qt::Key_P);
    EXPECT_FALSE(access->Controller()->GetIfStreaming());
    EXPECT_TRUE(access->PlayPauseKeyLatched());
    EXPECT_TRUE(access->PlayPauseKeyTimer().isActive());
    window->PlayPauseShortcutController();
    EXPECT_FALSE(access->PlayPauseKeyTimer().isActive());
    QTest::keyClick(window.get(), Qt::Key_P);
    EXPECT_TRUE(access->Controller()->GetIfStreaming());

    // The button follows the stream without reporting a click.
    QSignalSpy clicks(playPause, &QAbstractButton::clicked);
    access->Controller()->StartStopAcquisition();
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
    access->Tree()->addDefectItem(3, 3, 1, 1, 0, 0);
    ASSERT_FALSE(access->Ui().cameraListButton->isChecked());

    ModalDialogHelper dialogs;
    dialogs.clickButton("confirmButton");
    LmrApi::Virtual::RemoveCamera("DEV_A");
    ASSERT_TRUE(SdkAccessTest::WaitUntil([&] { return dialogs.handled() == 1; }));
    EXPECT_EQ(dialogs.shown(0).text("headerLabel"), "Connection lost");
    EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "Camera has been disconnected");
    Settle();

    EXPECT_TRUE(access->CameraListPanel()->isVisible());
    EXPECT_EQ(access->Ui().labelCameras->styleSheet(), "color: white; background:none; ");
    EXPECT_TRUE(access->Tree()->isEmpty());
    EXPECT_FALSE(access->CorrectionPanel()->isVisible());
    EXPECT_FALSE(access->Ui().cameraOptionsButton->isEnabled());
    EXPECT_FALSE(access->CameraOpened());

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
    window->OnTemperatureStatusUnstable("Unstable");
    EXPECT_EQ(again.handled(), 1);
}

TEST_F(MainWindowCameraTest, TheCameraListButtonShowsAndHidesThePanel)
{
    AddCamera(MakeDpcCamera("DEV_A"));
    Build();
    EXPECT_TRUE(access->CameraListPanel()->isVisible());
    access->Ui().cameraListButton->setChecked(false);
    EXPECT_FALSE(access->CameraListPanel()->isVisible());
    EXPECT_EQ(access->Ui().labelCameras->styleSheet(), "color: #dbdbdb; background:none; ");
    access->Ui().cameraListButton->setChecked(true);
    EXPECT_TRUE(access->CameraListPanel()->isVisible());

    // A camera plugged in after the start is listed after a refresh.
    AddCamera(MakePlainCamera("DEV_LATE"));
    Settle();
    QTest::mouseClick(access->CameraListPanel()->findChild<QAbstractButton*>("refreshLishButton"), Qt::LeftButton);
    Settle();
    EXPECT_GE(RowOf("DEV_LATE"), 0);
}

} // namespace
