/*
 * Drives a main window with virtual cameras through its view: zoom and overview panel, defect
 * marks, mouse tools, busy states, dialogs and layout. Tests that need an image add a camera,
 * build the window, select the camera and wait for shown frames; the others only build the window.
 * They then act through key presses, clicks, signals or direct calls, and read the outcome from
 * the widgets and through the access object. Tool numbers used here are the same as the window's
 * cursor mode, which lets the tests compare button state and mode directly.
 */
#include "MainWindowLiveTestSupport.h"
#include "ShownMarks.h"

#include "tests/support/ModalDialogHelper.h"

#include "Source/AutomaticDetectorDialog.h"
#include "Source/BottomPanel.h"
#include "Source/CustomGraphicsView.h"
#include "Source/DefectInfo.h"
#include "Source/LoaderDialog.h"
#include "Source/OnboardDialog.h"
#include "Source/OverviewPanel.h"
#include "Source/TreeModel.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

using MainWindowLive::LiveWindowFixture;
using MainWindowLive::MakeDpcCamera;

class MainWindowViewTest : public LiveWindowFixture
{
protected:
    // Maps a cursor mode to its button: 0 grabs the image, 1 adds marks, 2 erases them. The mode
    // must be in 0 to 2, as the array is indexed unchecked.
    QAbstractButton* Tool(int mode)
    {
        QAbstractButton* const tools[] = {access->ui().mouseGrabButton, access->ui().mouseRectAddButton,
                                          access->ui().mouseRubber};
        return tools[mode];
    }

    // Returns the modes of the checked buttons in ascending order. Comparing the whole list with
    // one mode proves both that this tool is on and that the others are off; an empty list means
    // no tool is checked.
    std::vector<int> CheckedTools()
    {
        std::vector<int> checked;
        for (int mode = 0; mode < 3; ++mode)
            if (Tool(mode)->isChecked())
                checked.push_back(mode);
        return checked;
    }

