/*
 * Keeps the defect list as a tree for Qt's item views: the top level holds defects and clusters, a
 * defect holds its attribute rows, a cluster holds its pixels. Defects enter through appendDefect,
 * which refuses a taken origin, and leave through removeDefectItem, which frees it again. Both
 * also signal the matching rectangles, whose order follows the tree, so new rows go last and
 * removals are announced by position. The setup methods clear first and then fill the tree inside
 * one model reset.
 */
#include "TreeModel.h"

#include "TreeItem.h"

#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"

#include <boost/pointer_cast.hpp>

#include <algorithm>

#include <QColor>
#include <QPixmap>

const QString TreeModel::SEPARATOR = QStringLiteral("      ");

namespace {

const int EDIT_COLUMN = 3;
const int DELETE_COLUMN = 4;
// A record's color is 1 when it was read from the camera and 0 when it is new; appendDefect
// derives the row's new flag from it.
const int CAMERA_COLOR = 1;
const QColor NEW_DEFECT_COLOR(57, 130, 223);
const QColor CAMERA_DEFECT_COLOR(37, 171, 37);

// The range is half open: start 10 with length 3 covers 10, 11 and 12. The 64-bit parameters keep
// start + length from overflowing an int.
bool inRange(qint64 value, qint64 start, qint64 length)
{
    return start <= value && value < start + length;
}

} // namespace

TreeModel::TreeModel(QObject* parent)
    : QAbstractItemModel(parent), rootItem(createRootItem()), addedSinceSavedCount(0), editDeleteEnabled(true),
      resetting(false), iconsMade(false), defectListKnown(false)
{
}

// The root owns its children and they own theirs, so this frees the whole tree.
TreeModel::~TreeModel()
{
    delete rootItem;
}

QString TreeModel::defectCodeText(int type)
{
    switch (type)
    {
    case DefectCodes::SINGLE_PIXEL:
        return tr("Single Pixel");
    case DefectCodes::PIXEL_COLUMN:
        return tr("Pixel Column");
    case DefectCodes::PIXEL_ROW:
        return tr("Pixel Row");
    case DefectCodes::CLUSTER:
        return tr("Cluster");
    case DefectCodes::COLUMN:
        return tr("Column");
    case DefectCodes::ROW:
        return tr("Row");
    default:
        return tr("None");
    }
}

// Rows of one code share one copy of its text while the translation gives the same one.
QString TreeModel::sharedCodeText(int type)
{
    const QString text = defectCodeText(type);
    QString& shared = codeTexts[text];
    // Looking up a text for the first time creates a null entry, which tells a fresh entry from a
    // filled one.
    if (shared.isNull())
    {
        shared = text;
    }
    return shared;
}

// The root is never shown as a row. Its values are the header texts, and columnCount asks it for
// the top level.
TreeItem* TreeModel::createRootItem()
{
    return new TreeItem({QString(), QString(), SEPARATOR, QString(), QString()}, nullptr);
}

// A cluster row keeps the text "Cluster" in column 0 where a defect row keeps its index.
bool TreeModel::isClusterRow(const TreeItem* node)
{
    return node->data(0).userType() == QMetaType::QString;
}

// Whole columns and rows match on one coordinate alone, the other kinds on their extent. A cluster
// record at 4,6 sized 2x3 is hit at 5,8 but not at 6,8.
bool TreeModel::isHit(const DefectInfo& info, int px, int py)
{
    switch (info.type)
    {
    case DefectCodes::SINGLE_PIXEL:
        return info.x == px && info.y == py;
    case DefectCodes::PIXEL_COLUMN:
        return info.x == px && inRange(py, info.y, info.height);
    case DefectCodes::PIXEL_ROW:
        return info.y == py && inRange(px, info.x, info.width);
    case DefectCodes::CLUSTER:
        return inRange(px, info.x, info.width) && inRange(py, info.y, info.height);
    case DefectCodes::COLUMN:
        return info.x == px;
    case DefectCodes::ROW:
        return info.y == py;
    default:
        return false;
    }
}

