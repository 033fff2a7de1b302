/*
 * Runs the camera work that is spread over time: the auto exposure and gain polls, the monitor
 * tick and the wait for a new temperature setpoint. Setting an auto mode starts or stops the timer
 * of that mode, and a poll sends the camera's value on while the camera itself reports an
 * automatic mode. The monitor tick writes a waiting slider exposure first and then reports the
 * temperature state. The setpoint activation polls its command while processing the thread's
 * events, so other slots can run in the middle of it.
 */
#include "AsynchronousCameraController.h"

#include "CameraFeatureAccess.h"
#include "Tarvello.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QThread>

using namespace CameraFeatureAccess;

namespace {

constexpr int autoTimerIntervalMs = 500;
constexpr int setpointActivationTimeoutMs = 5000;
// Each round of the activation wait lets the thread's events run, then rests this long.
constexpr unsigned long setpointPollSleepMs = 10;

} // namespace

// Modes 0, 1 and 2 mean Off, Once and Continuous; another number changes nothing. If the feature
// is missing, the timer is left as it is too. The timer belongs to a thread, so this has to run in
// that one.
void AsynchronousCameraController::SetAutoMode(const char* name, QTimer& timer, int mode)
{
    const LmrApi::FeaturePtr feature = Find(SelectedCamera(), name);
    if (!feature)
        return;
    switch (mode)
    {
    case 0:
        feature->SetValue("Off");
        timer.stop();
        break;
    case 1:
        feature->SetValue("Once");
        timer.start(autoTimerIntervalMs);
        break;
    case 2:
        feature->SetValue("Continuous");
        timer.start(autoTimerIntervalMs);
        break;
    default:
        break;
    }
}

void AsynchronousCameraController::SetExposureMode(int mode)
{
    SetAutoMode("ExposureAuto", exposureAutoTimer, mode);
}

void AsynchronousCameraController::SetGainMode(int mode)
{
    SetAutoMode("GainAuto", gainAutoTimer, mode);
}

// This ends the periodic work only: the auto modes set in the camera stay as they are, and so does
// the single-shot time-out of a running activation.
void AsynchronousCameraController::StopTimers()
{
    exposureAutoTimer.stop();
    gainAutoTimer.stop();
    monitorTimer.stop();
}

void AsynchronousCameraController::PollAutoMode(const char* modeName, const char* firstValue,
                                                const char* secondValue, int code)
{
    if (!FullCameraCheck())
        return;
    const LmrApi::CameraPtr camera = SelectedCamera();
    QString mode;
    // The mode is read back from the camera instead of remembered, because the camera can leave
    // Once by itself. Ticks that find another mode send nothing, even though the timer keeps
    // running.
    if (!ReadText(Find(camera, modeName), mode) ||
        (mode != QLatin1String("Once") && mode != QLatin1String("Continuous")))
        return;
    LmrApi::FeaturePtr feature = Find(camera, firstValue);
    // The second name is a fallback for a feature that is absent, not for one whose read fails.
    // Gain passes a null pointer because it has no alternative.
    if (!feature && secondValue)
        feature = Find(camera, secondValue);
    double value = 0.0;
    if (feature && feature->GetValue(value) == LmrErrorSuccess)
        emit SendUpdatedSLiderValue(value, code);
}

void AsynchronousCameraController::ExposureSliderAutoChange()
{
    // The poll alone prefers the absolute exposure feature.
    PollAutoMode("ExposureAuto", "ExposureTimeAbs", "ExposureTime", Tarvello::Exposure);
}

void AsynchronousCameraController::GainSliderAutoChange()
{
    PollAutoMode("GainAuto", "Gain", nullptr, Tarvello::Gain);
}

// Takes the waiting value under the lock, clamps and writes it without the lock, so a slider
// update is not held up by camera access. With a range of 10 to 1000 and a pending 5000, 1000 is
// written; if 200 arrives meanwhile, pendingExposure keeps the 200 for the next tick.
void AsynchronousCameraController::WritePendingExposure(const LmrApi::CameraPtr& camera)
{
    double value = 0.0;
    {
        QMutexLocker listLock(cameraListMutex);
        if (!exposureChangePending)
            return;
        // The flag is cleared before the camera is touched. Clearing it after the write would
        // erase the request of a slider value that arrived in between.
        exposureChangePending = false;
        value = pendingExposure;
    }
    LmrApi::FeaturePtr feature = Exposure(camera);
    double minimum = 0.0;
    double maximum = 0.0;
    if (!feature || !GetRange(feature, minimum, maximum, value))
        return;
    {
        QMutexLocker listLock(cameraListMutex);
        // A newer slider value waits for the next tick; this one is written as it was clamped.
        if (!exposureChangePending)
            pendingExposure = value;
    }
    feature->SetValue(value);
}

