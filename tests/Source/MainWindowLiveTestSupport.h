#ifndef TESTS_SOURCE_MAINWINDOWLIVETESTSUPPORT_H
#define TESTS_SOURCE_MAINWINDOWLIVETESTSUPPORT_H

#include "Source/ScreenArea.h"
#include "MainWindowTestSupport.h"
#include "QStringPrinter.h"
#include "SdkAccessTestSupport.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/CamerasList.h"
#include "Source/CustomListView.h"
#include "Source/LoaderDialog.h"

#include <LmrApi/Virtual/CameraSettings.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace MainWindowLive {

// A small camera of a family with defect pixel correction, streaming at its usual 30 frames per second.
inline LmrApi::Virtual::CameraProfile MakeDpcCamera(const std::string& id, std::uint32_t width = 64,
                                                    std::uint32_t height = 64)
{
    LmrApi::Virtual::CameraSettings settings;
    settings.kind = LmrApi::Virtual::CameraKind::Orbeno;
    settings.id = id;
    settings.model = "ORBENO 1800-60m";
    settings.serialNumber = "SN-" + id;
    settings.width = width;
    settings.height = height;
    return LmrApi::Virtual::MakeCamera(settings);
}

// A camera of a family without defect pixel correction.
inline LmrApi::Virtual::CameraProfile MakePlainCamera(const std::string& id)
{
    LmrApi::Virtual::CameraSettings settings;
    settings.kind = LmrApi::Virtual::CameraKind::Plain;
    settings.id = id;
    settings.model = "PLAIN 100";
    settings.serialNumber = "SN-" + id;
    settings.family = "Plainfield";
    settings.width = 96;
    settings.height = 64;
    return LmrApi::Virtual::MakeCamera(settings);
}

// Rejects a modal dialog that no step of a test answered, so that a fault fails the test instead of hanging it.
class StrayDialogGuard : public QObject
{
public:
    explicit StrayDialogGuard(int limitMs = 60000) : limitMs(limitMs)
    {
        connect(&timer, &QTimer::timeout, this, [this] { Check(); });
        timer.start(100);
    }

private:
    void Check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != current)
        {
            current = modal;
            shownFor.restart();
            return;
        }
        if (!current || shownFor.elapsed() < limitMs)
            return;
        ADD_FAILURE() << "A modal dialog nobody answered: " << current->metaObject()->className() << " "
                      << current->windowTitle().toStdString();
        if (auto* dialog = qobject_cast<QDialog*>(current.data()))
            dialog->reject();
        else
            current->close();
    }

    int limitMs;
    QTimer timer;
    QPointer<QWidget> current;
    QElapsedTimer shownFor;
};

// The real main window over the virtual SDK: fresh camera state and working folders, the test's own cameras
// (added before the window starts the SDK), the window shown offscreen.
class LiveWindowFixture : public SdkAccessTest::VirtualSdkTest
{
protected:
    void SetUp() override
    {
        SdkAccessTest::VirtualSdkTest::SetUp();
        // The offscreen platform's one screen is smaller than the window: the tests stand in a full-HD one.
        ScreenArea::Simulate(QRect(0, 0, 1920, 1080));
        ASSERT_TRUE(workFolder.isValid());
        previousFolder = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(workFolder.path()));
    }

    void TearDown() override
    {
        access.reset();
        window.reset();
        QCoreApplication::processEvents();
        QDir::setCurrent(previousFolder);
        ScreenArea::Simulate(QRect());
        SdkAccessTest::VirtualSdkTest::TearDown();
    }

    static void AddCamera(const LmrApi::Virtual::CameraProfile& profile)
    {
        ASSERT_EQ(LmrErrorSuccess, LmrApi::Virtual::AddCamera(profile)) << profile.id;
    }

    void Build()
    {
        window = std::make_unique<MainWindow>();
        window->show();
        window->SetProperSizes();
        access = std::make_unique<MainWindowTestAccess>(*window);
        Settle();
    }

    static void Settle()
    {
        for (int round = 0; round < 3; ++round)
        {
            LmrApi::Virtual::WaitForCallbacks();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    int RowOf(const std::string& id)
    {
        int row = 0;
        for (const CamerasInfo* info : *access->cameraListView()->GetCamerasList()->GetCamerasList())
        {
            if (info->id == QString::fromStdString(id))
                return row;
            ++row;
        }
        return -1;
    }

    // As the camera list view reports a click on the camera's row.
    void Select(const std::string& id, const QString& reportedId = QString())
    {
        const int row = RowOf(id);
        ASSERT_GE(row, 0) << id << " is not listed";
        emit access->cameraListView()->SendCurrentIndex(row, reportedId.isNull() ? QString::fromStdString(id)
                                                                                 : reportedId);
    }

    // Waits until the camera streams and the call that started it has returned: the start watchdog counts
    // its time only from then on.
    bool WaitForStreamStarted()
    {
        return SdkAccessTest::WaitUntil([this] {
            return access->controller()->GetIfStreaming() && !access->controller()->IsAcquisitionCallRunning();
        });
    }

    bool WaitForFirstFrame()
    {
        return SdkAccessTest::WaitUntil([this] { return access->firstFrameShown(); });
    }

    // Waits until the view shows a drawn frame (the second after the start, or later).
    bool WaitForShownFrames(int count)
    {
        return SdkAccessTest::WaitUntil([this, count] { return access->shownFrameCount() >= count; });
    }

    // Waits until the camera start is over: the first frame shown, the pixel list opened (a camera with defect
    // pixel correction reads its sets then, behind the progress dialog) and the progress dialog gone.
    bool WaitForStartOver()
    {
        return SdkAccessTest::WaitUntil([this] {
            return access->firstFrameShown() && !access->pixelListTimer().isActive() &&
                   !access->loaderDialog()->isVisible();
        });
    }

    // Saves a picture of the window where TARVELLO_GRAB_DIR points, to look at it.
    void Grab(const QString& name)
    {
        const QString folder = qEnvironmentVariable("TARVELLO_GRAB_DIR");
        if (!folder.isEmpty())
            window->grab().save(QDir(folder).filePath(name + ".png"));
    }

    QTemporaryDir workFolder;
    QString previousFolder;
    StrayDialogGuard strayDialogs;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<MainWindowTestAccess> access;
};

} // namespace MainWindowLive

#endif
