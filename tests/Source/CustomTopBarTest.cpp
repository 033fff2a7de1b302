/*
 * Checks how a title bar snaps, drags and maximises the window it belongs to. A table-driven test
 * passes cursor positions and areas straight to the static SnapFor, so its results do not depend
 * on the real screens. The other tests send synthetic mouse events to a bar inside a top-level
 * window, then read back the window's position, size and state. Most of them aim at the area
 * AvailableAreaAt reports, so they fit whatever screen they run on. Event order matters, because a
 * drag depends on the earlier press and on the size remembered from an earlier snap.
 */
#include "Source/CustomTopBar.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Kind = CustomTopBar::Snap::Kind;

struct Release
{
    const char* name;
    QRect area;
    QPoint cursor;
    Kind kind;
    // Compared only when kind is Geometry; the other rows leave it empty.
    QRect geometry;
    // Expected recordsRestore, which is not compared for Kind::None.
    bool records;
};

// GoogleTest prints a parameter through this operator, so a failing row shows its name instead of
// raw bytes. It must stay in the namespace of Release to be found.
std::ostream& operator<<(std::ostream& out, const Release& r)
{
    return out << r.name;
}

class TopBarSnap : public ::testing::TestWithParam<Release>
{
};

const QRect FullHd(0, 0, 1920, 1080);
// A second screen right of the first, with a panel at its top and an odd width and height.
const QRect Offset(1920, 30, 1921, 1051);

// A top-level window with the bar across its top, as the main window's form places it.
struct BarWindow
{
    explicit BarWindow(QRect geometry)
        : window(new QWidget)
    {
        window->setGeometry(geometry);
        // The window is the bar's parent and deletes it, so the plain pointer must not be deleted
        // separately.
        bar = new CustomTopBar(window.get());
        bar->setGeometry(0, 0, geometry.width(), 30);
    }

    void send(QEvent::Type type, QPoint global, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // The bar starts at the window's origin, so this gives bar coordinates: global (150, 90)
        // with the window at (100, 80) becomes (50, 10). The position is read again for each event
        // because the window moves during a drag.
        const QPoint local = global - window->pos();
        QMouseEvent event(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    }
    void press(QPoint global) { send(QEvent::MouseButtonPress, global); }
    void move(QPoint global) { send(QEvent::MouseMove, global); }
    // Qt leaves the released button out of the held buttons, hence NoButton here.
    void release(QPoint global) { send(QEvent::MouseButtonRelease, global, Qt::NoButton); }
    void doubleClick(QPoint global) { send(QEvent::MouseButtonDblClick, global); }

    std::unique_ptr<QWidget> window;
    CustomTopBar* bar;
};

QRect screenArea()
{
    return CustomTopBar::AvailableAreaAt(QPoint(1, 1));
}

} // namespace

TEST_P(TopBarSnap, ReleaseSnapsByTheFirstMatchingRow)
{
    const Release r = GetParam();
    const CustomTopBar::Snap snap = CustomTopBar::SnapFor(r.cursor, r.area);
    EXPECT_EQ(snap.kind, r.kind);
    if (r.kind == Kind::Geometry) {
        EXPECT_EQ(snap.geometry, r.geometry);
    }
    if (r.kind != Kind::None) {
        EXPECT_EQ(snap.recordsRestore, r.records);
    }
}

