#ifndef TARVELLO_MESSAGEDIALOG_H
#define TARVELLO_MESSAGEDIALOG_H

#include "ui_CustomDialog.h"

#include <QDialog>
#include <QString>

#include <functional>

class QShowEvent;

// The application's modal message: a title, a text and one button. Texts are shown as plain text,
// so a text that comes from a camera is never rendered as markup. A text too wide for the screen wraps.
class MessageDialog : public QDialog
{
    Q_OBJECT

public:
    MessageDialog(QWidget* parent, QString title, QString text, QString buttonText);
    ~MessageDialog() override;

    // Runs the dialog modally; the callback runs once, after the dialog closed, only when the
    // operator pressed the button that carries buttonText.
    static void ExecuteDialog(QString title, QString text, QString buttonText, std::function<void()> callback);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Ui_CustomDialog ui;
    QString title;
    QString text;
};

#endif
