#include "ToolTipFitter.h"

#include "ScreenArea.h"
#include "TextBreaks.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QWidget>

ToolTipFitter::ToolTipFitter(QObject* parent) : QObject(parent)
{
}

bool ToolTipFitter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->toolTip().isEmpty())
        return QObject::eventFilter(watched, event);
    ShowText(static_cast<QHelpEvent*>(event)->globalPos(), widget->toolTip(), widget, widget->toolTipDuration());
    return true;
}

void ToolTipFitter::ShowText(const QPoint& globalPos, const QString& text, QWidget* widget, int durationMs)
{
    // As the widget would show it, with its style sheets; only the text may break.
    QToolTip::showText(globalPos, TextBreaks::Breakable(text), widget, QRect(), durationMs);
    FitShownTip(ScreenArea::AvailableTo(widget));
}

void ToolTipFitter::FitShownTip(const QRect& area)
{
    if (area.isEmpty())
        return;
    // Qt keeps its tip window to itself; it is the one top-level label of its private class.
    for (QWidget* top : QApplication::topLevelWidgets())
    {
        auto* tip = qobject_cast<QLabel*>(top);
        if (!tip || !tip->inherits("QTipLabel") || !tip->isVisible())
            continue;
        // Qt wraps a tip only where it is wider than the whole screen, not its available area.
        if (tip->width() > area.width())
        {
            tip->setWordWrap(true);
            tip->resize(area.width(), tip->heightForWidth(area.width()));
        }
        tip->move(ScreenArea::Fit(tip->geometry(), area).topLeft());
    }
}
