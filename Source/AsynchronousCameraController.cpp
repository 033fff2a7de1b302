/*
 * Runs the selected camera for the user interface on top of ApiController. The constructor loads
 * the access cache, starts the SDK, wires its observers and the timers, and fills the camera list.
 * SetNewIndex switches cameras: it stops and closes the old one, opens the new one and looks up
 * its optional features. The list, the selection and the id are read and changed here under
 * cameraListMutex, which the name and id getters take too. The destructor takes everything down in
 * the reverse direction, from stream to camera to SDK.
 */
#include "AsynchronousCameraController.h"

#include "CamerasInfoWriterReader.h"
#include "InterfaceObserver.h"

#include <QMetaType>
#include <QMutexLocker>

namespace {

constexpr int timerIntervalMs = 500;

// Reads one text property through the given getter; a null camera or a failed read gives an empty
// QString, so callers need no error path.
QString CameraText(const LmrApi::CameraPtr& camera, LmrErrorType (LmrApi::Camera::*read)(std::string&) const)
{
    std::string text;
    if (!camera || ((*camera).*read)(text) != LmrErrorSuccess)
        return QString();
    return QString::fromStdString(text);
}

// Dereferences the camera unchecked, so callers test it for null first.
bool HasFeature(const LmrApi::CameraPtr& camera, const char* name)
{
    LmrApi::FeaturePtr feature;
    return camera->GetFeatureByName(name, feature) == LmrErrorSuccess && feature;
}

} // namespace

AsynchronousCameraController::AsynchronousCameraController(CustomListView* cameraListView, int index,
                                                           QString cameraId, bool /*unused*/,
                                                           ImageDoubleBuffer& displayBuffer)
    : listView(cameraListView), currentCameraIndex(index), sensorWidth(0), sensorHeight(0),
      inUseMessageShown(false), isDebayering(true), isStreaming(false), exposureChangePending(false),
      exposureDefaultSaved(false), defaultGamma(0.0), defaultGain(0.0), defaultBlackLevel(0.0),
      defaultExposure(0.0), pendingExposure(0.0), imageBuffer(displayBuffer), cameraListMutex(nullptr),
      temperatureControlAvailable(false), setpointModeAuto(false), nucControlAvailable(false),
      setpointActivationTimedOut(false), currentCameraOpen(false), pixmapPending(false), cameraListChanges(this)
{
    for (QTimer* timer : {&exposureAutoTimer, &gainAutoTimer, &monitorTimer})
        timer->setInterval(timerIntervalMs);

    CamerasInfoWriterReader::GetInformationFromFile(accessCache);
    const LmrErrorType startUp = apiController.StartUp();
    currentCameraId = cameraId.toStdString();
    // Recursive: the list upkeep stops the stream, and the stream's start and stop read the list.
    cameraListMutex = new QMutex(QMutex::Recursive);

    // The observers exist only once StartUp has got past starting the SDK, so nothing is connected
    // to them after a failure. The timers and the pixmap relay are wired either way.
    if (startUp == LmrErrorSuccess)
    {
        qRegisterMetaType<LmrApi::CameraPtr>("LmrApi::CameraPtr");
        qRegisterMetaType<LmrApi::UpdateTriggerType>("LmrApi::UpdateTriggerType");
        connect(apiController.GetInterfaceListObserver(), SIGNAL(updateInterfaceList()), this,
                SLOT(UpdateCameraList()));
        // Direct, and handed on under a lock of our own: in a queued call the values would cross threads
        // ordered only by the lock inside Qt's event queue, which a thread checker cannot see.
        connect(apiController.GetCameraObserver(),
                SIGNAL(CameraListChangedSignal(LmrApi::CameraPtr, LmrApi::UpdateTriggerType)), this,
                SLOT(KeepCameraListChange(LmrApi::CameraPtr, LmrApi::UpdateTriggerType)), Qt::DirectConnection);
        UpdateCameraList();
    }

    // Connected here, on the relay's own thread: the queued call then carries nothing the worker wrote.
    connect(this, &AsynchronousCameraController::FrontImageReplaced, &pixmapRelay, [this] {
        // Cleared before the emit, so the flag is already down while the receivers run.
        pixmapPending = false;
        emit SendPixmapToArea();
    }, Qt::QueuedConnection);

    // By signature: the slots belong to the feature control and the automatic modes.
    connect(&exposureAutoTimer, SIGNAL(timeout()), this, SLOT(ExposureSliderAutoChange()));
    connect(&gainAutoTimer, SIGNAL(timeout()), this, SLOT(GainSliderAutoChange()));
    connect(&monitorTimer, SIGNAL(timeout()), this, SLOT(MonitorExposureTimeAndTemperature()));
}

