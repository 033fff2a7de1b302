/*
 * Runs one scenario for three camera features in turn, each with its limits swapped on a virtual
 * camera. The swap is made on the profile before the camera is added, so the window never meets
 * the proper limits. The test then marks one pixel, uploads through the dialog and reads the set
 * back through the controller. What the dialog showed is noted while it is open and judged after
 * the loader has gone.
 */
#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/LoaderDialog.h"
#include "Source/TreeModel.h"

#include <LmrApi/Virtual/CameraSettings.h>
#include <LmrApi/Virtual/FeatureProfile.h>
#include <LmrApi/Virtual/TestControl.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <utility>

using namespace WindowRoad;

namespace {

struct ReversedRange
{
    const char* label;
    const char* feature; // the camera feature whose minimum exceeds its maximum
};

// GoogleTest finds this overload through the argument's namespace and prints the label in its
// messages instead of the struct's raw bytes.
void PrintTo(const ReversedRange& c, std::ostream* out)
{
    *out << c.label;
}

class UploadCameraRangeTest : public WindowRoadTest, public ::testing::WithParamInterface<ReversedRange>
{
};

// A camera range whose minimum exceeds its maximum tells nothing: the upload dialog takes it as unknown, so it
// bounds no value, and the list is stored as on any camera.
TEST_P(UploadCameraRangeTest, AReversedRangeCountsAsUnknownAndBlocksNoUpload)
{
    LmrApi::Virtual::CameraSettings settings;
    settings.kind = LmrApi::Virtual::CameraKind::QuorralPro;
    settings.id = "DEV_REVERSED";
    settings.model = "Quorral Pro 1240-60m";
    settings.serialNumber = "QP-REVERSED";
    settings.width = 320;
    settings.height = 240;
    LmrApi::Virtual::CameraProfile profile = LmrApi::Virtual::MakeCamera(settings);
    LmrApi::Virtual::FeatureProfile* feature = profile.FindFeature(GetParam().feature);
    ASSERT_NE(feature, nullptr) << GetParam().feature;
    // Float and integer features keep their limits in separate fields, so the type decides which
    // pair is swapped: limits of 0 and 24 become 24 and 0.
    if (feature->type == LmrFeatureDataFloat)
        std::swap(feature->floatMinimum, feature->floatMaximum);
    else
        std::swap(feature->intMinimum, feature->intMaximum);
    ASSERT_EQ(LmrApi::Virtual::AddCamera(profile), LmrErrorSuccess);
    PickCamera(settings.id);
    ASSERT_TRUE(Access().Controller()->IsTemperatureControlAvailable());
    ChooseSet("DPC_User_1");
    QPointF point(12, 14);
    window->SetPressedPoint(point, 1, 1, 0);

    bool overwriteOffered = false;
    QString refusal;
    ModalDialogHelper dialogs(60000);
    // Both answers are queued before the click that opens the dialogs. The callback reads the
    // button and the label before buttonOK is pressed.
    dialogs.clickButton("buttonOK", [&](QWidget* dialog) {
        Grab("upload dialog", dialog);
        overwriteOffered = dialog->findChild<QPushButton*>("buttonOK")->isEnabled();
        const auto* invalid = dialog->findChild<QLabel*>("labelInvalid");
        // Text left in a hidden label is not shown to the operator, so only a visible one counts
        // as a refusal.
        if (invalid && invalid->isVisible())
            refusal = invalid->text();
    });
    dialogs.clickButton("exitButton");
    QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return dialogs.handled() == 2; }, 60000));
    ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
    EXPECT_TRUE(overwriteOffered);
    EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();

    // A separate model takes the camera's answer, so the check cannot pass on the window's own
    // list.
    TreeModel stored;
    stored.setupModelData(Access().Controller()->ReadCorrectionSet("DPC_User_1", nullptr), Access().ImageWidth(),
                          Access().ImageHeight());
    EXPECT_TRUE(Covers(stored.getDefectList(), 12, 14)) << "the marked pixel is in the camera's set";
}

INSTANTIATE_TEST_SUITE_P(CameraRanges, UploadCameraRangeTest,
                         ::testing::Values(ReversedRange{"Gain", "Gain"}, ReversedRange{"Exposure", "ExposureTime"},
                                           ReversedRange{"TemperatureSetpoint", "SensorTemperatureSetpointValue"}),
                         [](const ::testing::TestParamInfo<ReversedRange>& info) { return std::string(info.param.label); });

}
