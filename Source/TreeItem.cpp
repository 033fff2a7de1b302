/*
 * Stores one tree node: its cells, its record, two flags and the children it owns and deletes with
 * itself. The four attribute rows below a defect are only counted at first; makeAttributeRows
 * builds them from the record when a child is asked for, added or removed.
 */
#include "TreeItem.h"

TreeItem::TreeItem(const QVector<QVariant>& data, TreeItem* parent)
    : attributeRowsPending(false), itemData(data), parentNode(parent), newFlag(false), addedSinceSavedFlag(false)
{
}

TreeItem::~TreeItem()
{
    qDeleteAll(childItems);
}

void TreeItem::appendChild(TreeItem* child)
{
    makeAttributeRows();
    childItems.append(child);
}

void TreeItem::addAttributeRows()
{
    // The record has to be set before the rows are built, since built rows keep the values they
    // were made with.
    attributeRowsPending = true;
}

void TreeItem::makeAttributeRows() const
{
    if (!attributeRowsPending)
    {
        return;
    }
    attributeRowsPending = false;
    TreeItem* self = const_cast<TreeItem*>(this);
    childItems.append(new TreeItem({QString(), QStringLiteral("X"), defectInfo.x}, self));
    childItems.append(new TreeItem({QString(), QStringLiteral("Y"), defectInfo.y}, self));
    childItems.append(new TreeItem({QString(), QStringLiteral("Width"), defectInfo.width}, self));
    childItems.append(new TreeItem({QString(), QStringLiteral("Height"), defectInfo.height}, self));
}

void TreeItem::removeChild(TreeItem* child)
{
    makeAttributeRows();
    // Unlinks only; the caller then owns the child and has to delete it.
    childItems.removeOne(child);
}

TreeItem* TreeItem::child(int row) const
{
    makeAttributeRows();
    if (row < 0 || row >= childItems.size())
    {
        return nullptr;
    }
    return childItems.at(row);
}

int TreeItem::childCount() const
{
    // Counts the pending rows without building them, so a view can show that a row expands.
    return childItems.size() + (attributeRowsPending ? 4 : 0);
}

int TreeItem::columnCount() const
{
    return itemData.size();
}

QVariant TreeItem::data(int column) const
{
    if (column < 0 || column >= itemData.size())
    {
        return QVariant();
    }
    return itemData.at(column);
}

TreeItem* TreeItem::parentItem() const
{
    return parentNode;
}

int TreeItem::row() const
{
    if (parentNode == nullptr)
    {
        return 0;
    }
    // A linear search, so the cost grows with the row number; a node its parent does not list
    // gives -1.
    return parentNode->childItems.indexOf(const_cast<TreeItem*>(this));
}

void TreeItem::setDefectInfo(const DefectInfo& info)
{
    defectInfo = info;
}

DefectInfo TreeItem::getDefectInfo() const
{
    return defectInfo;
}

bool TreeItem::isNew() const
{
    return newFlag;
}

void TreeItem::setNew(bool isNew)
{
    newFlag = isNew;
}

bool TreeItem::isAddedSinceSaved() const
{
    return addedSinceSavedFlag;
}

void TreeItem::setAddedSinceSaved(bool added)
{
    addedSinceSavedFlag = added;
}