    // The order matters: the camera is added before the window is built, and only then selected.
    // The ASSERT leaves just this helper, so a test whose camera shows no frame is marked as
    // failed but runs on. The default 64 x 64 image is small; tests of the overview ask for a
    // larger one.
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

// The base fixture is already a gtest Test, so only the parameter interface is added to it.
class MainWindowOverviewSizeTest : public MainWindowViewTest, public ::testing::WithParamInterface<OverviewSize>
{
};

TEST_P(MainWindowOverviewSizeTest, TheOverviewIsBoundedByTheImageSize)
{
    Build();
    // Called directly on the window, so no camera or frame is needed to try a size.
    window->SetMaximumOverviewSizes(GetParam().imageSize);
    EXPECT_EQ(access->overviewPanel()->GetMaximumSizes(), GetParam().maximum);
}

// The expected values match dividing both sides by the smallest whole number that brings the
// longer one to at most 500, with fractions cut. 2048 / 4 is 512 and still too long, so 5 is used:
// 2048 / 5 = 409.6 gives 409 and 1088 / 5 = 217.6 gives 217. For 5320 x 4600 the divisor is 11. A
// size of exactly 500 stays as it is, zero stays zero, and negative sizes end at zero.
INSTANTIATE_TEST_SUITE_P(Sizes, MainWindowOverviewSizeTest,
                         ::testing::Values(OverviewSize{{500, 400}, {500, 400}}, OverviewSize{{501, 300}, {250, 150}},
                                           OverviewSize{{2048, 1088}, {409, 217}},
                                           OverviewSize{{5320, 4600}, {483, 418}}, OverviewSize{{0, 0}, {0, 0}},
                                           OverviewSize{{1000, 0}, {500, 0}}, OverviewSize{{-5, -5}, {0, 0}}));

TEST_F(MainWindowViewTest, TheScaleTextCutsTheFraction)
{
    Build();
    // 2.999 is the telling case: 299.9 would become 300 if it were rounded. The text begins with a
    // space, which is part of the comparison.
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
    // Both right() values count the last pixel inside the rectangle, so the difference is the
    // plain margin of 15 pixels.
    EXPECT_EQ(overview.right(), view.right() - 15);
    EXPECT_EQ(overview.bottom(), view.bottom() - 15);
    EXPECT_EQ(overview.size(), QSize(409, 217));
    Grab("view-overview-shown");

    // Zoomed out until the image fits, the overview goes.
    for (int step = 0; step < 20 && access->bottomPanel()->ui.overviewButton->isChecked(); ++step)
        QTest::mouseClick(access->bottomPanel()->ui.zoomOutButton, Qt::LeftButton);
    // The loop above is limited to 20 clicks, so if the overview never went away, this check would
    // fail instead of the test hanging.
    EXPECT_FALSE(access->overviewPanel()->isVisible());
    // Makes sure that the zoom really changed; otherwise the return to 100 % below would prove
    // nothing.
    EXPECT_NE(access->bottomPanel()->ui.scaleButton->text(), " 100 %");
    QTest::mouseClick(access->bottomPanel()->ui.scaleButton, Qt::LeftButton);
    EXPECT_EQ(access->bottomPanel()->ui.scaleButton->text(), " 100 %");
    // Nobody pressed the overview button here: the automatic mode was still on and brought the
    // panel back with the scale.
    EXPECT_TRUE(access->overviewPanel()->isVisible());

    // Hiding it by hand turns the automatic mode off until the next click.
    QTest::mouseClick(access->bottomPanel()->ui.overviewButton, Qt::LeftButton);
    EXPECT_FALSE(access->overviewPanel()->isVisible());
    EXPECT_FALSE(access->automaticOverview());
    // Zooming in enlarges the image further, which would bring the overview back if the automatic
    // mode were still on.
    QTest::mouseClick(access->bottomPanel()->ui.zoomInButton, Qt::LeftButton);
    EXPECT_FALSE(access->overviewPanel()->isVisible());
    QTest::mouseClick(access->bottomPanel()->ui.overviewButton, Qt::LeftButton);
    EXPECT_TRUE(access->overviewPanel()->isVisible());
    EXPECT_TRUE(access->automaticOverview());
}

TEST_F(MainWindowViewTest, TheMarkSwitchHidesAndShowsTheDefectMarks)
{
    StartCamera();
    // The first four values are x, y, width and height, as the rectangle checked at the end shows.
    access->treeModel()->addDefectItem(4, 4, 1, 1, 0, 0);
    access->treeModel()->addDefectItem(8, 9, 1, 1, 0, 0);
    ASSERT_EQ(ShownMarks(*access->scene()).size(), 2u);
    // The switch works in reverse: checked hides the marks, unchecked shows them.
    access->bottomPanel()->ui.overlayButton->setChecked(true);
    EXPECT_TRUE(ShownMarks(*access->scene()).empty());
    access->bottomPanel()->ui.overlayButton->setChecked(false);
    const std::vector<ShownMark> marks = ShownMarks(*access->scene());
    // Fatal, because the next line indexes the second mark. Hiding must not have lost or moved a
    // mark: the one added at (8, 9) comes back at the same place.
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1].rect, QRectF(8, 9, 1, 1));
}

