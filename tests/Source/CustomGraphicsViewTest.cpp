/*
 * Drives a CustomGraphicsView with synthetic mouse, wheel and context menu events and checks what
 * it signals, draws and zooms. The ImageView fixture fixes the scale, so a test can name a scene
 * position and have it turned into a viewport point by multiplication; the marks the view reports
 * come back through a signal into a list the test reads. ViewBackground renders one window twice,
 * with and without the opaque paint attribute, and compares the two pictures. The Zoom fixture
 * starts with a scene without items, and its tests add a scene size before they expect a scale to
 * change. Mode matters throughout: the cursor mode set before a press decides whether it marks,
 * erases or pans.
 */
#include "Source/CustomGraphicsView.h"
#include "Source/TreeModel.h"
#include "ShownMarks.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMenu>
#include <QPainter>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Pixels run from 0 to 39 and from 0 to 29. A position equal to the width or height is already
// outside, which several tests below probe with exact edge coordinates.
const int IMAGE_WIDTH = 40;
const int IMAGE_HEIGHT = 30;
// Ten view pixels per image pixel with the scene at the top-left corner: view point = 10 × scene point.
const double PIXEL = 10.0;

// One emission of SendPressedMousePos. The point is copied out of the signal's reference argument,
// so the record stays valid after the emitting call has returned.
struct Marked
{
    QPointF point;
    int width;
    int height;
    int type;
};

// A view on a 40 × 30 image as the main window sets it up, with its outgoing signals recorded.
class ImageView : public ::testing::Test
{
protected:
    // The image is a rectangle without a pen, so its bounds are exactly 40 × 30 with no outline
    // added. Scaled by ten it needs 400 × 300 view pixels, more than the 300 × 200 view, so both
    // scroll bars have a range for the panning test.
    ImageView()
    {
        scene.addRect(0, 0, IMAGE_WIDTH, IMAGE_HEIGHT, QPen(Qt::NoPen));
        view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view.setScene(&scene);
        view.SetSizes(IMAGE_WIDTH, IMAGE_HEIGHT);
        view.resize(300, 200);
        view.scale(PIXEL, PIXEL);
        QObject::connect(&view, &CustomGraphicsView::SendPressedMousePos,
                         [this](QPointF& p, int w, int h, int t) { marked.push_back({p, w, h, t}); });
    }

    // The position is multiplied by the scale and no scroll offset is taken off, so scene
    // coordinates are exact only while the view is unscrolled at scale ten: (5.5, 7.5) becomes
    // viewport point (55, 75). The event goes straight to the viewport and is handled before the
    // call returns, so a test can check the result on its next line. Points beyond the viewport
    // are delivered too.
    void send(QEvent::Type type, QPointF scenePos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPoint at = (scenePos * PIXEL).toPoint();
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    }

    // The three helpers follow Qt's rules for mouse events: a press lists its button among those
    // held, a move has no changed button and only names the held ones, and a release no longer
    // lists the button that went up.
    void press(QPointF p, Qt::MouseButton b = Qt::LeftButton) { send(QEvent::MouseButtonPress, p, b, b); }
    void move(QPointF p, Qt::MouseButtons b = Qt::LeftButton) { send(QEvent::MouseMove, p, Qt::NoButton, b); }
    void release(QPointF p, Qt::MouseButton b = Qt::LeftButton) { send(QEvent::MouseButtonRelease, p, b, {}); }

    // A drag between two pixels, pressing and releasing in the pixels' middles (or on their top-left corners).
    void drag(QPoint from, QPoint to, bool onTheCorner = false)
    {
        // The middle of a pixel keeps rounding away from its borders. The corner variant exists
        // for the edges: pixel 40 gives x 40.5 in the middle, but exactly 40.0 on the corner,
        // which is the first position outside the image.
        const QPointF offset = onTheCorner ? QPointF(0, 0) : QPointF(0.5, 0.5);
        press(QPointF(from) + offset);
        move(QPointF(to) + offset);
        release(QPointF(to) + offset);
    }

    std::vector<ShownMark> marks() const { return ShownMarks(scene); }

    // The rectangle items besides the image's own: only the band.
    std::vector<QGraphicsRectItem*> bandItems() const
    {
        std::vector<QGraphicsRectItem*> rects;
        for (QGraphicsItem* item : scene.items(Qt::AscendingOrder))
        {
            auto* rect = dynamic_cast<QGraphicsRectItem*>(item);
            // The image is recognised by its exact geometry, so the fixture's rectangle and this
            // comparison must stay alike. A band covering the whole image would be left out as
            // well.
            if (rect && rect->rect() != QRectF(0, 0, IMAGE_WIDTH, IMAGE_HEIGHT))
            {
                rects.push_back(rect);
            }
        }
        return rects;
    }

    // The scene is declared before the view and therefore outlives it when the fixture is
    // destroyed.
    QGraphicsScene scene;
    CustomGraphicsView view;
    std::vector<Marked> marked;
};

// A drag and the report expected from it. When emits is false the point, size and type are not
// looked at, so those rows carry zeros.
struct BandCase
{
    const char* name;
    QPoint from;
    QPoint to;
    bool emits;
    QPointF point;
    int width;
    int height;
    int type;
    bool onTheCorner = false;
};

