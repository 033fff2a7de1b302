#ifndef TARVELLO_CAMERASLIST_H
#define TARVELLO_CAMERASLIST_H

#include "CamerasInfo.h"
#include "ThreadHandOver.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QList>

// The camera list behind the camera list view: one two-line row per camera. The controller may call the
// changing operations from any thread; they always run on the model's own (GUI) thread, queued with copies
// of their arguments when called from elsewhere.
class CamerasList : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit CamerasList(QObject* parent);
    ~CamerasList() override;

    void AddItemToList(QString name, QString model, QString id, QString serial, QString interfaceId, bool dpc,
                       bool access);
    void RemoveItemFromList(int row);
    const QList<CamerasInfo*>* GetCamerasList() const;
    void ClearCurrentList();
    void ChangeCurrentAccess(int row, bool access);
    void ChangeCurrentDpcSupport(int row, bool dpc);
    bool GetCameraCurrentAccess(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    void SendDpcSupportedIndex(const QModelIndex& index);
    void ClearMarkersVectorSignal();
    void ClearMarkerSignal(const QModelIndex& index);

private:
    // True when the call was handed on to the model's thread and the caller must stop.
    template <typename Call>
    bool RunOnModelThread(Call call);
    bool HasRow(int row) const;
    void ReportAllChanged();

    QList<CamerasInfo*> camerasList;
    // Decoded once: the view asks for an icon per row at every layout and paint.
    QIcon accessIcon;
    QIcon noAccessIcon;
    // Changes called from other threads, on their way to the model's thread.
    ThreadHandOver handOver;
};

#endif
