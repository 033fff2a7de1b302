#include "WindowRoad.h"

#include "Source/AutomaticDetectorDialog.h"
#include "Source/OnboardDialog.h"

#include <QPushButton>
#include <QTest>
#include <QWindow>

using namespace WindowRoad;

namespace {

// Windows that stay open while the operator goes on clicking the main window. A window manager keeps a
// window above the main window only when it is a dialog window transient for it; a plain top-level window
// is covered by the main window at the first click on the image.
enum class StackedWindow
{
    DetectionDialog,
    Tour
};

void PrintTo(StackedWindow stacked, std::ostream* out)
{
    *out << (stacked == StackedWindow::Tour ? "tour" : "detection dialog");
}

class WindowStackingTest : public WindowRoadTest, public ::testing::WithParamInterface<StackedWindow>
{
protected:
    QWidget* Open(StackedWindow stacked)
    {
        if (stacked == StackedWindow::Tour)
        {
            Access().Ui().supportButton->click();
            return window->findChild<OnboardDialog*>();
        }
        PickCamera(CameraNamed("DefectMaskingGigE").id);
        QTest::mouseClick(PanelButton("automaticDetectionButton"), Qt::LeftButton);
        return Access().DetectionDialog();
    }
};

TEST_P(WindowStackingTest, StaysAboveTheMainWindowWhileTheImageIsClicked)
{
    QWidget* opened = Open(GetParam());
    ASSERT_TRUE(opened && opened->isVisible());
    QTest::mouseClick(Access().Ui().graphicsView->viewport(), Qt::LeftButton, Qt::NoModifier,
                      Access().Ui().graphicsView->viewport()->rect().center());
    QCoreApplication::processEvents();

    EXPECT_TRUE(opened->isVisible());
    EXPECT_TRUE(opened->windowFlags() & Qt::FramelessWindowHint);
    ASSERT_NE(opened->windowHandle(), nullptr);
    EXPECT_EQ(opened->windowHandle()->type(), Qt::Dialog);
    EXPECT_EQ(opened->windowHandle()->transientParent(), window->windowHandle());
}

INSTANTIATE_TEST_SUITE_P(OpenOverTheWindow, WindowStackingTest,
                         ::testing::Values(StackedWindow::DetectionDialog, StackedWindow::Tour),
                         [](const ::testing::TestParamInfo<StackedWindow>& info) {
                             return info.param == StackedWindow::Tour ? "Tour" : "DetectionDialog";
                         });

}
