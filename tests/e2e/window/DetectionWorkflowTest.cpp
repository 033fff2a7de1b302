#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/AutomaticDetectorDialog.h"
#include "Source/AutomaticDetectorLoader.h"
#include "Source/CameraOptionPanel.h"
#include "Source/CorrectionListWidget.h"
#include "Source/LoaderDialog.h"
#include "Source/RightPanel.h"

#include "tests/support/ModalDialogHelper.h"

#include <LmrApi/Virtual/CameraSettings.h>
#include <LmrApi/Virtual/SensorDescription.h>
#include <LmrApi/Virtual/TestControl.h>

#include <QCheckBox>
#include <QGraphicsPixmapItem>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QMovie>

#include <vector>

using namespace WindowRoad;

namespace {

class DetectionWorkflowTest : public WindowRoadTest
{
protected:
    AutomaticDetectorDialog* OpenDetection()
    {
        QTest::mouseClick(PanelButton("automaticDetectionButton"), Qt::LeftButton);
        AutomaticDetectorDialog* dialog = Access().DetectionDialog();
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }

    QString Warning(AutomaticDetectorDialog* dialog)
    {
        return dialog->findChild<QLabel*>("warningLabel")->text();
    }

    std::vector<bool> DetectionButtonsEnabled()
    {
        return {Access().Ui().cameraListButton->isEnabled(), Access().Ui().cameraOptionsButton->isEnabled(),
                Access().Ui().importButton->isEnabled()};
    }
};

struct FormatCase
{
    const char* camera;
    const char* streaming;
    const char* detected; // the format the detection runs on
};

void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.camera << " " << c.streaming;
}

class DetectionFormatTest : public DetectionWorkflowTest, public ::testing::WithParamInterface<FormatCase>
{
};

// The detection runs on an 8-bit format: a colour camera's first Bayer 8 entry, else Mono8; the warning
// names a change of format after the line on the correction, which none of these cameras has on.
TEST_P(DetectionFormatTest, DetectionRunsOnAnEightBitFormat)
{
    const FormatCase c = GetParam();
    PickCamera(CameraNamed(c.camera).id);
    Access().Controller()->SetPixelFormat(c.streaming);
    ASSERT_EQ(Access().Controller()->GetCurrentPixelFormat(), c.streaming);
    AutomaticDetectorDialog* dialog = OpenDetection();
    ASSERT_NE(dialog, nullptr);
    Grab("detection dialog", dialog);
    EXPECT_EQ(Access().Controller()->GetCurrentPixelFormat(), c.detected);
    const QString warning = Warning(dialog);
    EXPECT_TRUE(warning.startsWith("No Correction Set is switched on")) << warning.toStdString();
    const bool changed = QString(c.streaming) != c.detected;
    EXPECT_EQ(warning.contains(QString("Change Pixel Format to '%1'").arg(c.detected)), changed) << warning.toStdString();
    for (auto* group : Access().CorrectionPanel()->findChildren<CorrectionListWidget*>())
        EXPECT_FALSE(group->isDpcEnabled());
}

INSTANTIATE_TEST_SUITE_P(DefaultCameras, DetectionFormatTest,
                         ::testing::Values(FormatCase{"TuvoU", "BayerRG8", "BayerRG8"},
                                           FormatCase{"TuvoU", "BayerRG12", "BayerRG8"},
                                           FormatCase{"Orbeno", "Mono8", "Mono8"},
                                           FormatCase{"Orbeno", "Mono12", "Mono8"}));

