#ifndef TARVELLO_TOOLTIPFITTER_H
#define TARVELLO_TOOLTIPFITTER_H

#include <QObject>

class QEvent;
class QRect;

// Shows every widget's tool tip whole on the screen's available area: a long unbroken text (a camera
// name with its ID) wraps at any character, and a tip that sticks out is moved inside the area.
class ToolTipFitter : public QObject
{
    Q_OBJECT

public:
    explicit ToolTipFitter(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void FitShownTip(const QRect& area);
};

#endif
