#ifndef TARVELLO_WELCOMEDIALOG_H
#define TARVELLO_WELCOMEDIALOG_H

#include "ui_WelcomeDialog.h"

#include <QDialog>
#include <QPointer>

// The first-start dialog: "Get started" opens the tour, "No thanks" declines it.
class WelcomeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WelcomeDialog(QWidget* parent);
    ~WelcomeDialog() override;

    // Runs the dialog modally beside the caller's top-left corner (x, y); true only for "Get started".
    // Given the caller's window, the dialog keeps that place when the window moves while it is open.
    static bool ExecuteDialog(int x, int y, QWidget* follow = nullptr);

    Ui_welcomeWidget ui;

public slots:
    void CloseEvent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceBeside(int x, int y);

    bool result;
    QPointer<QWidget> followed;
};

#endif
