#include "TreeItem.h"

TreeItem::TreeItem(const QVector<QVariant>& data, TreeItem* parent)
    : itemData(data), parentNode(parent), newFlag(false)
{
}

TreeItem::~TreeItem()
{
    qDeleteAll(childItems);
}

void TreeItem::appendChild(TreeItem* child)
{
    childItems.append(child);
}

void TreeItem::removeChild(TreeItem* child)
{
    childItems.removeOne(child);
}

TreeItem* TreeItem::child(int row) const
{
    if (row < 0 || row >= childItems.size())
    {
        return nullptr;
    }
    return childItems.at(row);
}

int TreeItem::childCount() const
{
    return childItems.size();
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
