#include "WelcomeDialog.h"

#include <QIcon>

WelcomeDialog::WelcomeDialog(QWidget* parent)
    : QDialog(parent)
    , result(false)
{
    ui.setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(ui.exitButton, SIGNAL(clicked()), this, SLOT(CloseEvent()));
    connect(ui.showAroundButton, SIGNAL(clicked()), this, SLOT(CloseEvent()));
    connect(ui.noThanksButton, SIGNAL(clicked()), this, SLOT(CloseEvent()));
    setWindowIcon(QIcon(":/icons/resources/logo-taskbar.png"));
}

WelcomeDialog::~WelcomeDialog() = default;

void WelcomeDialog::CloseEvent()
{
    result = sender() == ui.showAroundButton;
    close();
}

bool WelcomeDialog::ExecuteDialog(int x, int y)
{
    WelcomeDialog dialog(nullptr);
    dialog.move(x + dialog.width() / 2, y);
    dialog.exec();
    return dialog.result;
}
