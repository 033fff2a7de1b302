/*
 * Shows an image scene and turns mouse, wheel and menu input into zooming, scrolling and pixel
 * selections reported by signals. ChangeCurrentCursor sets the mode the mouse handlers switch on;
 * in rectangle mode press, move and release start, stretch and classify one rubber band.
 * totalScale repeats the view's transform as a number, and visibleWidth and visibleHeight derive
 * from it, so a zoom must change them all together. The marks share one overlay item, which hiding
 * takes out of the scene without losing them. drawBackground fills the viewport pixels that no
 * opaque image covers.
 */
#include "CustomGraphicsView.h"

#include "DefectOverlayItem.h"
#include "SceneRectItem.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const int ZOOMING_MAX_FACTOR = 20;
// Lies outside the shape codes 0 to 3 that ClassifyBand sends.
const int NO_TYPE = -1;

const QColor NEW_DEFECT_COLOR(57, 130, 223);
const QColor CAMERA_DEFECT_COLOR(37, 171, 37);

// The marks and the band lie above the image whatever the order in which items enter the scene: the
// window puts its image item back into the scene at every camera start, after marks that stayed.
const qreal MARKS_Z = 1.0;

const char* const MENU_STYLE =
    "QMenu{background-color:rgb(46,47,48); color: rgb(219,219,219); font-size:11px; border:none;} "
    "QMenu::item:selected{background-color:rgb(66,67,68);}  ";

