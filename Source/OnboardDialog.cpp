#include "OnboardDialog.h"

#include "ShadowMargin.h"

#include <QColor>
#include <QIcon>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QSizeGrip>

namespace {

const int GripSize = 15;
// The colour of the main frame, as its style sheet paints it.
const QRgb FrameColour = 0x252627;

}

OnboardDialog::OnboardDialog(QWidget* parent)
    : QDialog(parent)
    , pressX(0)
    , pressY(0)
    , sizeGrip(nullptr)
{
    ui.setupUi(this);
    // The tour explains the window while the operator uses it: a dialog window of the main window stays
    // above it when the window is clicked.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    Tarvello::SetUpShadowMargin(this, ui.gridLayout, QColor(FrameColour));
    setWindowIcon(QIcon(":/icons/resources/logo-taskbar.png"));
    connect(ui.exitButton, SIGNAL(clicked()), this, SLOT(OnCloseButtonClick()));
    sizeGrip = new QSizeGrip(this);
    sizeGrip->setStyleSheet("background-color:none;");
    PlaceSizeGrip();
}

OnboardDialog::~OnboardDialog() = default;

void OnboardDialog::executeDialog(OnboardDialog* dialog, int x, int y, int width, int height)
{
    if (!dialog) {
        return;
    }
    // With x 100, width 800 and a dialog 400 wide, the left edge lands at 100 + 400 - 200 = 300.
    dialog->move(x + width / 2 - dialog->width() / 2, y + height / 2 - dialog->height() / 2);
    dialog->show();
}

void OnboardDialog::OnCloseButtonClick()
{
    emit CloseDialog(false);
}

void OnboardDialog::mousePressEvent(QMouseEvent* event)
{
    pressX = event->x();
    pressY = event->y();
}

void OnboardDialog::mouseMoveEvent(QMouseEvent* event)
{
    // Event positions are relative to the window: pressed at 10 and now at 14, it shifts by 4,
    // back under the cursor.
    move(pos().x() + event->x() - pressX, pos().y() + event->y() - pressY);
}

void OnboardDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceSizeGrip();
}

void OnboardDialog::PlaceSizeGrip()
{
    const QSize frame = ui.mainFrame->size();
    sizeGrip->setGeometry(frame.width() - GripSize, frame.height() - GripSize, GripSize, GripSize);
}