TEST_F(ImageView, ClicksAndBandsInRectangleModeGiveTheDefectCodes)
{
    // Sizes are differences between the two pixels, not inclusive counts: from (10, 20) to (13,
    // 23) gives 3 × 3 at (10, 20), whichever corner was pressed first. A press and release on the
    // same pixel counts as 1 × 1. A drag with no extent in just one direction gives no report at
    // all. The type follows the shape: 0 for a single pixel, 1 for a column, 2 for a row, 3 for a
    // cluster.
    const BandCase cases[] = {
        {"click", {5, 6}, {5, 6}, true, {5, 6}, 1, 1, 0},
        {"one pixel diagonal", {10, 20}, {11, 21}, true, {10, 20}, 1, 1, 0},
        {"pixel column", {10, 20}, {11, 25}, true, {10, 20}, 1, 5, 1},
        {"pixel row", {10, 20}, {15, 21}, true, {10, 20}, 5, 1, 2},
        {"cluster", {10, 20}, {13, 23}, true, {10, 20}, 3, 3, 3},
        {"cluster dragged up and left", {13, 23}, {10, 20}, true, {10, 20}, 3, 3, 3},
        {"within one row", {10, 20}, {15, 20}, false, {}, 0, 0, 0},
        {"within one column", {10, 20}, {10, 25}, false, {}, 0, 0, 0},
        {"one pixel right, no height", {10, 20}, {11, 20}, false, {}, 0, 0, 0},
        {"click left of the image", {-3, 5}, {-3, 5}, false, {}, 0, 0, 0},
        {"click below the image", {5, 31}, {5, 31}, false, {}, 0, 0, 0},
        {"pressed outside, released inside", {-3, 5}, {2, 8}, false, {}, 0, 0, 0},
        {"first pixel", {0, 0}, {0, 0}, true, {0, 0}, 1, 1, 0},
        {"last pixel", {39, 29}, {39, 29}, true, {39, 29}, 1, 1, 0},
        {"click at x equal to the width", {40, 5}, {40, 5}, false, {}, 0, 0, 0, true},
        {"click at y equal to the height", {5, 30}, {5, 30}, false, {}, 0, 0, 0, true},
    };
    view.ChangeCurrentCursor(CursorModes::RECTANGLE_ADD);
    for (const BandCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All cases share one view and one record list, so the list is emptied first; otherwise an
        // earlier report would be counted for this case.
        marked.clear();
        drag(c.from, c.to, c.onTheCorner);
        if (!c.emits)
        {
            EXPECT_TRUE(marked.empty());
            continue;
        }
        // The count has to hold before the first element is read. An ASSERT leaves the test, so
        // the cases after a failing one do not run.
        ASSERT_EQ(marked.size(), 1u);
        EXPECT_EQ(marked[0].point, c.point);
        EXPECT_EQ(marked[0].width, c.width);
        EXPECT_EQ(marked[0].height, c.height);
        EXPECT_EQ(marked[0].type, c.type);
    }
}

TEST_F(ImageView, BandFollowsTheMouseAndIsInTheSceneOnlyWhileDragging)
{
    // The whole item count is compared, not just the rectangles, so that a leftover item of
    // another kind would also be noticed.
    const int itemsAtRest = scene.items().size();
    view.ChangeCurrentCursor(CursorModes::GRAB);
    press({5.5, 5.5});
    EXPECT_EQ(scene.items().size(), itemsAtRest) << "grabbing draws no band";
    release({5.5, 5.5});

    view.ChangeCurrentCursor(CursorModes::RECTANGLE_ADD);
    press({10.5, 20.5});
    move({13.5, 22.5});
    // These are plain pointers to an item the view takes out of the scene on release, so they are
    // read only before the release below.
    const std::vector<QGraphicsRectItem*> band = bandItems();
    ASSERT_EQ(band.size(), 1u);
    // The press at (10.5, 20.5) and the move to (13.5, 22.5) are cut to whole pixels, which leaves
    // a corner at (10, 20) and a size of 3 × 2.
    EXPECT_EQ(band[0]->rect(), QRectF(10, 20, 3, 2));
    EXPECT_EQ(band[0]->pen().color(), QColor(57, 130, 223));
    EXPECT_TRUE(band[0]->pen().isCosmetic());
    // x 50.5 lies past the image width of 40, while y is still inside: one coordinate outside is
    // enough for the move to be ignored.
    move({50.5, 22.5});
    EXPECT_EQ(band[0]->rect(), QRectF(10, 20, 3, 2)) << "moves outside the image leave the band";
    release({13.5, 22.5});
    EXPECT_EQ(scene.items().size(), itemsAtRest);
}

TEST_F(ImageView, EraseReportsThePressedPixelOnlyAndNothingOutsideTheImage)
{
    QSignalSpy deleted(&view, &CustomGraphicsView::SendDeleteSignal);
    view.ChangeCurrentCursor(CursorModes::ERASE);
    press({5.5, 7.5});
    move({8.5, 9.5});
    release({8.5, 9.5});
    ASSERT_EQ(deleted.size(), 1);
    // The position is sent with its fraction, so a receiver that needs a pixel has to truncate it,
    // as the wiring with the defect list further down does.
    EXPECT_EQ(deleted[0][0].toPointF(), QPointF(5.5, 7.5));
    EXPECT_TRUE(marked.empty()) << "an erase release reports no defect";

    // Two presses lie clearly outside, left of the image and below it; the next two lie exactly on
    // x 40 and y 30. The count stays at the one report from before.
    press({-2.5, 7.5});
    release({-2.5, 7.5});
    press({5.5, 30.5});
    release({5.5, 30.5});
    press({40.0, 7.5});
    release({40.0, 7.5});
    press({5.5, 30.0});
    release({5.5, 30.0});
    EXPECT_EQ(deleted.size(), 1) << "a press on the right or bottom edge is outside the image";
}