// An invalid index stands for the root, as Qt's models have it. A valid one must come from this
// model, because its pointer is cast unchecked; removeDefectItem and onClicked therefore compare
// the model first.
TreeItem* TreeModel::itemAt(const QModelIndex& index) const
{
    if (!index.isValid())
    {
        return rootItem;
    }
    return static_cast<TreeItem*>(index.internalPointer());
}

QModelIndex TreeModel::indexOfNode(TreeItem* node) const
{
    if (node == rootItem)
    {
        return QModelIndex();
    }
    return createIndex(node->row(), 0, node);
}

QVariant TreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
    {
        return QVariant();
    }
    const TreeItem* node = itemAt(index);
    const int column = index.column();
    // Attribute rows have no children and show just their stored data. A cluster whose pixels were
    // all refused has none either, so it shows its stored text in place of a number.
    if (node->childCount() > 0)
    {
        if (role == Qt::DecorationRole && (column == EDIT_COLUMN || column == DELETE_COLUMN))
        {
            // The icons are loaded at the first request and kept, since views ask for data at
            // every repaint.
            if (!iconsMade)
            {
                editIcon = makeIcon(QStringLiteral(":/icons/resources/edit.png"));
                deleteIcon = makeIcon(QStringLiteral(":/icons/resources/delete.png"));
                iconsMade = true;
            }
            return column == EDIT_COLUMN ? editIcon : deleteIcon;
        }
        if (role == Qt::ForegroundRole && column <= 1)
        {
            return node->isNew() ? NEW_DEFECT_COLOR : CAMERA_DEFECT_COLOR;
        }
        if (role == Qt::DisplayRole && column == 0)
        {
            // The number is the current row counted from zero, so the first row reads "0.". The
            // index stored in the record is set once and does not follow later removals.
            return QString("%1.").arg(index.row(), 0, 10, QChar(' '));
        }
    }
    if (role == Qt::DisplayRole)
    {
        return node->data(column);
    }
    return QVariant();
}

QIcon TreeModel::makeIcon(const QString& path) const
{
    QIcon icon(path);
    // Without a pixmap of its own for the disabled state, Qt would derive a greyed one.
    icon.addPixmap(QPixmap(path), QIcon::Disabled, QIcon::Off);
    return icon;
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
    {
        return Qt::NoItemFlags;
    }
    return QAbstractItemModel::flags(index);
}

QVariant TreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
    {
        return rootItem->data(section);
    }
    return QVariant();
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
    {
        return QModelIndex();
    }
    TreeItem* childNode = itemAt(parent)->child(row);
    if (childNode == nullptr)
    {
        return QModelIndex();
    }
    return createIndex(row, column, childNode);
}

QModelIndex TreeModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
    {
        return QModelIndex();
    }
    TreeItem* parentNode = itemAt(index)->parentItem();
    // Top-level rows report an invalid parent because the root has no index of its own.
    if (parentNode == nullptr || parentNode == rootItem)
    {
        return QModelIndex();
    }
    return createIndex(parentNode->row(), 0, parentNode);
}

int TreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 carries children; hasChildren maps the other columns back
    // to it.
    if (parent.column() > 0)
    {
        return 0;
    }
    return itemAt(parent)->childCount();
}

int TreeModel::columnCount(const QModelIndex& parent) const
{
    return itemAt(parent)->columnCount();
}

// Every cell of a row answers for the row, so the view can tell from any column that it expands.
bool TreeModel::hasChildren(const QModelIndex& parent) const
{
    const QModelIndex first = parent.sibling(parent.row(), 0);
    return rowCount(first.isValid() ? first : parent) > 0;
}

// Gates clicks only: data still delivers the icons, and a direct call of removeDefectItem still
// removes.
void TreeModel::EnableEditDeleteButtons(bool enabled)
{
    editDeleteEnabled = enabled;
}

