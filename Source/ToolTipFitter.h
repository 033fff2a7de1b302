#ifndef TARVELLO_TOOLTIPFITTER_H
#define TARVELLO_TOOLTIPFITTER_H

#include <QObject>

class QEvent;
class QPoint;
class QRect;
class QString;
class QWidget;

// Shows every widget's tool tip whole on the screen's available area: a long unbroken text (a camera
// name with its ID) wraps at any character, and a tip that sticks out is moved inside the area.
class ToolTipFitter : public QObject
{
    Q_OBJECT

public:
    explicit ToolTipFitter(QObject* parent);

    // Shows a tip as Qt would for the widget, but whole on the screen's available area; for tips a widget
    // shows itself, such as an item view's.
    static void ShowText(const QPoint& globalPos, const QString& text, QWidget* widget, int durationMs = -1);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void FitShownTip(const QRect& area);
};

#endif