void AsynchronousCameraController::WatchTemperature(const LmrApi::CameraPtr& camera)
{
    // The remembered state belongs to one camera. Without the reset, a switch from a stable camera
    // to one in another state would be reported as a loss of stability.
    if (temperatureStateCamera.lock() != camera)
    {
        lastTemperatureState.clear();
        temperatureStateCamera = camera;
    }
    QString state;
    if (ReadText(Find(camera, "SensorTemperatureControlState"), state))
    {
        emit SendTemperatureControlStateValue(state);
        // Only the change away from a state that starts with Stable is signalled, once. A failed
        // read keeps the remembered state, so such a change is still noticed after a gap.
        if (state != lastTemperatureState && lastTemperatureState.startsWith(QLatin1String("Stable"), Qt::CaseInsensitive))
            emit SendTemperatureStatusUnstable(state);
        lastTemperatureState = state;
    }
    if (setpointModeAuto)
        SendActiveSetpoint(camera);
}

void AsynchronousCameraController::SendActiveSetpoint(const LmrApi::CameraPtr& camera)
{
    std::int64_t active = 0;
    if (ReadInteger(Find(camera, "SensorTemperatureSetpointActive"), active))
        emit SendActiveSetpointValue(QString::number(active));
}

void AsynchronousCameraController::MonitorExposureTimeAndTemperature()
{
    if (!CheckIfCamerasAreOnTheList())
        return;
    // One pointer is fetched for the whole tick, so exposure and temperature work address the same
    // camera even if the selection changes.
    const LmrApi::CameraPtr camera = SelectedCamera();
    if (!camera)
        return;
    WritePendingExposure(camera);
    if (temperatureControlAvailable)
        WatchTemperature(camera);
}

void AsynchronousCameraController::SetTemperatureSetpointActivateTimeout()
{
    setpointActivationTimedOut = true;
}

void AsynchronousCameraController::OnActivateSetpoint()
{
    // The wait below runs the thread's events, so a second request can arrive inside it; it is refused
    // rather than nested, and the panel's button is released for it like for every other outcome.
    if (setpointActivationRunning.exchange(true))
    {
        emit SendSetpointActivationDone();
        return;
    }
    setpointActivationTimedOut = false;
    // The counter moves only for an accepted request. A refused one must not raise it, or the
    // running wait would no longer recognise its own time-out.
    const unsigned generation = ++setpointActivationGeneration;
    const LmrApi::CameraPtr camera = SelectedCamera();
    const LmrApi::FeaturePtr command = Find(camera, "SensorTemperatureSetpointActivate");
    if (command && command->RunCommand() == LmrErrorSuccess)
    {
        // This activation's own time-out: one of an earlier activation does not end this wait.
        QTimer::singleShot(setpointActivationTimeoutMs, Qt::PreciseTimer, this, [this, generation] {
            // If activation 1 ends after one second and activation 2 starts at three, the first
            // timer fires two seconds into the second wait; its number 1 no longer matches 2 and
            // it is ignored.
            if (generation == setpointActivationGeneration)
                SetTemperatureSetpointActivateTimeout();
        });
        QElapsedTimer elapsed;
        elapsed.start();
        bool done = false;
        LmrErrorType status = LmrErrorSuccess;
        while (!done && status == LmrErrorSuccess && !setpointActivationTimedOut)
        {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            // Event processing can take long, so the elapsed time is checked right after it as
            // well, without depending on the timer event being delivered.
            if (elapsed.elapsed() >= setpointActivationTimeoutMs)
                SetTemperatureSetpointActivateTimeout();
            if (setpointActivationTimedOut)
                break;
            status = command->IsCommandDone(done);
            if (!done && status == LmrErrorSuccess)
                QThread::msleep(setpointPollSleepMs);
        }
        if (setpointActivationTimedOut)
            emit ErrorSignal(tr("Activating new sensor temperature setpoint has run into a timeout!"));
        // The active setpoint is sent after success, time-out and a failed status query alike, so
        // it shows what the camera really uses.
        SendActiveSetpoint(camera);
    }
    // Released before the signal, so that a directly connected slot can start the next activation
    // without being refused.
    setpointActivationRunning = false;
    emit SendSetpointActivationDone();
}
