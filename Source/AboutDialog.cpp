#include "AboutDialog.h"

#include <QIcon>
#include <QMouseEvent>

AboutDialog::AboutDialog(QWidget* parent, QString applicationVersion, QString sdkVersion)
    : QDialog(parent)
    , pressX(0)
    , pressY(0)
{
    ui.setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    connect(ui.exitButton, SIGNAL(clicked()), this, SLOT(OnExitButtonClick()));
    // One pass over both place-holders, so a "%3" inside the application version stays as it is.
    // The label shows rich text; the versions are escaped so that they always read as typed.
    ui.versionInfoLabel->setText(tr("<span>Version: %1<br/>Lmr API version: %3</span>")
                                     .arg(applicationVersion.toHtmlEscaped(), sdkVersion.toHtmlEscaped()));
    setWindowIcon(QIcon(":/icons/resources/logo-taskbar.png"));
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::executeDialog(QString applicationVersion, QString sdkVersion)
{
    AboutDialog dialog(nullptr, applicationVersion, sdkVersion);
    dialog.exec();
}

void AboutDialog::OnExitButtonClick()
{
    close();
}

void AboutDialog::mousePressEvent(QMouseEvent* event)
{
    pressX = event->x();
    pressY = event->y();
}

void AboutDialog::mouseMoveEvent(QMouseEvent* event)
{
    move(pos().x() + event->x() - pressX, pos().y() + event->y() - pressY);
}
