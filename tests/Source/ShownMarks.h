#ifndef TARVELLO_TESTS_SHOWNMARKS_H
#define TARVELLO_TESTS_SHOWNMARKS_H

#include "Source/DefectOverlayItem.h"

#include <QGraphicsScene>
#include <QPen>
#include <QRectF>

#include <vector>

// A defect mark as the image view shows it: in the scene, at its place, with its pen.
struct ShownMark
{
    QRectF rect;
    QPen pen;
};

// The marks of every overlay item that is in the scene, in list order.
inline std::vector<ShownMark> ShownMarks(const QGraphicsScene& scene)
{
    std::vector<ShownMark> marks;
    for (QGraphicsItem* item : scene.items(Qt::AscendingOrder))
    {
        const auto* overlay = dynamic_cast<const DefectOverlayItem*>(item);
        for (int i = 0; overlay && overlay->isVisible() && i < overlay->Count(); ++i)
        {
            const DefectOverlayItem::Mark& mark = overlay->At(i);
            marks.push_back({QRectF(mark.rect), overlay->PenOf(mark.type)});
        }
    }
    return marks;
}

#endif
