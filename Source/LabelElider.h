#ifndef TARVELLO_LABELELIDER_H
#define TARVELLO_LABELELIDER_H

#include <QObject>
#include <QString>

class QEvent;
class QLabel;

// Keeps a text of any length in a label of the width its layout gives it: a text that does not fit is
// shortened with an ellipsis and the whole text becomes the label's tool tip, anew at every resize. So
// a long camera name never widens the window.
class LabelElider : public QObject
{
    Q_OBJECT

public:
    static void Show(QLabel* label, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit LabelElider(QLabel* label);
    void Elide();

    QLabel* label;
    QString text;
};

#endif
