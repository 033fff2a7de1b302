#include "CustomListView.h"

#include "CamerasList.h"
#include "DpcMarker.h"
#include "ToolTipFitter.h"

#include <QMouseEvent>
#include <QHelpEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// A row is never wider than the list: a longer camera name is wrapped or shortened, and its text keeps
// clear of the row's badge.
class RowInViewDelegate : public QStyledItemDelegate
{
public:
    explicit RowInViewDelegate(QListView* view) : QStyledItemDelegate(view), view(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int badge = BadgeWidth(index);
        QStyleOptionViewItem beside(option);
        beside.rect.setWidth(std::max(1, view->viewport()->width() - badge));
        QSize hint = QStyledItemDelegate::sizeHint(beside, index);
        hint.setWidth(std::min(hint.width() + badge, view->viewport()->width()));
        return hint;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem beside(option);
        beside.rect.setRight(option.rect.right() - BadgeWidth(index));
        QStyledItemDelegate::paint(painter, beside, index);
    }

    // A name shortened to the row's width is shown whole under the mouse.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* itemView, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, itemView, option, index);
        ToolTipFitter::ShowText(event->globalPos(), index.data(Qt::DisplayRole).toString(), itemView);
        return true;
    }

private:
    int BadgeWidth(const QModelIndex& index) const
    {
        const QWidget* badge = view->indexWidget(index);
        return badge ? badge->minimumSizeHint().width() : 0;
    }

    QListView* view;
};

} // namespace

CustomListView::CustomListView(QWidget* parent) : QListView(parent), camerasList(new CamerasList(this))
{
    setModel(camerasList);
    // The panel may be narrower than a camera's name; the rows follow its width.
    setWordWrap(true);
    setResizeMode(QListView::Adjust);
    // Cameras of one batch differ at the end of their serials and IDs: a line too long for the row keeps its
    // beginning and its end.
    setTextElideMode(Qt::ElideMiddle);
    setItemDelegate(new RowInViewDelegate(this));
    connect(camerasList, SIGNAL(SendDpcSupportedIndex(const QModelIndex&)), this,
            SLOT(SetDpcReadyMarks(const QModelIndex&)));
    connect(camerasList, SIGNAL(ClearMarkersVectorSignal()), this, SLOT(ClearMarkersVector()));
    connect(camerasList, SIGNAL(ClearMarkerSignal(const QModelIndex&)), this,
            SLOT(DeleteDpcReadyMark(const QModelIndex&)));
    setStyleSheet("QListView{ border:none; font-size:12px; } QListView::item{font-weight: bold; "
                  "border-radius:4px; color:gray;} QListView::item:hover{ color:white; }");
}

CustomListView::~CustomListView()
{
    ClearMarkersVector();
}

CamerasList* CustomListView::GetCamerasList()
{
    return camerasList;
}

void CustomListView::SetDpcReadyMarks(const QModelIndex& index)
{
    setIndexWidget(index, new DpcMarker);
}

void CustomListView::DeleteDpcReadyMark(const QModelIndex& index)
{
    setIndexWidget(index, nullptr);
}

void CustomListView::ClearMarkersVector()
{
    clearSelection();
    viewport()->update();
    reset();
}

void CustomListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    // The list view lays its rows out later for new rows; placing the badges now would lay out every row
    // once per inserted row, and a rebuild inserts them one by one. The later layout places the badges.
    insertingRows = true;
    QListView::rowsInserted(parent, start, end);
    insertingRows = false;
}

void CustomListView::updateEditorGeometries()
{
    if (!insertingRows)
        QListView::updateEditorGeometries();
}

void CustomListView::mousePressEvent(QMouseEvent* event)
{
    QListView::mousePressEvent(event);
    // The row under the pointer, not the current one: a click on blank space below the rows picks nothing.
    const QModelIndex clicked = indexAt(event->pos());
    if (clicked.isValid() && clicked.row() != -1 && camerasList->rowCount() > 0)
    {
        const CamerasInfo* entry = camerasList->GetCamerasList()->at(clicked.row());
        emit SendCurrentIndex(clicked.row(), entry->id);
    }
    clearSelection();
}
