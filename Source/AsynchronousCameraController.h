#ifndef TARVELLO_ASYNCHRONOUSCAMERACONTROLLER_H
#define TARVELLO_ASYNCHRONOUSCAMERACONTROLLER_H

#include "ApiController.h"
#include "CameraAccessInfo.h"
#include "CameraInfo.h"
#include "CameraObserver.h"
#include "ThreadHandOver.h"

#include <LmrApi/LmrApi.h>

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <boost/shared_ptr.hpp>

#include <QList>
#include <QPoint>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"
#include "DefectPixelAbstractionLayer/Source/SensorDefectType.h"

class CorrectionSetData;
class DefectInfo;
class TreeModel;

namespace QRV {
namespace DPC {
class CameraAbstraction;
class CorrectionSet;
class DpcAdapter;
} // namespace DPC
} // namespace QRV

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
    // Calls of StartStopAcquisition that have returned, and whether one runs now (on either thread): a
    // slow start is still a start, and nothing may judge it before it returned.
    unsigned GetFinishedAcquisitionCalls() const;
    bool IsAcquisitionCallRunning() const;
    bool GetIfDebayering() const;
    void TryRefreshList();
    // "Full": model-serial(ID); any other mode: the model alone; empty without a usable selected camera.
    QString GetCameraName(QString mode);
    QString GetCameraId();
    bool CheckIfCamerasAreOnTheList();

    // Applies to the frames of the restarted (or next) stream.
    void SetDebayeringOnOff(bool on);

    // Settings read-out for the settings panel, restore of the saved defaults, range read with clamping.
    void SetCameraSettings();
    void RestoreSettingsToDefault();
    // Reads the float range into min and max and clamps value into it; false (value untouched) when the
    // range cannot be read.
    bool GetRange(std::shared_ptr<LmrApi::Feature>& feature, double& min, double& max, double& value);

    // Automatic exposure and gain (AutoMode 0 Off, 1 Once, 2 Continuous) and the timers.
    void SetExposureMode(int mode);
    void SetGainMode(int mode);
    void StopTimers();

    // Correction sets of the selected camera.
    void RestoreSetToDefault(QString name);
    std::string GetDefaultCorrectionSet();
    void SetDefaultCorrectionSet(const std::string& name);
    bool IfCameraSupportDpc();
    void GetAvaiableDefects(std::vector<int>& codes);
    // The records as the defects a family of these kinds stores on a sensor of this size; throws a
    // QRV::System::Exception naming the first record that does not lie on the sensor.
    std::vector<boost::shared_ptr<QRV::DPC::SensorDefect>> SetNewSensorDefects(
        std::vector<QRV::DPC::SensorDefectType> kinds, const QVector<DefectInfo>& records, int sensorWidth,
        int sensorHeight);
    int getSensorWidth();
    int getSensorHeight();

    // Queries and commands of the main window.
    QPoint GetMaxWidthHeight();
    void GetEntryCamerasSetup(std::vector<int>& codes, bool& dpcSupported, QPoint& maximumSize);
    std::pair<double, double> GetExposureRange();
    std::pair<double, double> GetGainRange();
    // The camera's ranges of the values an upload stores with a set; false when the camera cannot tell.
    bool GetGainLimits(double& minimum, double& maximum);
    bool GetExposureLimits(double& minimum, double& maximum);
    bool GetTemperatureSetpointLimits(double& minimum, double& maximum);
    double GetCurrentExposure();
    double GetCurrentGain();
    double GetCurrentTemperatureSetpointValue();
    bool IsTemperatureControlAvailable();
    QString GetCurrentPixelFormat();
    std::string getCurrentCameraFamilyName();
    bool SetOffReverseXY();
    void ResetCamera();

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
    // True when ConvertFrame shows each 8-bit sample of the frame as its grey: Mono8, and Bayer 8 while
    // debayering is off. The overview's miniature can then be taken from the frame itself.
    static bool ShownAsGrey8(std::uint32_t pixelFormat, bool debayering);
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
    // The worker's notice to pixmapRelay, which then sends SendPixmapToArea on the GUI thread.
    void FrontImageReplaced();

public slots:
    void StartStopAcquisition();
    // Starts the stream anew with the settings sent before this call: queued behind the slider values, it
    // writes a waiting exposure at once instead of at the monitor's tick, so every frame of that stream is
    // taken with the new exposure and gain.
    void RestartWithPendingSettings();
    void OnFrameReady(int status);
    void OnCameraListChanged(LmrApi::CameraPtr pCamera, LmrApi::UpdateTriggerType reason);
    void GetCorrectionSets(QList<CorrectionSetData*>* correctionSetsList);
    // The set as the camera holds it after the write. succeeded (when given) is true only when the list was
    // stored and read back; every refusal and every error leaves it false.
    std::vector<boost::shared_ptr<QRV::DPC::SensorDefect>> WriteCorrectionSet(std::string correctionSetsName,
                                                                              std::map<std::string, double> metadata,
                                                                              TreeModel* pixelListModel,
                                                                              bool* succeeded = nullptr);
    // succeeded (when given) tells a set that reads empty from a read that failed, which gives no list.
    std::vector<boost::shared_ptr<QRV::DPC::SensorDefect>> ReadCorrectionSet(QString correctionSetsName,
                                                                             TreeModel* pixelListModel,
                                                                             bool* succeeded = nullptr);
    void SetDpcOnOff(QString name);
    // Switches the set's correction to the state asked for, compared with the state the camera reports
    // now; a set already in that state is left alone.
    void SetDpcState(QString name, bool on);
    // The sets on which the camera reports correction on, read now. succeeded (when given) is false when the
    // camera could not tell; the list is then empty.
    QStringList GetEnabledCorrectionSets(bool* succeeded = nullptr);
    // Switches off every set that the camera reports on, and only those; the names of the sets switched off,
    // also when a later one failed (succeeded is then false).
    QStringList SwitchOffCorrectionSets(bool* succeeded = nullptr);
    void SetPixelFormat(QString pixelFormat);
    void UpdateSliderFeatures(double value, int type);
    void UpdateComboboxFeatures(const QString& value, int type);
    void OnActivateSetpoint();
    void SetNucModeValue(const QString& value);
    QString GetVersion();

