/*
 * Keeps four collections in step under cameraListMutex: the SDK camera handles, one record per
 * camera, a cache of probe results by ID, and the rows of the list model. A full refresh rebuilds
 * the handles and rows from the SDK's list, while a camera event is handed over to the
 * controller's thread and changes a single entry or the access states. Both paths add cameras
 * through AddCamera, which opens a camera for probing only if neither a record nor the cache knows
 * the result. Signals are gathered in PendingSignals and emitted after the lock is released.
 */
#include "AsynchronousCameraController.h"

#include "CamerasList.h"
#include "CustomListView.h"
#include "TransportLayerFilter.h"

#include "DefectPixelAbstractionLayer/Source/DpcAdapterManager.h"
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"

#include <QMutexLocker>

#include <boost/shared_ptr.hpp>

#include <algorithm>

namespace {

// The getter is passed as a member pointer, so one helper serves all four display texts. The
// camera is dereferenced unchecked and must not be null.
QString TextOr(const LmrApi::CameraPtr& camera, LmrErrorType (LmrApi::Camera::*read)(std::string&) const,
               const char* fallback)
{
    std::string text;
    if (((*camera).*read)(text) != LmrErrorSuccess)
        return QString::fromLatin1(fallback);
    return QString::fromStdString(text);
}

// Accepts a null camera. The id is meaningful only when this returns true.
bool ReadId(const LmrApi::CameraPtr& camera, std::string& id)
{
    return camera && camera->GetID(id) == LmrErrorSuccess;
}

// Whether the SDK grants full access; false when it cannot tell.
bool ReadFullAccess(const LmrApi::CameraPtr& camera, bool& access)
{
    LmrAccessModeType modes = LmrAccessModeNone;
    if (camera->GetPermittedAccess(modes) != LmrErrorSuccess)
        return false;
    access = (modes & LmrAccessModeFull) != 0;
    return true;
}

// True only if every lookup succeeded and the filter rejects the layer. A null camera therefore
// counts as not foreign and is left to the handlers.
bool IsForeign(const LmrApi::CameraPtr& camera)
{
    LmrApi::TransportLayerPtr layer;
    std::string vendor;
    std::string name;
    // An event whose transport layer cannot be told is handled: the rebuild filters it anyway.
    return camera && camera->GetTransportLayer(layer) == LmrErrorSuccess && layer &&
           layer->GetVendor(vendor) == LmrErrorSuccess && layer->GetName(name) == LmrErrorSuccess &&
           !TransportLayerFilter::TLisSupported(vendor, name);
}

} // namespace

void AsynchronousCameraController::UpdateCameraList()
{
    PendingSignals pending;
    {
        QMutexLocker listLock(cameraListMutex);
        UpdateCameraListLocked(pending);
    }
    EmitPending(pending);
}

void AsynchronousCameraController::UpdateCameraListLocked(PendingSignals& pending)
{
    cameras.clear();
    for (const LmrApi::CameraPtr& camera : apiController.GetCameraList())
    {
        std::string id;
        // Without an ID a camera can have no row, and rows must match cameras one to one.
        if (ReadId(camera, id) && std::find(cameras.begin(), cameras.end(), camera) == cameras.end())
            cameras.push_back(camera);
    }

    CamerasList* model = listView->GetCamerasList();
    if (cameras.empty())
    {
        // accessCache is kept here, so a camera that comes back in a later refresh takes its
        // correction support from there instead of being opened again.
        model->ClearCurrentList();
        cameraInfos.clear();
        CloseCurrentCamera();
        currentCameraIndex = -1;
        pending.camerasListChanged = true;
        pending.closeCameraIfBusy = true;
        return;
    }

    int selected = -1;
    // The selection is followed by ID, because positions may shift between refreshes. With B
    // selected, a list A, B, C gives index 1, and a later list B, C gives index 0. An empty
    // currentCameraId skips the loop and leaves -1.
    for (std::size_t i = 0; i < cameras.size() && selected < 0 && !currentCameraId.empty(); ++i)
    {
        std::string id;
        if (ReadId(cameras[i], id) && id == currentCameraId)
            selected = static_cast<int>(i);
    }
    if (selected < 0)
    {
        currentCameraId.clear();
        CloseCurrentCamera();
        pending.camerasListChanged = true;
        pending.closeCameraIfBusy = true;
    }
    currentCameraIndex = selected;

    bool changed = false;
    // Must run before the AddCamera loop, which looks up the surviving records and appends those
    // of new cameras.
    CheckIfListHasChanged(changed);

    model->ClearCurrentList();
    // AddCamera can erase from cameras when an ID can't be read, which would invalidate iterators
    // of a loop running over cameras itself.
    const std::vector<LmrApi::CameraPtr> listed = cameras;
    for (const LmrApi::CameraPtr& camera : listed)
        AddCamera(camera);
}