// Only the origin of a defect counts as occupied, not its area. A pixel row at 10,5 with width 4
// takes just 10,5, so a single pixel at 12,5 is still accepted.
bool TreeModel::isOccupied(int x, int y) const
{
    const auto column = occupiedPositions.constFind(x);
    return column != occupiedPositions.constEnd() && std::binary_search(column->cbegin(), column->cend(), y);
}

void TreeModel::releasePosition(int x, int y)
{
    const auto column = occupiedPositions.find(x);
    if (column != occupiedPositions.end())
    {
        const auto found = std::equal_range(column->begin(), column->end(), y);
        column->erase(found.first, found.second);
    }
}

// True for top-level rows, clusters included, and for the pixels inside a cluster; false for the
// root and for attribute rows.
bool TreeModel::isDefectRowNode(const TreeItem* node) const
{
    const TreeItem* parentNode = node->parentItem();
    return parentNode != nullptr && (parentNode == rootItem || isClusterRow(parentNode));
}

// A cluster has no rectangle of its own, just one for each pixel it holds.
int TreeModel::rectCount(const TreeItem* node) const
{
    return isClusterRow(node) ? node->childCount() : 1;
}

// Counts the rectangles that come before this node's first one. With a pixel, a cluster of three
// and a row defect, the positions are 0, 1 to 3, and 4; the cluster's second pixel gets 1 + 1 = 2.
int TreeModel::overlayPosition(const TreeItem* node) const
{
    const TreeItem* parentNode = node->parentItem();
    if (parentNode != rootItem)
    {
        return overlayPosition(parentNode) + node->row();
    }
    const int row = node->row();
    int position = 0;
    for (int i = 0; i < row; ++i)
    {
        position += rectCount(rootItem->child(i));
    }
    return position;
}

int TreeModel::overlaySize() const
{
    int size = 0;
    for (int i = 0; i < rootItem->childCount(); ++i)
    {
        size += rectCount(rootItem->child(i));
    }
    return size;
}

// Every change to the rows has to call this, or getDefectList would go on returning the list from
// before the change.
void TreeModel::forgetDefectList()
{
    defectListKnown = false;
    defectList = QVector<DefectInfo>();
}

void TreeModel::insertNode(TreeItem* parentNode, TreeItem* node)
{
    forgetDefectList();
    const int row = parentNode->childCount();
    // During a reset the views reread everything at its end, so row notifications are left out;
    // outside a reset they must enclose the change.
    if (!resetting)
    {
        beginInsertRows(indexOfNode(parentNode), row, row);
    }
    parentNode->appendChild(node);
    if (!resetting)
    {
        endInsertRows();
    }
}

void TreeModel::addDefectItem(int x, int y, int width, int height, int type, int color)
{
    appendDefect(rootItem, DefectInfo(x, y, width, height, type, color, -1));
}

// Returns false, changing nothing and sending no signal, when the record is all zeros or its
// origin is taken. The caller decides whether that matters; addDefectItem ignores it.
bool TreeModel::appendDefect(TreeItem* parentNode, const DefectInfo& info)
{
    if (info.x == 0 && info.y == 0 && info.width == 0 && info.height == 0)
    {
        return false;
    }
    if (isOccupied(info.x, info.y))
    {
        return false;
    }
    const QString text = sharedCodeText(info.type);
    // Kept sorted: a million defects leave a few hundred per column to search at every add.
    QVector<int>& column = occupiedPositions[info.x];
    // Inserting at the upper bound keeps the y values ascending, which the binary search in
    // isOccupied relies on.
    column.insert(std::upper_bound(column.begin(), column.end(), info.y), info.y);

    DefectInfo record = info;
    // The index is the number of top-level rows at this moment, also for a pixel that goes into a
    // cluster.
    record.index = rootItem->childCount();
    TreeItem* node = new TreeItem({record.index, text, QString(), QString()}, parentNode);
    node->setNew(record.color == 0);
    node->setDefectInfo(record);
    node->addAttributeRows();
    // The node already carries its record and attribute rows here, because views may query it as
    // soon as the insertion is announced.
    insertNode(parentNode, node);
    // Only new top-level rows are counted, the same level that markAsSaved walks. Rows loaded from
    // a list have color 0 too, so they count until markAsSaved runs.
    if (parentNode == rootItem && record.color == 0)
    {
        node->setAddedSinceSaved(true);
        ++addedSinceSavedCount;
    }

    // Sent during a reset as well, once per accepted record, so the rectangles arrive in tree
    // order.
    emit SendPointToRect(QRect(record.x, record.y, record.width, record.height), record.color);
    emit SendNumberOfDefects(rootItem->childCount());
    return true;
}

