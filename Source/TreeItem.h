#ifndef TARVELLO_TREEITEM_H
#define TARVELLO_TREEITEM_H

#include "DefectInfo.h"

#include <QVariant>
#include <QVector>

// One node of the defect list; owns its children.
class TreeItem
{
public:
    TreeItem(const QVector<QVariant>& data, TreeItem* parent);
    ~TreeItem();

    TreeItem(const TreeItem&) = delete;
    TreeItem& operator=(const TreeItem&) = delete;

    void appendChild(TreeItem* child);
    // Gives a defect row its four attribute rows (X, Y, Width, Height of its record), made when first
    // asked for: a detection result lists a million rows whose attributes are rarely opened.
    void addAttributeRows();
    void removeChild(TreeItem* child);

    TreeItem* child(int row) const;
    int childCount() const;
    int columnCount() const;
    QVariant data(int column) const;
    TreeItem* parentItem() const;
    int row() const;

    void setDefectInfo(const DefectInfo& info);
    DefectInfo getDefectInfo() const;
    bool isNew() const;
    void setNew(bool isNew);
    // Added in the application since the list was last saved, loaded or uploaded.
    bool isAddedSinceSaved() const;
    void setAddedSinceSaved(bool added);

private:
    void makeAttributeRows() const;

    mutable QVector<TreeItem*> childItems;
    mutable bool attributeRowsPending;
    QVector<QVariant> itemData;
    TreeItem* parentNode;
    bool newFlag;
    bool addedSinceSavedFlag;
    DefectInfo defectInfo;
};

#endif
