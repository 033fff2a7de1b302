#include "CustomListView.h"

#include "CamerasList.h"
#include "DpcMarker.h"

#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// A row is never wider than the list: a longer camera name is wrapped or shortened, and the badge of its
// row stays in view.
class RowInViewDelegate : public QStyledItemDelegate
{
public:
    explicit RowInViewDelegate(QListView* view) : QStyledItemDelegate(view), view(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        hint.setWidth(std::min(hint.width(), view->viewport()->width()));
        return hint;
    }

private:
    QListView* view;
};

} // namespace

CustomListView::CustomListView(QWidget* parent) : QListView(parent), camerasList(new CamerasList(this))
{
    setModel(camerasList);
    // The panel may be narrower than a camera's name; the rows follow its width.
    setWordWrap(true);
    setResizeMode(QListView::Adjust);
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
