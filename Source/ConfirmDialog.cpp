/*
 * Asks one question in a frameless modal window: the constructor fills in and wraps the texts,
 * each showing places the window, and the clicked button's slot stores the answer before closing.
 */
#include "ConfirmDialog.h"

#include "DialogTextFit.h"

#include <QIcon>

ConfirmDialog::ConfirmDialog(QWidget* parent, QString title, QString text)
    : QDialog(parent)
    , title(title)
    , text(text)
    , confirmation(false)
{
    ui.setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowIcon(QIcon(":/icons/resources/logo-taskbar.png"));
    connect(ui.confirmButton, SIGNAL(clicked()), this, SLOT(OnConfirmButtonClick()));
    connect(ui.cancelButton, SIGNAL(clicked()), this, SLOT(OnCancelButtonClick()));
    ui.headerLabel->setText(title);
    ui.contentLabel->setText(text);
    DialogTextFit::Wrap(this, ui.contentLabel);
}

ConfirmDialog::~ConfirmDialog() = default;

void ConfirmDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    DialogTextFit::Place(this);
}

bool ConfirmDialog::GetConfirmation() const
{
    return confirmation;
}

bool ConfirmDialog::executeDialog(QString title, QString text)
{
    ConfirmDialog dialog(nullptr, title, text);
    // Both slots end in close(), for which exec() returns Rejected, so the answer is read from the
    // flag; it is still false when the window closes without a button.
    dialog.exec();
    return dialog.GetConfirmation();
}

void ConfirmDialog::OnConfirmButtonClick()
{
    confirmation = true;
    close();
}

void ConfirmDialog::OnCancelButtonClick()
{
    confirmation = false;
    close();
}
