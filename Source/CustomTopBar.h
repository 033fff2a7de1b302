#ifndef TARVELLO_CUSTOMTOPBAR_H
#define TARVELLO_CUSTOMTOPBAR_H

#include <QRect>
#include <QWidget>

class QMouseEvent;
class QPoint;

// The title bar of the frameless main window: dragging moves the window, a double click
// maximises or restores it, and releasing at a screen edge or corner snaps it.
class CustomTopBar : public QWidget
{
    Q_OBJECT

public:
    // Where a release snaps the window.
    struct Snap
    {
        enum class Kind { None, Maximise, Geometry };
        Kind kind = Kind::None;
        QRect geometry;              // for Kind::Geometry
        bool recordsRestore = false; // the window's geometry before the snap is kept for a later drag
    };

    explicit CustomTopBar(QWidget* parent = nullptr);
    ~CustomTopBar() override;

    // The snap for a release at the global cursor position within the available area of its screen.
    static Snap SnapFor(const QPoint& cursor, const QRect& available);
    // The available area of the screen under the cursor; the primary screen's when the cursor is
    // on none (between screens of different sizes).
    static QRect AvailableAreaAt(const QPoint& cursor);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool WindowMaximised() const;
    void RestoreUnderCursor();

    int pressX;
    int pressY;
    bool snappedByBar;
    QRect restoreGeometry;
    bool ignoreNextMove;
};

#endif
