#ifndef TARVELLO_WELCOMEDIALOG_H
#define TARVELLO_WELCOMEDIALOG_H

#include "ui_WelcomeDialog.h"

#include <QDialog>

// The first-start dialog: "Get started" opens the tour, "No thanks" declines it.
class WelcomeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WelcomeDialog(QWidget* parent);
    ~WelcomeDialog() override;

    // Runs the dialog modally beside the caller's top-left corner (x, y); true only for "Get started".
    static bool ExecuteDialog(int x, int y);

    Ui_welcomeWidget ui;

public slots:
    void CloseEvent();

private:
    bool result;
};

#endif
