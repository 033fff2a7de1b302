/*
 * Picks the rectangle that windows are kept in, a simulated area taking precedence over the real
 * screens, and fits wanted geometry into it.
 */
#include "ScreenArea.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

QRect ScreenArea::simulated;

QRect ScreenArea::AvailableTo(const QWidget* window)
{
    if (!simulated.isEmpty())
        return simulated;
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void ScreenArea::Simulate(const QRect& area)
{
    simulated = area;
}

QRect ScreenArea::Fit(const QRect& wanted, const QRect& area)
{
    if (area.isEmpty())
        return wanted;
    const QSize size = wanted.size().boundedTo(area.size());
    // The size was bounded first, so the upper limit cannot fall below the lower one, which
    // std::clamp requires.
    const int x = std::clamp(wanted.x(), area.left(), area.left() + area.width() - size.width());
    const int y = std::clamp(wanted.y(), area.top(), area.top() + area.height() - size.height());
    return QRect(QPoint(x, y), size);
}
