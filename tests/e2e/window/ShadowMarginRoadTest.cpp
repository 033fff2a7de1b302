#include "WindowRoad.h"

#include "Source/AutomaticDetectorDialog.h"
#include "Source/DesktopCompositing.h"
#include "Source/OnboardDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace WindowRoad;

namespace {

struct Desktop
{
    const char* name;
    bool composites;
};

void PrintTo(const Desktop& desktop, std::ostream* out)
{
    *out << desktop.name;
}

// The operator's screen: the tour, centred on the window, reaches up to the tool captions under the toolbar.
class ShadowMarginRoadTest : public WindowRoadTest, public ::testing::WithParamInterface<Desktop>
{
protected:
    void SetUp() override
    {
        DesktopCompositing::Simulate(GetParam().composites);
        screen = QRect(0, 0, 1280, 720);
        WindowRoadTest::SetUp();
    }

    void TearDown() override
    {
        WindowRoadTest::TearDown();
        DesktopCompositing::Simulate(std::nullopt);
    }

    static QImage Shown(QWidget* opened)
    {
        QCoreApplication::processEvents();
        return opened->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // Where the desktop does not composite, X drops the alpha: a pixel of the window's edge that is not
    // opaque, or opaque black, stands black on the screen.
    static void ExpectOpaque(const QImage& grab, int x, int y)
    {
        const QRgb pixel = grab.pixel(x, y);
        ASSERT_EQ(qAlpha(pixel), 255) << x << "," << y;
        ASSERT_NE(pixel & RGB_MASK, 0u) << x << "," << y;
    }

    static void ExpectOpaqueEdge(QWidget* opened)
    {
        const QImage grab = Shown(opened);
        const int right = grab.width() - 1;
        const int bottom = grab.height() - 1;
        for (int x = 0; x <= right; ++x)
            for (int y : {0, bottom})
                ExpectOpaque(grab, x, y);
        for (int y = 0; y <= bottom; ++y)
            for (int x : {0, right})
                ExpectOpaque(grab, x, y);
    }
};

TEST_P(ShadowMarginRoadTest, TheTourCoversNoToolCaptionOfTheWindow)
{
    Access().Ui().supportButton->click();
    auto* tour = window->findChild<OnboardDialog*>();
    ASSERT_TRUE(tour && tour->isVisible());
    const QImage grab = Shown(tour);
    const QRect tourArea = tour->frameGeometry();
    for (QLabel* caption : {Access().Ui().labelSelect, Access().Ui().labelGrab, Access().Ui().labelErase}) {
        ASSERT_FALSE(caption->text().isEmpty());
        const QRect shown = caption->contentsRect().translated(caption->mapToGlobal(QPoint()));
        const QRect covered = shown & tourArea;
        if (covered.isEmpty())
            continue;
        // Only a compositor shows what lies behind the margin; the margin there is clear.
        EXPECT_TRUE(GetParam().composites) << caption->text().toStdString();
        const QRect inTour = covered.translated(-tourArea.topLeft());
        for (int y = inTour.top(); y <= inTour.bottom(); ++y)
            for (int x = inTour.left(); x <= inTour.right(); ++x)
                ASSERT_EQ(qAlpha(grab.pixel(x, y)), 0) << caption->text().toStdString();
    }
    if (!GetParam().composites)
        ExpectOpaqueEdge(tour);
}

TEST_P(ShadowMarginRoadTest, TheDetectionDialogShowsNoBlackFrame)
{
    PickCamera(CameraNamed("DefectMaskingGigE").id);
    QTest::mouseClick(PanelButton("automaticDetectionButton"), Qt::LeftButton);
    AutomaticDetectorDialog* dialog = Access().DetectionDialog();
    ASSERT_TRUE(dialog && dialog->isVisible());
    if (!GetParam().composites) {
        ExpectOpaqueEdge(dialog);
        return;
    }
    // The shadow fades out in the margin: clear at the corner, darker towards the frame.
    const QImage grab = Shown(dialog);
    const QRect frame = dialog->findChild<QWidget*>("mainFrame")->geometry();
    EXPECT_LT(qAlpha(grab.pixel(0, 0)), 255);
    EXPECT_GT(qAlpha(grab.pixel(frame.left() - 2, frame.center().y())), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ShadowMarginRoadTest,
                         ::testing::Values(Desktop{"Compositing", true}, Desktop{"NotCompositing", false}),
                         [](const ::testing::TestParamInfo<Desktop>& info) { return info.param.name; });

}
