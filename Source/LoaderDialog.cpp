/*
 * Shows the steps of a long operation as rows of text with an icon, plus a ring with the
 * percentage done. A caller pushes its step texts first, then calls DisplayNextStepInformation
 * once per finished step, which redraws the ring and switches that row's icon. ClearInfoList
 * empties the rows and sets the step index back to 0.
 */
#include "LoaderDialog.h"

#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPixmap>

#include <algorithm>

namespace {

// The tab marks where the caption ends: MarkDone cuts there, so a step text must hold no tab
// itself.
const QString PendingIcon = QStringLiteral("\t<img src=':/icons/resources/Path Copy 3.svg'/>");
const QString DoneIcon = QStringLiteral("\t<img src=':/icons/resources/Path Copy 4.svg'/>");

}

LoaderDialog::LoaderDialog(QWidget* parent, QString title)
    : QDialog(parent)
    , currentStep(0)
{
    // The caption is the window title of the form; the argument only names the use.
    Q_UNUSED(title);
    ui.setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
}

LoaderDialog::~LoaderDialog()
{
    ClearInfoList();
}

void LoaderDialog::PushBackToList(QString text)
{
    auto* label = new QLabel(text + PendingIcon, this);
    label->setWordWrap(true);
    label->setStyleSheet("background:transparent; border:none; font-size:12px; color: #D0D2D5;");
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // One step per row, below the earlier ones; after a clear the list starts at the top again.
    ui.labelLayout->addWidget(label, stepLabels.size(), 0);
    stepLabels.push_back(label);
}

void LoaderDialog::DisplayNextStepInformation()
{
    // A camera start can make five calls for its four rows, so the index may pass the last row;
    // the range check then leaves the icons alone.
    const int count = stepLabels.size();
    DrawRing(currentStep, count);
    if (currentStep >= 0 && currentStep < count) {
        MarkDone(currentStep);
    }
    ++currentStep;
}

void LoaderDialog::ClearInfoList()
{
    for (QLabel*& label : stepLabels) {
        ui.labelLayout->removeWidget(label);
        delete label;
        label = nullptr;
    }
    stepLabels.clear();
    currentStep = 0;
}

int LoaderDialog::Percentage(int step, int count)
{
    if (count <= 0) {
        return 0;
    }
    // Index 1 of 4 gives 50; index 4 of 4 gives 125, which the cap turns into 100.
    const int percent = static_cast<int>(static_cast<double>(step + 1) / static_cast<double>(count) * 100.0);
    return std::min(percent, 100);
}

int LoaderDialog::SpanAngle(int step, int count)
{
    if (count <= 0) {
        return 0;
    }
    // Index 1 of 4 gives 2 * 90 * 16 = 2880, half a circle.
    return (step + 1) * (360 / count) * 16;
}

void LoaderDialog::DrawRing(int step, int count)
{
    const QRect area = ui.contentLabel->rect();
    // Half of the 8 wide pen falls outside the ellipse, so the inset of 4 keeps the stroke within
    // the pixmap.
    const QRect ring = area.adjusted(4, 4, -4, -4);
    QPixmap pixmap(ui.contentLabel->size());
    pixmap.fill(Qt::transparent);

    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(QBrush(Qt::SolidPattern), 8.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setColor(QColor(92, 92, 92, 255));
    painter.setPen(pen);
    painter.drawEllipse(ring);

    pen.setColor(QColor(255, 255, 255, 255));
    painter.setPen(pen);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignVCenter, QString::number(Percentage(step, count)) + "%");
    // Starts at twelve o'clock; the negative span runs clockwise.
    painter.drawArc(ring, 90 * 16, -SpanAngle(step, count));
    painter.end();

    ui.contentLabel->setPixmap(pixmap);
}

void LoaderDialog::MarkDone(int step)
{
    QLabel* label = stepLabels[step];
    const QString text = label->text();
    label->setText(text.left(text.indexOf('\t')) + DoneIcon);
}
