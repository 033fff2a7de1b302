/*
 * Builds a frameless message box from three texts, lets DialogTextFit wrap the text and place the
 * box when shown, and runs it modally on the stack from one static call.
 */
#include "MessageDialog.h"

#include "DialogTextFit.h"

#include <QIcon>

MessageDialog::MessageDialog(QWidget* parent, QString title, QString text, QString buttonText)
    : QDialog(parent)
    , title(title)
    , text(text)
{
    ui.setupUi(this);
    ui.headerLabel->setText(title);
    ui.contentLabel->setText(text);
    ui.confirmButton->setText(buttonText);
    connect(ui.confirmButton, SIGNAL(clicked()), this, SLOT(accept()));
    connect(ui.exitButton, SIGNAL(clicked()), this, SLOT(close()));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowIcon(QIcon(":/icons/resources/logo-taskbar.png"));
    DialogTextFit::Wrap(this, ui.contentLabel);
}

MessageDialog::~MessageDialog() = default;

void MessageDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    DialogTextFit::Place(this);
}

void MessageDialog::ExecuteDialog(QString title, QString text, QString buttonText, std::function<void()> callback)
{
    MessageDialog dialog(nullptr, title, text, buttonText);
    // The exit button's close() ends exec() with Rejected, so it skips the callback. An empty
    // callback is tested first, because calling an empty std::function throws.
    if (dialog.exec() == QDialog::Accepted && callback) {
        callback();
    }
}
