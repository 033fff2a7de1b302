/*
 * Drives the miniature label, its resizable panel and the image view as real widgets, then checks
 * grabbed pixels, emitted signals and resulting geometry. One fixture holds a bare label, the
 * other a panel with its label inside a parent of fixed size, and a last test connects a label to
 * a view. Mouse input goes through a helper that delivers events synchronously, so results can be
 * read right after each call. In the label tests the image size, visible rectangle and defect list
 * are set first and the pixmap last, because handing in the pixmap is the step after which the
 * picture is checked.
 */
#include "Source/CustomGraphicsView.h"
#include "Source/CustomLabelView.h"
#include "Source/OverviewPanel.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The visible-area frame is red, and a mark is green when the sixth DefectInfo argument is 1 and
// blue when it is 0. The colours are compared exactly, so drawing with blended or smoothed edges
// would fail these tests.
const QColor RED(Qt::red);
const QColor GREEN(37, 171, 37);
const QColor BLUE(57, 130, 223);
const QColor BACKGROUND(Qt::black);

QPixmap blackImage(int width, int height)
{
    QPixmap pix(width, height);
    // A new QPixmap has undefined content until it is filled, and the background checks rely on
    // exact black.
    pix.fill(BACKGROUND);
    return pix;
}

// For a move, Qt expects NoButton as the button and the held buttons in the last argument, so
// callers express a drag through buttons alone.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, Qt::NoModifier);
    // sendEvent handles the event before it returns and does not take ownership, which is why the
    // event may live on the stack and signal counts are valid at once.
    QApplication::sendEvent(widget, &event);
}

// A shown miniature of a given size on its own, fed the way the main window feeds it.
class Miniature : public ::testing::Test
{
protected:
    // Only prepares the label and a black image of the told size. The image is not handed over
    // here, so a test can still set the rectangle and the defect list before it calls SetPixmap.
    void show(int labelWidth, int labelHeight, int imageWidth, int imageHeight)
    {
        label.resize(labelWidth, labelHeight);
        label.show();
        label.UpdateScreenSizes(imageWidth, imageHeight);
        image = blackImage(imageWidth, imageHeight);
    }

    // Renders the whole label, so coordinates are label pixels and include any empty margin around
    // a picture of another shape.
    QImage grabbed() { return label.grab().toImage(); }

    CustomLabelView label{nullptr, 0, 0};
    QPixmap image;
};

TEST_F(Miniature, FrameAndMarksAreDrawnWhereTheImagePointsLand)
{
    show(300, 225, 1200, 900); // four image pixels per miniature pixel
    // Divided by four, this frame runs from (100, 75) to (200, 150), and the red checks below
    // sample its edges.
    label.ChangeRect(400, 300, 400, 300);
    // The first four arguments are x, y, width and height in image pixels. For example, (1000,
    // 100, 40, 20) becomes an outline from (250, 25) to (260, 30), with (255, 27) left black
    // inside it.
    label.UpdatePixelList({DefectInfo(600, 452, 1, 1, 0, 1, 0), DefectInfo(10, 800, 1, 1, 0, 0, 1),
                           DefectInfo(1000, 100, 40, 20, 3, 0, 2), DefectInfo(), DefectInfo(40, 600, 1, 80, 1, 1, 4)});
    label.SetPixmap(image);
    const QImage shot = grabbed();
    ASSERT_EQ(shot.size(), QSize(300, 225));

    EXPECT_EQ(shot.pixelColor(100, 75), RED);
    EXPECT_EQ(shot.pixelColor(200, 75), RED);
    EXPECT_EQ(shot.pixelColor(150, 150), RED);
    EXPECT_EQ(shot.pixelColor(100, 120), RED);
    EXPECT_EQ(shot.pixelColor(150, 100), BACKGROUND) << "the frame is not filled";

    EXPECT_EQ(shot.pixelColor(150, 113), GREEN) << "a camera defect, 1 pixel wide, is drawn at x 600 / 4";
    EXPECT_EQ(shot.pixelColor(2, 200), BLUE) << "x 10 lands on miniature x 2";
    EXPECT_EQ(shot.pixelColor(250, 25), BLUE);
    EXPECT_EQ(shot.pixelColor(260, 30), BLUE);
    EXPECT_EQ(shot.pixelColor(255, 27), BACKGROUND);
    EXPECT_EQ(shot.pixelColor(10, 150), GREEN) << "a column 1 pixel wide is a line";
    EXPECT_EQ(shot.pixelColor(10, 170), GREEN);
    // The column spans 600 to 680 in the image, so its line ends at 680 / 4 = 170 and the next row
    // must be clean background.
    EXPECT_EQ(shot.pixelColor(10, 171), BACKGROUND);
    EXPECT_EQ(shot.pixelColor(0, 0), BACKGROUND) << "a cluster row of the list has no mark";
    EXPECT_EQ(shot.pixelColor(50, 50), BACKGROUND);
}