// The rows pin the limits of the bands: x 9 still counts as left, x 10 does not, and x 1910
// already counts as right. Corners win over edges, so (0, 0) gives a quarter and not a maximise,
// while (3, -4) lies above the area and gives the left half. Halves round down and the far side
// takes the remainder: a width of 1921 splits into 960 and 961, with the right half starting at
// 1920 + 960 = 2880. Bottom quarters do not record a size.
INSTANTIATE_TEST_SUITE_P(
    Areas, TopBarSnap,
    ::testing::Values(
        Release{"top edge maximises", FullHd, {500, 0}, Kind::Maximise, {}, true},
        Release{"top-left corner", FullHd, {5, 5}, Kind::Geometry, {0, 0, 960, 540}, true},
        Release{"origin is the top-left corner", FullHd, {0, 0}, Kind::Geometry, {0, 0, 960, 540}, true},
        Release{"left edge", FullHd, {0, 600}, Kind::Geometry, {0, 0, 960, 1080}, true},
        Release{"bottom-left corner", FullHd, {9, 1070}, Kind::Geometry, {0, 540, 960, 540}, false},
        Release{"bottom-right corner", FullHd, {1915, 1075}, Kind::Geometry, {960, 540, 960, 540}, false},
        Release{"last top pixel is the top-right corner", FullHd, {1919, 0}, Kind::Geometry, {960, 0, 960, 540}, true},
        Release{"right edge", FullHd, {1910, 300}, Kind::Geometry, {960, 0, 960, 1080}, true},
        Release{"above the area on the left", FullHd, {3, -4}, Kind::Geometry, {0, 0, 960, 1080}, true},
        Release{"middle", FullHd, {500, 500}, Kind::None, {}, false},
        Release{"just off the left band", FullHd, {10, 500}, Kind::None, {}, false},
        Release{"offset top edge", Offset, {2500, 30}, Kind::Maximise, {}, true},
        Release{"offset top-left", Offset, {1925, 35}, Kind::Geometry, {1920, 30, 960, 525}, true},
        Release{"offset bottom-left takes the odd row", Offset, {1920, 1075}, Kind::Geometry, {1920, 555, 960, 526}, false},
        Release{"offset right half takes the odd column", Offset, {3835, 500}, Kind::Geometry, {2880, 30, 961, 1051}, true},
        Release{"offset bottom-right", Offset, {3840, 1081}, Kind::Geometry, {2880, 555, 961, 526}, false},
        Release{"offset top-right", Offset, {3840, 30}, Kind::Geometry, {2880, 30, 961, 525}, true},
        Release{"first screen's corner is nothing on the second", Offset, {5, 5}, Kind::None, {}, false}));

TEST(CustomTopBarTest, AvailableAreaFallsBackToThePrimaryScreenOffAllScreens)
{
    const QRect area = screenArea();
    // Without this check, two empty rectangles would pass the comparison below.
    ASSERT_FALSE(area.isEmpty());
    EXPECT_EQ(CustomTopBar::AvailableAreaAt(QPoint(-50000, -50000)), area);
}

// The press grabs the window at offset (50, 10), and each move places it at the cursor minus that
// offset: (170, 120) gives (120, 110), then (180, 125) gives (130, 115).
TEST(CustomTopBarTest, DraggingMovesTheWindowWithTheCursor)
{
    BarWindow w({100, 80, 400, 300});
    w.press({150, 90});
    w.move({170, 120});
    EXPECT_EQ(w.window->pos(), QPoint(120, 110));
    w.move({180, 125});
    EXPECT_EQ(w.window->pos(), QPoint(130, 115));
}

TEST(CustomTopBarTest, DraggingASnappedWindowRestoresItsSizeAndKeepsTheGrabRatio)
{
    const QRect area = screenArea();
    BarWindow w({100, 80, 600, 300});
    w.press({200, 90});
    // No move comes before this release; the cursor position alone selects the left half, and the
    // snap records 600 x 300.
    w.release(area.topLeft() + QPoint(2, area.height() / 2));
    ASSERT_EQ(w.window->geometry(), QRect(area.x(), area.y(), area.width() / 2, area.height()));

    const QPoint grab = w.window->pos() + QPoint(100, 10);
    w.press(grab);
    w.move(grab + QPoint(50, 20));
    EXPECT_EQ(w.window->size(), QSize(600, 300));
    const QPoint moved = w.window->pos();
    EXPECT_EQ(moved, area.topLeft() + QPoint(50, 20));

    // The grab point keeps its share of the bar's width across the restore.
    const int grabX = 100 * 600 / (area.width() / 2);
    w.move(moved + QPoint(grabX + 7, 10));
    // The vertical grab offset is still 10, so only x changes.
    EXPECT_EQ(w.window->pos(), moved + QPoint(7, 0));
}

