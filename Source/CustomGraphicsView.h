#ifndef TARVELLO_CUSTOMGRAPHICSVIEW_H
#define TARVELLO_CUSTOMGRAPHICSVIEW_H

#include <QGraphicsView>
#include <QMenu>
#include <QPen>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSize>

class QAction;
class QGraphicsScene;
class DefectOverlayItem;
class SceneRectItem;

// The image view's mouse tool: 0 grab (pan), 1 rectangle add, 2 erase.
using CursorMode = int;

namespace CursorModes {
constexpr CursorMode GRAB = 0;
constexpr CursorMode RECTANGLE_ADD = 1;
constexpr CursorMode ERASE = 2;
} // namespace CursorModes

// The main image view: zoom and pan, pixel tool tips, marking and erasing defects with the mouse, and one
// overlay rectangle per listed defect (all in one item), kept in the order of the defect list's signals.
class CustomGraphicsView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit CustomGraphicsView(QWidget* parent = nullptr);
    ~CustomGraphicsView() override;

    void setScene(QGraphicsScene* scene);
    void SetSizes(int width, int height);
    void ChangeCurrentCursor(int cursor);
    double ReturnCurrentScale() const;
    void ScaleRectToSmallImg();
    QRectF GetRectToOverview();
    void UpdateSceneRectFromMinimap(int x, int y);
    // Back to scale 1 when the view's scale could not show an image (zero or not finite).
    void ResetViewIfUnusable();

public slots:
    void ZoomingIn();
    void ZoomingOut();
    void ResetView();
    void GoToPixel(QPointF point);
    void ShowHideRects(int state);
    void AddNewRectToScene(const QRect& rect, int type);
    void DeleteSceneRect(int index);
    void RemoveAllRects();
    void MovePixelRects(QRect& rect, int type, int index);
    void SavePixFunc();
    void SlidersMoved();
    void SetStrings();

signals:
    void SendPressedMousePos(QPointF& point, int width, int height, int type);
    void SendDeleteSignal(QPointF point);
    void SendScaleFactor(double scale);
    void SendUpdateView();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    void SetViewportOpaque(bool opaque);
    // The background Qt paints for a widget before its paint event: its palette's, then its style's.
    static void PaintWidgetBackground(QPainter* painter, QWidget* widget);
    // The viewport pixels that an opaque image of the scene covers whole: no background needs them.
    QRegion CoveredByOpaqueImages(const QRectF& sceneRect) const;
    bool SceneHasImage() const;
    double ZoomLimit() const;
    void ZoomInStep();
    void ZoomOutStep();
    void ResetScale();
    bool IsInsideImage(const QPointF& point) const;
    bool IsImagePixel(const QPointF& point) const;
    void UpdateBand(const QPointF& scenePos);
    void ClassifyBand(const QPointF& releaseScenePos);
    SceneRectItem* Band();
    void RemoveBandFromScene();
    DefectOverlayItem* Overlay();
    void ShowOverlay();
    void HideOverlay();
    bool HasMark(int index) const;

    double zoomStep = 1.25;
    double totalScale = 1.0;
    int cursorMode = CursorModes::GRAB;
    bool rectsHidden = false;
    int grabLastX = 0;
    int grabLastY = 0;
    double visibleWidth = 0;
    double visibleHeight = 0;
    int bandStartX = 0;
    int bandStartY = 0;
    bool bandStartInImage = false;
    QPointer<QGraphicsScene> currentScene;
    QSize imageSize;
    QPointF lastMoveScenePos;
    QPointF contextScenePos;
    QPen newPen;
    QPen cameraPen;
    QMenu contextMenu;
    QAction* saveAction = nullptr;
    QAction* resetAction = nullptr;
    // Created on demand: the scene deletes it when it is cleared during a drag.
    SceneRectItem* rubberBand = nullptr;
    // Created on demand: the scene deletes it (and its marks) when it is cleared.
    DefectOverlayItem* overlay = nullptr;
};

#endif
