#ifndef TARVELLO_DEFECTOVERLAYITEM_H
#define TARVELLO_DEFECTOVERLAYITEM_H

#include <QGraphicsItem>
#include <QImage>
#include <QPen>
#include <QRect>
#include <QSizeF>
#include <QTransform>

#include <functional>
#include <vector>

// Every listed defect's rectangle in one scene item. One item per defect made each live frame repaint a
// million items; this one draws its rectangles into a picture of the view's size that is redrawn only when
// the marks or the view's mapping change, and each frame copies the exposed part of that picture.
class DefectOverlayItem : public QGraphicsItem
{
public:
    struct Mark
    {
        QRect rect;
        int type;
    };
    using DestroyedCallback = std::function<void()>;

    DefectOverlayItem(const QPen& newPen, const QPen& cameraPen, DestroyedCallback onDestroyed);
    ~DefectOverlayItem() override;

    // The owner deletes the item itself and needs no notice.
    void Detach();

    void Append(const QRect& rect, int type);
    void Remove(int index);
    void Replace(int index, const QRect& rect, int type);
    void Clear();
    int Count() const;
    const Mark& At(int index) const;
    // Type 0 marks added here, type 1 marks read from the camera; other types keep the default pen.
    QPen PenOf(int type) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void Changed(const Mark& mark);
    bool CacheFits(const QTransform& deviceTransform, const QSizeF& deviceSize, qreal ratio) const;
    void RenderCache(const QTransform& deviceTransform, const QSizeF& deviceSize, qreal ratio);
    bool PutAsPixel(QImage& image, const QTransform& deviceTransform, const Mark& mark) const;

    QPen newPen;
    QPen cameraPen;
    DestroyedCallback onDestroyed;
    std::vector<Mark> marks;
    QRectF bounds;
    QImage cache;
    QTransform cacheTransform;
    bool cacheValid = false;
};

#endif