TEST_F(MainWindowViewTest, TakingALargeDetectionResultIntoTheListShowsTheProgressDialog)
{
    StartCamera();
    access->rightPanel()->findChild<QAbstractButton*>("automaticDetectionButton")->click();
    // The dialog is found by its type among the window's children, so it has to exist after the
    // click; the fatal check below guards the later uses of the pointer.
    auto* dialog = window->findChild<AutomaticDetectorDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(access->loaderDialog()->isVisible());

    // The test emits the dialog's signals itself, so the window's reaction can be checked without
    // running a detection. Only 20 and 1000000 entries are tried; where between them the progress
    // dialog starts to appear is not fixed by this test.
    emit dialog->AddingStarted(20);
    EXPECT_FALSE(access->loaderDialog()->isVisible()) << "a small result is listed at once";
    emit dialog->AddingFinished();
    EXPECT_FALSE(access->loaderDialog()->isVisible());

    emit dialog->AddingStarted(1000000);
    EXPECT_TRUE(access->loaderDialog()->isVisible());
    // While the list is being filled the view is locked, and it must be released again by the
    // finish signal.
    EXPECT_FALSE(access->ui().graphicsView->isEnabled());
    emit dialog->AddingFinished();
    EXPECT_FALSE(access->loaderDialog()->isVisible());
    EXPECT_TRUE(access->ui().graphicsView->isEnabled());
    EXPECT_FALSE(access->ui().cameraListButton->isEnabled()) << "the detection still holds the camera";
    // A second finish without a start must do no harm: the progress dialog stays closed.
    emit dialog->AddingFinished();
    EXPECT_FALSE(access->loaderDialog()->isVisible());
}

TEST_F(MainWindowViewTest, TheToolKeysChooseOneToolAtATime)
{
    StartCamera();
    struct Step
    {
        Qt::Key key;
        int mode;
    };
    // The key numbers are not the modes: key 1 gives mode 1, key 3 mode 2 and key 2 mode 0. Key 1
    // comes again at the end, so the label and cursor checks after the loop are about the select
    // tool.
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
    // Style sheets are compared as plain text, so even a changed space in the window's strings
    // fails here.
    EXPECT_EQ(access->ui().labelSelect->styleSheet(), "color:white; background:none;");
    EXPECT_EQ(access->ui().labelGrab->styleSheet(), "color: #dbdbdb; background:none;");
    EXPECT_EQ(access->ui().graphicsView->cursor().shape(), Qt::CrossCursor);
    Grab("view-select-tool");
}

TEST_F(MainWindowViewTest, ToolsFollowThePixelEditingPermission)
{
    StartCamera();
    // Starts with the erase tool active, so that taking the permission away has to change the tool
    // in use and not just lock two buttons.
    QTest::keyClick(window.get(), Qt::Key_3);
    ASSERT_EQ(access->cursorMode(), 2);

    // A set that may not be edited takes the erase tool away at once.
    window->EnableSelectEraseButtons(false);
    EXPECT_EQ(CheckedTools(), std::vector<int>{0});
    // The view falls back to grabbing, mode 0, the one tool that does not edit pixels.
    EXPECT_EQ(access->cursorMode(), 0);
    EXPECT_FALSE(Tool(1)->isEnabled());
    EXPECT_FALSE(Tool(2)->isEnabled());
    // Both keys must have no effect now; if one got through, the checked tool would no longer be
    // 0.
    QTest::keyClick(window.get(), Qt::Key_1);
    QTest::keyClick(window.get(), Qt::Key_3);
    EXPECT_EQ(CheckedTools(), std::vector<int>{0});
    EXPECT_EQ(access->ui().graphicsView->cursor().shape(), Qt::OpenHandCursor);

    // Nor does a busy state give them back.
    access->loaderDialog()->PushBackToList("Step");
    window->ApplicationLoaderShow();
    // The busy state unchecks the grab tool as well, though it needs no permission.
    EXPECT_TRUE(CheckedTools().empty());
    window->ApplicationLoaderClose();
    // Closing the loader must restore the buttons according to the permission: grabbing is
    // available again, the two editing tools stay locked.
    EXPECT_TRUE(Tool(0)->isEnabled());
    EXPECT_FALSE(Tool(1)->isEnabled());
    EXPECT_FALSE(Tool(2)->isEnabled());

    window->EnableSelectEraseButtons(true);
    EXPECT_TRUE(Tool(1)->isEnabled());
    EXPECT_TRUE(Tool(2)->isEnabled());
    // Proves that the permission is really back, not merely that the buttons look enabled.
    QTest::keyClick(window.get(), Qt::Key_1);
    EXPECT_EQ(CheckedTools(), std::vector<int>{1});
}