// The converter may hand in the miniature it made from the frame; it must look as the label's own scaling.
TEST_F(Miniature, AMiniatureMadeElsewhereIsUsedOnlyAtTheSizeTheLabelWouldScaleTo)
{
    // The label is 15 rows taller than a 4:3 picture needs, so the scaled size, 300 × 225, differs
    // from the label's own size.
    show(300, 240, 1200, 900);
    QImage picture(1200, 900, QImage::Format_RGB32);
    // The colours change from pixel to pixel, so a miniature sampled from other source pixels
    // would not compare equal. A plain fill would hide such a difference.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7) % 256, (y * 3) % 256, ((x ^ y) * 5) % 256));
    image = QPixmap::fromImage(picture);
    label.ChangeRect(400, 300, 400, 300);
    label.UpdatePixelList({DefectInfo(600, 452, 1, 1, 0, 1, 0), DefectInfo(1000, 100, 40, 20, 3, 0, 2)});
    label.SetPixmap(image);
    const QImage scaledHere = grabbed();

    const QImage miniature = image.scaled(label.size(), Qt::KeepAspectRatio, Qt::FastTransformation).toImage();
    ASSERT_EQ(QSize(300, 225), miniature.size());
    // copy() makes a deep copy, so drawing into the shared pixel data of miniature would show up
    // as a difference.
    const QImage untouched = miniature.copy();
    label.SetPixmap(image, miniature);
    EXPECT_EQ(scaledHere, grabbed());
    EXPECT_EQ(untouched, miniature) << "frame and marks go into a copy";

    QImage green(miniature.size(), QImage::Format_RGB32);
    // A colour that does not occur in the source at this spot proves that the handed-in miniature
    // is shown and not a fresh scaling of image.
    green.fill(qRgb(0, 200, 0));
    label.SetPixmap(image, green);
    EXPECT_EQ(grabbed().pixelColor(50, 50), QColor(0, 200, 0)) << "a miniature of the right size is shown";

    // Two sizes miss by a single pixel and the third is about half size in nearly the same shape,
    // so neither a near match nor a matching ratio is enough.
    for (const QSize other : {QSize(299, 225), QSize(300, 224), QSize(150, 112)})
    {
        QImage stale(other, QImage::Format_RGB32);
        stale.fill(qRgb(0, 200, 0));
        label.SetPixmap(image, stale);
        EXPECT_EQ(scaledHere, grabbed()) << "one made for another label size is left";
    }
    // The size is right here and only the format differs, so this isolates the format check.
    QImage grey = miniature.convertToFormat(QImage::Format_Grayscale8);
    label.SetPixmap(image, grey);
    EXPECT_EQ(scaledHere, grabbed()) << "only 32-bit miniatures";
}

// One label goes through all the steps, so each check also shows that nothing remains from the
// list, frame or scale before it.
TEST_F(Miniature, MarksFollowTheListAndTheScaleFromFrameToFrame)
{
    show(300, 225, 1200, 900);
    const QVector<DefectInfo> first{DefectInfo(600, 452, 1, 1, 0, 1, 0)};
    label.UpdatePixelList(first);
    label.SetPixmap(image);
    ASSERT_EQ(grabbed().pixelColor(150, 113), GREEN);

    // The same list again with a new frame of another content: the marks stay on top of it.
    QPixmap grey = blackImage(1200, 900);
    grey.fill(QColor(90, 90, 90));
    label.UpdatePixelList(first);
    label.SetPixmap(grey);
    QImage shot = grabbed();
    EXPECT_EQ(shot.pixelColor(150, 113), GREEN);
    EXPECT_EQ(shot.pixelColor(20, 20), QColor(90, 90, 90)) << "the new frame is shown";

    // A list of the same length at other places: only its own marks.
    label.UpdatePixelList({DefectInfo(40, 40, 1, 1, 0, 0, 0)});
    label.SetPixmap(image);
    shot = grabbed();
    EXPECT_EQ(shot.pixelColor(150, 113), BACKGROUND) << "the mark of the former list is gone";
    EXPECT_EQ(shot.pixelColor(10, 10), BLUE);

    // Another image size under the same list: the mark moves with the scale.
    label.UpdateScreenSizes(600, 450);
    label.SetPixmap(blackImage(600, 450));
    shot = grabbed();
    EXPECT_EQ(shot.pixelColor(20, 20), BLUE) << "x 40 of 600 lands on miniature x 20";
    EXPECT_EQ(shot.pixelColor(10, 10), BACKGROUND);

    label.UpdatePixelList({});
    label.SetPixmap(blackImage(600, 450));
    EXPECT_EQ(grabbed().pixelColor(20, 20), BACKGROUND) << "an emptied list leaves no mark";
}

