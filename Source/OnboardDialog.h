#ifndef TARVELLO_ONBOARDDIALOG_H
#define TARVELLO_ONBOARDDIALOG_H

#include "ui_OnboardDialog.h"

#include <QDialog>

class QMouseEvent;
class QResizeEvent;
class QSizeGrip;

// The getting-started tour: a modeless, draggable and resizable column of cards. Its close button
// asks the owner (through CloseDialog) to clear the tour button, which then hides the tour.
class OnboardDialog : public QDialog
{
    Q_OBJECT

public:
    explicit OnboardDialog(QWidget* parent);
    ~OnboardDialog() override;

    // Centres the tour on the rectangle (x, y, width, height) and shows it without blocking.
    static void executeDialog(OnboardDialog* dialog, int x, int y, int width, int height);

    Ui_onboardDialog ui;

signals:
    void CloseDialog(bool state);

public slots:
    void OnCloseButtonClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceSizeGrip();

    int pressX;
    int pressY;
    QSizeGrip* sizeGrip;
};

#endif
