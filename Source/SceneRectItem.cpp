/*
 * Runs the callback given at construction from the destructor, unless it was empty or Detach has
 * cleared it.
 */
#include "SceneRectItem.h"

#include <utility>

SceneRectItem::SceneRectItem(const QRectF& rect, DestroyedCallback onDestroyed)
    : QGraphicsRectItem(rect), onDestroyed(std::move(onDestroyed))
{
}

SceneRectItem::~SceneRectItem()
{
    if (onDestroyed)
    {
        onDestroyed(this);
    }
}

void SceneRectItem::Detach()
{
    onDestroyed = nullptr;
}
