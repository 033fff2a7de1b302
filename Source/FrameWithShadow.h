#ifndef TARVELLO_FRAMEWITHSHADOW_H
#define TARVELLO_FRAMEWITHSHADOW_H

#include <QFrame>

class QGraphicsDropShadowEffect;

// A QFrame with a drop shadow around it; otherwise it behaves exactly as its base class.
class FrameWithShadow : public QFrame
{
    Q_OBJECT

public:
    explicit FrameWithShadow(QWidget* parent = nullptr);
    ~FrameWithShadow() override;

private:
    QGraphicsDropShadowEffect* shadowEffect;
};

#endif
