/*
 * Computes where the overview panel sits and how large it is, and lets the operator resize it by
 * dragging. A press records the geometry, each move adjusts the working size and position,
 * ControlOverviewSizes clamps them and anchors the panel again, and setGeometry applies the
 * result. PlaceInImageArea takes the other path, from a requested size shrunk to the image area.
 * Both paths share the panel fields and record the chosen size. Maximum sizes have to be set
 * before a drag, since their initial zero would clamp the panel to nothing.
 */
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
    // Tracking delivers moves without a pressed button, which lets the resize cursor appear on
    // plain hovering.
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

// The limits come first and the ratio last, because the ratio step only shrinks and so cannot
// break a limit. With a ratio of 1.5, a size of 600 x 300 becomes 450 x 300.
void OverviewPanel::ControlOverviewSizes()
{
    panelWidth = std::min(panelWidth, maxWidth);
    panelHeight = std::min(panelHeight, maxHeight);
    if (!imageArea.isEmpty())
    {
        panelWidth = std::min(panelWidth, imageArea.width() - 2 * EDGE_MARGIN);
        panelHeight = std::min(panelHeight, imageArea.height() - 2 * EDGE_MARGIN);
    }
    if (imageRatio > 0)
    {
        panelWidth = std::min(panelWidth, static_cast<int>(imageRatio * panelHeight));
        panelHeight = std::min(panelHeight, static_cast<int>(panelWidth / imageRatio));
    }
    AnchorToBottomRight();
}

void OverviewPanel::AnchorToBottomRight()
{
    // The image area, where known, is what the panel sits in: the parent's panels beside it vary in width.
    if (!imageArea.isEmpty())
    {
        panelX = imageArea.x() + imageArea.width() - panelWidth - EDGE_MARGIN;
        panelY = imageArea.y() + imageArea.height() - panelHeight - EDGE_MARGIN;
    }
    else if (parentWidget())
    {
        panelX = parentWidget()->width() - panelWidth - additionalWidth - EDGE_MARGIN;
        panelY = parentWidget()->height() - panelHeight - EDGE_MARGIN;
    }
}

void OverviewPanel::SetImageArea(const QRect& area)
{
    imageArea = area;
}

QSize OverviewPanel::FitIntoImageArea(const QSize& size) const
{
    if (imageArea.isEmpty() || size.isEmpty())
        return size;
    const int roomWidth = std::max(0, imageArea.width() - 2 * EDGE_MARGIN);
    const int roomHeight = std::max(0, imageArea.height() - 2 * EDGE_MARGIN);
    if (size.width() <= roomWidth && size.height() <= roomHeight)
        return size;
    // The tighter side decides, so the proportions survive: 800 x 400 in a room of 400 x 300 gives
    // the factors 0.5 and 0.75, and the result is 400 x 200.
    const double factor = std::min(static_cast<double>(roomWidth) / size.width(),
                                   static_cast<double>(roomHeight) / size.height());
    return QSize(static_cast<int>(size.width() * factor), static_cast<int>(size.height() * factor));
}

bool OverviewPanel::PlaceInImageArea(const QSize& size)
{
    // The requested size is kept unshrunk, so a caller can ask for it again once the area has
    // grown.
    chosenSize = size;
    const QSize fitted = FitIntoImageArea(size);
    panelWidth = fitted.width();
    panelHeight = fitted.height();
    AnchorToBottomRight();
    setGeometry(panelX, panelY, panelWidth, panelHeight);
    // A panel smaller than this cannot be read or resized; a smaller chosen size is shown as it is.
    return !fitted.isEmpty() && fitted.width() >= std::min(SMALLEST_SIDE, size.width()) &&
           fitted.height() >= std::min(SMALLEST_SIDE, size.height());
}

QSize OverviewPanel::GetChosenSize() const
{
    return chosenSize;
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
    // The right edge stays put, so moving left of the press point widens the panel. Pressed at 5
    // and now at 2, the width grows by 3 and the left edge moves 3 to the left.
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
    // Only the left button held alone resizes; other moves just set the cursor.
    if (event->buttons() != Qt::LeftButton || event->x() == 0)
    {
        return;
    }
    ResizeHorizontally(event->x());
    ResizeVertically(event->y());
    ControlOverviewSizes();
    // Falling below the smallest side on either axis, also through the ratio, brings back the
    // whole geometry of the press, so size and position stay consistent.
    if (panelWidth < SMALLEST_SIDE || panelHeight < SMALLEST_SIDE)
    {
        panelX = pressGeometryX;
        panelY = pressGeometryY;
        panelWidth = pressGeometryWidth;
        panelHeight = pressGeometryHeight;
    }
    setGeometry(panelX, panelY, panelWidth, panelHeight);
    chosenSize = QSize(panelWidth, panelHeight);
}