TEST_F(ImageView, GrabDragScrollsByTheMouseMovementAndReportsIt)
{
    QSignalSpy moved(&view, &CustomGraphicsView::SendUpdateView);
    view.ChangeCurrentCursor(CursorModes::GRAB);
    // Starting away from zero leaves room to scroll both ways. The drag from (10, 10) to (8, 9) is
    // 20 view pixels left and 10 up, and the content follows the mouse, so the bars go from 50 to
    // 70 and from 50 to 60. The helper's ignored scroll offset does no harm here, because only the
    // difference between two points counts.
    view.horizontalScrollBar()->setValue(50);
    view.verticalScrollBar()->setValue(50);
    press({10, 10});
    move({8, 9});
    EXPECT_EQ(view.horizontalScrollBar()->value(), 70);
    EXPECT_EQ(view.verticalScrollBar()->value(), 60);
    EXPECT_EQ(moved.size(), 1);
    // Another 20 view pixels to the left would bring the bar to 90 if this move panned.
    move({6, 9}, Qt::RightButton);
    EXPECT_EQ(view.horizontalScrollBar()->value(), 70) << "only the left button pans";
    release({6, 9});
}

TEST_F(ImageView, ToolTipShowsTheTruncatedPixelInsideTheImageOnly)
{
    view.ChangeCurrentCursor(CursorModes::GRAB);
    move({0.4, 5.9}, Qt::NoButton);
    EXPECT_EQ(QToolTip::text(), QString("x: 0\ny: 5"));
    // A move outside leaves the earlier text standing, so the unchanged y of 5 instead of 7 shows
    // that this position was rejected.
    move({0, 7.9}, Qt::NoButton);
    EXPECT_EQ(QToolTip::text(), QString("x: 0\ny: 5")) << "x = 0 is outside by the strict test";
    move({39.5, 29.5}, Qt::NoButton);
    EXPECT_EQ(QToolTip::text(), QString("x: 39\ny: 29"));
    move({20.5, 30.5}, Qt::NoButton);
    EXPECT_EQ(QToolTip::text(), QString("x: 39\ny: 29"));
    // The tool tip belongs to the whole application, so it is taken away here to keep its text
    // from reaching another test.
    QToolTip::hideText();
}

TEST_F(ImageView, SaveFromTheContextMenuMarksThePixelInsideTheImageOnly)
{
    const auto openMenuAndSave = [this](QPointF scenePos) {
        // Sending the menu event does not return until the menu is closed, so the checks are
        // queued beforehand and run from the menu's own event loop. An ASSERT in here leaves only
        // the lambda, not the test.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            ASSERT_EQ(menu->actions().size(), 2);
            EXPECT_EQ(menu->actions()[1]->text(), QString("Reset View"));
            QAction* save = menu->actions()[0];
            EXPECT_EQ(save->text(), QString("Save current Pixel"));
            menu->close();
            save->trigger();
        });
        const QPoint at = (scenePos * PIXEL).toPoint();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
        QApplication::sendEvent(view.viewport(), &event);
    };
    openMenuAndSave({12.5, 3.5});
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].point, QPointF(12.5, 3.5));
    EXPECT_EQ(marked[0].type, 0);
    // The menu opens outside the image too, since the queued checks still expect its two actions;
    // it is saving that adds no mark there.
    openMenuAndSave({45.5, 3.5});
    EXPECT_EQ(marked.size(), 1u);
}

