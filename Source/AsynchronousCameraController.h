#ifndef TARVELLO_ASYNCHRONOUSCAMERACONTROLLER_H
#define TARVELLO_ASYNCHRONOUSCAMERACONTROLLER_H

#include "ApiController.h"
#include "CameraAccessInfo.h"
#include "CameraInfo.h"
#include "CameraObserver.h"

#include <LmrApi/LmrApi.h>

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class CustomListView;
class ImageDoubleBuffer;
class CameraStreamStateHolder;

// The one object through which the application works with cameras: keeps the camera list, the camera
// records and the camera-support cache in step, opens the selected camera, streams its frames into the
// display double buffer and carries out the camera operations of the main window and the settings panel.
// Made on the GUI thread and later moved to the image worker thread; the main window still calls its
// plain functions directly on the GUI thread.
class AsynchronousCameraController : public QObject
{
    Q_OBJECT

    friend class CameraStreamStateHolder;

public:
    AsynchronousCameraController(CustomListView* listView, int index, QString cameraId, bool unused,
                                 ImageDoubleBuffer& imageBuffer);
    ~AsynchronousCameraController() override;

    AsynchronousCameraController(const AsynchronousCameraController&) = delete;
    AsynchronousCameraController& operator=(const AsynchronousCameraController&) = delete;

    void SetNewIndex(int index, QString cameraId);
    bool GetIfStreaming() const;
    bool GetIfDebayering() const;
    void TryRefreshList();
    // "Full": model-serial(ID); any other mode: the model alone; empty without a usable selected camera.
    QString GetCameraName(QString mode);
    QString GetCameraId();
    bool CheckIfCamerasAreOnTheList();

    // Applies to the frames of the restarted (or next) stream.
    void SetDebayeringOnOff(bool on);

    // Frame converters: the image must be a Format_RGB32 image of the frame's size, and data must hold the
    // whole frame in the converter's layout. Each pixel becomes an opaque grey of the sample's top 8 bits.
    static void TransformBayer8Image(const std::uint8_t* data, QImage& image);
    static void TransformBayer10Image(const std::uint8_t* data, QImage& image);
    static void TransformBayer12Image(const std::uint8_t* data, QImage& image);
    static void TransformBayer12PackedImage(const std::uint8_t* data, QImage& image);
    // Any pixel format through the image transform library; 0 or the library's (SDK) error code.
    static int CopyToImage(const std::uint8_t* data, std::uint32_t pixelFormat, QImage& image);
    // The converter that a frame of this format takes: grey for the Bayer formats while debayering is off,
    // the transform library otherwise. 0 or an SDK error code.
    static int ConvertFrame(const std::uint8_t* data, std::uint32_t pixelFormat, bool debayering, QImage& image);
    // Bytes a frame of this format and size holds, from the bits per pixel of its code; 0 when unknown.
    static std::uint64_t FrameBytes(std::uint32_t pixelFormat, std::uint32_t width, std::uint32_t height);

signals:
    void SendPixmapToArea();
    void ErrorSignal(QString);
    void CamerasListChangedSignal();
    void CameraDisconnected();
    void SendPixelFormats(QStringList, QString);
    void SendSlidersValues(double, double, double, int);
    void SendLockSliders(int, bool locked);
    void SendCloseCameraIfBusy();
    void SendCurrentExposureMode(int);
    void SendCurrentGainMode(int);
    void SendUpdatedSLiderValue(double, int);
    void SendComboboxValues(QStringList values, QString currentValue, int type);
    void SendTemperatureControlEnabled(bool enabled);
    void SendTemperatureControlStateValue(QString value);
    void SendTemperatureSetpointMode(QString value);
    void SendActiveSetpointValue(QString val);
    void SendSetpointActivationDone();
    void SendTemperatureStatusUnstable(QString status);
    void SendNucModeValues(QStringList values, QString currentValue);
    void SencNucDatasetDescription(QString description);
    void SendNucControlEnabled(bool enabled);

public slots:
    void StartStopAcquisition();
    void OnFrameReady(int status);
    void OnCameraListChanged(LmrApi::CameraPtr pCamera, LmrApi::UpdateTriggerType reason);

private slots:
    void UpdateCameraList();

private:
    // Signals of the list upkeep and of a stream start or stop, emitted only once no lock is held.
    struct PendingSignals
    {
        QString error;
        bool camerasListChanged = false;
        bool closeCameraIfBusy = false;
        bool cameraDisconnected = false;
    };

    // Locks or unlocks the settings panel's controls after every start or stop of the stream.
    void CheckFeaturesWritable();

    // Stream start and stop; the caller holds cameraListMutex.
    void StopAcquisitionLocked();
    bool StartAcquisitionLocked(PendingSignals& pending);
    void EmitPending(const PendingSignals& pending);
    // Stops a running stream whatever the selection, then checks the controls' writability.
    void StopStream();
    // Stops the stream, then closes the camera this application has open.
    void CloseCurrentCamera();
    void NotifyPixmap();

    // List upkeep; the caller holds cameraListMutex.
    void UpdateCameraListLocked(PendingSignals& pending);
    void AddCamera(LmrApi::CameraPtr camera);
    void RemoveCamera(LmrApi::CameraPtr camera, PendingSignals& pending);
    void CheckAccessAndDPC(LmrApi::CameraPtr& camera, bool& access, bool& dpc, bool& probed);
    void CheckIfCameraOccuredInFileList(LmrApi::CameraPtr camera, bool& dpc, bool& access, bool& probed,
                                        bool& occurred);
    void CheckIfListHasChanged(bool& changed);
    void CheckAccessState(LmrApi::CameraPtr camera);
    int RowOf(const LmrApi::CameraPtr& camera) const;
    bool IsOpenHere(const LmrApi::CameraPtr& camera) const;
    std::string SelectedCameraId();
    bool ConvertIntoBack(LmrApi::Frame& frame);

    CustomListView* listView;
    int currentCameraIndex;
    int sensorWidth;
    int sensorHeight;
    bool inUseMessageShown;
    std::atomic<bool> isDebayering;
    std::atomic<bool> isStreaming;
    bool exposureChangePending;
    bool exposureDefaultSaved;
    double defaultGamma;
    double defaultGain;
    double defaultBlackLevel;
    double defaultExposure;
    double pendingExposure;
    std::string currentCameraId;
    QTimer exposureAutoTimer;
    QTimer gainAutoTimer;
    QTimer monitorTimer;
    ApiController apiController;
    std::vector<LmrApi::CameraPtr> cameras;
    LmrApi::CameraPtr currentCamera;
    ImageDoubleBuffer& imageBuffer;
    QMutex* cameraListMutex;
    std::vector<CameraInfo> cameraInfos;
    std::vector<CameraAccessInfo> accessCache;
    bool temperatureControlAvailable;
    bool setpointModeAuto;
    bool nucControlAvailable;
    QString lastTemperatureState;
    bool setpointActivationTimedOut;

    // Serialises the stream's start and stop against the frame handler; never held while emitting.
    QMutex streamMutex;
    // Whether the camera in currentCamera is held open by this application.
    bool currentCameraOpen;
    // A SendPixmapToArea is on its way to the GUI; later frames only replace the front image meanwhile.
    std::atomic<bool> pixmapPending;
    // Lives on the thread that made the controller (the GUI thread) and relays the new-image signal there.
    QObject pixmapRelay;
};

#endif
