#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/AutomaticDetectorDialog.h"

#include <LmrApi/Virtual/CallRecord.h>
#include <LmrApi/Virtual/CameraSettings.h>
#include <LmrApi/Virtual/StreamCounts.h>
#include <LmrApi/Virtual/TestControl.h>

#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace WindowRoad;

namespace {

class DetectionFrameWaitTest : public WindowRoadTest
{
protected:
    // Frames the camera has delivered since it was plugged in.
    static std::uint64_t Delivered(const std::string& id)
    {
        LmrApi::Virtual::StreamCounts counts;
        EXPECT_EQ(LmrApi::Virtual::GetStreamCounts(id, counts), LmrErrorSuccess);
        return counts.ticks - counts.starved;
    }

    // A camera of few frames a second, picked, with its detection dialog open.
    AutomaticDetectorDialog* OpenDetectionOnSlowCamera(double frameRate)
    {
        LmrApi::Virtual::CameraSettings settings;
        settings.kind = LmrApi::Virtual::CameraKind::Orbeno;
        settings.id = slowId;
        settings.model = "ORBENO 1800-60m";
        settings.serialNumber = "OR-SLOW";
        settings.width = 320;
        settings.height = 240;
        settings.frameRate = frameRate;
        EXPECT_EQ(LmrApi::Virtual::AddCamera(LmrApi::Virtual::MakeCamera(settings)), LmrErrorSuccess);
        PickCamera(settings.id);
        QTest::mouseClick(PanelButton("automaticDetectionButton"), Qt::LeftButton);
        AutomaticDetectorDialog* dialog = Access().DetectionDialog();
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }

    // Whole numbers inside the camera's ranges that differ from what it runs with now, so both are written.
    void NewExposureAndGain(double& exposure, double& gain)
    {
        AsynchronousCameraController* controller = Access().Controller();
        const std::pair<double, double> exposureRange = controller->GetExposureRange();
        const std::pair<double, double> gainRange = controller->GetGainRange();
        exposure = std::floor(controller->GetCurrentExposure()) + 1000.0;
        gain = std::floor((gainRange.first + gainRange.second) / 2.0);
        ASSERT_LT(exposure, exposureRange.second);
        ASSERT_NE(gain, controller->GetCurrentGain());
    }

    struct StreamLog
    {
        // Positions in the call log; npos when absent.
        std::size_t exposureWritten = std::string::npos;
        std::size_t gainWritten = std::string::npos;
        std::string exposureValue;
        std::string gainValue;
        std::vector<std::size_t> starts;
        std::vector<std::size_t> framesHandedBack;

        std::size_t FramesHandedBackAfter(std::size_t position) const
        {
            return static_cast<std::size_t>(std::count_if(framesHandedBack.begin(), framesHandedBack.end(),
                                                          [&](std::size_t frame) { return frame > position; }));
        }
        // The first stream start after the position.
        std::size_t StartAfter(std::size_t position) const
        {
            for (std::size_t start : starts)
                if (position == std::string::npos || start > position)
                    return start;
            return std::string::npos;
        }
    };

    static StreamLog ReadStreamLog(const std::string& id)
    {
        StreamLog log;
        const std::vector<LmrApi::Virtual::CallRecord> calls = LmrApi::Virtual::GetCallLog();
        for (std::size_t i = 0; i < calls.size(); ++i)
        {
            const LmrApi::Virtual::CallRecord& call = calls[i];
            if (call.cameraId != id || call.result != LmrErrorSuccess)
                continue;
            if (call.operation == "SetValue" && (call.feature == "ExposureTime" || call.feature == "ExposureTimeAbs"))
                log.exposureWritten = i, log.exposureValue = call.argument;
            else if (call.operation == "SetValue" && call.feature == "Gain")
                log.gainWritten = i, log.gainValue = call.argument;
            else if (call.operation == "StartContinuousImageAcquisition")
                log.starts.push_back(i);
            else if (call.operation == "QueueFrame")
                log.framesHandedBack.push_back(i);
        }
        return log;
    }