TEST_F(ImageView, ContextMenuFollowsTheLanguage)
{
    const auto menuTexts = [this] {
        QStringList texts;
        // Capturing the local list by reference works because the timer fires while the menu event
        // is still being handled, before this function returns.
        QTimer::singleShot(0, [&texts] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
            {
                texts << action->text();
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), view.viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(view.viewport(), &event);
        return texts;
    };
    QTranslator german;
    ASSERT_TRUE(german.load(":/translations/translations/german.qm"));
    QApplication::installTranslator(&german);
    // Qt posts the language change to the widgets, so pending events must run before the menu is
    // asked for its texts. The same holds after the translator is removed.
    QApplication::processEvents();
    EXPECT_EQ(menuTexts(), QStringList({QString::fromUtf8("Aktuelles Pixel speichern"),
                                        QString::fromUtf8("Ansicht zur\u00fccksetzen")}));
    QApplication::removeTranslator(&german);
    QApplication::processEvents();
    EXPECT_EQ(menuTexts(), QStringList({"Save current Pixel", "Reset View"}));
}

TEST_F(ImageView, OverlayRectanglesFollowAddDeleteMoveShowHideAndClear)
{
    const QColor blue(57, 130, 223);
    const QColor green(37, 171, 37);
    // Type 0 is drawn blue and type 1 green. Width 0 makes the pen cosmetic, so the outline stays
    // one view pixel wide at any zoom.
    view.AddNewRectToScene(QRect(1, 1, 1, 1), 0);
    view.AddNewRectToScene(QRect(2, 2, 3, 3), 1);
    view.AddNewRectToScene(QRect(4, 0, 1, 30), 7);
    std::vector<ShownMark> rects = marks();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].pen.color(), blue);
    EXPECT_EQ(rects[1].pen.color(), green);
    EXPECT_EQ(rects[2].pen, QPen()) << "other types keep the default pen";
    EXPECT_EQ(rects[1].rect, QRectF(2, 2, 3, 3));
    EXPECT_EQ(rects[0].pen.widthF(), 0.0);

    // With three marks the valid indexes are 0 to 2, so both calls must change nothing.
    view.DeleteSceneRect(-1);
    view.DeleteSceneRect(3);
    EXPECT_EQ(marks().size(), 3u);
    // Marks are addressed by position: once index 1 is gone, the former index 2 takes its place,
    // and the move below relies on that.
    view.DeleteSceneRect(1);
    rects = marks();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].rect, QRectF(1, 1, 1, 1));
    EXPECT_EQ(rects[1].rect, QRectF(4, 0, 1, 30));

    QRect moved(7, 8, 2, 1);
    view.MovePixelRects(moved, 1, 1);
    view.MovePixelRects(moved, 1, 2);
    rects = marks();
    EXPECT_EQ(rects[1].rect, QRectF(7, 8, 2, 1));
    // This mark had the default pen before the move, so the colour shows that moving also restyles
    // it.
    EXPECT_EQ(rects[1].pen.color(), blue) << "a moved rectangle shows as added here";

    view.ShowHideRects(Qt::Unchecked);
    EXPECT_TRUE(marks().empty());
    // The mark is kept although it is not shown: the two remaining marks and this one make the
    // three that appear once the box is checked.
    view.AddNewRectToScene(QRect(9, 9, 1, 1), 0);
    EXPECT_TRUE(marks().empty()) << "added while hidden stays out";
    view.ShowHideRects(Qt::PartiallyChecked);
    EXPECT_TRUE(marks().empty());
    view.ShowHideRects(Qt::Checked);
    // Showing twice must not put a mark into the scene a second time.
    view.ShowHideRects(Qt::Checked);
    EXPECT_EQ(marks().size(), 3u);
    // Index 2 is the mark added while hidden, so hidden marks are counted in the index order as
    // well.
    view.DeleteSceneRect(2);
    EXPECT_EQ(marks().size(), 2u);

    view.RemoveAllRects();
    EXPECT_TRUE(marks().empty());
    // Deleting from an empty list is allowed and does nothing.
    view.DeleteSceneRect(0);
}

TEST_F(ImageView, OverlayFollowsTheDefectListWiredAsInTheMainWindow)
{
    // View and model refer to marks by row index, so both lists have to keep the same order. A
    // drag travels from the view's signal into the model, and the model's own signal then draws
    // the rectangle; the view adds nothing to its overlay by itself.
    TreeModel model;
    QObject::connect(&model, &TreeModel::SendPointToRect, &view, &CustomGraphicsView::AddNewRectToScene);
    QObject::connect(&model, &TreeModel::SendIndexToDelete, &view, &CustomGraphicsView::DeleteSceneRect);
    QObject::connect(&model, &TreeModel::SendClearingList, &view, &CustomGraphicsView::RemoveAllRects);
    QObject::connect(&model, &TreeModel::SendNewPixelPoint, &view, &CustomGraphicsView::MovePixelRects);
    QObject::connect(&view, &CustomGraphicsView::SendPressedMousePos, [&model](QPointF& p, int w, int h, int t) {
        // The model works with whole pixels, so the fraction is cut off here.
        model.addDefectItem(int(p.x()), int(p.y()), w, h, t, 0);
    });
    QObject::connect(&view, &CustomGraphicsView::SendDeleteSignal,
                     [&model](QPointF p) { model.removeDefectPixel(int(p.x()), int(p.y())); });

    view.ChangeCurrentCursor(CursorModes::RECTANGLE_ADD);
    drag({3, 4}, {3, 4});
    drag({10, 20}, {13, 23});
    std::vector<ShownMark> rects = marks();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].rect, QRectF(3, 4, 1, 1));
    EXPECT_EQ(rects[1].rect, QRectF(10, 20, 3, 3));

    view.ChangeCurrentCursor(CursorModes::ERASE);
    // The press is reported as (3.5, 4.5), reaches the model as pixel (3, 4), and comes back as
    // the index of the rectangle to delete.
    press({3.5, 4.5});
    release({3.5, 4.5});
    rects = marks();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect, QRectF(10, 20, 3, 3));
    // The model's row count is compared too, so that the overlay and the list are known to have
    // shrunk together.
    EXPECT_EQ(model.rowCount(), 1);

    model.clear();
    EXPECT_TRUE(marks().empty());
}

TEST_F(ImageView, HiddenWithAnEmptyListKeepsTheNextRectangleOut)
{
    // The hidden state has to be remembered even when there is no mark to hide at that moment.
    view.ShowHideRects(Qt::Unchecked);
    view.AddNewRectToScene(QRect(3, 3, 1, 1), 0);
    EXPECT_TRUE(marks().empty());
    view.ShowHideRects(Qt::Checked);
    EXPECT_EQ(marks().size(), 1u);
}

