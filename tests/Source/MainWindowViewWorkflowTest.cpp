#include "MainWindowLiveTestSupport.h"

#include "tests/support/ModalDialogHelper.h"

#include "Source/BottomPanel.h"
#include "Source/LoaderDialog.h"
#include "Source/OnboardDialog.h"
#include "Source/OverviewPanel.h"
#include "Source/TreeModel.h"

#include <QGraphicsScene>
#include <QTest>

namespace {

using MainWindowLive::LiveWindowFixture;
using MainWindowLive::MakeDpcCamera;

class MainWindowViewTest : public LiveWindowFixture
{
protected:
    QAbstractButton* Tool(int mode)
    {
        QAbstractButton* const tools[] = {access->ui().mouseGrabButton, access->ui().mouseRectAddButton,
                                          access->ui().mouseRubber};
        return tools[mode];
    }

    std::vector<int> CheckedTools()
    {
        std::vector<int> checked;
        for (int mode = 0; mode < 3; ++mode)
            if (Tool(mode)->isChecked())
                checked.push_back(mode);
        return checked;
    }

    void StartCamera(std::uint32_t width = 64, std::uint32_t height = 64)
    {
        AddCamera(MakeDpcCamera("DEV_A", width, height));
        Build();
        Select("DEV_A");
        ASSERT_TRUE(WaitForShownFrames(1));
    }
};

struct OverviewSize
{
    QPoint imageSize;
    QPoint maximum;
};

class MainWindowOverviewSizeTest : public MainWindowViewTest, public ::testing::WithParamInterface<OverviewSize>
{
};

TEST_P(MainWindowOverviewSizeTest, TheOverviewIsBoundedByTheImageSize)
{
    Build();
    window->SetMaximumOverviewSizes(GetParam().imageSize);
    EXPECT_EQ(access->overviewPanel()->GetMaximumSizes(), GetParam().maximum);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MainWindowOverviewSizeTest,
                         ::testing::Values(OverviewSize{{500, 400}, {500, 400}}, OverviewSize{{501, 300}, {250, 150}},
                                           OverviewSize{{2048, 1088}, {409, 217}},
                                           OverviewSize{{5320, 4600}, {483, 418}}, OverviewSize{{0, 0}, {0, 0}},
                                           OverviewSize{{1000, 0}, {500, 0}}, OverviewSize{{-5, -5}, {0, 0}}));

TEST_F(MainWindowViewTest, TheScaleTextCutsTheFraction)
{
    Build();
    const std::vector<std::pair<double, QString>> cases = {
        {1.0, " 100 %"}, {2.5, " 250 %"}, {2.999, " 299 %"}, {0.8, " 80 %"}, {0.00001, " 0 %"}};
    for (const auto& [scale, text] : cases)
    {
        window->UpdateScaleButton(scale);
        EXPECT_EQ(access->bottomPanel()->ui.scaleButton->text(), text) << scale;
    }
}

TEST_F(MainWindowViewTest, TheOverviewFollowsTheZoomUntilTheOperatorHidesIt)
{
    StartCamera(2048, 1088);
    EXPECT_EQ(access->overviewPanel()->GetMaximumSizes(), QPoint(409, 217));
    // At 100 % the image is larger than the view, so the first frame shows the overview.
    ASSERT_TRUE(access->bottomPanel()->ui.overviewButton->isChecked());
    EXPECT_TRUE(access->overviewPanel()->isVisible());
    const QRect view = access->ui().graphicsView->geometry();
    const QRect overview = access->overviewPanel()->geometry();
    EXPECT_EQ(overview.right(), view.right() - 15);
    EXPECT_EQ(overview.bottom(), view.bottom() - 15);
    EXPECT_EQ(overview.size(), QSize(409, 217));
    Grab("view-overview-shown");

    // Zoomed out until the image fits, the overview goes.
    for (int step = 0; step < 20 && access->bottomPanel()->ui.overviewButton->isChecked(); ++step)
        QTest::mouseClick(access->bottomPanel()->ui.zoomOutButton, Qt::LeftButton);
    EXPECT_FALSE(access->overviewPanel()->isVisible());
    EXPECT_NE(access->bottomPanel()->ui.scaleButton->text(), " 100 %");
    QTest::mouseClick(access->bottomPanel()->ui.scaleButton, Qt::LeftButton);
    EXPECT_EQ(access->bottomPanel()->ui.scaleButton->text(), " 100 %");
    EXPECT_TRUE(access->overviewPanel()->isVisible());

    // Hiding it by hand turns the automatic mode off until the next click.
    QTest::mouseClick(access->bottomPanel()->ui.overviewButton, Qt::LeftButton);
    EXPECT_FALSE(access->overviewPanel()->isVisible());
    EXPECT_FALSE(access->automaticOverview());
    QTest::mouseClick(access->bottomPanel()->ui.zoomInButton, Qt::LeftButton);
    EXPECT_FALSE(access->overviewPanel()->isVisible());
    QTest::mouseClick(access->bottomPanel()->ui.overviewButton, Qt::LeftButton);
    EXPECT_TRUE(access->overviewPanel()->isVisible());
    EXPECT_TRUE(access->automaticOverview());
}

TEST_F(MainWindowViewTest, TheMarkSwitchHidesAndShowsTheDefectMarks)
{
    StartCamera();
    access->treeModel()->addDefectItem(4, 4, 1, 1, 0, 0);
    access->treeModel()->addDefectItem(8, 9, 1, 1, 0, 0);
    ASSERT_EQ(access->scene()->items().size(), 3);
    access->bottomPanel()->ui.overlayButton->setChecked(true);
    EXPECT_EQ(access->scene()->items().size(), 1);
    access->bottomPanel()->ui.overlayButton->setChecked(false);
    EXPECT_EQ(access->scene()->items().size(), 3);
}

TEST_F(MainWindowViewTest, TheToolKeysChooseOneToolAtATime)
{
    StartCamera();
    struct Step
    {
        Qt::Key key;
        int mode;
    };
    for (const Step& step : {Step{Qt::Key_1, 1}, Step{Qt::Key_3, 2}, Step{Qt::Key_2, 0}, Step{Qt::Key_1, 1}})
    {
        QTest::keyClick(window.get(), step.key);
        EXPECT_EQ(CheckedTools(), std::vector<int>{step.mode}) << step.key;
        EXPECT_EQ(access->cursorMode(), step.mode);
        EXPECT_FALSE(Tool(step.mode)->isEnabled()) << "the active tool cannot be unchecked";
        for (int other = 0; other < 3; ++other)
        {
            if (other != step.mode)
            {
                EXPECT_TRUE(Tool(other)->isEnabled()) << other;
            }
        }
    }
    EXPECT_EQ(access->ui().labelSelect->styleSheet(), "color:white; background:none;");
    EXPECT_EQ(access->ui().labelGrab->styleSheet(), "color: #dbdbdb; background:none;");
    EXPECT_EQ(access->ui().graphicsView->cursor().shape(), Qt::CrossCursor);
    Grab("view-select-tool");
}

TEST_F(MainWindowViewTest, ToolsFollowThePixelEditingPermission)
{
    StartCamera();
    QTest::keyClick(window.get(), Qt::Key_3);
    ASSERT_EQ(access->cursorMode(), 2);

    // A set that may not be edited takes the erase tool away at once.
    window->EnableSelectEraseButtons(false);
    EXPECT_EQ(CheckedTools(), std::vector<int>{0});
    EXPECT_EQ(access->cursorMode(), 0);
    EXPECT_FALSE(Tool(1)->isEnabled());
    EXPECT_FALSE(Tool(2)->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_1);
    QTest::keyClick(window.get(), Qt::Key_3);
    EXPECT_EQ(CheckedTools(), std::vector<int>{0});
    EXPECT_EQ(access->ui().graphicsView->cursor().shape(), Qt::OpenHandCursor);

    // Nor does a busy state give them back.
    access->loaderDialog()->PushBackToList("Step");
    window->ApplicationLoaderShow();
    EXPECT_TRUE(CheckedTools().empty());
    window->ApplicationLoaderClose();
    EXPECT_TRUE(Tool(0)->isEnabled());
    EXPECT_FALSE(Tool(1)->isEnabled());
    EXPECT_FALSE(Tool(2)->isEnabled());

    window->EnableSelectEraseButtons(true);
    EXPECT_TRUE(Tool(1)->isEnabled());
    EXPECT_TRUE(Tool(2)->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_1);
    EXPECT_EQ(CheckedTools(), std::vector<int>{1});
}

TEST_F(MainWindowViewTest, ABusyStateUnchecksTheToolsAndKeepsTheViewsTool)
{
    StartCamera();
    QTest::keyClick(window.get(), Qt::Key_1);
    access->loaderDialog()->PushBackToList("Step");
    window->ApplicationLoaderShow();
    EXPECT_FALSE(access->ui().graphicsView->isEnabled());
    // Keys do not reach the locked tools.
    QTest::keyClick(window.get(), Qt::Key_3);
    EXPECT_TRUE(CheckedTools().empty());
    window->ApplicationLoaderClose();
    EXPECT_TRUE(CheckedTools().empty());
    EXPECT_EQ(access->cursorMode(), 1);
    EXPECT_EQ(access->ui().graphicsView->cursor().shape(), Qt::CrossCursor);
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_TRUE(Tool(mode)->isEnabled()) << mode;
}

TEST_F(MainWindowViewTest, WindowButtonsAndDialogs)
{
    Build();
    QTest::mouseClick(access->ui().maximizeButton, Qt::LeftButton);
    EXPECT_EQ(window->windowState(), Qt::WindowMaximized);
    QTest::mouseClick(access->ui().maximizeButton, Qt::LeftButton);
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);

    // The tour opens and closes with the support button; About closes it and dims the window.
    access->ui().supportButton->setChecked(true);
    EXPECT_TRUE(access->tour()->isVisible());
    bool overlayShown = false;
    ModalDialogHelper dialogs;
    dialogs.clickButton("exitButton", [&](QWidget*) { overlayShown = access->overlay().isVisible(); });
    QTest::mouseClick(access->ui().aboutButton, Qt::LeftButton);
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).className, "AboutDialog");
    EXPECT_TRUE(overlayShown);
    EXPECT_FALSE(access->overlay().isVisible());
    EXPECT_FALSE(access->tour()->isVisible());
    EXPECT_FALSE(access->ui().supportButton->isChecked());
    EXPECT_EQ(access->overlay().geometry(), window->geometry());

    QTest::mouseClick(access->ui().exitButton, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowViewTest, TheBottomBarStaysCentredAfterAResize)
{
    Build();
    window->resize(1000, 700);
    QCoreApplication::processEvents();
    const QRect bar = access->bottomPanel()->geometry();
    EXPECT_EQ(bar.x(), 1000 / 2 - bar.width() / 2);
    EXPECT_EQ(bar.y(), 700 - bar.height() - 15);
}

} // namespace
