/*
 * Creates the effect as a child of the given widget, so Qt deletes it along with that widget;
 * callers never delete it.
 */
#include "DropShadow.h"

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QWidget>

QGraphicsDropShadowEffect* Tarvello::InstallDropShadow(QWidget* widget)
{
    auto* effect = new QGraphicsDropShadowEffect(widget);
    effect->setBlurRadius(10.0);
    effect->setYOffset(0);
    effect->setXOffset(0);
    effect->setColor(QColor(40, 40, 40, 255));
    widget->setGraphicsEffect(effect);
    return effect;
}
