/*
 * Turns mouse events on the bar into moves, snaps and restores of the top-level window. A press
 * stores the grab point, moves shift the window so that this point stays under the cursor, and a
 * release asks SnapFor whether the cursor is at an edge. A snap sets snappedByBar, and the next
 * drag then gives the window back the size in restoreGeometry.
 */
#include "CustomTopBar.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

CustomTopBar::CustomTopBar(QWidget* parent)
    : QWidget(parent)
    , pressX(0)
    , pressY(0)
    , snappedByBar(false)
    , restoreGeometry(window()->geometry())
    , ignoreNextMove(false)
{
}

CustomTopBar::~CustomTopBar() = default;

// The order of the cases matters: row 0 first, then corners before halves, since a corner also
// lies in a side band. In a 1920 x 1040 area at 0,0 a release at 960,0 maximises, 5,5 gives the
// top left quarter of 960 x 520 and 5,500 the left half of 960 x 1040. At 960,5 there is no snap.
CustomTopBar::Snap CustomTopBar::SnapFor(const QPoint& cursor, const QRect& available)
{
    const QPoint p = cursor - available.topLeft();
    const int x0 = available.x();
    const int y0 = available.y();
    const int w = available.width();
    const int h = available.height();
    const int halfW = w / 2;
    const int halfH = h / 2;
    const bool leftBand = p.x() >= 0 && p.x() <= 9;
    const bool rightBand = p.x() >= w - 10 && p.x() <= w;
    const bool topBand = p.y() >= 0 && p.y() <= 9;
    const bool bottomBand = p.y() >= h - 10 && p.y() <= h;
    const bool besideTop = p.y() != 0 && p.y() < h;

    Snap snap;
    auto to = [&snap](QRect geometry, bool records) {
        snap.kind = Snap::Kind::Geometry;
        snap.geometry = geometry;
        snap.recordsRestore = records;
        return snap;
    };
    if (p.y() == 0 && p.x() != 0 && p.x() + 1 < w) {
        snap.kind = Snap::Kind::Maximise;
        snap.recordsRestore = true;
        return snap;
    }
    if (topBand && leftBand) {
        return to(QRect(x0, y0, halfW, halfH), true);
    }
    // Bottom corners do not record, so restoreGeometry keeps what it held before.
    if (bottomBand && leftBand) {
        return to(QRect(x0, y0 + halfH, halfW, h - halfH), false);
    }
    if (besideTop && leftBand) {
        return to(QRect(x0, y0, halfW, h), true);
    }
    if (topBand && rightBand) {
        // The right side takes w - halfW, so an odd width of 1367 splits into 683 and 684 without
        // a gap.
        return to(QRect(x0 + halfW, y0, w - halfW, halfH), true);
    }
    if (bottomBand && rightBand) {
        return to(QRect(x0 + halfW, y0 + halfH, w - halfW, h - halfH), false);
    }
    if (besideTop && rightBand) {
        return to(QRect(x0 + halfW, y0, w - halfW, h), true);
    }
    return snap;
}

QRect CustomTopBar::AvailableAreaAt(const QPoint& cursor)
{
    QScreen* screen = QGuiApplication::screenAt(cursor);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->availableGeometry() : QRect();
}

void CustomTopBar::mousePressEvent(QMouseEvent* event)
{
    pressX = event->x();
    pressY = event->y();
}

void CustomTopBar::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint cursor = event->globalPos();
    const Snap snap = SnapFor(cursor, AvailableAreaAt(cursor));
    if (snap.kind == Snap::Kind::None) {
        return;
    }
    QWidget* target = window();
    // Read before the window changes, or the snapped geometry would be stored.
    if (snap.recordsRestore) {
        restoreGeometry = target->geometry();
    }
    if (snap.kind == Snap::Kind::Maximise) {
        target->setWindowState(Qt::WindowMaximized);
    } else {
        target->setGeometry(snap.geometry);
    }
    snappedByBar = true;
}

void CustomTopBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    ignoreNextMove = !ignoreNextMove;
    window()->setWindowState(WindowMaximised() ? Qt::WindowNoState : Qt::WindowMaximized);
}

void CustomTopBar::mouseMoveEvent(QMouseEvent* event)
{
    // A move after a double click is dropped, since on a window just maximised it would run
    // RestoreUnderCursor at once.
    if (ignoreNextMove) {
        ignoreNextMove = false;
        return;
    }
    const QPoint cursor = event->globalPos();
    const QRect available = AvailableAreaAt(cursor);
    const int bottom = available.y() + available.height();
    if (cursor.y() >= bottom) {
        // Below the area a window could not be grabbed again; hold the cursor at its edge.
        QCursor::setPos(cursor.x(), bottom);
        return;
    }
    QWidget* target = window();
    if (!WindowMaximised()) {
        target->move(target->pos() + QPoint(event->x() - pressX, event->y() - pressY));
    }
    if (snappedByBar || WindowMaximised()) {
        RestoreUnderCursor();
    }
}

bool CustomTopBar::WindowMaximised() const
{
    return window()->windowState() == Qt::WindowMaximized;
}

// Keeps the grab point at the same share of the width: pressed at 480 in a window 1920 wide, the
// ratio is 4, so at a restored width of 800 pressX becomes 200. The window's position stays, and
// the next move closes the distance to the cursor.
void CustomTopBar::RestoreUnderCursor()
{
    QWidget* target = window();
    // A press at the very left edge has no ratio to keep; the grab point stays at the edge.
    const double ratio = pressX > 0 ? static_cast<double>(target->width()) / pressX : 0.0;
    target->setWindowState(Qt::WindowNoState);
    target->setGeometry(target->x(), target->y(), restoreGeometry.width(), restoreGeometry.height());
    pressX = ratio > 0.0 ? static_cast<int>(target->width() / ratio) : 0;
    snappedByBar = false;
}
