#include "WelcomeDialog.h"

#include "ShadowMargin.h"

#include <QColor>
#include <QEvent>
#include <QIcon>

namespace {

// The colour of the content frame, as its style sheet paints it.
const QRgb ContentColour = 0x131415;

}

WelcomeDialog::WelcomeDialog(QWidget* parent)
    : QDialog(parent)
    , result(false)
{
    ui.setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    Tarvello::SetUpShadowMargin(this, ui.gridLayout, QColor(ContentColour));
    connect(ui.exitButton, SIGNAL(clicked()), this, SLOT(CloseEvent()));
    connect(ui.showAroundButton, SIGNAL(clicked()), this, SLOT(CloseEvent()));
    connect(ui.noThanksButton, SIGNAL(clicked()), this, SLOT(CloseEvent()));
    setWindowIcon(QIcon(":/icons/resources/logo-taskbar.png"));
}

WelcomeDialog::~WelcomeDialog() = default;

void WelcomeDialog::CloseEvent()
{
    // All three buttons arrive here, so the sender tells them apart; closing in another way leaves
    // the result false.
    result = sender() == ui.showAroundButton;
    close();
}

bool WelcomeDialog::ExecuteDialog(int x, int y, QWidget* follow)
{
    WelcomeDialog dialog(nullptr);
    dialog.PlaceBeside(x, y);
    if (follow)
    {
        dialog.followed = follow;
        follow->installEventFilter(&dialog);
    }
    dialog.exec();
    // The guarded pointer turns null if the window was destroyed meanwhile.
    if (dialog.followed)
        dialog.followed->removeEventFilter(&dialog);
    return dialog.result;
}

bool WelcomeDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A window manager places a new window after it was shown, often while this dialog is already open.
    if (watched == followed && event->type() == QEvent::Move)
        PlaceBeside(followed->x(), followed->y());
    return QDialog::eventFilter(watched, event);
}

void WelcomeDialog::PlaceBeside(int x, int y)
{
    // Half the dialog's own width is added: x = 100 and a width of 400 give 300.
    move(x + width() / 2, y);
}