TEST_F(ImageView, ClearingTheSceneDeletesItemsOnceAndLeavesTheViewUsable)
{
    view.AddNewRectToScene(QRect(1, 1, 1, 1), 0);
    view.AddNewRectToScene(QRect(2, 2, 1, 1), 1);
    view.ShowHideRects(Qt::Unchecked);
    view.ShowHideRects(Qt::Checked);
    view.ChangeCurrentCursor(CursorModes::RECTANGLE_ADD);
    // The drag is left open on purpose, so that the scene is cleared while the band is in it.
    press({10.5, 20.5});
    move({13.5, 23.5});

    // Clearing deletes the marks and the band, which the scene owns. Any pointer the view still
    // held to them would dangle in the calls that follow.
    scene.clear(); // the main window does this at the first frame
    scene.addRect(0, 0, IMAGE_WIDTH, IMAGE_HEIGHT, QPen(Qt::NoPen));

    move({14.5, 24.5});
    release({14.5, 24.5});
    view.DeleteSceneRect(0);
    QRect rect(5, 5, 1, 1);
    // Index 0 no longer exists after the clearing. Moving it, or hiding and showing the marks,
    // must not bring an old one back.
    view.MovePixelRects(rect, 0, 0);
    view.ShowHideRects(Qt::Unchecked);
    view.ShowHideRects(Qt::Checked);
    EXPECT_TRUE(marks().empty());

    view.AddNewRectToScene(QRect(6, 6, 1, 1), 0);
    EXPECT_EQ(marks().size(), 1u);
    // The interrupted drag may have reported something on its release, so the list is emptied
    // before the fresh click is counted.
    marked.clear();
    drag({2, 2}, {2, 2});
    EXPECT_EQ(marked.size(), 1u);
}

// Whether the view's picture has the colour within a pixel of a point of the viewport.
bool ColourNear(const QImage& image, QPoint at, const QColor& colour)
{
    // Checks the 3 × 3 pixels around the point for the exact colour, so (20, 35) covers x 19 to 21
    // and y 34 to 36. This absorbs the rounding of an outline by one pixel; neighbours outside the
    // picture are skipped.
    for (int dy = -1; dy <= 1; ++dy)
    {
        for (int dx = -1; dx <= 1; ++dx)
        {
            const QPoint p = at + QPoint(dx, dy);
            if (image.rect().contains(p) && image.pixelColor(p) == colour)
            {
                return true;
            }
        }
    }
    return false;
}

TEST_F(ImageView, EachMarkIsPaintedAtItsPlaceInItsColourAndFollowsChangesAndZoom)
{
    const QColor blue(57, 130, 223);
    const QColor green(37, 171, 37);
    const auto picture = [this]() { return view.viewport()->grab().toImage(); };
    view.AddNewRectToScene(QRect(2, 3, 1, 1), 0);
    view.AddNewRectToScene(QRect(10, 5, 3, 2), 1);

    // Ten view pixels per image pixel: the marks' left edges at x 20 and 100.
    QImage image = picture();
    // The first mark covers x 20 to 30 and y 30 to 40, so (20, 35) is halfway down its left edge.
    // The second covers x 100 to 130 and y 50 to 70, which puts the same spot at (100, 60).
    EXPECT_TRUE(ColourNear(image, {20, 35}, blue));
    EXPECT_TRUE(ColourNear(image, {100, 60}, green));
    EXPECT_FALSE(ColourNear(image, {25, 35}, blue)) << "outlines only";
    EXPECT_FALSE(ColourNear(image, {60, 60}, green));

    view.DeleteSceneRect(0);
    image = picture();
    EXPECT_FALSE(ColourNear(image, {20, 35}, blue)) << "a deleted mark leaves the picture";
    EXPECT_TRUE(ColourNear(image, {100, 60}, green));
    QRect moved(25, 15, 1, 1);
    // Index 0 is the formerly second mark, because the first was deleted above. At (25, 15) its
    // left edge comes to x 250, with its middle at y 155.
    view.MovePixelRects(moved, 1, 0);
    image = picture();
    EXPECT_FALSE(ColourNear(image, {100, 60}, green)) << "a moved mark leaves its old place";
    EXPECT_TRUE(ColourNear(image, {250, 155}, blue));

    view.ShowHideRects(Qt::Unchecked);
    EXPECT_FALSE(ColourNear(picture(), {250, 155}, blue));
    view.ShowHideRects(Qt::Checked);

    // Zoomed out, a mark smaller than a pixel still shows in the pixel it lies in.
    const struct
    {
        double scale;
        QPoint at;
    } zooms[] = {{1.0, {25, 15}}, {0.5, {12, 7}}, {0.1, {2, 1}}, {PIXEL, {250, 155}}};
    // The expected points are the mark's position times the scale, cut to whole pixels: 25 × 0.5 =
    // 12.5 gives 12, and 15 × 0.1 = 1.5 gives 1. The last entry returns to scale ten, which the
    // scrolling check after the loop needs.
    for (const auto& zoom : zooms)
    {
        SCOPED_TRACE(zoom.scale);
        view.setTransform(QTransform::fromScale(zoom.scale, zoom.scale));
        // A new transform can move the scroll position, and the expected points hold only from the
        // scene's top-left corner.
        view.horizontalScrollBar()->setValue(0);
        view.verticalScrollBar()->setValue(0);
        image = picture();
        EXPECT_TRUE(ColourNear(image, zoom.at, blue));
        EXPECT_FALSE(ColourNear(image, zoom.at + QPoint(5, 0), blue));
    }

    view.horizontalScrollBar()->setValue(50);
    image = picture();
    // Scrolling by 50 view pixels moves the edge from x 250 to x 200.
    EXPECT_TRUE(ColourNear(image, {200, 155}, blue)) << "scrolled along";
    EXPECT_FALSE(ColourNear(image, {250, 155}, blue));

    view.RemoveAllRects();
    EXPECT_FALSE(ColourNear(picture(), {200, 155}, blue));
}