// A Quorral Pro that corrects with the set of its own automatic choice: the window takes the choice over and
// names the set the camera corrects with as active, and the detection switches that correction off, so the
// frame it analyses shows the defects the camera was hiding and the result lists them.
TEST_F(DetectionWorkflowTest, DetectionOnAQuorralProOnItsAutomaticChoiceSeesTheDefects)
{
    const std::string id = CameraNamed("QuorralPro").id;
    ASSERT_EQ(CameraEnumValue(id, "DPCDatasetAuto"), "On");
    ASSERT_NO_FATAL_FAILURE(SetCameraEnumValue(id, "DPCMode", "On"));
    std::vector<QPoint> factory;
    for (const LmrApi::Virtual::SensorDefect& defect : FactoryDefects(id))
        if (defect.shape == LmrApi::Virtual::SensorDefectShape::Pixel)
            factory.emplace_back(int(defect.x), int(defect.y));
    ASSERT_FALSE(factory.empty());

    PickCamera(id);
    EXPECT_EQ(CameraEnumValue(id, "DPCDatasetAuto"), "Off");
    EXPECT_EQ(CameraEnumValue(id, "DPCMode"), "On");
    EXPECT_EQ(Access().CorrectionPanel()->findChild<QLabel*>("activeSetValueLabel")->text(), "DPC_000");
    EXPECT_EQ(BrightCount(FreshFrame(), factory), 0) << "the camera corrects its factory defects";

    ChooseSet("DPC_User_1");
    AutomaticDetectorDialog* dialog = OpenDetection();
    ASSERT_NE(dialog, nullptr);
    Grab("detection dialog", dialog);
    EXPECT_TRUE(Warning(dialog).startsWith("Switch off Correction Set 'DPC_000'")) << Warning(dialog).toStdString();
    EXPECT_EQ(CameraEnumValue(id, "DPCMode"), "Off");
    EXPECT_EQ(Access().CorrectionPanel()->findChild<QLabel*>("activeSetValueLabel")->text(), "None");

    QTest::mouseClick(dialog->findChild<QPushButton*>("startButton"), Qt::LeftButton);
    auto* next = dialog->findChild<QPushButton*>("continueButton");
    ASSERT_TRUE(WaitUntil([&] { return next->isVisible(); })) << "the detection offered no result";
    EXPECT_EQ(BrightCount(Access().PixmapItem()->pixmap().toImage(), factory), int(factory.size()))
        << "the frame of the detection is not corrected";
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !next->isVisible(); }));
    QTest::mouseClick(dialog->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
    for (const QPoint& p : factory)
        EXPECT_TRUE(Covers(List(), p.x(), p.y())) << p.x() << ", " << p.y();
}