    // Polls without running the GUI thread's events.
    static bool WaitWithoutEvents(const std::function<bool()>& condition)
    {
        QElapsedTimer waited;
        waited.start();
        while (!condition())
        {
            if (waited.elapsed() > 60000)
                return false;
            QThread::usleep(200);
        }
        return true;
    }

    // A frame of the camera, not the blank image of a start nor the empty one of a stop.
    static bool IsCameraFrame(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFFU) != 0)
                    return true;
        return false;
    }

    const std::string slowId = "DEV_SLOW";
};

// The window counts from the first frame of the restarted stream on: on a camera of one frame a second a frame
// left out would hand the detection its frame a second late.
TEST_F(DetectionFrameWaitTest, TheFirstFrameAfterTheRestartIsCounted)
{
    AutomaticDetectorDialog* dialog = OpenDetectionOnSlowCamera(LmrApi::Virtual::MinimumFrameRate);
    ASSERT_NE(dialog, nullptr);
    double exposure = 0.0;
    double gain = 0.0;
    NewExposureAndGain(exposure, gain);
    bool requested = false;
    int countedAtTheFirstFrame = -1;
    // Runs after the window's own slot for each notice.
    QObject::connect(Access().Controller(), &AsynchronousCameraController::SendPixmapToArea, window.get(), [&] {
        if (requested && countedAtTheFirstFrame < 0 && IsCameraFrame(Access().PixmapItem()->pixmap().toImage()))
            countedAtTheFirstFrame = Access().ShownFrameCount();
    });

    FreshFrame(1);
    requested = true;
    emit dialog->SendExposureGain(exposure, gain);
    ASSERT_TRUE(WaitUntil([&] { return countedAtTheFirstFrame >= 0; }));
    EXPECT_EQ(countedAtTheFirstFrame, 1);
    QTest::mouseClick(dialog->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
}

// On a camera of one frame a second the window's one-second check sees about one new frame per tick: the frame
// handed to the detection is still the fifth or later after the new exposure and gain, as the camera counts
// them and as the window does.
TEST_F(DetectionFrameWaitTest, ASlowCameraIsGivenFourFramesAtTheNewSettingsFirst)
{
    LmrApi::Virtual::CameraSettings settings;
    settings.kind = LmrApi::Virtual::CameraKind::Orbeno;
    settings.id = "DEV_SLOW";
    settings.model = "ORBENO 1800-60m";
    settings.serialNumber = "OR-SLOW";
    settings.width = 320;
    settings.height = 240;
    settings.frameRate = LmrApi::Virtual::MinimumFrameRate;
    ASSERT_EQ(LmrApi::Virtual::AddCamera(LmrApi::Virtual::MakeCamera(settings)), LmrErrorSuccess);
    PickCamera(settings.id);

    QTest::mouseClick(PanelButton("automaticDetectionButton"), Qt::LeftButton);
    AutomaticDetectorDialog* dialog = Access().DetectionDialog();
    ASSERT_TRUE(dialog && dialog->isVisible());
    QTimer& check = Access().ExposureCheckTimer();
    std::vector<int> shownWhenHandedOver;
    std::vector<std::uint64_t> deliveredWhenHandedOver;
    // Runs after the window's own slot on the same tick; the window stops its timer when it hands a frame over.
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (check.isActive())
            return;
        shownWhenHandedOver.push_back(Access().ShownFrameCount());
        deliveredWhenHandedOver.push_back(Delivered(settings.id));
    });

    // The request comes right after a frame was drawn, so no frame sent before it is still on its way to the view.
    FreshFrame(1);
    const std::uint64_t deliveredBefore = Delivered(settings.id);
    emit dialog->SendExposureGain(Access().Controller()->GetCurrentExposure(), 0.0);
    ASSERT_TRUE(WaitUntil([&] { return !check.isActive(); }));
    ASSERT_EQ(shownWhenHandedOver.size(), 1u);
    EXPECT_GT(shownWhenHandedOver.front(), 3);
    EXPECT_GE(deliveredWhenHandedOver.front() - deliveredBefore, 4u);
    QTest::mouseClick(dialog->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
}

