/*
 * Keeps the camera rows shown by Qt views and owns their heap-allocated entries. A changing method
 * called off the model's thread posts itself through handOver and ends there, so its caller cannot
 * count on the change being visible on return; on the model's thread it works directly. Insertions
 * and removals are bracketed for the views, while separate signals let DPC markers follow the
 * rows.
 */
#include "CamerasList.h"

#include <QThread>

CamerasList::CamerasList(QObject* parent)
    : QAbstractListModel(parent), accessIcon(QStringLiteral(":/icons/resources/camera-icon.png")),
      noAccessIcon(QStringLiteral(":/icons/resources/group-14.png")), handOver(this)
{
}

CamerasList::~CamerasList()
{
    qDeleteAll(camerasList);
}

// True means the call was handed over and the caller must return; false means the caller is on the
// model's thread and must do the work itself.
template <typename Call>
bool CamerasList::RunOnModelThread(Call call)
{
    if (QThread::currentThread() == thread())
        return false;
    // Views read the model on the GUI thread only; a change from an SDK or worker thread waits its turn there.
    handOver.Post(call);
    return true;
}

bool CamerasList::HasRow(int row) const
{
    return row >= 0 && row < camerasList.size();
}

void CamerasList::ReportAllChanged()
{
    // An empty list would ask for index(-1) as the last row.
    if (!camerasList.isEmpty())
        emit dataChanged(index(0), index(camerasList.size() - 1));
}

void CamerasList::AddItemToList(QString name, QString model, QString id, QString serial, QString interfaceId,
                                bool dpc, bool access)
{
    // The lambda copies the arguments, so they outlive this call.
    if (RunOnModelThread([=] { AddItemToList(name, model, id, serial, interfaceId, dpc, access); }))
        return;
    // One ID on two interfaces makes two rows; a repeat of both keeps the first entry, flags
    // included.
    for (const CamerasInfo* entry : camerasList)
        if (entry->id == id && entry->interfaceId == interfaceId)
            return;

    auto* entry = new CamerasInfo;
    entry->name = name;
    entry->model = model;
    entry->id = id;
    entry->serial = serial;
    entry->interfaceId = interfaceId;
    entry->dpc = dpc;
    entry->access = access;

    const int row = camerasList.size();
    beginInsertRows(QModelIndex(), row, row);
    camerasList.append(entry);
    if (!dpc)
        emit SendDpcSupportedIndex(index(row));
    endInsertRows();
}

void CamerasList::RemoveItemFromList(int row)
{
    if (RunOnModelThread([=] { RemoveItemFromList(row); }))
        return;
    // Checked after the hand-over, because the list may have shrunk while the call waited.
    if (!HasRow(row))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    delete camerasList.takeAt(row);
    endRemoveRows();
}

// Points at the live list, not a copy; removing or clearing deletes the entries behind it.
const QList<CamerasInfo*>* CamerasList::GetCamerasList() const
{
    return &camerasList;
}

void CamerasList::ClearCurrentList()
{
    if (RunOnModelThread([=] { ClearCurrentList(); }))
        return;
    if (!camerasList.isEmpty())
    {
        // The last row is inclusive: three entries give 0 to 2.
        beginRemoveRows(QModelIndex(), 0, camerasList.size() - 1);
        qDeleteAll(camerasList);
        camerasList.clear();
        endRemoveRows();
    }
    // Sent even when the list was already empty.
    emit ClearMarkersVectorSignal();
}

void CamerasList::ChangeCurrentAccess(int row, bool access)
{
    if (RunOnModelThread([=] { ChangeCurrentAccess(row, access); }))
        return;
    if (HasRow(row))
        camerasList[row]->access = access;
    ReportAllChanged();
}

void CamerasList::ChangeCurrentDpcSupport(int row, bool dpc)
{
    if (RunOnModelThread([=] { ChangeCurrentDpcSupport(row, dpc); }))
        return;
    if (!HasRow(row))
        return;
    camerasList[row]->dpc = dpc;
    ReportAllChanged();
    // The badge follows the flag: a camera found without DPC keeps telling so.
    if (dpc)
        emit ClearMarkerSignal(index(row));
    else
        emit SendDpcSupportedIndex(index(row));
}

bool CamerasList::GetCameraCurrentAccess(int row)
{
    // A row out of range counts as no access.
    return HasRow(row) && camerasList[row]->access;
}

int CamerasList::rowCount(const QModelIndex& parent) const
{
    // Rows have no children; a count under a row would make a view look for them forever.
    return parent.isValid() ? 0 : camerasList.size();
}

QVariant CamerasList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !HasRow(index.row()))
        return QVariant();
    const CamerasInfo* entry = camerasList[index.row()];
    switch (role)
    {
    case Qt::DecorationRole:
        return entry->access ? accessIcon : noAccessIcon;
    case Qt::DisplayRole:
        // Model M1, serial 42 and ID A give "M1-42" with "(A)" on a second line.
        return entry->model + "-" + entry->serial + "\n(" + entry->id + ")";
    default:
        return QVariant();
    }
}
