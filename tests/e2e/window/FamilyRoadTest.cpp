#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/CorrectionListWidget.h"
#include "Source/LoaderDialog.h"
#include "Source/RightPanel.h"

#include "tests/support/ModalDialogHelper.h"

#include <QPushButton>
#include <QTest>

using namespace WindowRoad;

namespace {

class FamilyRoadTest : public WindowRoadTest, public ::testing::WithParamInterface<CorrectionCamera>
{
};

// The operator's main road on one camera of each family that stores correction sets: the defects the
// detection finds on a frame, uploaded into a set and switched on, are gone from the live image.
TEST_P(FamilyRoadTest, DetectedDefectsUploadedAndSwitchedOnAreGoneFromTheLiveImage)
{
    const CorrectionCamera camera = GetParam();
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    const int width = Access().ImageWidth();
    const int height = Access().ImageHeight();

    RunDetection();
    const QVector<DefectInfo> detected = List();
    ASSERT_FALSE(detected.isEmpty());
    for (const LmrApi::Virtual::SensorDefect& defect : FactoryDefects(camera.id))
    {
        if (defect.shape == LmrApi::Virtual::SensorDefectShape::Pixel)
        {
            EXPECT_TRUE(Covers(detected, int(defect.x), int(defect.y))) << defect.x << "," << defect.y;
        }
    }
    const std::vector<QPoint> pixels = PixelsOf(detected, width, height);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(BrightCount(FreshFrame(), pixels), int(pixels.size())) << "correction was not off for the detection";

    const bool withMetadata = Access().Controller()->IsTemperatureControlAvailable();
    ModalDialogHelper dialogs(60000);
    dialogs.clickButton(withMetadata ? "buttonOK" : "confirmButton", [&](QWidget* dialog) { Grab("upload dialog", dialog); });
    if (camera.restartNote)
        dialogs.clickButton("exitButton", [&](QWidget* note) { Grab("upload successful", note); });
    QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return dialogs.handled() == (camera.restartNote ? 2 : 1); }));
    ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
    if (camera.restartNote)
    {
        EXPECT_EQ(dialogs.shown(1).text("headerLabel"), "Upload successful");
    }

    // The list now shows what the camera read back: every detected defect, as stored in the camera.
    const QVector<DefectInfo> stored = List();
    ASSERT_FALSE(stored.isEmpty());
    for (const DefectInfo& entry : stored)
        EXPECT_EQ(entry.color, 1);
    for (const QPoint& p : pixels)
        EXPECT_TRUE(Covers(stored, p.x(), p.y())) << p.x() << "," << p.y();

    // A set that was empty offers its correction switch once it is chosen again.
    ChooseSet(camera.targetSet);
    EXPECT_EQ(PixelsOf(List(), width, height), PixelsOf(stored, width, height));
    CorrectionListWidget* group = GroupOf(camera.targetSet);
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->GetDpcEnableButton()->isEnabled());
    ASSERT_FALSE(group->isDpcEnabled());
    QTest::mouseClick(group->GetDpcEnableButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
    EXPECT_TRUE(group->isDpcEnabled());
    const QImage corrected = FreshFrame(10);
    Grab("corrected image");
    EXPECT_EQ(BrightCount(corrected, pixels), 0) << "defects are still in the live image";
}

INSTANTIATE_TEST_SUITE_P(DefaultCameras, FamilyRoadTest, ::testing::ValuesIn(CorrectionCameras()),
                         [](const ::testing::TestParamInfo<CorrectionCamera>& info) { return info.param.label; });

}