// A camera that offers no 8-bit format is refused before any dialog opens, and gets its buttons back.
TEST_F(DetectionWorkflowTest, CameraWithoutAnEightBitFormatIsRefused)
{
    LmrApi::Virtual::CameraSettings settings;
    settings.kind = LmrApi::Virtual::CameraKind::Orbeno;
    settings.id = "DEV_TWELVE_BITS";
    settings.model = "ORBENO 1800-60m";
    settings.serialNumber = "OR-12";
    settings.width = 320;
    settings.height = 240;
    settings.pixelFormats = {LmrPixelFormatMono10, LmrPixelFormatMono12};
    ASSERT_EQ(LmrApi::Virtual::AddCamera(LmrApi::Virtual::MakeCamera(settings)), LmrErrorSuccess);
    PickCamera(settings.id);

    ModalDialogHelper dialogs;
    dialogs.clickButton("confirmButton");
    QTest::mouseClick(PanelButton("automaticDetectionButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).text("headerLabel"), "No valid pixel format");
    EXPECT_EQ(dialogs.shown(0).text("contentLabel"),
              "Supported pixel formats: BayerGR8, BayerRG8, BayerBG8, BayerGB8, Mono8");
    EXPECT_EQ(Access().DetectionDialog(), nullptr);
    EXPECT_FALSE(Access().ExposureCheckTimer().isActive());
    EXPECT_EQ(DetectionButtonsEnabled(), (std::vector<bool>{true, true, true}));
}

// From the click until the dialog closes, the camera list, settings and import stay locked, also across a
// workflow of the correction-set panel that ends its own busy state meanwhile.
TEST_F(DetectionWorkflowTest, ButtonsStayLockedWhileTheDetectionIsOpen)
{
    const CorrectionCamera camera = CameraNamed("Orbeno");
    PickCamera(camera.id);
    AutomaticDetectorDialog* dialog = OpenDetection();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(DetectionButtonsEnabled(), (std::vector<bool>{false, false, false}));
    ChooseSet(camera.targetSet);
    EXPECT_EQ(DetectionButtonsEnabled(), (std::vector<bool>{false, false, false}));
    QTest::mouseClick(dialog->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(DetectionButtonsEnabled(), (std::vector<bool>{true, true, true}));
}

// One frame goes to the dialog for each request, and only once more than three frames were drawn with the
// new exposure and gain; a second request meanwhile starts the count again.
TEST_F(DetectionWorkflowTest, OneFrameIsHandedOverAfterMoreThanThreeNewFrames)
{
    PickCamera(CameraNamed("Orbeno").id);
    AutomaticDetectorDialog* dialog = OpenDetection();
    ASSERT_NE(dialog, nullptr);
    QTimer& check = Access().ExposureCheckTimer();
    std::vector<int> countsWhenHandedOver;
    int ticks = 0;
    // Runs after the window's own slot on the same tick.
    QObject::connect(&check, &QTimer::timeout, [&] {
        ++ticks;
        if (!check.isActive())
            countsWhenHandedOver.push_back(Access().ShownFrameCount());
    });

    const double exposure = Access().Controller()->GetCurrentExposure();
    emit dialog->SendExposureGain(exposure, 0.0);
    EXPECT_EQ(Access().ShownFrameCount(), 0);
    EXPECT_TRUE(Access().PixmapItem()->pixmap().isNull());
    EXPECT_TRUE(check.isActive());
    emit dialog->SendExposureGain(exposure, 0.0);
    EXPECT_EQ(Access().ShownFrameCount(), 0);

    ASSERT_TRUE(WaitUntil([&] { return !check.isActive(); }));
    QTest::qWait(1500);
    ASSERT_EQ(countsWhenHandedOver.size(), 1u);
    EXPECT_GT(countsWhenHandedOver.front(), 3);
    EXPECT_EQ(Access().OptionPanel()->ui.offAutoExposure->isChecked(), true);
    QTest::mouseClick(dialog->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
}

// A camera unplugged while the dialog is open closes it; several opened dialogs close once, without a fault.
TEST_F(DetectionWorkflowTest, UnpluggedCameraClosesTheDetection)
{
    const CorrectionCamera camera = CameraNamed("DefectMaskingGigE");
    PickCamera(camera.id);
    AutomaticDetectorDialog* first = OpenDetection();
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
    AutomaticDetectorDialog* dialog = OpenDetection();
    ASSERT_NE(dialog, nullptr);
    emit dialog->SendExposureGain(Access().Controller()->GetCurrentExposure(), 0.0);

    MessageRecorder messages;
    LmrApi::Virtual::RemoveCamera(camera.id);
    ASSERT_TRUE(WaitUntil([&] { return messages.Saw("Connection lost"); }));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(Access().ExposureCheckTimer().isActive());
    EXPECT_TRUE(Access().Ui().cameraListButton->isEnabled());
}

// Once the search has ended the result page shows that it has: the spinner stands still and gives way
// to the done picture, on the offered result as on a refused one; the next search spins it again.
TEST_F(DetectionWorkflowTest, SpinnerStopsWhenTheSearchEnds)
{
    const CorrectionCamera camera = CameraNamed("DefectMaskingGigE");
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    AutomaticDetectorDialog* dialog = OpenDetection();
    ASSERT_NE(dialog, nullptr);
    auto* loader = dialog->findChild<AutomaticDetectorLoader*>();
    ASSERT_NE(loader, nullptr);
    const auto spinning = [&] {
        return loader->movie.state() == QMovie::Running && loader->ui.loadingLabel->isVisible() &&
               !loader->ui.loadingFinishedLabel->isVisible();
    };
    const auto done = [&] {
        return loader->movie.state() == QMovie::NotRunning && !loader->ui.loadingLabel->isVisible() &&
               loader->ui.loadingFinishedLabel->isVisible();
    };

    QTest::mouseClick(dialog->findChild<QPushButton*>("startButton"), Qt::LeftButton);
    EXPECT_TRUE(spinning());
    auto* next = dialog->findChild<QPushButton*>("continueButton");
    ASSERT_TRUE(WaitUntil([&] { return next->isVisible(); })) << "the detection offered no result";
    Grab("result", dialog);
    EXPECT_TRUE(loader->ui.headerLabel->text().endsWith("defects found")) << loader->ui.headerLabel->text().toStdString();
    EXPECT_TRUE(done());

    QTest::mouseClick(loader->ui.closeButton, Qt::LeftButton);
    QTest::mouseClick(dialog->findChild<QPushButton*>("startDetectionButton"), Qt::LeftButton);
    EXPECT_TRUE(spinning());
    QTest::mouseClick(loader->ui.stopDetectionButton, Qt::LeftButton);
    EXPECT_TRUE(done());
    QTest::mouseClick(dialog->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
}

}
