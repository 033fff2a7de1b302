#ifndef TARVELLO_CONFIRMDIALOG_H
#define TARVELLO_CONFIRMDIALOG_H

#include "ui_ConfirmDialog.h"

#include <QDialog>
#include <QString>

class QShowEvent;

// The application's modal yes/no question with the buttons Cancel and OK; only OK answers true.
// Texts are shown as plain text; a text too wide for the screen wraps.
class ConfirmDialog : public QDialog
{
    Q_OBJECT

public:
    ConfirmDialog(QWidget* parent, QString title, QString text);
    ~ConfirmDialog() override;

    bool GetConfirmation() const;

    // Runs the dialog modally and answers true only when the operator pressed OK.
    static bool executeDialog(QString title, QString text);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OnConfirmButtonClick();
    void OnCancelButtonClick();

private:
    Ui_ConfirmDialog ui;
    QString title;
    QString text;
    bool confirmation;
};

#endif
