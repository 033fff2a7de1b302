#ifndef TARVELLO_TREEMODEL_H
#define TARVELLO_TREEMODEL_H

#include "DefectInfo.h"

#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QMap>
#include <QPersistentModelIndex>
#include <QRect>
#include <QVector>

class TreeItem;

// The defect list. Top-level rows are defects, or clusters read from a camera whose pixels are child
// rows. The overlay of the image view holds one rectangle per listed defect (per pixel for a cluster)
// in row order; every signal that addresses a rectangle uses that overlay position.
class TreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    static const QString SEPARATOR;

    explicit TreeModel(QObject* parent = nullptr);

    // The list's text for a DefectCode ("None" for an unknown one).
    static QString defectCodeText(int type);
    ~TreeModel() override;

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

    void EnableEditDeleteButtons(bool enabled);
    void removeDefectItem(const QModelIndex& index);
    void removeDefectPixel(int x, int y);
    void setupModelData(const QVector<DefectInfo>& list, int, int);
    void setupModelData(QRV::DPC::SensorDefectList defects, int sensorWidth, int sensorHeight);
    // One record per defect row; a cluster row gives the records of its pixels.
    QVector<DefectInfo> getDefectList() const;
    void clear();
    bool hasUnsavedDefects() const;
    bool isEmpty() const;
    // Entries added in the application since the list was last saved, loaded or uploaded; what the
    // operator would lose without a word when the list goes.
    bool hasEntriesAddedSinceSaved() const;
    void markAsSaved();

signals:
    void startItemEditor(int x, int y, int width, int height, int type);
    void SendPointToRect(const QRect& rect, int type);
    void SendIndexToDelete(int);
    void SendClearingList();
    void SendNumberOfDefects(int);
    void SendNewPixelPoint(QRect&, int, int);

public slots:
    void addDefectItem(int x, int y, int width, int height, int type, int color);
    void onClicked(const QModelIndex& index);
    void onDefectEdited(int x, int y, int width, int height, int type);
    void cancelEditing();

private:
    QString sharedCodeText(int type);
    static TreeItem* createRootItem();
    static bool isClusterRow(const TreeItem* node);
    static bool isHit(const DefectInfo& info, int px, int py);

    TreeItem* itemAt(const QModelIndex& index) const;
    QModelIndex indexOfNode(TreeItem* node) const;
    bool isOccupied(int x, int y) const;
    void releasePosition(int x, int y);
    bool isDefectRowNode(const TreeItem* node) const;
    int rectCount(const TreeItem* node) const;
    int overlayPosition(const TreeItem* node) const;
    int overlaySize() const;
    bool appendDefect(TreeItem* parentNode, const DefectInfo& info);
    void appendClusterRow(QRV::DPC::SensorDefectPtr cluster);
    void appendSensorDefect(const QRV::DPC::SensorDefectPtr& defect, int sensorWidth, int sensorHeight);
    void insertNode(TreeItem* parentNode, TreeItem* node);
    void announceRenumbering(TreeItem* parentNode, int firstRow);
    bool editWouldLoseDefect(const TreeItem* edited, int x, int y, int width, int height) const;
    QIcon makeIcon(const QString& path) const;
    void forgetDefectList();

    TreeItem* rootItem;
    QPersistentModelIndex editedIndex;
    QMap<int, QVector<int>> occupiedPositions;
    // Top-level rows flagged as added since the last save; a flag per row costs no memory of its own.
    int addedSinceSavedCount;
    bool editDeleteEnabled;
    bool resetting;
    mutable QIcon editIcon;
    mutable QIcon deleteIcon;
    mutable bool iconsMade;
    // The records of the top-level rows, built on the first call after a change: the window asks for the
    // list at every live frame, and a detection result holds a million rows.
    QHash<QString, QString> codeTexts;
    mutable QVector<DefectInfo> defectList;
    mutable bool defectListKnown;
};

#endif