TEST_F(Miniature, ImageOfAnotherShapeIsCentredAndStillMarkedInPlace)
{
    show(300, 300, 1200, 600); // shown 300 × 150, 75 pixels down
    label.ChangeRect(0, 0, 1200, 600);
    // The point lands at (299, 149) in the picture, its last pixel, and 75 rows lower in the
    // label, at (299, 224).
    label.UpdatePixelList({DefectInfo(1196, 596, 1, 1, 0, 0, 0)});
    label.SetPixmap(image);
    const QImage shot = grabbed();
    EXPECT_EQ(shot.pixelColor(0, 75), RED);
    EXPECT_EQ(shot.pixelColor(299, 75), RED);
    // The frame's bottom edge falls on row 150 of a picture whose rows end at 149, so it is cut
    // off. The pixel at (299, 75) is still red because the top edge crosses it.
    EXPECT_EQ(shot.pixelColor(150, 224), BACKGROUND);
    EXPECT_EQ(shot.pixelColor(299, 224), BLUE);

    QSignalSpy moved(&label, &CustomLabelView::SendNewRectPosition);
    label.ChangeRect(0, 0, 400, 200);
    // The 75-row margin must come off before scaling: (150, 125) becomes (150, 50), which is image
    // point (600, 200). Half of the 400 × 200 area is then subtracted, giving a top left corner of
    // (400, 100).
    sendMouse(&label, QEvent::MouseButtonPress, {150, 125}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&label, QEvent::MouseMove, {150, 125}, Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0][0].toInt(), 600 - 200);
    EXPECT_EQ(moved[0][1].toInt(), 200 - 100);
}

TEST_F(Miniature, MarksKeepTheirColoursOnAGreyFrame)
{
    show(300, 225, 1200, 900);
    // Painting into an 8-bit grey image would turn red, green and blue into shades of grey, so the
    // marks need a colour surface even when the frame has none.
    QImage grey(1200, 900, QImage::Format_Grayscale8);
    grey.fill(0);
    label.ChangeRect(400, 300, 400, 300);
    label.UpdatePixelList({DefectInfo(600, 452, 1, 1, 0, 1, 0), DefectInfo(1000, 100, 40, 20, 3, 0, 1)});
    label.SetPixmap(QPixmap::fromImage(grey));
    const QImage shot = grabbed();
    EXPECT_EQ(shot.pixelColor(100, 75), RED);
    EXPECT_EQ(shot.pixelColor(150, 113), GREEN);
    EXPECT_EQ(shot.pixelColor(250, 25), BLUE);
}

TEST_F(Miniature, DragCentresTheVisibleAreaOnThePointUnderTheMouse)
{
    show(300, 225, 1200, 900);
    label.ChangeRect(0, 0, 400, 300);
    label.SetPixmap(image);
    QSignalSpy moved(&label, &CustomLabelView::SendNewRectPosition);
    QSignalSpy refresh(&label, &CustomLabelView::SendUpdateOverview);

    sendMouse(&label, QEvent::MouseMove, {50, 40}, Qt::NoButton, Qt::NoButton);
    sendMouse(&label, QEvent::MouseButtonPress, {60, 60}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(moved.size(), 0) << "neither hovering nor a press moves the view";
    // The position under the mouse counts, not the distance from the press at (60, 60). Point (50,
    // 40) is (200, 160) in the image, and taking off half of 400 × 300 gives (0, 10).
    sendMouse(&label, QEvent::MouseMove, {50, 40}, Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0][0].toInt(), 0);
    EXPECT_EQ(moved[0][1].toInt(), 10);
    EXPECT_EQ(refresh.size(), 1);
    sendMouse(&label, QEvent::MouseButtonRelease, {50, 40}, Qt::LeftButton, Qt::NoButton);
    // No button is held after the release, so this move must leave the count at one.
    sendMouse(&label, QEvent::MouseMove, {70, 40}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(moved.size(), 1);
}

TEST_F(Miniature, HiddenMiniatureDrawsNothingUntilShown)
{
    show(300, 225, 1200, 900);
    label.hide();
    label.ChangeRect(0, 0, 400, 300);
    label.SetPixmap(image);
    EXPECT_TRUE(label.pixmap(Qt::ReturnByValue).isNull());
    // No second SetPixmap follows, so the label has to keep the pixmap and rectangle it got while
    // hidden and draw them when it is shown.
    label.show();
    ASSERT_FALSE(label.pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).size(), QSize(300, 225));
    EXPECT_EQ(grabbed().pixelColor(0, 0), RED);
}

