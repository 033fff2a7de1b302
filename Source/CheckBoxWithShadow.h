#ifndef TARVELLO_CHECKBOXWITHSHADOW_H
#define TARVELLO_CHECKBOXWITHSHADOW_H

#include <QCheckBox>

class QGraphicsDropShadowEffect;

// A QCheckBox with a drop shadow around it; otherwise it behaves exactly as its base class.
class CheckBoxWithShadow : public QCheckBox
{
    Q_OBJECT

public:
    explicit CheckBoxWithShadow(QWidget* parent = nullptr);
    ~CheckBoxWithShadow() override;

private:
    QGraphicsDropShadowEffect* shadowEffect;
};

#endif