TEST_F(MainWindowViewTest, ABusyStateUnchecksTheToolsAndKeepsTheViewsTool)
{
    StartCamera();
    // Selects mode 1 first, so that a mode kept through the busy state can be told apart from a
    // fall back to mode 0.
    QTest::keyClick(window.get(), Qt::Key_1);
    access->loaderDialog()->PushBackToList("Step");
    window->ApplicationLoaderShow();
    EXPECT_FALSE(access->ui().graphicsView->isEnabled());
    // Keys do not reach the locked tools.
    QTest::keyClick(window.get(), Qt::Key_3);
    EXPECT_TRUE(CheckedTools().empty());
    window->ApplicationLoaderClose();
    EXPECT_TRUE(CheckedTools().empty());
    // The mode outlives the buttons: none is checked, yet the view still works with the select
    // tool. Had key 3 reached the tools during the busy state, the mode would be 2 here.
    EXPECT_EQ(access->cursorMode(), 1);
    EXPECT_EQ(access->ui().graphicsView->cursor().shape(), Qt::CrossCursor);
    // With no button checked, there is no active tool to lock, so all three can be clicked,
    // including the one whose mode is still in use.
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_TRUE(Tool(mode)->isEnabled()) << mode;
}

TEST_F(MainWindowViewTest, WindowButtonsAndDialogs)
{
    Build();
    // The same button works both ways: the first click maximizes, the second restores.
    QTest::mouseClick(access->ui().maximizeButton, Qt::LeftButton);
    EXPECT_EQ(window->windowState(), Qt::WindowMaximized);
    QTest::mouseClick(access->ui().maximizeButton, Qt::LeftButton);
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);

    // The tour opens and closes with the support button; About closes it and dims the window.
    access->ui().supportButton->setChecked(true);
    EXPECT_TRUE(access->tour()->isVisible());
    bool overlayShown = false;
    // The helper has to be set up before the click, because a modal dialog runs its own event loop
    // and the click does not return until it is closed.
    ModalDialogHelper dialogs;
    // The callback looks at the overlay while the dialog is open; after the click has returned,
    // the overlay is already hidden again.
    dialogs.clickButton("exitButton", [&](QWidget*) { overlayShown = access->overlay().isVisible(); });
    QTest::mouseClick(access->ui().aboutButton, Qt::LeftButton);
    // Fatal, because shown(0) below needs one handled dialog.
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).className, "AboutDialog");
    EXPECT_TRUE(overlayShown);
    EXPECT_FALSE(access->overlay().isVisible());
    EXPECT_FALSE(access->tour()->isVisible());
    EXPECT_FALSE(access->ui().supportButton->isChecked());
    EXPECT_EQ(access->overlay().geometry(), window->rect());

    QTest::mouseClick(access->ui().exitButton, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
}

// The brightest pixel of the picture on screen: a defective pixel of the virtual sensor, at full scale.
QPoint BrightestPixel(const QImage& image)
{
    QPoint brightest;
    // Starts below any grey value, so even an all-black image gives its first pixel. Among equally
    // bright pixels the first one in row order wins, since only a greater value replaces it. An
    // empty image gives (0, 0).
    int level = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > level)
            {
                level = qGray(image.pixel(x, y));
                brightest = QPoint(x, y);
            }
    return brightest;
}

