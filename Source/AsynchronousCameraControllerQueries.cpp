/*
 * Answers questions about the selected camera by looking up a feature by name and reading its
 * value or range, and carries out two small commands on it, mirroring off and reset. An absent or
 * unreadable feature becomes a neutral answer such as zero, an empty text or noSetpoint; the
 * current gain and setpoint readers also emit ErrorSignal, and ResetCamera throws. The exposure
 * queries share pendingExposure with the monitor tick: cameraListMutex guards that field and is
 * not held while the camera itself is asked.
 */
#include "AsynchronousCameraController.h"

#include "CameraFeatureAccess.h"

#include "QRVTools/src/Exception.h"
#include "QRVTools/src/FeatureHelperException.h"

#include <QMutexLocker>

using namespace CameraFeatureAccess;

namespace {

// The substitute of a set-point that cannot be told.
constexpr double noSetpoint = -999.0;

} // namespace

// The two dimensions are read independently, so one that cannot be read stays 0 while the other is
// kept: a readable WidthMax of 1920 without HeightMax gives (1920, 0).
QPoint AsynchronousCameraController::GetMaxWidthHeight()
{
    if (!CheckIfCamerasAreOnTheList())
        return QPoint(0, 0);
    const LmrApi::CameraPtr camera = SelectedCamera();
    QPoint size(0, 0);
    std::int64_t value = 0;
    if (ReadInteger(Find(camera, "WidthMax"), value))
        size.setX(static_cast<int>(value));
    if (ReadInteger(Find(camera, "HeightMax"), value))
        size.setY(static_cast<int>(value));
    return size;
}

// Without a listed camera the three outputs are left untouched, so the caller has to initialise
// them before the call.
void AsynchronousCameraController::GetEntryCamerasSetup(std::vector<int>& codes, bool& dpcSupported,
                                                        QPoint& maximumSize)
{
    if (!CheckIfCamerasAreOnTheList())
        return;
    dpcSupported = IfCameraSupportDpc();
    maximumSize = GetMaxWidthHeight();
    GetAvaiableDefects(codes);
}

// Besides reporting the range, this pulls pendingExposure into it: with a range of 10 to 1000 and
// a pending 5000, the field becomes 1000. A range that cannot be read gives {0, 0} and leaves the
// field as it was.
std::pair<double, double> AsynchronousCameraController::GetExposureRange()
{
    LmrApi::FeaturePtr feature = Exposure(SelectedCamera());
    double minimum = 0.0;
    double maximum = 0.0;
    double value = 0.0;
    {
        QMutexLocker listLock(cameraListMutex);
        value = pendingExposure;
    }
    // GetRange may change value, so the number read under the lock is kept to detect a concurrent
    // update. It is an exact copy, which makes the == on doubles below reliable.
    const double stored = value;
    if (!GetRange(feature, minimum, maximum, value))
        return {0.0, 0.0};
    QMutexLocker listLock(cameraListMutex);
    // The worker may have stored a newer slider value meanwhile; that one is clamped when it is written.
    if (pendingExposure == stored)
        pendingExposure = value;
    return {minimum, maximum};
}

std::pair<double, double> AsynchronousCameraController::GetGainRange()
{
    double minimum = 0.0;
    double maximum = 0.0;
    if (!GetGainLimits(minimum, maximum))
        return {0.0, 0.0};
    return {minimum, maximum};
}

// Reports failure through the return value, whereas GetGainRange folds it into {0, 0}; use this
// one where a failure must be told from a real range.
bool AsynchronousCameraController::GetGainLimits(double& minimum, double& maximum)
{
    const LmrApi::FeaturePtr feature = Find(SelectedCamera(), "Gain");
    return feature && feature->GetRange(minimum, maximum) == LmrErrorSuccess;
}

bool AsynchronousCameraController::GetExposureLimits(double& minimum, double& maximum)
{
    const LmrApi::FeaturePtr feature = Exposure(SelectedCamera());
    return feature && feature->GetRange(minimum, maximum) == LmrErrorSuccess;
}

bool AsynchronousCameraController::GetTemperatureSetpointLimits(double& minimum, double& maximum)
{
    std::int64_t low = 0;
    std::int64_t high = 0;
    // The availability flag is tested first, so a camera without temperature control is not asked
    // at all. The outputs are assigned only after a successful read.
    if (!temperatureControlAvailable ||
        !ReadIntegerRange(Find(SelectedCamera(), "SensorTemperatureSetpointValue"), low, high))
        return false;
    minimum = double(low);
    maximum = double(high);
    return true;
}