// Adds the camera's row, and its handle and record where they are still lacking. What is known is
// taken from the record first, then from the cache; probing comes last because it may have to open
// the device.
void AsynchronousCameraController::AddCamera(LmrApi::CameraPtr camera)
{
    if (!camera)
        return;
    if (std::find(cameras.begin(), cameras.end(), camera) == cameras.end())
        cameras.push_back(camera);

    bool dpc = false;
    bool access = false;
    bool probed = false;
    bool occurred = false;
    int record = -1;
    for (std::size_t i = 0; i < cameraInfos.size(); ++i)
    {
        if (cameraInfos[i] == camera)
            record = static_cast<int>(i);
    }
    if (record >= 0)
    {
        const CameraInfo& info = cameraInfos[static_cast<std::size_t>(record)];
        dpc = info.dpc;
        access = info.access;
        probed = info.probed;
    }
    else
    {
        CheckIfCameraOccuredInFileList(camera, dpc, access, probed, occurred);
    }

    const QString name = TextOr(camera, &LmrApi::Camera::GetName, "[NoName]");
    const QString serial = TextOr(camera, &LmrApi::Camera::GetSerialNumber, "[NoSerialNumber]");
    const QString interfaceId = TextOr(camera, &LmrApi::Camera::GetInterfaceID, "[NoInterfaceID]");
    const QString model = TextOr(camera, &LmrApi::Camera::GetModel, "[NoModelName]");

    std::string id;
    if (!ReadId(camera, id))
    {
        // Dropped before a row is added, so that later rows still have the same index as their
        // cameras.
        cameras.erase(std::find(cameras.begin(), cameras.end(), camera));
        return;
    }

    if (record < 0)
    {
        if (!occurred)
        {
            // Only a successful probe is cached. A camera that could not be opened stays unprobed
            // in its record and is tried again on a later add or open-state event.
            CheckAccessAndDPC(camera, access, dpc, probed);
            if (probed)
                accessCache.emplace_back(dpc, id);
        }
        cameraInfos.emplace_back(dpc, access, false, probed, id, camera);
    }
    else if (!probed)
    {
        CheckAccessAndDPC(camera, access, dpc, probed);
        CameraInfo& info = cameraInfos[static_cast<std::size_t>(record)];
        info.access = access;
        info.probed = probed;
        info.dpc = dpc;
        info.skipAccessRefresh = false;
    }

    listView->GetCamerasList()->AddItemToList(name, model, QString::fromStdString(id), serial, interfaceId, dpc,
                                              access);
}

void AsynchronousCameraController::CheckAccessAndDPC(LmrApi::CameraPtr& camera, bool& access, bool& dpc,
                                                     bool& probed)
{
    // The camera this application has open would refuse a second open; it is asked as it is.
    const bool openHere = IsOpenHere(camera);
    // A failed open leaves dpc as the caller passed it and clears probed, so the result counts as
    // unknown rather than as "not supported".
    if (!openHere && camera->Open(LmrAccessModeFull) != LmrErrorSuccess)
    {
        access = false;
        probed = false;
        return;
    }
    access = true;
    probed = true;
    const boost::shared_ptr<QRV::DPC::CameraAbstraction> opened(new QRV::DPC::LmrCamera(camera));
    dpc = QRV::DPC::DpcAdapterManager::IsCompatible(opened);
    // Closes only what was opened above; closing a camera already open here would end its use by
    // the rest of the controller.
    if (!openHere)
        camera->Close();
}

void AsynchronousCameraController::CheckIfCameraOccuredInFileList(LmrApi::CameraPtr camera, bool& dpc, bool& access,
                                                                  bool& probed, bool& occurred)
{
    std::string id;
    if (!ReadId(camera, id))
        return;
    for (const CameraAccessInfo& entry : accessCache)
    {
        if (entry.id != id)
            continue;
        dpc = entry.dpc;
        // The cache supplies only the correction support; access can change at any time and is
        // asked anew. If the SDK can't tell, access keeps the caller's value.
        ReadFullAccess(camera, access);
        probed = true;
        occurred = true;
    }
}

