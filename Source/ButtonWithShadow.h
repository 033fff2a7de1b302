#ifndef TARVELLO_BUTTONWITHSHADOW_H
#define TARVELLO_BUTTONWITHSHADOW_H

#include <QPushButton>

class QGraphicsDropShadowEffect;

// A QPushButton with a drop shadow around it; otherwise it behaves exactly as its base class.
class ButtonWithShadow : public QPushButton
{
    Q_OBJECT

public:
    explicit ButtonWithShadow(QWidget* parent = nullptr);
    ~ButtonWithShadow() override;

private:
    QGraphicsDropShadowEffect* shadowEffect;
};

#endif
