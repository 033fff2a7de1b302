#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/AutomaticDetectorDialog.h"

#include <LmrApi/Virtual/CameraSettings.h>
#include <LmrApi/Virtual/StreamCounts.h>
#include <LmrApi/Virtual/TestControl.h>

#include <QPushButton>
#include <QTest>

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
};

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

}
