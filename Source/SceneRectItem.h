#ifndef TARVELLO_SCENERECTITEM_H
#define TARVELLO_SCENERECTITEM_H

#include <QGraphicsRectItem>

#include <functional>

// A rectangle item that tells its owner when it is destroyed, so that an owner whose items may also be
// deleted by the scene (QGraphicsScene::clear) never keeps a dangling pointer.
class SceneRectItem : public QGraphicsRectItem
{
public:
    using DestroyedCallback = std::function<void(SceneRectItem*)>;

    SceneRectItem(const QRectF& rect, DestroyedCallback onDestroyed);
    ~SceneRectItem() override;

    // The owner deletes the item itself and needs no notice.
    void Detach();

private:
    DestroyedCallback onDestroyed;
};

#endif