void TreeModel::removeDefectItem(const QModelIndex& index)
{
    if (!index.isValid() || index.model() != this)
    {
        return;
    }
    TreeItem* node = itemAt(index);
    // The attribute rows below a defect are no defects of their own.
    if (!isDefectRowNode(node))
    {
        return;
    }
    // Records, rectangle position and row are read while the node is still in the tree; afterwards
    // it is deleted and they could not be found.
    QVector<DefectInfo> records;
    if (isClusterRow(node))
    {
        for (int i = 0; i < node->childCount(); ++i)
        {
            records.append(node->child(i)->getDefectInfo());
        }
    }
    else
    {
        records.append(node->getDefectInfo());
    }
    const int firstRect = overlayPosition(node);
    TreeItem* parentNode = node->parentItem();
    const int row = node->row();

    forgetDefectList();
    beginRemoveRows(indexOfNode(parentNode), row, row);
    // This only detaches the node; its flag is still read below before it is deleted.
    parentNode->removeChild(node);
    if (node->isAddedSinceSaved())
    {
        --addedSinceSavedCount;
    }
    delete node;
    endRemoveRows();
    announceRenumbering(parentNode, row);

    // Frees the origins so that a defect can be added there again; for a cluster that means each
    // pixel's origin.
    for (const DefectInfo& record : records)
    {
        releasePosition(record.x, record.y);
    }
    // Going from last to first keeps the remaining positions right: a cluster of three at position
    // 1 sends 3, 2, 1, and no deletion shifts a position still to be sent.
    for (int i = records.size() - 1; i >= 0; --i)
    {
        emit SendIndexToDelete(firstRect + i);
    }
    emit SendNumberOfDefects(rootItem->childCount());
}

// Column 0 shows the row number, so the rows after a removed one show new text.
void TreeModel::announceRenumbering(TreeItem* parentNode, int firstRow)
{
    if (firstRow < parentNode->childCount())
    {
        const QModelIndex parentIndex = indexOfNode(parentNode);
        emit dataChanged(index(firstRow, 0, parentIndex), index(parentNode->childCount() - 1, 0, parentIndex),
                         {Qt::DisplayRole});
    }
}

// Removes the first top-level row whose record covers the point, and removes it whole: a hit
// anywhere on a column defect drops the entire column.
void TreeModel::removeDefectPixel(int x, int y)
{
    for (int row = 0; row < rootItem->childCount(); ++row)
    {
        if (isHit(rootItem->child(row)->getDefectInfo(), x, y))
        {
            removeDefectItem(index(row, 0));
            return;
        }
    }
}

void TreeModel::onClicked(const QModelIndex& index)
{
    if (!editDeleteEnabled || !index.isValid() || index.model() != this)
    {
        return;
    }
    if (index.column() == EDIT_COLUMN)
    {
        const DefectInfo record = itemAt(index)->getDefectInfo();
        // One edit at a time: further edit clicks are ignored until onDefectEdited, cancelEditing
        // or clear resets the index.
        if (!editedIndex.isValid() && record.isValid())
        {
            // The index is persistent, so it follows its row when others are removed above it, and
            // turns invalid if the row itself goes.
            editedIndex = index;
            emit startItemEditor(record.x, record.y, record.width, record.height, record.type);
        }
    }
    else if (index.column() == DELETE_COLUMN)
    {
        removeDefectItem(index);
    }
}