// The window restarts the stream for the new exposure and gain; the frames it counts must all be taken with
// them. The exposure waits for the controller's monitor and the gain is written on the controller's thread,
// so both must be written before the stream that the window counts is started.
TEST_F(DetectionFrameWaitTest, TheFramesCountedAreTakenAfterTheNewSettingsWereWritten)
{
    AutomaticDetectorDialog* dialog = OpenDetectionOnSlowCamera(4.0);
    ASSERT_NE(dialog, nullptr);
    double exposure = 0.0;
    double gain = 0.0;
    NewExposureAndGain(exposure, gain);
    QTimer& check = Access().ExposureCheckTimer();
    StreamLog atHandOver;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (!check.isActive() && atHandOver.starts.empty())
            atHandOver = ReadStreamLog(slowId);
    });

    FreshFrame(1);
    LmrApi::Virtual::ClearCallLog();
    emit dialog->SendExposureGain(exposure, gain);
    ASSERT_TRUE(WaitUntil([&] { return !check.isActive(); }));

    ASSERT_NE(atHandOver.exposureWritten, std::string::npos);
    ASSERT_NE(atHandOver.gainWritten, std::string::npos);
    EXPECT_EQ(std::stod(atHandOver.exposureValue), exposure);
    EXPECT_EQ(std::stod(atHandOver.gainValue), gain);
    const std::size_t start = atHandOver.StartAfter(std::max(atHandOver.exposureWritten, atHandOver.gainWritten));
    ASSERT_NE(start, std::string::npos) << "no stream was started after the new settings were written";
    EXPECT_GE(atHandOver.FramesHandedBackAfter(start), 4u);
    EXPECT_GT(Access().ShownFrameCount(), 3);
    QTest::mouseClick(dialog->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
}

// The notice of a frame converted just before the request can reach the window only after the stop and the
// restart: it then shows a blank image or a frame of the new stream that that frame's own notice shows again.
// Neither may count, so the window never counts more frames than the restarted stream delivered.
TEST_F(DetectionFrameWaitTest, ANoticeOnItsWayAtTheRequestCountsNoFrame)
{
    AutomaticDetectorDialog* dialog = OpenDetectionOnSlowCamera(4.0);
    ASSERT_NE(dialog, nullptr);
    double exposure = 0.0;
    double gain = 0.0;
    NewExposureAndGain(exposure, gain);
    QTimer& check = Access().ExposureCheckTimer();
    bool requested = false;
    int mostCounted = 0;
    std::size_t deliveredThen = 0;
    // Runs after the window's own slot for each notice.
    QObject::connect(Access().Controller(), &AsynchronousCameraController::SendPixmapToArea, [&] {
        if (!requested || Access().ShownFrameCount() <= mostCounted)
            return;
        const StreamLog log = ReadStreamLog(slowId);
        const std::size_t start = log.StartAfter(std::string::npos);
        mostCounted = Access().ShownFrameCount();
        deliveredThen = start == std::string::npos ? 0 : log.FramesHandedBackAfter(start);
        EXPECT_LE(static_cast<std::size_t>(mostCounted), deliveredThen)
            << "the window counted more frames than the restarted stream delivered";
    });

    FreshFrame(1);
    LmrApi::Virtual::ClearCallLog();
    // Without letting the window run: once the controller has handed a converted frame back, its notice is on
    // its way to the window, which sees it only after the request.
    ASSERT_TRUE(WaitWithoutEvents([&] { return !ReadStreamLog(slowId).framesHandedBack.empty(); }));
    requested = true;
    emit dialog->SendExposureGain(exposure, gain);
    // A window kept busy across the restart: the old notice arrives after the new stream's first frame.
    ASSERT_TRUE(WaitWithoutEvents([&] {
        const StreamLog log = ReadStreamLog(slowId);
        const std::size_t start = log.StartAfter(std::string::npos);
        return start != std::string::npos && log.FramesHandedBackAfter(start) > 0;
    }));
    ASSERT_TRUE(WaitUntil([&] { return !check.isActive(); }));
    EXPECT_GT(mostCounted, 3);
    QTest::mouseClick(dialog->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
}

}
