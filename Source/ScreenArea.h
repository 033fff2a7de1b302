#ifndef TARVELLO_SCREENAREA_H
#define TARVELLO_SCREENAREA_H

#include <QRect>

class QWidget;

// The part of the desktop a window may cover: the available geometry of the screen it is on (the screen
// without the desktop's own panels), and where a window that wants some geometry lands inside it.
class ScreenArea
{
public:
    // An empty rectangle when the window is on no screen.
    static QRect AvailableTo(const QWidget* window);
    // Tests stand a screen of the given area in for the real ones; an empty rectangle brings those back.
    static void Simulate(const QRect& area);
    // The wanted geometry, no larger than the area and moved inside it where it sticks out.
    static QRect Fit(const QRect& wanted, const QRect& area);

private:
    static QRect simulated;
};

#endif
