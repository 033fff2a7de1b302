#include "CustomLabelView.h"

#include "ImageMiniature.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace {

QPen makeMarkPen(const QColor& color)
{
    return QPen(QBrush(color), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

CustomLabelView::CustomLabelView(QWidget* parent, int width, int height)
    : QLabel(parent), labelWidth(width), labelHeight(height), framePen(makeMarkPen(Qt::red)),
      cameraDefectPen(makeMarkPen(QColor(37, 171, 37))), newDefectPen(makeMarkPen(QColor(57, 130, 223)))
{
    // Moves then arrive with no button held too, which is why mouseMoveEvent asks dragging first.
    setMouseTracking(true);
    setAlignment(Qt::AlignCenter);
    // The shown pixmap must not become the label's minimum size, or the panel could never shrink.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void CustomLabelView::ChangeRect(float x, float y, float w, float h)
{
    visibleRectX = x;
    visibleRectY = y;
    visibleRectWidth = w;
    visibleRectHeight = h;
}

void CustomLabelView::UpdateScreenSizes(int width, int height)
{
    imageWidth = width;
    imageHeight = height;
}

// The scale is image pixels per shown pixel: an image 3072 wide shown 256 wide gives scaleX 12.
// The image sizes are doubles, so the quotient keeps its fraction. While no image is shown, the
// label's own size stands in.
void CustomLabelView::UpdateScaleFactor()
{
    const QSize shown = shownSize.isEmpty() ? size() : shownSize;
    // A zero scale means "unknown" and stops drawing; no division by zero.
    scaleX = shown.width() > 0 ? imageWidth / shown.width() : 0;
    scaleY = shown.height() > 0 ? imageHeight / shown.height() : 0;
}

void CustomLabelView::SetLabelSizes(int w, int h)
{
    labelWidth = w;
    labelHeight = h;
}

void CustomLabelView::UpdatePixelList(QVector<DefectInfo> pixelList)
{
    this->pixelList = std::move(pixelList);
}

void CustomLabelView::SetPixmap(const QPixmap& pix, const QImage& miniature)
{
    if (!isVisible())
    {
        pendingPixmap = pix;
        return;
    }
    pendingPixmap = QPixmap();
    Draw(pix, miniature);
}

void CustomLabelView::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    if (!pendingPixmap.isNull())
    {
        const QPixmap pix = pendingPixmap;
        pendingPixmap = QPixmap();
        Draw(pix);
    }
}

void CustomLabelView::Draw(const QPixmap& pix, const QImage& miniature)
{
    if (pix.isNull() || width() <= 0 || height() <= 0)
    {
        shownSize = QSize();
        clear();
        return;
    }
    // The frame and marks are drawn into a copy: the miniature belongs to the image buffer.
    const bool useMiniature = miniature.format() == QImage::Format_RGB32 &&
                              miniature.size() == ImageMiniature::SizeFor(pix.size(), size());
    QImage scaled = useMiniature
                        ? miniature.copy()
                        : pix.scaled(width(), height(), Qt::KeepAspectRatio, Qt::FastTransformation).toImage();
    // Grey or palette frames would turn the coloured frame and marks grey.
    if (scaled.format() != QImage::Format_RGB32 && scaled.format() != QImage::Format_ARGB32_Premultiplied)
    {
        scaled = scaled.convertToFormat(QImage::Format_RGB32);
    }
    shownSize = scaled.size();
    UpdateScaleFactor();
    if (scaleX > 0 && scaleY > 0)
    {
        {
            QPainter painter(&scaled);
            painter.setPen(framePen);
            painter.drawRect(static_cast<int>(visibleRectX / scaleX), static_cast<int>(visibleRectY / scaleY),
                             static_cast<int>(visibleRectWidth / scaleX), static_cast<int>(visibleRectHeight / scaleY));
        }
        DrawMarks(scaled);
    }
    setPixmap(QPixmap::fromImage(std::move(scaled)));
}

void CustomLabelView::DrawMarks(QImage& image)
{
    // Comparing data pointers is enough, without looking at the entries: markedList shares its
    // data with pixelList, and a later change to pixelList would detach it to a new address.
    const bool sameMarks = markLayer.size() == image.size() && markedList.constData() == pixelList.constData() &&
                           markedList.size() == pixelList.size() && markedScaleX == scaleX && markedScaleY == scaleY;
    if (!sameMarks)
    {
        markLayer = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
        markLayer.fill(Qt::transparent);
        DrawMarkLayer(markLayer);
        markedList = pixelList;
        markedScaleX = scaleX;
        markedScaleY = scaleY;
    }
    if (pixelList.isEmpty())
    {
        return;
    }
    QPainter painter(&image);
    painter.drawImage(0, 0, markLayer);
}

void CustomLabelView::DrawMarkLayer(QImage& image) const
{
    // A mark smaller than a miniature pixel is one pixel, written straight into the image: a detection
    // result holds tens of thousands of them. Larger marks go through the painter, in list order, since
    // the painter draws nothing for a rectangle without area.
    QPainter painter;
    int painterColor = -1;
    QRect previous;
    // -1 matches no colour, so a first mark at 0,0 without size, which equals the default QRect,
    // is not skipped as a repeat.
    int previousColor = -1;
    const QRect bounds = image.rect();
    const QRgb pixelColors[2] = {newDefectPen.color().rgb(), cameraDefectPen.color().rgb()};
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (const DefectInfo& defect : pixelList)
    {
        // Cluster rows of the list carry -1 in every field and have no place of their own.
        if (defect.x < 0 || defect.y < 0 || defect.width < 0 || defect.height < 0)
        {
            continue;
        }
        const int color = defect.color == 1 ? 1 : 0;
        // Truncates to miniature pixels: at scale 12 a 1 x 1 defect at 100,50 becomes 8,4 with
        // size 0 x 0, one pixel, while one 30 wide and 1 high becomes 2 x 0, a line from 8,4 to
        // 10,4.
        const QRect mark(static_cast<int>(defect.x / scaleX), static_cast<int>(defect.y / scaleY),
                         static_cast<int>(defect.width / scaleX), static_cast<int>(defect.height / scaleY));
        // Neighbouring defects often share one miniature pixel; the same mark twice changes nothing.
        if (mark == previous && color == previousColor)
        {
            continue;
        }
        previous = mark;
        previousColor = color;
        const QPen& pen = color == 1 ? cameraDefectPen : newDefectPen;
        if (mark.width() == 0 && mark.height() == 0)
        {
            // Single pixels are written past the painter, so it is ended first and begun again for
            // the next larger mark.
            if (painter.isActive())
            {
                painter.end();
            }
            // The raw write has no clipping, so a mark outside the image must be dropped here.
            if (bounds.contains(mark.topLeft()))
            {
                reinterpret_cast<QRgb*>(bits + mark.y() * bytesPerLine)[mark.x()] = pixelColors[color];
            }
            continue;
        }
        if (!painter.isActive())
        {
            painter.begin(&image);
            painterColor = -1;
        }
        if (painterColor != color)
        {
            painter.setPen(pen);
            painterColor = color;
        }
        if (mark.width() > 0 && mark.height() > 0)
        {
            painter.drawRect(mark);
        }
        else
        {
            painter.drawLine(mark.x(), mark.y(), mark.x() + mark.width(), mark.y() + mark.height());
        }
    }
}

// Repeats the placement QLabel uses for its pixmap: a 200 x 200 image in a 300 x 200 content area
// starts at 50,0. Mouse positions are relative to the label, so this is taken off them first.
QPoint CustomLabelView::ShownImageOffset() const
{
    if (shownSize.isEmpty())
    {
        return QPoint();
    }
    return QStyle::alignedRect(layoutDirection(), alignment(), shownSize, contentsRect()).topLeft();
}

void CustomLabelView::mousePressEvent(QMouseEvent*)
{
    setCursor(Qt::ClosedHandCursor);
    UpdateScaleFactor();
    dragging = true;
}

void CustomLabelView::mouseReleaseEvent(QMouseEvent*)
{
    setCursor(Qt::OpenHandCursor);
    dragging = false;
}

void CustomLabelView::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging || scaleX <= 0 || scaleY <= 0)
    {
        return;
    }
    const QPoint inImage = event->pos() - ShownImageOffset();
    // Centres the visible rectangle on the pointer: at scale 12, pointer 50,40 in the image and a
    // 200 x 100 rectangle give 500,430. Near the top left the result can be negative.
    emit SendNewRectPosition(static_cast<int>(scaleX * inImage.x() - visibleRectWidth / 2),
                             static_cast<int>(scaleY * inImage.y() - visibleRectHeight / 2));
    emit SendUpdateOverview();
}