// Removing the old row first and then finding the new one refused would lose the defect.
bool TreeModel::editWouldLoseDefect(const TreeItem* edited, int x, int y, int width, int height) const
{
    if (x == 0 && y == 0 && width == 0 && height == 0)
    {
        return true;
    }
    const DefectInfo old = edited->getDefectInfo();
    // Its own origin does not count as taken, since the old row is removed first: a defect at 8,3
    // may change its size or type and stay there.
    return isOccupied(x, y) && !(old.x == x && old.y == y);
}

void TreeModel::onDefectEdited(int x, int y, int width, int height, int type)
{
    const QModelIndex edited = editedIndex;
    // Reset before any check, so a refused edit also ends and the next edit click is accepted.
    editedIndex = QPersistentModelIndex();
    if (!edited.isValid() || editWouldLoseDefect(itemAt(edited), x, y, width, height))
    {
        return;
    }
    // The removal has to come first, or an edit that keeps its origin would be refused as
    // occupied. The replacement goes to the end of the top level with color 0, even when the old
    // row came from the camera or from a cluster.
    removeDefectItem(edited);
    if (appendDefect(rootItem, DefectInfo(x, y, width, height, type, 0, -1)))
    {
        // The new rectangle is already last in blue; this keeps the view's pen and geometry in step.
        QRect rect(x, y, width, height);
        emit SendNewPixelPoint(rect, type, overlaySize() - 1);
    }
}

void TreeModel::cancelEditing()
{
    editedIndex = QPersistentModelIndex();
}

void TreeModel::setupModelData(const QVector<DefectInfo>& list, int, int)
{
    // clear performs a complete model reset of its own, so it has to finish before the next one
    // begins.
    clear();
    beginResetModel();
    resetting = true;
    for (const DefectInfo& record : list)
    {
        // The color stored in the list is replaced by 0, so loaded rows show as new.
        appendDefect(rootItem, DefectInfo(record.x, record.y, record.width, record.height, record.type, 0, -1));
    }
    resetting = false;
    endResetModel();
}

void TreeModel::setupModelData(QRV::DPC::SensorDefectList defects, int sensorWidth, int sensorHeight)
{
    clear();
    beginResetModel();
    resetting = true;
    for (const QRV::DPC::SensorDefectPtr& defect : defects)
    {
        // Null entries in the camera's list are skipped.
        if (defect)
        {
            appendSensorDefect(defect, sensorWidth, sensorHeight);
        }
    }
    resetting = false;
    endResetModel();
}

// Turns each camera defect into a record with origin and extent. Whole columns and rows carry one
// coordinate only, so the sensor size supplies the rest: on a 640x480 sensor, column 12 becomes
// 12,0 sized 1x480 and row 7 becomes 0,7 sized 640x1.
void TreeModel::appendSensorDefect(const QRV::DPC::SensorDefectPtr& defect, int sensorWidth, int sensorHeight)
{
    using namespace QRV::DPC;
    switch (defect->GetSensorDefectType())
    {
    case Pixel: {
        auto pixel = boost::dynamic_pointer_cast<PixelDefect>(defect);
        appendDefect(rootItem, DefectInfo(int(pixel->getX()), int(pixel->getY()), 1, 1, DefectCodes::SINGLE_PIXEL,
                                          CAMERA_COLOR, -1));
        break;
    }
    case Column: {
        auto column = boost::dynamic_pointer_cast<ColumnDefect>(defect);
        appendDefect(rootItem,
                     DefectInfo(int(column->getX()), 0, 1, sensorHeight, DefectCodes::COLUMN, CAMERA_COLOR, -1));
        break;
    }
    case PixelColumn: {
        auto run = boost::dynamic_pointer_cast<PixelColumnDefect>(defect);
        appendDefect(rootItem, DefectInfo(int(run->getX()), int(run->getY()), 1, int(run->getHeight()),
                                          DefectCodes::PIXEL_COLUMN, CAMERA_COLOR, -1));
        break;
    }
    case Row: {
        auto row = boost::dynamic_pointer_cast<RowDefect>(defect);
        appendDefect(rootItem, DefectInfo(0, int(row->getY()), sensorWidth, 1, DefectCodes::ROW, CAMERA_COLOR, -1));
        break;
    }
    case PixelRow: {
        auto run = boost::dynamic_pointer_cast<PixelRowDefect>(defect);
        appendDefect(rootItem, DefectInfo(int(run->getX()), int(run->getY()), int(run->getWidth()), 1,
                                          DefectCodes::PIXEL_ROW, CAMERA_COLOR, -1));
        break;
    }
    case Cluster:
        appendClusterRow(defect);
        break;
    }
}