// A point of the view's viewport that the view maps into the given image pixel.
QPoint ViewportPointOf(const CustomGraphicsView* view, const QPoint& pixel)
{
    // Aims at the middle of the pixel, but viewport points are whole numbers, so rounding can land
    // on a neighbour. With the view at 100 % and not scrolled, pixel 10 has its middle at 10.5,
    // which rounds to 11, and 11 maps back to pixel 11. The search around the point then finds the
    // match at dx = -1.
    const QPoint near = view->mapFromScene(QPointF(pixel) + QPointF(0.5, 0.5));
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            const QPointF scene = view->mapToScene(near + QPoint(dx, dy));
            // floor() and not a cast: a cast would turn -0.5 into 0 and take a point left of the
            // image for pixel 0. Only the view's mapping counts here, so pixels beside the image
            // can be asked for as well.
            if (std::floor(scene.x()) == pixel.x() && std::floor(scene.y()) == pixel.y())
                return near + QPoint(dx, dy);
        }
    // Can happen when the view is zoomed out and a pixel has no viewport point of its own. The
    // failure is recorded and the nearest guess returned, so the caller can go on.
    ADD_FAILURE() << "no viewport point shows pixel " << pixel.x() << "," << pixel.y();
    return near;
}

TEST_F(MainWindowViewTest, ADoubleClickBeforeAnyCameraLeavesTheLiveImageAtFullScale)
{
    AddCamera(MakeDpcCamera("DEV_A", 96, 64));
    Build();
    CustomGraphicsView* view = access->ui().graphicsView;
    ASSERT_EQ(access->cursorMode(), 0);
    // The event goes to the viewport, which is the widget that receives the mouse in a graphics
    // view. No image is there yet, and the scale must not change for it.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->viewport()->rect().center());
    EXPECT_EQ(view->ReturnCurrentScale(), 1.0);

    Select("DEV_A");
    ASSERT_TRUE(WaitForShownFrames(2));
    EXPECT_EQ(view->ReturnCurrentScale(), 1.0);
    // The scale value alone is not enough: the transform the view really draws with must be
    // untouched too.
    EXPECT_TRUE(view->transform().isIdentity());
    EXPECT_EQ(access->bottomPanel()->ui.scaleButton->text(), " 100 %");

    // The camera's brightest pixel is bright on screen too, where the view maps it.
    const QImage picture = access->pixmapItem()->pixmap().toImage();
    const QPoint pixel = BrightestPixel(picture);
    // Checked on the source picture first, as a dark one would make the comparison on screen
    // meaningless.
    ASSERT_GT(qGray(picture.pixel(pixel)), 200);
    const QImage shown = view->viewport()->grab().toImage();
    const QPoint onScreen = ViewportPointOf(view, pixel);
    // Reading a pixel outside the grabbed image gives no valid colour, so the point has to lie
    // inside it.
    ASSERT_TRUE(shown.rect().contains(onScreen));
    EXPECT_GT(qGray(shown.pixel(onScreen)), 200) << onScreen.x() << "," << onScreen.y();
    Grab("view-double-click-before-camera");
}

// The camera tells no maximum size: the image it sends is what the marks are bounded by.
TEST_F(MainWindowViewTest, MarksOnACameraWithoutMaximumSizeFeaturesAreListed)
{
    LmrApi::Virtual::CameraProfile camera = MakeDpcCamera("DEV_A", 96, 64);
    // Fatal on purpose: if the features could not be removed, the test would pass without trying a
    // camera that lacks them.
    ASSERT_TRUE(camera.RemoveFeature("WidthMax"));
    ASSERT_TRUE(camera.RemoveFeature("HeightMax"));
    AddCamera(camera);
    Build();
    Select("DEV_A");
    ASSERT_TRUE(WaitForShownFrames(1));
    // The pixel list opens after the first frame, behind a busy state of its own.
    ASSERT_TRUE(SdkAccessTest::WaitUntil(
        [this] { return access->ui().pixelListButton->isChecked() && !access->loaderDialog()->isVisible(); }));
    EXPECT_EQ(access->imageWidth(), 96);
    EXPECT_EQ(access->imageHeight(), 64);
    // Both sides are within 500, so the overview may take the full image size.
    EXPECT_EQ(access->overviewPanel()->GetMaximumSizes(), QPoint(96, 64));

    QTest::keyClick(window.get(), Qt::Key_1);
    ASSERT_EQ(access->cursorMode(), 1);
    CustomGraphicsView* view = access->ui().graphicsView;
    // The image covers x from 0 to 95 and y from 0 to 63, so (95, 63) is its last pixel and still
    // valid, while x = 97 lies outside.
    for (const QPoint pixel : {QPoint(10, 20), QPoint(95, 63), QPoint(97, 20)}) // the last one beside the image
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, ViewportPointOf(view, pixel));

    std::vector<std::tuple<int, int, int, int, int>> listed;
    for (const DefectInfo& entry : access->treeModel()->getDefectList())
        listed.emplace_back(entry.x, entry.y, entry.width, entry.height, entry.type);
    // The list holds the two valid clicks in click order, each as a 1 x 1 entry of type 0; the
    // click beside the image has left none.
    EXPECT_EQ(listed, (std::vector<std::tuple<int, int, int, int, int>>{{10, 20, 1, 1, 0}, {95, 63, 1, 1, 0}}));
}

