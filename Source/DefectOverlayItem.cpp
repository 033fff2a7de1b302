/*
 * Keeps defect rectangles as marks and paints them through a cached picture in view coordinates.
 * Each change to the marks clears cacheValid and leads to a repaint; paint() then has RenderCache
 * draw the picture anew if CacheFits refuses it, and copies the exposed part. While rendering,
 * tiny marks can go in as single pixels through PutAsPixel and the rest as outlines. The bounds
 * grow with the marks, and only Clear() resets them.
 */
#include "DefectOverlayItem.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWidget>

#include <cmath>
#include <utility>

namespace {

// A cosmetic outline reaches up to a device pixel past its rectangle.
const qreal OUTLINE_MARGIN = 1.0;

} // namespace

DefectOverlayItem::DefectOverlayItem(const QPen& newPen, const QPen& cameraPen, DestroyedCallback onDestroyed)
    : newPen(newPen), cameraPen(cameraPen), onDestroyed(std::move(onDestroyed))
{
    // Without this flag exposedRect would be the whole bounding rectangle, and paint() would copy
    // more than needed.
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption);
}

DefectOverlayItem::~DefectOverlayItem()
{
    if (onDestroyed)
    {
        onDestroyed();
    }
}

void DefectOverlayItem::Detach()
{
    onDestroyed = nullptr;
}

void DefectOverlayItem::Append(const QRect& rect, int type)
{
    marks.push_back({rect, type});
    Changed(marks.back());
}

// The index must lie from 0 to Count() - 1. The bounds stay as they are, since a bounding
// rectangle may be larger than what is painted.
void DefectOverlayItem::Remove(int index)
{
    marks.erase(marks.begin() + index);
    cacheValid = false;
    update();
}

void DefectOverlayItem::Replace(int index, const QRect& rect, int type)
{
    marks[static_cast<size_t>(index)] = {rect, type};
    Changed(marks[static_cast<size_t>(index)]);
}

void DefectOverlayItem::Clear()
{
    marks.clear();
    marks.shrink_to_fit();
    // Must come before bounds changes, as the scene still needs the old area; it also schedules
    // that area's repaint.
    prepareGeometryChange();
    bounds = QRectF();
    cacheValid = false;
    cache = QImage();
}

int DefectOverlayItem::Count() const
{
    return static_cast<int>(marks.size());
}

const DefectOverlayItem::Mark& DefectOverlayItem::At(int index) const
{
    return marks.at(static_cast<size_t>(index));
}

QPen DefectOverlayItem::PenOf(int type) const
{
    if (type == 1)
    {
        return cameraPen;
    }
    if (type == 0)
    {
        return newPen;
    }
    return QPen();
}

QRectF DefectOverlayItem::boundingRect() const
{
    return bounds;
}

void DefectOverlayItem::Changed(const Mark& mark)
{
    cacheValid = false;
    // Grown as a rectangle item with the mark's pen would be: the scene's own rectangle depends on it.
    const qreal halfPen = PenOf(mark.type).widthF() / 2;
    // A type without its own pen has width 1, so a mark at 10,20 of 4 x 6 grows to 9.5,19.5 of 5 x
    // 7.
    const QRectF grown = QRectF(mark.rect).adjusted(-halfPen, -halfPen, halfPen, halfPen);
    if (!bounds.contains(grown))
    {
        prepareGeometryChange();
        bounds = bounds.isNull() ? grown : bounds.united(grown);
    }
    update();
}

bool DefectOverlayItem::CacheFits(const QTransform& deviceTransform, const QSizeF& deviceSize, qreal ratio) const
{
    return cacheValid && cacheTransform == deviceTransform && cache.devicePixelRatio() == ratio &&
           QSizeF(cache.size()) == deviceSize * ratio;
}