private slots:
    void ExposureSliderAutoChange();
    void GainSliderAutoChange();
    void MonitorExposureTimeAndTemperature();
    void UpdateCameraList();
    void SetTemperatureSetpointActivateTimeout();
    // The camera observer's events, called on the SDK thread: handed over to the controller's thread.
    void KeepCameraListChange(LmrApi::CameraPtr camera, LmrApi::UpdateTriggerType reason);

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

    // Feature control helpers; camera is never null.
    LmrApi::CameraPtr SelectedCamera();
    bool FullCameraCheck();
    void ReadSlider(const LmrApi::CameraPtr& camera, const char* name, int code, double* saved, bool* savedFlag);
    void ReadAutoMode(const LmrApi::CameraPtr& camera, const char* name, bool exposure);
    void ReadPixelFormats(const LmrApi::CameraPtr& camera);
    void ReadTemperatureSettings(const LmrApi::CameraPtr& camera);
    void ReadNucSettings(const LmrApi::CameraPtr& camera);
    void ReadAvailableEntries(const LmrApi::CameraPtr& camera, const char* name, int code);
    void SendSetpointValue(const LmrApi::CameraPtr& camera);
    void SetAutoMode(const char* name, QTimer& timer, int mode);
    void PollAutoMode(const char* modeName, const char* firstValue, const char* secondValue, int code);
    void WritePendingExposure(const LmrApi::CameraPtr& camera);
    void WatchTemperature(const LmrApi::CameraPtr& camera);
    void SendActiveSetpoint(const LmrApi::CameraPtr& camera);

    // Correction-set helpers: the wrapper and adapter of one operation, the set of a name.
    using CorrectionSetPtr = boost::shared_ptr<QRV::DPC::CorrectionSet>;
    using SensorDefectVector = std::vector<boost::shared_ptr<QRV::DPC::SensorDefect>>;
    boost::shared_ptr<QRV::DPC::CameraAbstraction> MakeCameraWrapper();
    boost::shared_ptr<QRV::DPC::DpcAdapter> RequireAdapter(const boost::shared_ptr<QRV::DPC::CameraAbstraction>& camera);
    static CorrectionSetPtr FindSet(const std::vector<CorrectionSetPtr>& sets, const std::string& name);
    bool PrepareSetOperation(boost::shared_ptr<QRV::DPC::CameraAbstraction>& camera);
    // The sets the camera reports on, each switched off first when asked to.
    QStringList VisitEnabledSets(bool switchOff, bool* succeeded);
    using AdapterPtr = boost::shared_ptr<QRV::DPC::DpcAdapter>;
    // Pauses the stream and runs the body on the camera's adapter; false (reported) when the camera is not
    // supported or the body failed.
    bool RunSetOperation(const std::function<void(const AdapterPtr&)>& body);
    SensorDefectVector WriteSet(const boost::shared_ptr<QRV::DPC::CameraAbstraction>& camera, const std::string& name,
                                const std::map<std::string, double>& metadata, TreeModel* pixelListModel,
                                bool& succeeded);
    void ReportError(const QString& text);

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
    // False once the list upkeep has closed the chosen camera or dropped the choice.
    bool ChosenCameraOpen();
    // Under the buffer's read lock, after the frame was converted into the back image.
    void MakeBackMiniature(const std::uint8_t* data, std::uint32_t format, std::uint32_t width, std::uint32_t height);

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
    // Written by the settings read-out on the GUI thread, read by the monitor timer on the worker thread.
    std::atomic<bool> temperatureControlAvailable;
    std::atomic<bool> setpointModeAuto;
    std::atomic<bool> nucControlAvailable;
    QString lastTemperatureState;
    bool setpointActivationTimedOut;

    // Serialises the stream's start and stop against the frame handler; never held while emitting.
    QMutex streamMutex;
    // Whether the camera in currentCamera is held open by this application.
    bool currentCameraOpen;
    // A SendPixmapToArea is on its way to the GUI; later frames only replace the front image meanwhile.
    std::atomic<bool> pixmapPending;
    std::atomic<unsigned> finishedAcquisitionCalls{0};
    std::atomic<int> runningAcquisitionCalls{0};
    // Lives on the thread that made the controller (the GUI thread) and relays the new-image signal there.
    QObject pixmapRelay;

    // Which saved defaults a read-out has filled: a default that was never read is never written back.
    bool gammaDefaultSaved = false;
    bool gainDefaultSaved = false;
    bool blackLevelDefaultSaved = false;
    // Each set-point activation waits for its own deadline; a wait inside a wait is refused.
    std::atomic<bool> setpointActivationRunning{false};
    unsigned setpointActivationGeneration = 0;
    // The camera whose state lastTemperatureState is: a new camera starts without one.
    std::weak_ptr<LmrApi::Camera> temperatureStateCamera;
    // Camera-list events on their way from the SDK thread; a child, so that it moves with the controller.
    ThreadHandOver cameraListChanges;
};

#endif