// One window size with the open or closed state of the three side panels; the fields are filled by
// position, so their order matters.
struct OverviewCase
{
    QSize window;
    bool settings;
    bool cameras;
    bool pixelList;
};

// Names the case in a failure message, for example "1254x766 settings cameras pixel list". It
// stands in the namespace of OverviewCase so that gtest's message stream can find it.
std::ostream& operator<<(std::ostream& out, const OverviewCase& c)
{
    return out << c.window.width() << "x" << c.window.height() << (c.settings ? " settings" : "")
               << (c.cameras ? " cameras" : "") << (c.pixelList ? " pixel list" : "");
}

// The overview of a 2048 x 1088 image (at most 409 x 217) over windows of several sizes with the side panels
// open in several ways: it stays inside the image area, at its full size where there is room, and shrunk
// with the area where there is not (the window's minimum keeps the area from getting so small that it would
// have to hide; the panel's own tests cover that).
TEST_F(MainWindowViewTest, TheOverviewNeverLeavesTheImageArea)
{
    StartCamera(2048, 1088);
    ASSERT_TRUE(SdkAccessTest::WaitUntil(
        [this] { return access->ui().pixelListButton->isChecked() && !access->loaderDialog()->isVisible(); }));
    std::vector<OverviewCase> cases;
    // Five sizes with five panel layouts make 25 cases. Even the largest window is smaller than
    // the 2048 x 1088 image, so at 100 % the overview is wanted in each of them.
    for (const QSize size : {QSize(1254, 766), QSize(1600, 1000), QSize(950, 580), QSize(760, 520), QSize(600, 400)})
        for (const auto& [settings, cameras, pixelList] :
             {std::make_tuple(false, false, false), std::make_tuple(false, false, true),
              std::make_tuple(false, true, false), std::make_tuple(true, true, true),
              std::make_tuple(true, false, true)})
            cases.push_back({size, settings, cameras, pixelList});

    int fullSize = 0;
    int shrunk = 0;
    for (const OverviewCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c);
        // The same window goes through all the cases, so every panel is set explicitly and nothing
        // carries over from the case before.
        access->ui().cameraOptionsButton->setChecked(c.settings);
        access->ui().cameraListButton->setChecked(c.cameras);
        access->ui().pixelListButton->setChecked(c.pixelList);
        window->resize(c.window);
        Settle();
        ASSERT_TRUE(access->bottomPanel()->ui.overviewButton->isChecked());

        CustomGraphicsView* view = access->ui().graphicsView;
        // The real area is read back from the view, because the window may not take the requested
        // size and the panels use up part of it. It is mapped to window coordinates to be
        // comparable with the overview's geometry.
        const QRect area(view->mapTo(window.get(), QPoint(0, 0)), view->size());
        // 30 is the margin of 15 on both sides, and 1.0 keeps the overview from growing beyond its
        // maximum. An area of 300 x 400 gives (300 - 30) / 409 = 0.66, so the height becomes 217 *
        // 0.66 = 143.
        const double factor = std::min({1.0, (area.width() - 30) / 409.0, (area.height() - 30) / 217.0});
        const QSize expected(static_cast<int>(409 * factor), static_cast<int>(217 * factor));
        // Below 100 pixels on either side the overview has to hide. The height is the shorter side
        // and gets there first, at a factor of about 0.46.
        const bool fits = expected.width() >= 100 && expected.height() >= 100;
        EXPECT_EQ(access->overviewPanel()->isVisible(), fits) << "image area " << area.width() << "x" << area.height();
        // A hidden panel has no position to check, and it counts for neither total.
        if (!access->overviewPanel()->isVisible())
            continue;
        const QRect overview = access->overviewPanel()->geometry();
        EXPECT_TRUE(area.contains(overview)) << "overview " << overview.x() << "," << overview.y() << " "
                                             << overview.width() << "x" << overview.height() << " in "
                                             << area.x() << "," << area.y() << " " << area.width() << "x"
                                             << area.height();
        EXPECT_EQ(overview.size(), expected);
        EXPECT_EQ(overview.right(), area.right() - 15);
        EXPECT_EQ(overview.bottom(), area.bottom() - 15);
        // The conditional picks one of the two counters itself, and the increment applies to that
        // variable.
        ++(factor < 1.0 ? shrunk : fullSize);
    }
    // The table reaches both outcomes.
    EXPECT_GT(fullSize, 0);
    // Without these totals the test could pass with every case on the same side and the other
    // branch never tried.
    EXPECT_GT(shrunk, 0);
}