// Returns true when the mark is dealt with, also when it lies outside the image and nothing is
// written. At scale 0.1 a 4 x 4 mark at 123,57 measures 0.4 and lands at 12.3,5.7, so pixel 12,5
// is set.
bool DefectOverlayItem::PutAsPixel(QImage& image, const QTransform& deviceTransform, const Mark& mark) const
{
    // Far out of zoom a mark is smaller than a pixel: its outline would cover just the pixel it lies in.
    if ((mark.type != 0 && mark.type != 1) || deviceTransform.m11() * mark.rect.width() >= 1.0 ||
        deviceTransform.m22() * mark.rect.height() >= 1.0)
    {
        return false;
    }
    const QPointF at = deviceTransform.map(QPointF(mark.rect.topLeft()));
    // Uses floor, not a plain cast: -0.4 must become -1 and be refused, where a cast would give 0
    // and mark the first column.
    const int x = static_cast<int>(std::floor(at.x()));
    const int y = static_cast<int>(std::floor(at.y()));
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
    {
        const QRgb color = (mark.type == 1 ? cameraPen : newPen).color().rgb();
        reinterpret_cast<QRgb*>(image.scanLine(y))[x] = color;
    }
    return true;
}

void DefectOverlayItem::RenderCache(const QTransform& deviceTransform, const QSizeF& deviceSize, qreal ratio)
{
    cache = QImage((deviceSize * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    cache.setDevicePixelRatio(ratio);
    cache.fill(Qt::transparent);
    cacheTransform = deviceTransform;
    cacheValid = true;

    const QRectF visible = deviceTransform.inverted()
                               .mapRect(QRectF(QPointF(0, 0), deviceSize))
                               .adjusted(-OUTLINE_MARGIN, -OUTLINE_MARGIN, OUTLINE_MARGIN, OUTLINE_MARGIN);
    // PutAsPixel reads m11 and m22 as plain sizes and maps straight to image pixels, which holds
    // only without rotation, mirroring or a device ratio other than 1.
    const bool pixelsAllowed = ratio == 1.0 && deviceTransform.type() <= QTransform::TxScale &&
                               deviceTransform.m11() > 0 && deviceTransform.m22() > 0;

    QPainter painter(&cache);
    painter.setTransform(deviceTransform);
    // Runs of one type go to the painter together: a pen change per mark costs more than the drawing.
    std::vector<QRectF> run;
    int runType = 0;
    const auto flush = [&]() {
        if (!run.empty())
        {
            painter.setPen(PenOf(runType));
            painter.drawRects(run.data(), static_cast<int>(run.size()));
            run.clear();
        }
    };
    for (const Mark& mark : marks)
    {
        const QRectF rect(mark.rect);
        if (!visible.intersects(rect) || (pixelsAllowed && PutAsPixel(cache, deviceTransform, mark)))
        {
            continue;
        }
        if (mark.type != runType)
        {
            // Flushed before runType changes, because flush takes the pen from it.
            flush();
            runType = mark.type;
        }
        run.push_back(rect);
    }
    // The last run has no change of type after it to flush it.
    flush();
}

void DefectOverlayItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    if (marks.empty())
    {
        return;
    }
    const QTransform deviceTransform = painter->worldTransform();
    if (!widget)
    {
        // Rendered outside a view (scene to image): no view mapping to keep a picture for.
        for (const Mark& mark : marks)
        {
            painter->setPen(PenOf(mark.type));
            painter->drawRect(QRectF(mark.rect));
        }
        return;
    }
    const QSizeF deviceSize(widget->size());
    const qreal ratio = widget->devicePixelRatioF();
    if (!CacheFits(deviceTransform, deviceSize, ratio))
    {
        RenderCache(deviceTransform, deviceSize, ratio);
    }
    // Widened by a pixel for outlines and rounding, then cut to the widget, since the picture ends
    // there.
    const QRect exposed = deviceTransform.mapRect(option->exposedRect)
                              .toAlignedRect()
                              .adjusted(-1, -1, 1, 1)
                              .intersected(QRect(QPoint(0, 0), widget->size()));
    if (exposed.isEmpty())
    {
        return;
    }
    // The source is in picture pixels: at ratio 2, exposed 10,20 of 30 x 40 reads 20,40 of 60 x
    // 80.
    const QRectF source(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio);
    painter->save();
    // The picture is already in view coordinates, so the transform would otherwise apply twice;
    // restore() then gives the caller its painter state back.
    painter->setWorldTransform(QTransform());
    painter->drawImage(exposed, cache, source);
    painter->restore();
}