AsynchronousCameraController::~AsynchronousCameraController()
{
    {
        // The inner scope frees the lock before the teardown below, which ends by deleting this
        // mutex.
        QMutexLocker listLock(cameraListMutex);
        CamerasInfoWriterReader::SetInformationToFile(accessCache);
    }
    exposureAutoTimer.stop();
    gainAutoTimer.stop();
    monitorTimer.stop();
    // The order matters: the stream ends before its camera is closed, the camera before the SDK
    // shuts down, and the mutex goes last because stopping the stream still uses it.
    StopStream();
    apiController.CloseCamera();
    currentCameraOpen = false;
    apiController.ShutDown();
    delete cameraListMutex;
}

// Selects the camera at the given list position. An index outside the list, such as -1, leaves no
// current camera, though the id is still stored. If opening fails, currentCamera stays set, so its
// name can still be asked for, but currentCameraOpen remains false and the monitor timer is not
// started.
void AsynchronousCameraController::SetNewIndex(int index, QString cameraId)
{
    QMutexLocker listLock(cameraListMutex);
    // Emptied before the close, so code running on this thread meanwhile finds no selected id.
    currentCameraId.clear();
    CloseCurrentCamera();

    inUseMessageShown = false;
    isDebayering = true;
    exposureDefaultSaved = false;

    currentCameraIndex = index;
    currentCameraId = cameraId.toStdString();

    if (index >= 0 && static_cast<std::size_t>(index) < cameras.size())
    {
        currentCamera = cameras[static_cast<std::size_t>(index)];
        if (apiController.OpenCamera(currentCamera) == LmrErrorSuccess)
        {
            currentCameraOpen = true;
            // An exposure still waiting for the previous camera must not carry over to this one.
            pendingExposure = 0.0;
            exposureChangePending = false;
            monitorTimer.start(timerIntervalMs);
        }
    }
    else
    {
        currentCamera.reset();
    }

    if (currentCamera)
    {
        temperatureControlAvailable = HasFeature(currentCamera, "SensorTemperatureControlState");
        nucControlAvailable = HasFeature(currentCamera, "NUCMode");
    }
}

bool AsynchronousCameraController::GetIfStreaming() const
{
    return isStreaming;
}

bool AsynchronousCameraController::GetIfDebayering() const
{
    return isDebayering;
}

void AsynchronousCameraController::TryRefreshList()
{
    UpdateCameraList();
}

// "Full" gives model, serial number and id: "M", "123" and "DEV_1" become "M-123(DEV_1)". Any
// other mode gives the model alone. A part that cannot be read stays empty, and with no valid
// selection the whole text is empty.
QString AsynchronousCameraController::GetCameraName(QString mode)
{
    QMutexLocker listLock(cameraListMutex);
    if (!CheckIfCamerasAreOnTheList() || currentCameraIndex < 0)
        return QString();
    const QString model = CameraText(currentCamera, &LmrApi::Camera::GetModel);
    if (mode != QLatin1String("Full"))
        return model;
    return model + "-" + CameraText(currentCamera, &LmrApi::Camera::GetSerialNumber) + "(" +
           CameraText(currentCamera, &LmrApi::Camera::GetID) + ")";
}

QString AsynchronousCameraController::GetCameraId()
{
    QMutexLocker listLock(cameraListMutex);
    return CameraText(currentCamera, &LmrApi::Camera::GetID);
}

// With 2 cameras listed, index 1 passes and index 2 does not; with an empty list a current camera
// is enough. A negative index also passes, which is why GetCameraName tests for it separately.
bool AsynchronousCameraController::CheckIfCamerasAreOnTheList()
{
    QMutexLocker listLock(cameraListMutex);
    if (!currentCamera)
        return false;
    return cameras.empty() || currentCameraIndex < static_cast<int>(cameras.size());
}

// Returns a copy made under the lock, so the caller can use it after the selection changes.
std::string AsynchronousCameraController::SelectedCameraId()
{
    QMutexLocker listLock(cameraListMutex);
    return currentCameraId;
}

// Compares the pointers, so another object for the same device does not match. Takes no lock of
// its own.
bool AsynchronousCameraController::IsOpenHere(const LmrApi::CameraPtr& camera) const
{
    return currentCameraOpen && camera && camera == currentCamera;
}

// currentCamera stays set, so the camera can still be named after the close; only the open flag
// falls.
void AsynchronousCameraController::CloseCurrentCamera()
{
    // A camera is never closed under a running stream.
    StopStream();
    apiController.CloseCamera();
    currentCameraOpen = false;
}

// Sends what the caller has collected in a fixed order: error, disconnection, list change, close
// request. Directly connected receivers run inside this call, so any lock the caller holds is held
// during them too.
void AsynchronousCameraController::EmitPending(const PendingSignals& pending)
{
    if (!pending.error.isEmpty())
        emit ErrorSignal(pending.error);
    if (pending.cameraDisconnected)
        emit CameraDisconnected();
    if (pending.camerasListChanged)
        emit CamerasListChangedSignal();
    if (pending.closeCameraIfBusy)
        emit SendCloseCameraIfBusy();
}