// The window takes its image item out of the scene and puts it back at each camera start, after marks
// that stayed: the marks still lie above the image.
TEST_F(ImageView, MarksStayAboveAnImagePutBackAfterThem)
{
    const QColor blue(57, 130, 223);
    view.AddNewRectToScene(QRect(2, 3, 1, 1), 0);
    QPixmap grey(IMAGE_WIDTH, IMAGE_HEIGHT);
    grey.fill(QColor(90, 90, 90));
    auto* image = scene.addPixmap(grey);
    // Among items of equal Z value the scene draws the one inserted last on top. Taking the image
    // out and adding it again makes it the newest item, so insertion order alone would hide the
    // mark.
    scene.removeItem(image);
    scene.addItem(image);
    EXPECT_TRUE(ColourNear(view.viewport()->grab().toImage(), {20, 35}, blue));
    view.AddNewRectToScene(QRect(10, 5, 1, 1), 0);
    EXPECT_TRUE(ColourNear(view.viewport()->grab().toImage(), {100, 50}, blue)) << "a mark added afterwards";
}

TEST(ImageViewLifetime, ViewAndSceneMayEndInEitherOrder)
{
    {
        auto scene = std::make_unique<QGraphicsScene>();
        CustomGraphicsView view;
        view.setScene(scene.get());
        view.AddNewRectToScene(QRect(1, 1, 1, 1), 0);
        view.ShowHideRects(Qt::Unchecked);
        view.AddNewRectToScene(QRect(2, 2, 1, 1), 0);
        view.ShowHideRects(Qt::Checked);
        // The scene goes first here, with marks that were added both while shown and while hidden.
        // The calls after it must cope with a view that has no scene.
        scene.reset();
        view.AddNewRectToScene(QRect(3, 3, 1, 1), 0);
        view.ZoomingIn();
        view.GoToPixel(QPointF(1, 1));
    }
    QGraphicsScene scene;
    {
        CustomGraphicsView view;
        view.setScene(&scene);
        view.AddNewRectToScene(QRect(1, 1, 1, 1), 0);
    }
    // In the other order the scene survives, and the view must have taken its marks out of it when
    // it was destroyed.
    EXPECT_TRUE(scene.items().isEmpty());
}

// The view paints its own background where no opaque image covers the viewport, so the window under it
// paints nothing for a live frame. The picture must stay what the window's background and the view's made.
struct BackgroundCase
{
    // Becomes part of the test's name, for which GoogleTest accepts letters, digits and
    // underscores.
    const char* name;
    double scale;
    QPointF imageAt;
    QPoint scrolledTo;
    bool translucent;
    const char* viewSheet = "QGraphicsView{ border-style:solid; background-color: rgb(19,20,21); }";
    const char* windowSheet = "background-color:rgb(19,20,21);";
};

class ViewBackground : public ::testing::TestWithParam<BackgroundCase>
{
};

// Red and green change with each column and row, so an image shifted by a single pixel would show
// up in the comparison. Red starts at 40, so no opaque pixel can equal the background's 19, 20,
// 21.
QImage Pattern(bool translucent)
{
    QImage image(37, 23, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(40 + 5 * x, 30 + 9 * y, (x * y) % 256, translucent ? 128 : 255));
    return image;
}