// Both pens get setWidth(0) before an item receives them; Qt then draws them one device pixel wide
// at any zoom.
QPen makeDefectPen(const QColor& color)
{
    return QPen(QBrush(color), 0.05, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

CustomGraphicsView::CustomGraphicsView(QWidget* parent)
    : QGraphicsView(parent), newPen(makeDefectPen(NEW_DEFECT_COLOR)), cameraPen(makeDefectPen(CAMERA_DEFECT_COLOR))
{
    saveAction = new QAction(&contextMenu);
    resetAction = new QAction(&contextMenu);
    // Needs both actions to exist, as it sets their texts.
    SetStrings();
    connect(saveAction, &QAction::triggered, this, &CustomGraphicsView::SavePixFunc);
    connect(resetAction, &QAction::triggered, this, &CustomGraphicsView::ResetView);
    contextMenu.addAction(saveAction);
    contextMenu.addAction(resetAction);
    contextMenu.setStyleSheet(MENU_STYLE);
    // Without tracking, moves arrive only while a button is down and the coordinate tooltip would
    // not follow a free pointer.
    setMouseTracking(true);
    // sliderMoved comes from the operator's dragging only, not from setValue(); code here that
    // scrolls by itself emits SendUpdateView where listeners need it.
    connect(horizontalScrollBar(), &QScrollBar::sliderMoved, this, &CustomGraphicsView::SlidersMoved);
    connect(verticalScrollBar(), &QScrollBar::sliderMoved, this, &CustomGraphicsView::SlidersMoved);
}

CustomGraphicsView::~CustomGraphicsView()
{
    delete saveAction;
    delete resetAction;
    // The view frees both items itself, because they may be outside any scene at this point. A
    // pointer already cleared by its callback is skipped.
    if (overlay)
    {
        overlay->Detach();
        delete overlay;
    }
    if (rubberBand)
    {
        rubberBand->Detach();
        delete rubberBand;
    }
}

// The base function is not virtual: a call through a QGraphicsView pointer would bypass this one
// and leave currentScene and the opaque flag unchanged.
void CustomGraphicsView::setScene(QGraphicsScene* scene)
{
    // Otherwise the end of a former scene would switch off the opaque flag while the new scene is
    // showing.
    if (currentScene)
        disconnect(currentScene, &QObject::destroyed, this, nullptr);
    currentScene = scene;
    QGraphicsView::setScene(scene);
    // With a scene the view paints every viewport pixel itself (drawBackground), so the window and its
    // panels under the viewport need not paint for each live frame. Without one nothing would paint it.
    SetViewportOpaque(scene != nullptr);
    if (scene)
        connect(scene, &QObject::destroyed, this, [this] { SetViewportOpaque(false); });
}

void CustomGraphicsView::SetViewportOpaque(bool opaque)
{
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void CustomGraphicsView::drawBackground(QPainter* painter, const QRectF& rect)
{
    // What Qt painted before under an opaque image: the view's background, then the viewport's own.
    QWidget* port = viewport();
    painter->save();
    // The painter arrives in scene coordinates; the widget backgrounds and the clip region are in
    // viewport pixels.
    painter->resetTransform();
    // Growing the mapped rectangle by one pixel per side makes up for rounding in mapFromScene;
    // the intersection keeps it within the viewport.
    const QRegion uncovered = QRegion(mapFromScene(rect).boundingRect().adjusted(-1, -1, 1, 1) & port->rect()) -
                              CoveredByOpaqueImages(rect);
    painter->setClipRegion(uncovered, Qt::IntersectClip);
    // The view's background is laid out from the view's own corner. With the viewport at (1, 1),
    // the view's pixel (1, 1) has to land on viewport pixel (0, 0).
    painter->translate(-port->pos());
    PaintWidgetBackground(painter, this);
    painter->translate(port->pos());
    PaintWidgetBackground(painter, port);
    // Brings back the scene transform and the old clip, which the base call and the drawing of the
    // items rely on.
    painter->restore();
    QGraphicsView::drawBackground(painter, rect);
}

void CustomGraphicsView::PaintWidgetBackground(QPainter* painter, QWidget* widget)
{
    if (widget->autoFillBackground())
        painter->fillRect(widget->rect(), widget->palette().brush(widget->backgroundRole()));
    if (widget->testAttribute(Qt::WA_StyledBackground))
    {
        QStyleOption option;
        option.initFrom(widget);
        widget->style()->drawPrimitive(QStyle::PE_Widget, &option, painter, widget);
    }
}

// Returns a region in viewport pixels that must err on the small side: a pixel left out is merely
// painted twice, while one claimed wrongly would keep stale content.
QRegion CustomGraphicsView::CoveredByOpaqueImages(const QRectF& sceneRect) const
{
    QRegion covered;
    if (!scene())
        return covered;
    for (QGraphicsItem* item : scene()->items(sceneRect))
    {
        const auto* image = dynamic_cast<const QGraphicsPixmapItem*>(item);
        if (!image || image->pixmap().isNull() || image->pixmap().hasAlphaChannel() || !image->isVisible() ||
            image->effectiveOpacity() < 1.0 || image->graphicsEffect())
            continue;
        const QTransform toViewport = image->sceneTransform() * viewportTransform();
        // Rotated, sheared or mirrored images are not counted; the rest map to upright rectangles.
        if (toViewport.type() > QTransform::TxScale || toViewport.m11() <= 0 || toViewport.m22() <= 0)
            continue;
        const QRectF mapped = toViewport.mapRect(QRectF(image->offset(), image->pixmap().size()));
        // Only pixels inside the image as a whole: the image paints a pixel whose centre it covers.
        const QPoint topLeft(int(std::ceil(mapped.left())), int(std::ceil(mapped.top())));
        // QRect includes its bottom-right corner, hence the -1. An image mapped to 10.4 up to 20.6
        // counts as pixels 11 to 19.
        const QPoint bottomRight(int(std::floor(mapped.right())) - 1, int(std::floor(mapped.bottom())) - 1);
        covered += QRect(topLeft, bottomRight);
    }
    return covered;
}

void CustomGraphicsView::SetSizes(int width, int height)
{
    imageSize = QSize(width, height);
}

void CustomGraphicsView::ChangeCurrentCursor(int cursor)
{
    cursorMode = cursor;
    switch (cursor)
    {
    case CursorModes::GRAB:
        setCursor(Qt::OpenHandCursor);
        break;
    case CursorModes::RECTANGLE_ADD:
    case CursorModes::ERASE:
        setCursor(Qt::CrossCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

double CustomGraphicsView::ReturnCurrentScale() const
{
    return totalScale;
}

// Gives the visible part in scene units: a view 800 wide at scale 4 shows 200. Call it after each
// change of totalScale, since ZoomOutStep decides by these sizes.
void CustomGraphicsView::ScaleRectToSmallImg()
{
    visibleHeight = height() / totalScale;
    visibleWidth = width() / totalScale;
}

// pos() serves as an arbitrary viewport point that is mapped and then taken back to the origin. At
// x 100, scale 4 and a left edge at scene 50, it maps to 75, and 75 - 100 / 4 gives 50.
QRectF CustomGraphicsView::GetRectToOverview()
{
    const QPoint position = pos();
    const QPointF mapped = mapToScene(position);
    const double left = static_cast<int>(mapped.x()) - position.x() / totalScale;
    const double top = static_cast<int>(mapped.y()) - position.y() / totalScale;
    return QRectF(left, top, visibleWidth, visibleHeight);
}

// Takes scene coordinates, while scroll bars count scaled pixels: x 50 at scale 4 becomes 200.
// setValue() keeps the result within the bar's range.
void CustomGraphicsView::UpdateSceneRectFromMinimap(int x, int y)
{
    horizontalScrollBar()->setValue(static_cast<int>(totalScale * x));
    verticalScrollBar()->setValue(static_cast<int>(totalScale * y));
}

bool CustomGraphicsView::SceneHasImage() const
{
    // Before the first frame the scene holds an empty picture: its zoom limit would be 0.
    return currentScene && !currentScene->items().isEmpty() && currentScene->width() > 0 &&
           currentScene->height() > 0;
}

// Leaves a usable zoom alone; a scale that is NaN, infinite, zero or negative, or a singular
// transform, falls back to scale 1.
void CustomGraphicsView::ResetViewIfUnusable()
{
    if (std::isfinite(totalScale) && totalScale > 0 && transform().isInvertible())
        return;
    ResetView();
}

// A 640 x 512 scene gives 640 / 20 = 32. This and both step methods use currentScene unchecked, so
// callers ask SceneHasImage() first.
double CustomGraphicsView::ZoomLimit() const
{
    return std::max(currentScene->width(), currentScene->height()) / static_cast<double>(ZOOMING_MAX_FACTOR);
}

void CustomGraphicsView::ZoomInStep()
{
    // Tested before scaling, so the last step may end above the limit by less than one zoomStep.
    if (totalScale < ZoomLimit())
    {
        scale(zoomStep, zoomStep);
        totalScale *= zoomStep;
        ScaleRectToSmallImg();
    }
}

void CustomGraphicsView::ZoomOutStep()
{
    // Stops once the whole scene fits into the visible size stored by the last scale change.
    if (currentScene->width() > visibleWidth || currentScene->height() > visibleHeight)
    {
        scale(1 / zoomStep, 1 / zoomStep);
        totalScale /= zoomStep;
        ScaleRectToSmallImg();
    }
}

// Emits nothing, so that callers which zoom further report only the final scale.
void CustomGraphicsView::ResetScale()
{
    resetTransform();
    visibleHeight = height();
    visibleWidth = width();
    totalScale = 1.0;
}

void CustomGraphicsView::ZoomingIn()
{
    if (!SceneHasImage())
    {
        return;
    }
    ZoomInStep();
    emit SendScaleFactor(totalScale);
}

void CustomGraphicsView::ZoomingOut()
{
    if (!SceneHasImage())
    {
        return;
    }
    ZoomOutStep();
    emit SendScaleFactor(totalScale);
}

void CustomGraphicsView::ResetView()
{
    ResetScale();
    emit SendScaleFactor(totalScale);
}

void CustomGraphicsView::GoToPixel(QPointF point)
{
    // An empty scene would give a zoom factor of 0 and a singular transform.
    if (!SceneHasImage())
    {
        return;
    }
    ResetScale();
    // Half a pixel more aims at the middle of the pixel instead of its top-left corner.
    centerOn(point.x() + 0.5, point.y() + 0.5);
    // A 640 x 512 scene gets factor 64, twice ZoomLimit(), so zooming in does nothing from here.
    const double factor = std::max(currentScene->width(), currentScene->height()) / 10.0;
    scale(factor, factor);
    totalScale *= factor;
    ScaleRectToSmallImg();
    emit SendScaleFactor(totalScale);
}

// Unlike IsImagePixel, this leaves out points lying exactly on the left or top edge, at coordinate
// 0.
bool CustomGraphicsView::IsInsideImage(const QPointF& point) const
{
    return point.x() > 0 && point.x() < imageSize.width() && point.y() > 0 && point.y() < imageSize.height();
}

// Expects the unrounded point: a cast to int would first turn -0.4 into 0, a valid pixel.
bool CustomGraphicsView::IsImagePixel(const QPointF& point) const
{
    return point.x() >= 0 && point.x() < imageSize.width() && point.y() >= 0 && point.y() < imageSize.height();
}

// Creates the item on first use and again after the callback has cleared the pointer.
SceneRectItem* CustomGraphicsView::Band()
{
    if (!rubberBand)
    {
        rubberBand = new SceneRectItem(QRectF(0, 0, 0, 0), [this](SceneRectItem*) { rubberBand = nullptr; });
        rubberBand->setZValue(MARKS_Z);
    }
    return rubberBand;
}

// removeItem() hands ownership back to the view, which keeps the emptied item for the next drag.
void CustomGraphicsView::RemoveBandFromScene()
{
    if (!rubberBand)
    {
        return;
    }
    if (rubberBand->scene())
    {
        rubberBand->scene()->removeItem(rubberBand);
    }
    rubberBand->setRect(0, 0, 0, 0);
}

void CustomGraphicsView::mousePressEvent(QMouseEvent* event)
{
    const QPointF scenePos = mapToScene(event->pos());
    switch (cursorMode)
    {
    case CursorModes::GRAB:
        if (event->button() == Qt::LeftButton)
        {
            grabLastX = event->x();
            grabLastY = event->y();
            setCursor(Qt::ClosedHandCursor);
        }
        break;
    case CursorModes::RECTANGLE_ADD:
        bandStartX = static_cast<int>(scenePos.x());
        bandStartY = static_cast<int>(scenePos.y());
        // Remembered for the release: a drag that begins outside the image reports nothing, even
        // if it ends inside.
        bandStartInImage = IsImagePixel(scenePos);
        newPen.setWidth(0);
        Band()->setPen(newPen);
        Band()->setRect(0, 0, 0, 0);
        if (currentScene && !Band()->scene())
        {
            currentScene->addItem(Band());
        }
        setCursor(Qt::CrossCursor);
        break;
    case CursorModes::ERASE:
        setCursor(Qt::CrossCursor);
        if (IsImagePixel(scenePos))
        {
            emit SendDeleteSignal(scenePos);
        }
        break;
    default:
        break;
    }
}

// Spans start and pointer in whichever direction the drag goes. From (10, 10) to (7.9, 12.3), dx
// is 3 and dy is -2, which gives left 7, top 10, width 3 and height 2.
void CustomGraphicsView::UpdateBand(const QPointF& scenePos)
{
    const int dx = bandStartX - static_cast<int>(scenePos.x());
    const int dy = bandStartY - static_cast<int>(scenePos.y());
    const int left = dx > 0 ? bandStartX - dx : bandStartX;
    const int top = dy > 0 ? bandStartY - dy : bandStartY;
    Band()->setRect(left, top, std::abs(dx), std::abs(dy));
}

void CustomGraphicsView::mouseMoveEvent(QMouseEvent* event)
{
    lastMoveScenePos = mapToScene(event->pos());
    const bool onlyLeft = event->buttons() == Qt::LeftButton;
    if (cursorMode == CursorModes::GRAB && onlyLeft)
    {
        // Scrolls against the pointer so the image follows it: moving from 100 to 90 raises the
        // bar by 10.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + grabLastX - event->x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() + grabLastY - event->y());
        grabLastX = event->x();
        grabLastY = event->y();
        emit SendUpdateView();
    }
    else if (cursorMode == CursorModes::RECTANGLE_ADD && onlyLeft && IsInsideImage(lastMoveScenePos))
    {
        // Outside the image the band keeps its last shape.
        UpdateBand(lastMoveScenePos);
    }
    if (IsInsideImage(lastMoveScenePos))
    {
        QToolTip::showText(event->globalPos(), QString("x: %1\ny: %2")
                                                   .arg(static_cast<int>(lastMoveScenePos.x()))
                                                   .arg(static_cast<int>(lastMoveScenePos.y())));
    }
}

// Code 0 is a single pixel, 1 a band one pixel wide, 2 one pixel high and 3 anything larger. A
// drag from (10, 10) to (13, 12) sends width 3, height 2 and code 3; one to (13, 10) has height 0
// and sends nothing.
void CustomGraphicsView::ClassifyBand(const QPointF& releaseScenePos)
{
    const QRectF band = Band()->rect();
    const int w = static_cast<int>(band.width());
    const int h = static_cast<int>(band.height());
    const bool onStartPixel = static_cast<int>(releaseScenePos.x()) == bandStartX
        && static_cast<int>(releaseScenePos.y()) == bandStartY;
    QPointF point = onStartPixel ? QPointF(bandStartX, bandStartY) : band.topLeft();

    // A band without area marks nothing; released on the start pixel it is a click.
    int code = onStartPixel ? 0 : NO_TYPE;
    if (w > 0 && h > 0)
    {
        if (w == 1 && h == 1)
        {
            code = 0;
        }
        else if (w == 1)
        {
            code = 1;
        }
        else if (h == 1)
        {
            code = 2;
        }
        else
        {
            code = 3;
        }
    }

    if (code == NO_TYPE || !bandStartInImage)
    {
        return;
    }
    if (code == 0)
    {
        emit SendPressedMousePos(point, 1, 1, 0);
    }
    else
    {
        emit SendPressedMousePos(point, w, h, code);
    }
}

void CustomGraphicsView::mouseReleaseEvent(QMouseEvent* event)
{
    switch (cursorMode)
    {
    case CursorModes::GRAB:
        if (event->button() == Qt::LeftButton)
        {
            setCursor(Qt::OpenHandCursor);
        }
        break;
    case CursorModes::RECTANGLE_ADD:
        ClassifyBand(mapToScene(event->pos()));
        break;
    default:
        // Erasing happens at the press; its release has nothing to report.
        break;
    }
    // Comes after ClassifyBand, which still reads the rectangle that this call empties.
    RemoveBandFromScene();
}

void CustomGraphicsView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (cursorMode == CursorModes::GRAB && SceneHasImage())
    {
        const QPointF scenePos = mapToScene(event->pos());
        const double limit = ZoomLimit();
        // Starting from scale 1 makes the result exactly the limit, whatever the zoom was before.
        ResetScale();
        centerOn(scenePos);
        scale(limit, limit);
        totalScale *= limit;
        ScaleRectToSmallImg();
    }
    emit SendScaleFactor(totalScale);
}

void CustomGraphicsView::wheelEvent(QWheelEvent* event)
{
    // Mapped before zooming, because the step changes the transform; centerOn then brings this
    // point to the middle of the view.
    const QPointF scenePos = mapToScene(event->position().toPoint());
    if (SceneHasImage())
    {
        if (event->angleDelta().y() < 1)
        {
            ZoomOutStep();
        }
        else
        {
            ZoomInStep();
        }
        centerOn(scenePos);
    }
    emit SendScaleFactor(totalScale);
    emit SendUpdateView();
    event->accept();
}

void CustomGraphicsView::contextMenuEvent(QContextMenuEvent* event)
{
    setCursor(Qt::ArrowCursor);
    // Stored before exec(), which returns only after the menu has closed, so SavePixFunc already
    // needs it.
    contextScenePos = mapToScene(event->pos());
    contextMenu.exec(QCursor::pos());
}

void CustomGraphicsView::SavePixFunc()
{
    if (IsInsideImage(contextScenePos))
    {
        // Reports the same code as a click, but the position keeps its fraction, whereas
        // ClassifyBand sends whole pixels.
        emit SendPressedMousePos(contextScenePos, 1, 1, 0);
    }
}

void CustomGraphicsView::SlidersMoved()
{
    emit SendUpdateView();
}

void CustomGraphicsView::SetStrings()
{
    saveAction->setText(tr("Save current Pixel"));
    resetAction->setText(tr("Reset View"));
}

void CustomGraphicsView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        SetStrings();
        return;
    }
    QGraphicsView::changeEvent(event);
}

DefectOverlayItem* CustomGraphicsView::Overlay()
{
    if (!overlay)
    {
        // Set before the pens are handed to the constructor.
        newPen.setWidth(0);
        cameraPen.setWidth(0);
        overlay = new DefectOverlayItem(newPen, cameraPen, [this]() { overlay = nullptr; });
        overlay->setZValue(MARKS_Z);
    }
    return overlay;
}

void CustomGraphicsView::ShowOverlay()
{
    // Overlay() creates the item if needed, so the pointer used below is set. After a change of
    // scene, addItem() moves the item out of the former one.
    if (currentScene && Overlay()->scene() != currentScene)
    {
        currentScene->addItem(overlay);
    }
}

// The marks stay in the detached item and can still be added, moved or deleted.
void CustomGraphicsView::HideOverlay()
{
    if (overlay && overlay->scene())
    {
        overlay->scene()->removeItem(overlay);
    }
}

// False for every index until the first overlay exists, so a stale index is ignored by the
// callers.
bool CustomGraphicsView::HasMark(int index) const
{
    return overlay && index >= 0 && index < overlay->Count();
}

void CustomGraphicsView::AddNewRectToScene(const QRect& rect, int type)
{
    // Stored even while hidden, so the mark appears with the others at the next
    // ShowHideRects(Qt::Checked).
    Overlay()->Append(rect, type);
    if (!rectsHidden)
    {
        ShowOverlay();
    }
}

void CustomGraphicsView::DeleteSceneRect(int index)
{
    if (HasMark(index))
    {
        overlay->Remove(index);
    }
}

void CustomGraphicsView::RemoveAllRects()
{
    if (overlay)
    {
        overlay->Clear();
    }
}

void CustomGraphicsView::MovePixelRects(QRect& rect, int, int index)
{
    // A moved mark shows as one added here.
    if (HasMark(index))
    {
        overlay->Replace(index, rect, 0);
    }
}

// Qt::PartiallyChecked changes nothing.
void CustomGraphicsView::ShowHideRects(int state)
{
    if (state == Qt::Unchecked)
    {
        HideOverlay();
        rectsHidden = true;
    }
    else if (state == Qt::Checked)
    {
        ShowOverlay();
        rectsHidden = false;
    }
}