// The same label serves each case in turn, so every input is set again at the start of the loop
// body.
TEST_F(Miniature, DegenerateSizesShowTheImageWithoutDividing)
{
    struct Case
    {
        const char* name;
        int imageWidth, imageHeight; // told to the miniature
        int pixWidth, pixHeight;     // the pixmap handed in
    };
    const Case cases[] = {
        {"image size never told", 0, 0, 120, 90},
        {"image height 0", 1200, 0, 120, 90},
        {"image width 0", 0, 900, 120, 90},
        {"null pixmap", 1200, 900, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        label.resize(300, 225);
        label.show();
        label.UpdateScreenSizes(c.imageWidth, c.imageHeight);
        label.ChangeRect(10, 10, 400, 300);
        label.UpdatePixelList({DefectInfo(5, 5, 1, 1, 0, 0, 0)});
        label.SetPixmap(c.pixWidth > 0 ? blackImage(c.pixWidth, c.pixHeight) : QPixmap());
        QSignalSpy moved(&label, &CustomLabelView::SendNewRectPosition);
        sendMouse(&label, QEvent::MouseButtonPress, {50, 40}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(&label, QEvent::MouseMove, {60, 40}, Qt::NoButton, Qt::LeftButton);
        sendMouse(&label, QEvent::MouseButtonRelease, {60, 40}, Qt::LeftButton, Qt::NoButton);
        // Without an image width or height a mouse position cannot be turned into an image point,
        // so no move may be signalled. The null pixmap case has a valid size and is left out of
        // this check.
        if (c.imageWidth == 0 || c.imageHeight == 0)
        {
            EXPECT_EQ(moved.size(), 0);
        }
    }
    // The opposite case: valid image sizes with a label that has no area. It has no expectation of
    // its own and passes by running through.
    label.resize(0, 0);
    label.UpdateScreenSizes(1200, 900);
    label.SetPixmap(blackImage(120, 90));
}

// A panel in a 1000 × 800 parent, set up as the main window does for a 4:3 image.
class Panel : public ::testing::Test
{
protected:
    Panel()
    {
        parent.resize(1000, 800);
        panel.SetMinimumSizes(300, 300);
        panel.SetMaximumSizes(480, 360);
        panel.SetImageRatio(1200, 900);
    }

    // Puts the panel 15 pixels from the parent's right and bottom edges, the same margin the
    // expected rectangles use. It ignores any additional width.
    void place(int width, int height) { panel.setGeometry(1000 - width - 15, 800 - height - 15, width, height); }

    // Negative distances pull the top left corner outwards and enlarge the panel, since its bottom
    // right corner is the anchor. No release is sent, so the press of the next call has to set a
    // new starting point.
    void dragBy(int dx, int dy, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        const QPoint from(200, 100);
        sendMouse(&panel, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        sendMouse(&panel, QEvent::MouseMove, from + QPoint(dx, dy), Qt::NoButton, buttons);
    }

    // Members are destroyed in reverse order, so the panel goes before its parent and detaches
    // itself. Declared the other way round, the parent would try to delete a panel that is not on
    // the heap. The label must also come before the panel, which takes it in its initialiser.
    QWidget parent;
    CustomLabelView* label = new CustomLabelView(nullptr, 0, 0);
    OverviewPanel panel{&parent, label};
};

TEST_F(Panel, ResizeKeepsTheRatioTheBoundsAndTheBottomRightAnchor)
{
    struct Case
    {
        const char* name;
        QSize start;
        int additionalWidth;
        QPoint drag;
        QRect expected;
    };
    // In the first case 340 × 255 grows to a requested 360 × 275; at 4:3 a width of 360 allows a
    // height of 270, so the result is 360 × 270. Halves are cut off: 310 wide gives 232.5, hence
    // 232.
    const Case cases[] = {
        {"grow up and left", {340, 255}, 0, {-20, -20}, {1000 - 360 - 15, 800 - 270 - 15, 360, 270}},
        {"grow stops at the maximum", {470, 352}, 0, {-40, -40}, {1000 - 480 - 15, 800 - 360 - 15, 480, 360}},
        {"shrink, the lower side bounds the other", {340, 255}, 0, {30, 30}, {1000 - 310 - 15, 800 - 232 - 15, 310, 232}},
        {"only wider asked, ratio holds", {300, 225}, 0, {-40, 0}, {1000 - 300 - 15, 800 - 225 - 15, 300, 225}},
        {"kept clear of the side panel", {340, 255}, 300, {-20, -20}, {1000 - 360 - 300 - 15, 800 - 270 - 15, 360, 270}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        panel.SetAdditionalWidth(c.additionalWidth);
        place(c.start.width(), c.start.height());
        dragBy(c.drag.x(), c.drag.y());
        EXPECT_EQ(panel.geometry(), c.expected);
    }
}

// The image area of the parent as the main window passes it: the panel sits in its bottom-right corner,
// shrinks with it keeping the image's ratio, and reports when it cannot be shown there.
TEST_F(Panel, PlacedInTheImageAreaItStaysInsideIt)
{
    struct Case
    {
        const char* name;
        QRect area;
        QSize size;
        QRect expected;
        bool fits;
    };
    // The margin of 15 counts on both sides, so an area 330 wide leaves 300 and a height of 180
    // leaves 150, which is 200 wide at 4:3. An area of 20 leaves nothing and gives size 0, not a
    // negative one. The verdict is not a plain lower limit: 90 × 67 fails for a chosen 480 × 360,
    // while a chosen 64 × 48 fits.
    const Case cases[] = {
        {"room enough", {200, 100, 700, 600}, {480, 360}, {200 + 700 - 480 - 15, 100 + 600 - 360 - 15, 480, 360}, true},
        {"narrow area", {200, 100, 330, 600}, {480, 360}, {200 + 330 - 300 - 15, 100 + 600 - 225 - 15, 300, 225}, true},
        {"low area", {0, 0, 900, 180}, {480, 360}, {900 - 200 - 15, 180 - 150 - 15, 200, 150}, true},
        {"too small", {0, 0, 120, 600}, {480, 360}, {120 - 90 - 15, 600 - 67 - 15, 90, 67}, false},
        {"no area at all", {0, 0, 20, 20}, {480, 360}, {20 - 0 - 15, 20 - 0 - 15, 0, 0}, false},
        {"small chosen size", {0, 0, 100, 100}, {64, 48}, {100 - 64 - 15, 100 - 48 - 15, 64, 48}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        panel.SetImageArea(c.area);
        EXPECT_EQ(panel.PlaceInImageArea(c.size), c.fits);
        EXPECT_EQ(panel.geometry(), c.expected);
        // Shrinking to the area must not overwrite the chosen size, or the panel could not grow
        // back to it in a larger area.
        EXPECT_EQ(panel.GetChosenSize(), c.size);
    }

    // The operator's resize is bounded by the area as well.
    panel.SetImageArea(QRect(100, 50, 450, 700));
    ASSERT_TRUE(panel.PlaceInImageArea(QSize(400, 300)));
    // The drag asks for 460 × 360, but the area leaves 450 - 30 = 420 in width, and so 315 in
    // height. Unlike shrinking by the area, a drag does replace the chosen size.
    dragBy(-60, -60);
    EXPECT_EQ(panel.geometry(), QRect(100 + 450 - 420 - 15, 50 + 700 - 315 - 15, 420, 315));
    EXPECT_EQ(panel.GetChosenSize(), QSize(420, 315));
}

TEST_F(Panel, ResizeBelowAHundredPixelsSnapsBackToThePress)
{
    // With the minimum at zero, only the panel's own limit can stop the drag, which asks for 90 ×
    // 52.
    panel.SetMinimumSizes(0, 0);
    place(150, 112);
    const QRect before = panel.geometry();
    dragBy(60, 60);
    EXPECT_EQ(panel.geometry(), before);
}

TEST_F(Panel, OtherButtonsAndTheLeftEdgeOnlyChangeTheCursor)
{
    place(340, 255);
    const QRect before = panel.geometry();
    // The press is still a left one; the buttons held during the move decide, and they must be the
    // left button alone.
    dragBy(-20, -20, Qt::RightButton);
    EXPECT_EQ(panel.geometry(), before);
    EXPECT_EQ(panel.cursor().shape(), Qt::SizeFDiagCursor);
    dragBy(-20, -20, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(panel.geometry(), before);
    // The press is at x 200, so this move ends exactly at x 0 of the panel.
    dragBy(-200, -20);
    EXPECT_EQ(panel.geometry(), before) << "x = 0 in the panel is ignored";
}

TEST_F(Panel, ImageWithoutHeightLeavesTheRatioAlone)
{
    panel.SetImageRatio(1200, 0);
    place(300, 300);
    dragBy(-20, -20);
    // Both sides grow by the 20 pixels dragged. With the 4:3 ratio from the fixture still in
    // force, a width of 320 would have given a height of 240.
    EXPECT_EQ(panel.geometry(), QRect(1000 - 320 - 15, 800 - 320 - 15, 320, 320));
}

TEST_F(Panel, ShrinksBelowTheMiniatureItShowsAndTheMiniatureFollows)
{
    EXPECT_EQ(panel.GetMaximumSizes(), QPoint(480, 360));
    parent.show();
    place(480, 360);
    QApplication::processEvents();
    label->UpdateScreenSizes(1200, 900);
    label->ChangeRect(0, 0, 400, 300);
    label->SetPixmap(blackImage(1200, 900));
    ASSERT_FALSE(label->pixmap(Qt::ReturnByValue).isNull());
    const QSize large = label->pixmap(Qt::ReturnByValue).size();
    // A QLabel normally reports its pixmap's size as its minimum, which through a layout would
    // keep the panel from getting smaller than the miniature last drawn.
    EXPECT_LT(panel.minimumSizeHint().width(), 100) << "the drawn miniature must not hold the panel at its size";
    EXPECT_LT(panel.minimumSizeHint().height(), 100);

    place(200, 150);
    // Pending layout and resize events must run first, so that the label has its new size before
    // the next pixmap is scaled to it.
    QApplication::processEvents();
    EXPECT_EQ(panel.size(), QSize(200, 150));
    label->SetPixmap(blackImage(1200, 900));
    EXPECT_LT(label->pixmap(Qt::ReturnByValue).width(), large.width());
    EXPECT_LE(label->width(), 200);
}

TEST(MiniatureAndView, DragMovesTheImageViewToThePointUnderTheMouse)
{
    QGraphicsScene scene;
    // Without NoPen the outline would widen the item's bounds, and with them the scene, beyond
    // 1200 × 900.
    scene.addRect(0, 0, 1200, 900, QPen(Qt::NoPen));
    CustomGraphicsView view;
    view.setScene(&scene);
    view.SetSizes(1200, 900);
    view.resize(400, 300);
    view.ZoomingIn();
    view.ZoomingIn();
    view.ZoomingIn(); // 1.953125: the visible area is about 205 × 154 image pixels

    CustomLabelView label(nullptr, 0, 0);
    label.resize(300, 225);
    label.show();
    label.UpdateScreenSizes(1200, 900);
    // Both objects live in one thread, so the signal calls the view directly and the new position
    // can be read right after the move.
    QObject::connect(&label, &CustomLabelView::SendNewRectPosition, &view,
                     &CustomGraphicsView::UpdateSceneRectFromMinimap);
    const QRectF visible = view.GetRectToOverview();
    label.ChangeRect(visible.x(), visible.y(), visible.width(), visible.height());
    label.SetPixmap(blackImage(1200, 900));

    sendMouse(&label, QEvent::MouseButtonPress, {150, 100}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&label, QEvent::MouseMove, {150, 100}, Qt::NoButton, Qt::LeftButton);
    const QRectF after = view.GetRectToOverview();
    // Point (150, 100) times four is (600, 400). The tolerance leaves room for rounding to whole
    // pixels on the way from the label to the view.
    EXPECT_NEAR(after.center().x(), 600, 2.0);
    EXPECT_NEAR(after.center().y(), 400, 2.0);
}

} // namespace