TEST_P(ViewBackground, IsPaintedAsTheWindowPaintedItAroundTheImage)
{
    const BackgroundCase& c = GetParam();
    // The window's sheets: one background for every widget, and the view's own.
    QWidget window;
    window.setStyleSheet(c.windowSheet);
    window.resize(260, 180);
    QGraphicsScene scene;
    CustomGraphicsView view(&window);
    view.setStyleSheet(c.viewSheet);
    view.setGeometry(10, 10, 240, 160);
    view.setScene(&scene);
    QGraphicsPixmapItem* image = scene.addPixmap(QPixmap::fromImage(Pattern(c.translucent)));
    image->setPos(c.imageAt);
    // The scene is larger than the image, so background shows around the picture and the scroll
    // bars get a range.
    scene.setSceneRect(-50, -50, 400, 300);
    view.setTransform(QTransform::fromScale(c.scale, c.scale));
    // Scrolling comes after the transform, because the bars' range depends on the scaled scene.
    view.horizontalScrollBar()->setValue(c.scrolledTo.x());
    view.verticalScrollBar()->setValue(c.scrolledTo.y());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // With this attribute Qt paints nothing beneath the viewport, so the view has to fill each of
    // its pixels itself.
    ASSERT_TRUE(view.viewport()->testAttribute(Qt::WA_OpaquePaintEvent));

    const QImage painted = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Without the attribute Qt paints the window's background under the viewport first. That
    // second picture is the reference the first one has to match.
    view.viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
    const QImage before = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(painted.size(), before.size());
    int differing = 0;
    QPoint first;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (painted.pixel(x, y) != before.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    EXPECT_EQ(differing, 0) << "first at " << first.x() << ", " << first.y() << ": " << std::hex << painted.pixel(first) << " instead of " << before.pixel(first);
    // The offset is the middle of the 37 × 23 pattern. Two pictures that both lacked the image
    // would still be equal, so this point shows that it was really drawn.
    const QPoint inside = view.viewport()->mapTo(&window, view.mapFromScene(c.imageAt + QPointF(18.5, 11.5)));
    EXPECT_NE(painted.pixel(inside), qRgb(19, 20, 21)) << "the image shows";
}

// The fractional places and scales put the image's edges between view pixels: 3.3 × 0.37 is 1.221,
// so the edge pixel is only partly covered. Cases that leave the sheets out take the defaults of
// the struct.
INSTANTIATE_TEST_SUITE_P(Table, ViewBackground,
                         ::testing::Values(BackgroundCase{"WholePixels", 1.0, {0, 0}, {0, 0}, false},
                                           BackgroundCase{"FractionalPlaceAndScale", 0.37, {3.3, 7.6}, {0, 0}, false},
                                           BackgroundCase{"ZoomedAndScrolled", 3.3, {0.25, 0.5}, {40, 25}, false},
                                           BackgroundCase{"OddZoom", 2.71, {-0.4, 1.2}, {7, 3}, false},
                                           BackgroundCase{"TranslucentImage", 1.7, {2, 2}, {0, 0}, true},
                                           BackgroundCase{"OnlyTheWindowsSheet", 0.8, {1, 1}, {0, 0}, false, ""},
                                           BackgroundCase{"ABorderedViewOfItsOwnColour", 1.5, {0, 0}, {0, 0}, false,
                                                          "QGraphicsView{ border: 3px solid rgb(200,0,0); "
                                                          "background-color: rgb(40,90,60); }"},
                                           BackgroundCase{"NoSheets", 1.2, {4, 2}, {0, 0}, false, "", ""}),
                         [](const ::testing::TestParamInfo<BackgroundCase>& info) { return info.param.name; });

TEST(ViewBackgroundLifetime, AViewWhoseSceneIsGonePaintsItsBackgroundAgain)
{
    QWidget window;
    window.setStyleSheet("background-color:rgb(19,20,21);");
    window.resize(120, 90);
    CustomGraphicsView view(&window);
    view.setGeometry(0, 0, 120, 90);
    auto scene = std::make_unique<QGraphicsScene>();
    view.setScene(scene.get());
    EXPECT_TRUE(view.viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
    scene.reset();
    // Once the scene is gone the attribute must be off again; otherwise nobody would fill the
    // viewport, and the grab below would not show the window's colour.
    EXPECT_FALSE(view.viewport()->testAttribute(Qt::WA_OpaquePaintEvent));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.grab().toImage().pixel(60, 45), qRgb(19, 20, 21));
}

class Zoom : public ::testing::Test
{
protected:
    Zoom() { view.setScene(&scene); }

    double zoomInUntilItStops()
    {
        double last = 0;
        // Zooms until a step leaves the scale unchanged. Starting from 0 lets the first round run,
        // and the bound of 100 rounds ends the loop if the scale never settles.
        for (int i = 0; i < 100 && view.ReturnCurrentScale() != last; ++i)
        {
            last = view.ReturnCurrentScale();
            view.ZoomingIn();
        }
        return view.ReturnCurrentScale();
    }

    QGraphicsScene scene;
    CustomGraphicsView view;
};

TEST_F(Zoom, EmptySceneDoesNothing)
{
    QSignalSpy scale(&view, &CustomGraphicsView::SendScaleFactor);
    view.ZoomingIn();
    view.ZoomingOut();
    view.GoToPixel(QPointF(3, 3));
    EXPECT_EQ(scale.size(), 0);
    EXPECT_EQ(view.ReturnCurrentScale(), 1.0);
    EXPECT_TRUE(view.transform().isIdentity());
}

struct NoImageAction
{
    const char* name;
    std::function<void(CustomGraphicsView&)> act;
};

// Qt counts wheel movement in eighths of a degree, and 120 is one notch of a common mouse wheel; a
// positive value zooms in.
void Wheel(CustomGraphicsView& view, int delta)
{
    const QPoint at(100, 80);
    QWheelEvent event(QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

// The main window's scene before the first frame: the picture item is there, but shows nothing.
TEST_F(Zoom, AViewWithoutAnImageKeepsItsScale)
{
    const std::vector<NoImageAction> actions = {
        {"double click", [](CustomGraphicsView& v) { QTest::mouseDClick(v.viewport(), Qt::LeftButton, {}, {90, 70}); }},
        {"wheel up", [](CustomGraphicsView& v) { Wheel(v, 120); }},
        {"wheel down", [](CustomGraphicsView& v) { Wheel(v, -120); }},
        {"zoom in", [](CustomGraphicsView& v) { v.ZoomingIn(); }},
        {"zoom out", [](CustomGraphicsView& v) { v.ZoomingOut(); }},
        {"go to pixel", [](CustomGraphicsView& v) { v.GoToPixel(QPointF(3, 3)); }}};
    // An empty pixmap gives an item without any extent, so counting the scene's items would not be
    // enough to tell that there is no image.
    scene.addPixmap(QPixmap());
    view.resize(300, 200);
    // Grab mode is the one in which a double click zooms; in another mode that action would prove
    // nothing.
    view.ChangeCurrentCursor(CursorModes::GRAB);
    for (const NoImageAction& action : actions)
    {
        action.act(view);
        EXPECT_EQ(view.ReturnCurrentScale(), 1.0) << action.name;
        EXPECT_TRUE(view.transform().isIdentity()) << action.name;
    }

    // The image that comes later is zoomed as usual.
    scene.setSceneRect(0, 0, 2000, 1000);
    view.ZoomingIn();
    // Exactly one step from 1.0, so none of the earlier actions left a hidden factor behind.
    EXPECT_DOUBLE_EQ(view.ReturnCurrentScale(), 1.25);
}

TEST_F(Zoom, AnUnusableScaleIsResetAndAUsableOneKept)
{
    scene.addRect(0, 0, 2000, 1000, QPen(Qt::NoPen));
    view.resize(800, 600);
    view.ZoomingIn();
    view.ResetViewIfUnusable();
    EXPECT_DOUBLE_EQ(view.ReturnCurrentScale(), 1.25);

    QSignalSpy scale(&view, &CustomGraphicsView::SendScaleFactor);
    // A zero scale cannot be undone by zooming, because multiplying zero by a step stays zero;
    // only a reset brings the view back.
    view.scale(0, 0);
    view.ResetViewIfUnusable();
    EXPECT_TRUE(view.transform().isIdentity());
    EXPECT_EQ(view.ReturnCurrentScale(), 1.0);
    ASSERT_EQ(scale.size(), 1);
    EXPECT_EQ(scale.last()[0].toDouble(), 1.0);
}

TEST_F(Zoom, InStopsAtTheFirstStepPastATwentiethOfTheLargerSide)
{
    scene.addRect(0, 0, 2000, 1000, QPen(Qt::NoPen));
    view.resize(800, 600);
    QSignalSpy scale(&view, &CustomGraphicsView::SendScaleFactor);
    const double limit = zoomInUntilItStops();
    // The larger side of 2000 divided by 20 is 100. A step is taken while the scale is still below
    // that: 1.25^20 is about 86.7, so one more is allowed and ends at about 108.4.
    EXPECT_DOUBLE_EQ(limit, std::pow(1.25, 21)); // 1.25^20 < 100 <= 1.25^21
    EXPECT_DOUBLE_EQ(view.transform().m11(), limit);
    const int emitted = scale.size();
    view.ZoomingIn();
    EXPECT_EQ(scale.size(), emitted + 1) << "a press at the limit still reports the scale";
    EXPECT_DOUBLE_EQ(scale.last()[0].toDouble(), limit);
    EXPECT_NEAR(view.GetRectToOverview().width(), 800 / limit, 1e-9);

    view.ResetView();
    EXPECT_EQ(scale.last()[0].toDouble(), 1.0);
    EXPECT_TRUE(view.transform().isIdentity());
    EXPECT_EQ(view.GetRectToOverview().size(), QSizeF(800, 600));
}

TEST_F(Zoom, OutStopsOnceTheWholeImageFits)
{
    scene.addRect(0, 0, 1000, 3000, QPen(Qt::NoPen));
    view.resize(800, 600);
    // Twenty presses are more than the eight that take effect. After seven the height is still
    // about 629 view pixels, after eight about 503, which fits into 600.
    for (int i = 0; i < 20; ++i)
    {
        view.ZoomingOut();
    }
    EXPECT_DOUBLE_EQ(view.ReturnCurrentScale(), std::pow(0.8, 8)); // 3000 <= 600 / 0.8^8 only from the 8th step
}

TEST_F(Zoom, WheelDoubleClickAndGoToPixel)
{
    scene.addRect(0, 0, 2000, 1000, QPen(Qt::NoPen));
    view.resize(800, 600);
    QSignalSpy scale(&view, &CustomGraphicsView::SendScaleFactor);
    QSignalSpy updated(&view, &CustomGraphicsView::SendUpdateView);
    const QPoint at(400, 300);
    QWheelEvent up(QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &up);
    // The steps are inverse to each other, 1.25 and 0.8, so one notch up and one down return to
    // 1.0.
    EXPECT_DOUBLE_EQ(view.ReturnCurrentScale(), 1.25);
    QWheelEvent down(QPointF(at), QPointF(view.viewport()->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &down);
    EXPECT_DOUBLE_EQ(view.ReturnCurrentScale(), 1.0);
    EXPECT_EQ(scale.size(), 2);
    EXPECT_EQ(updated.size(), 2);

    view.ChangeCurrentCursor(CursorModes::ERASE);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_DOUBLE_EQ(view.ReturnCurrentScale(), 1.0) << "double click zooms in grab mode only";
    view.ChangeCurrentCursor(CursorModes::GRAB);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_DOUBLE_EQ(view.ReturnCurrentScale(), 100.0);
    EXPECT_DOUBLE_EQ(scale.last()[0].toDouble(), 100.0);

    view.GoToPixel(QPointF(1200, 700));
    EXPECT_DOUBLE_EQ(view.ReturnCurrentScale(), 200.0);
    // The centre lands on the middle of the pixel, hence the added half. At scale 200 the
    // tolerance of 0.05 is ten view pixels, enough for the whole-pixel steps of the scroll bars.
    EXPECT_NEAR(view.mapToScene(view.viewport()->rect().center()).x(), 1200.5, 0.05);
    EXPECT_NEAR(view.mapToScene(view.viewport()->rect().center()).y(), 700.5, 0.05);
}

TEST_F(Zoom, MinimapPositionComesToTheTopLeftCorner)
{
    scene.addRect(0, 0, 2000, 1000, QPen(Qt::NoPen));
    view.resize(800, 600);
    // Two steps give 1.5625, at which 800 × 600 view pixels show 512 × 384 of the scene. From
    // (300, 200) that ends at (812, 584), well inside the image, so the scroll range does not cut
    // the position off.
    view.ZoomingIn();
    view.ZoomingIn();
    view.UpdateSceneRectFromMinimap(300, 200);
    const QRectF visible = view.GetRectToOverview();
    EXPECT_NEAR(visible.x(), 300, 1.0);
    EXPECT_NEAR(visible.y(), 200, 1.0);
}

} // namespace