// Rebuilds the records in the order of cameras. With cameras C, A and records A, B, C the result
// is C, A, and changed is set because 2 differs from 3. New cameras have no record yet, so
// additions alone don't set it.
void AsynchronousCameraController::CheckIfListHasChanged(bool& changed)
{
    std::vector<CameraInfo> kept;
    kept.reserve(cameras.size());
    for (const LmrApi::CameraPtr& camera : cameras)
    {
        const auto found = std::find(cameraInfos.begin(), cameraInfos.end(), camera);
        if (found != cameraInfos.end())
            kept.push_back(*found);
    }
    if (kept.size() != cameraInfos.size())
        changed = true;
    // Always taken over, so the records also follow a reordered list.
    cameraInfos = std::move(kept);
}

void AsynchronousCameraController::RemoveCamera(LmrApi::CameraPtr camera, PendingSignals& pending)
{
    if (!camera)
        return;
    // The camera in use is closed before its handle and record are dropped.
    if (camera == currentCamera)
    {
        CloseCurrentCamera();
        pending.cameraDisconnected = true;
    }

    std::string id;
    const bool hasId = ReadId(camera, id);
    // The row is taken before the erase because the same index addresses both the handle and the
    // model row. Removing row 1 of A, B, C moves C to row 1 in both.
    const int row = RowOf(camera);
    if (row >= 0)
    {
        cameras.erase(cameras.begin() + row);
        // Rows follow cameras one to one; the model itself is never read from here.
        listView->GetCamerasList()->RemoveItemFromList(row);
    }
    const auto record = std::find(cameraInfos.begin(), cameraInfos.end(), camera);
    if (record != cameraInfos.end())
        cameraInfos.erase(record);
    if (!hasId)
        return;
    const auto cached = std::find_if(accessCache.begin(), accessCache.end(),
                                     [&id](const CameraAccessInfo& entry) { return entry.id == id; });
    // With the cache entry gone, a camera plugged in again under this ID is probed afresh.
    if (cached != accessCache.end())
        accessCache.erase(cached);
}

void AsynchronousCameraController::KeepCameraListChange(LmrApi::CameraPtr camera, LmrApi::UpdateTriggerType reason)
{
    // The lambda holds its own copies of the arguments, since it runs after this call has
    // returned.
    cameraListChanges.Post([this, camera, reason] { OnCameraListChanged(camera, reason); });
}

void AsynchronousCameraController::OnCameraListChanged(LmrApi::CameraPtr pCamera, LmrApi::UpdateTriggerType reason)
{
    if (IsForeign(pCamera))
        return;
    PendingSignals pending;
    {
        // Taken here too: the GUI thread's refresh rebuilds the same list.
        QMutexLocker listLock(cameraListMutex);
        switch (reason)
        {
        case LmrApi::UpdateTriggerPluggedIn:
            AddCamera(pCamera);
            break;
        case LmrApi::UpdateTriggerPluggedOut:
            RemoveCamera(pCamera, pending);
            break;
        case LmrApi::UpdateTriggerOpenStateChanged:
            CheckAccessState(pCamera);
            break;
        default:
            break;
        }
    }
    EmitPending(pending);
    // Called after the lock's scope has ended, for each event that was not filtered out, whatever
    // its reason.
    TryRefreshList();
}

void AsynchronousCameraController::CheckAccessState(LmrApi::CameraPtr /*camera*/)
{
    // Every record is refreshed on any open-state event; which camera changed does not matter.
    QMutexLocker listLock(cameraListMutex);
    CamerasList* model = listView->GetCamerasList();
    for (CameraInfo& info : cameraInfos)
    {
        const int row = RowOf(info.camera);
        bool access = info.access;
        // The access is read into a local copy, so the record and row of the selected camera stay
        // untouched even though the SDK was asked. A row of -1 means the record has no listed
        // camera.
        if (!info.skipAccessRefresh && row >= 0 && ReadFullAccess(info.camera, access) &&
            info.id != currentCameraId)
        {
            info.access = access;
            model->ChangeCurrentAccess(row, access);
        }
        if (info.probed)
            continue;
        // An open-state change may mean that a camera which refused the earlier open is now free,
        // so unprobed records get another try here.
        CheckAccessAndDPC(info.camera, info.access, info.dpc, info.probed);
        if (!info.probed)
            continue;
        accessCache.emplace_back(info.dpc, info.id);
        if (row >= 0)
            model->ChangeCurrentDpcSupport(row, info.dpc);
    }
}

// The position in cameras is also the model row; -1 if the camera is not listed.
int AsynchronousCameraController::RowOf(const LmrApi::CameraPtr& camera) const
{
    const auto found = std::find(cameras.begin(), cameras.end(), camera);
    return found == cameras.end() ? -1 : static_cast<int>(found - cameras.begin());
}