// When the camera cannot be read, the last known pendingExposure is returned without an error
// signal. With 20 in the camera and a slider value of 50 still waiting, the result is 20 and the
// 50 stays pending.
double AsynchronousCameraController::GetCurrentExposure()
{
    const LmrApi::FeaturePtr feature = Exposure(SelectedCamera());
    double value = 0.0;
    const bool read = feature && feature->GetValue(value) == LmrErrorSuccess;
    QMutexLocker listLock(cameraListMutex);
    // A slider value that waits for the monitor is the operator's newest choice: the camera's older value
    // must not take its place.
    if (read && exposureChangePending)
        return value;
    if (read)
        pendingExposure = value;
    return pendingExposure;
}

double AsynchronousCameraController::GetCurrentGain()
{
    LmrApi::FeaturePtr feature;
    LmrErrorType result = Lookup(SelectedCamera(), "Gain", feature);
    double value = 0.0;
    if (result == LmrErrorSuccess)
        result = feature->GetValue(value);
    // One result variable carries both the lookup and the read, so either failure is reported here
    // with its own code. The signal is what tells a failed 0.0 from a real gain of zero.
    if (result != LmrErrorSuccess)
    {
        emit ErrorSignal(tr("Cannot retrieve the current value of 'Gain'. Error: %1").arg(int(result)));
        return 0.0;
    }
    return value;
}

double AsynchronousCameraController::GetCurrentTemperatureSetpointValue()
{
    if (!temperatureControlAvailable)
        return noSetpoint;
    LmrApi::FeaturePtr feature;
    const LmrErrorType result = Lookup(SelectedCamera(), "SensorTemperatureSetpointValue", feature);
    if (result != LmrErrorSuccess)
    {
        emit ErrorSignal(tr("Cannot retrieve the current 'SensorTemperatureSetpointValue'. Error: %1").arg(int(result)));
        return noSetpoint;
    }
    std::int64_t value = 0;
    // A failed lookup was reported above; a feature that is found but cannot be read gives
    // noSetpoint without a signal.
    return ReadInteger(feature, value) ? double(value) : noSetpoint;
}

bool AsynchronousCameraController::IsTemperatureControlAvailable()
{
    return temperatureControlAvailable;
}

QString AsynchronousCameraController::GetCurrentPixelFormat()
{
    if (!FullCameraCheck())
        return QString();
    QString format;
    return ReadText(Find(SelectedCamera(), "PixelFormat"), format) ? format : QString();
}

std::string AsynchronousCameraController::getCurrentCameraFamilyName()
{
    QString family;
    return ReadText(Find(SelectedCamera(), "DeviceFamilyName"), family) ? family.toStdString() : std::string();
}

QString AsynchronousCameraController::GetVersion()
{
    return QString::fromStdString(apiController.GetVersion());
}

// Returns true if at least one axis was on and the camera accepted switching it off. ReverseX on
// and ReverseY off gives true; both off, or both features absent, gives false.
bool AsynchronousCameraController::SetOffReverseXY()
{
    const LmrApi::CameraPtr camera = SelectedCamera();
    bool switchedOff = false;
    for (const char* name : {"ReverseX", "ReverseY"})
    {
        const LmrApi::FeaturePtr feature = Find(camera, name);
        bool on = false;
        // The order of the tests matters: the camera is written to only when the flag was read and
        // is on.
        if (feature && feature->GetValue(on) == LmrErrorSuccess && on && feature->SetValue(false) == LmrErrorSuccess)
            switchedOff = true;
    }
    return switchedOff;
}

void AsynchronousCameraController::ResetCamera()
{
    const LmrApi::FeaturePtr feature = Find(SelectedCamera(), "DeviceReset");
    if (!feature)
        throw QRV::System::Exception("Cannot reset camera: DeviceReset feature not available!", true);
    // The operator pressed Restart: a reset the camera refused must not pass for one that happened.
    const LmrErrorType result = feature->RunCommand();
    if (result != LmrErrorSuccess)
        throw QRV::FeatureHelper::Exception("Cannot reset camera: DeviceReset failed!", result);
}
