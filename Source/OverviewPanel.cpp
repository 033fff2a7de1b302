#include "OverviewPanel.h"

#include "CustomLabelView.h"

#include <QGridLayout>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// Distance kept between the panel and the parent's right and bottom edges.
const int EDGE_MARGIN = 15;
// Below this size a resize snaps back to the geometry at the press.
const int SMALLEST_SIDE = 100;

} // namespace

OverviewPanel::OverviewPanel(QWidget* parent, CustomLabelView* view) : QFrame(parent)
{
    gridLayout = new QGridLayout(this);
    view->SetLabelSizes(width(), height());
    gridLayout->addWidget(view);
    setLayout(gridLayout);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setStyleSheet("border:none; border-radius:3px;");
    setMouseTracking(true);
}

void OverviewPanel::SetMaximumSizes(int width, int height)
{
    maxWidth = width;
    maxHeight = height;
}

void OverviewPanel::SetMinimumSizes(int width, int height)
{
    minWidth = width;
    minHeight = height;
}

void OverviewPanel::SetImageRatio(int width, int height)
{
    // An image without height has no ratio; 0 leaves the panel's proportions alone.
    imageRatio = height > 0 ? static_cast<double>(width) / height : 0;
}

void OverviewPanel::SetAdditionalWidth(int width)
{
    additionalWidth = width;
}

QPoint OverviewPanel::GetMaximumSizes() const
{
    return QPoint(maxWidth, maxHeight);
}

void OverviewPanel::ControlOverviewSizes()
{
    panelWidth = std::min(panelWidth, maxWidth);
    panelHeight = std::min(panelHeight, maxHeight);
    if (imageRatio > 0)
    {
        panelWidth = std::min(panelWidth, static_cast<int>(imageRatio * panelHeight));
        panelHeight = std::min(panelHeight, static_cast<int>(panelWidth / imageRatio));
    }
    if (parentWidget())
    {
        panelX = parentWidget()->width() - panelWidth - additionalWidth - EDGE_MARGIN;
        panelY = parentWidget()->height() - panelHeight - EDGE_MARGIN;
    }
}

void OverviewPanel::mousePressEvent(QMouseEvent* event)
{
    pressX = event->x();
    pressY = event->y();
    panelWidth = pressGeometryWidth = width();
    panelHeight = pressGeometryHeight = height();
    panelX = pressGeometryX = x();
    panelY = pressGeometryY = y();
}

void OverviewPanel::ResizeHorizontally(int x)
{
    const int d = std::abs(x - pressX);
    if (x < pressX && panelWidth < maxWidth)
    {
        panelWidth += d;
        panelX -= d;
    }
    else if (x >= pressX && panelWidth >= minWidth)
    {
        panelWidth -= d;
        panelX += d;
    }
}

void OverviewPanel::ResizeVertically(int y)
{
    const int d = std::abs(y - pressY);
    if (y < pressY && panelHeight < maxHeight)
    {
        panelHeight += d;
        panelY -= d;
    }
    else if (y >= pressY && panelHeight >= minHeight)
    {
        panelHeight -= d;
        panelY += d;
    }
}

void OverviewPanel::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(Qt::SizeFDiagCursor);
    if (event->buttons() != Qt::LeftButton || event->x() == 0)
    {
        return;
    }
    ResizeHorizontally(event->x());
    ResizeVertically(event->y());
    ControlOverviewSizes();
    if (panelWidth < SMALLEST_SIDE || panelHeight < SMALLEST_SIDE)
    {
        panelX = pressGeometryX;
        panelY = pressGeometryY;
        panelWidth = pressGeometryWidth;
        panelHeight = pressGeometryHeight;
    }
    setGeometry(panelX, panelY, panelWidth, panelHeight);
}