// Both images are larger than the view, so the overview stays switched on from one camera to the next: it
// takes the second camera's size all the same.
TEST_F(MainWindowViewTest, TheOverviewTakesTheSizeOfTheNextCamerasImage)
{
    AddCamera(MakeDpcCamera("DEV_A", 2048, 1088));
    AddCamera(MakeDpcCamera("DEV_B", 1600, 1600));
    Build();
    Select("DEV_A");
    ASSERT_TRUE(WaitForShownFrames(1));
    ASSERT_TRUE(access->overviewPanel()->isVisible());
    EXPECT_EQ(access->overviewPanel()->size(), QSize(409, 217));

    Select("DEV_B");
    ASSERT_TRUE(SdkAccessTest::WaitUntil([this] { return access->firstFrameShown() && access->shownFrameCount() > 0; }));
    ASSERT_TRUE(SdkAccessTest::WaitUntil(
        [this] { return access->ui().pixelListButton->isChecked() && !access->loaderDialog()->isVisible(); }));
    Settle();
    // The longer side decides again: 1600 / 3 is over 500, so both sides are divided by 4. This is
    // the allowed maximum; the check of size() below shows that the visible panel was really
    // resized to it.
    EXPECT_EQ(access->overviewPanel()->GetMaximumSizes(), QPoint(400, 400));
    ASSERT_TRUE(access->overviewPanel()->isVisible());
    EXPECT_EQ(access->overviewPanel()->size(), QSize(400, 400));
}

TEST_F(MainWindowViewTest, TheBottomBarStaysCentredAfterAResize)
{
    Build();
    window->resize(1000, 700);
    // Lets the pending resize and layout events run before the bar's geometry is read.
    QCoreApplication::processEvents();
    const QRect bar = access->bottomPanel()->geometry();
    // Each half is cut separately, which matters for an odd width: 301 gives 500 - 150 = 350,
    // whereas (1000 - 301) / 2 would give 349.
    EXPECT_EQ(bar.x(), 1000 / 2 - bar.width() / 2);
    EXPECT_EQ(bar.y(), 700 - bar.height() - 15);
}

} // namespace