void TreeModel::appendClusterRow(QRV::DPC::SensorDefectPtr cluster)
{
    // The row names its kind as a defect row does; a row of nothing but its number tells the operator nothing.
    TreeItem* node =
        new TreeItem({QStringLiteral("Cluster"), sharedCodeText(DefectCodes::CLUSTER), QString(), QString()}, rootItem);
    // The cluster row goes in as the last row before its pixels, so their rectangles, appended one
    // by one, match the positions overlayPosition computes. Pixels whose origin is already taken
    // are left out.
    insertNode(rootItem, node);
    for (QRV::DPC::PixelDefect pixel : boost::dynamic_pointer_cast<QRV::DPC::ClusterDefect>(cluster)->getPixels())
    {
        appendDefect(node, DefectInfo(int(pixel.getX()), int(pixel.getY()), 1, 1, DefectCodes::SINGLE_PIXEL,
                                      CAMERA_COLOR, -1));
    }
}

// Builds the list in tree order on the first call and returns the kept copy until forgetDefectList
// drops it. Qt's implicit sharing makes that copy cheap.
QVector<DefectInfo> TreeModel::getDefectList() const
{
    if (defectListKnown)
    {
        return defectList;
    }
    QVector<DefectInfo> list;
    list.reserve(rootItem->childCount());
    for (int row = 0; row < rootItem->childCount(); ++row)
    {
        const TreeItem* node = rootItem->child(row);
        // A cluster row has no record of its own: what leaves the list are the pixels it holds.
        if (isClusterRow(node))
        {
            for (int pixel = 0; pixel < node->childCount(); ++pixel)
            {
                list.append(node->child(pixel)->getDefectInfo());
            }
        }
        else
        {
            list.append(node->getDefectInfo());
        }
    }
    defectList = list;
    defectListKnown = true;
    return list;
}

void TreeModel::clear()
{
    beginResetModel();
    forgetDefectList();
    delete rootItem;
    // The edited row is gone with the old tree, so a pending edit ends here and a late
    // onDefectEdited does nothing.
    editedIndex = QPersistentModelIndex();
    occupiedPositions.clear();
    addedSinceSavedCount = 0;
    rootItem = createRootItem();
    endResetModel();
    // Sent after the reset, so receivers that query the model find it empty.
    emit SendClearingList();
}

// Goes by the records' color, which markAsSaved leaves alone, so the result can stay true after
// saving; hasEntriesAddedSinceSaved is the one that turns false.
bool TreeModel::hasUnsavedDefects() const
{
    for (int row = 0; row < rootItem->childCount(); ++row)
    {
        if (rootItem->child(row)->getDefectInfo().color == 0)
        {
            return true;
        }
    }
    return false;
}

bool TreeModel::isEmpty() const
{
    return rootItem->childCount() == 0;
}

bool TreeModel::hasEntriesAddedSinceSaved() const
{
    return addedSinceSavedCount > 0;
}

// Flags and counter are cleared together; a flag left set would make a later removal count below
// zero.
void TreeModel::markAsSaved()
{
    for (int row = 0; row < rootItem->childCount(); ++row)
    {
        rootItem->child(row)->setAddedSinceSaved(false);
    }
    addedSinceSavedCount = 0;
}