TEST(CustomTopBarTest, DraggingOutOfABottomQuarterRestoresTheSizeOfTheLastRecordingSnap)
{
    const QRect area = screenArea();
    BarWindow fresh({100, 80, 500, 250});
    // QRect::bottomLeft is the last row inside the area, so this hits the bottom-left corner. This
    // window has had no recording snap, yet the drag must still bring back 500 x 250.
    fresh.release(area.bottomLeft() + QPoint(1, 0));
    ASSERT_EQ(fresh.window->height(), area.height() - area.height() / 2);
    fresh.press(fresh.window->pos() + QPoint(10, 10));
    fresh.move(fresh.window->pos() + QPoint(20, 10));
    EXPECT_EQ(fresh.window->size(), QSize(500, 250));

    // If the second release recorded too, the drag would restore the size of the top-left quarter
    // instead of 500 x 250.
    BarWindow snapped({100, 80, 500, 250});
    snapped.release(area.topLeft() + QPoint(3, 3));   // records 500 x 250
    snapped.release(area.bottomRight() - QPoint(1, 1)); // records nothing
    snapped.press(snapped.window->pos() + QPoint(10, 10));
    snapped.move(snapped.window->pos() + QPoint(20, 10));
    EXPECT_EQ(snapped.window->size(), QSize(500, 250));
}

TEST(CustomTopBarTest, APressAtTheLeftEdgeOfASnappedWindowDragsSafely)
{
    const QRect area = screenArea();
    BarWindow w({100, 80, 600, 300});
    w.release(area.topLeft() + QPoint(2, area.height() / 2));
    // A grab at x 0 is the lower end of the ratio and must stay 0 after the restore, so the later
    // move by 4 shifts the window by exactly 4.
    w.press(w.window->pos());
    w.move(w.window->pos() + QPoint(30, 5));
    EXPECT_EQ(w.window->size(), QSize(600, 300));
    const QPoint pos = w.window->pos();
    w.move(pos + QPoint(4, 0));
    EXPECT_EQ(w.window->pos(), pos + QPoint(4, 0));
}

TEST(CustomTopBarTest, MovingBelowTheAvailableAreaDoesNotMoveTheWindow)
{
    const QRect area = screenArea();
    BarWindow w({100, 80, 400, 300});
    w.press({150, 90});
    // The cursor is below the last row of the area, so the window keeps its place instead of
    // following to the cursor minus the grab offset.
    w.move({150, area.y() + area.height() + 5});
    EXPECT_EQ(w.window->pos(), QPoint(100, 80));
}

TEST(CustomTopBarTest, DoubleClickMaximisesRestoresAndSwallowsTheNextMove)
{
    BarWindow w({100, 80, 400, 300});
    w.doubleClick({150, 90});
    EXPECT_EQ(w.window->windowState(), Qt::WindowMaximized);
    w.doubleClick({150, 90});
    EXPECT_EQ(w.window->windowState(), Qt::WindowNoState);

    // Two double clicks disarm each other; one arms the swallow of the next move.
    const QPoint restored = w.window->pos();
    w.press({150, 90});
    w.move({160, 95});
    EXPECT_EQ(w.window->pos(), restored + QPoint(10, 5));

    // An odd number of double clicks ends maximised with the swallow armed, so the move below must
    // change neither position nor state.
    w.doubleClick({160, 95});
    w.doubleClick({160, 95});
    w.doubleClick({160, 95});
    ASSERT_EQ(w.window->windowState(), Qt::WindowMaximized);
    const QPoint before = w.window->pos();
    w.move({200, 120});
    EXPECT_EQ(w.window->pos(), before);
    EXPECT_EQ(w.window->windowState(), Qt::WindowMaximized);
}

TEST(CustomTopBarTest, ReleaseAtTheTopEdgeMaximisesAndTheNextDragRestores)
{
    const QRect area = screenArea();
    BarWindow w({100, 80, 400, 300});
    w.release(area.topLeft() + QPoint(area.width() / 2, 0));
    ASSERT_EQ(w.window->windowState(), Qt::WindowMaximized);
    // A drag of 10 pixels is enough to leave the maximised state and return to the 400 x 300
    // recorded by the snap.
    w.press(w.window->pos() + QPoint(200, 10));
    w.move(w.window->pos() + QPoint(210, 10));
    EXPECT_EQ(w.window->windowState(), Qt::WindowNoState);
    EXPECT_EQ(w.window->size(), QSize(400, 300));
}
