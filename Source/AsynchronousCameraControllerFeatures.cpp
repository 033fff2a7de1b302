/*
 * Carries settings between the camera's features and the operator's controls: signals bring values
 * out, and the Update, Set and Restore methods write them in. SetCameraSettings reads everything
 * and saves the defaults that RestoreSettingsToDefault writes back, so it has to run before a
 * restore can have an effect. Features are looked up at each use, and a missing one leaves its
 * setting unwritten. cameraListMutex guards the selected camera and the pending exposure, which is
 * only stored here and not written to the camera.
 */
#include "AsynchronousCameraController.h"

#include "CameraFeatureAccess.h"
#include "CameraStreamStateHolder.h"
#include "Tarvello.h"

#include <QMutexLocker>

#include <cmath>

using namespace CameraFeatureAccess;

namespace {

// A camera offers a handful of set-point slots; a range beyond this is a broken feature, not a list to show.
constexpr std::size_t maximumSetpointSlots = 256;

const char* const temperatureFeatures[] = {"SensorTemperatureControlState", "SensorTemperatureSetpointMode",
                                           "SensorTemperatureSetpointActive", "SensorTemperatureSetpointValue",
                                           "SensorTemperatureSetpointSelector", "SensorTemperatureControlMode"};

} // namespace

LmrApi::CameraPtr AsynchronousCameraController::SelectedCamera()
{
    // The pointer is copied under the lock and used after it is released, so slow camera calls do
    // not block others that need the list. A caller should take it once per operation, since the
    // selection can change between two calls.
    QMutexLocker listLock(cameraListMutex);
    return currentCamera;
}

bool AsynchronousCameraController::FullCameraCheck()
{
    QMutexLocker listLock(cameraListMutex);
    // CheckIfCamerasAreOnTheList runs here with cameraListMutex held, while SetCameraSettings
    // calls it without the lock. A change to its locking has to work for both.
    return !cameras.empty() && currentCameraIndex >= 0 && CheckIfCamerasAreOnTheList();
}

bool AsynchronousCameraController::GetRange(std::shared_ptr<LmrApi::Feature>& feature, double& min, double& max,
                                            double& value)
{
    // A range that cannot be read must not decide the value: the caller then writes nothing.
    if (!feature || feature->GetRange(min, max) != LmrErrorSuccess)
        return false;
    // Moves the value to the nearest end of the range in the caller's variable: with a range of 0
    // to 24, a value of 30 becomes 24 and -1 becomes 0.
    if (min >= value)
        value = min;
    else if (value >= max)
        value = max;
    return true;
}

void AsynchronousCameraController::ReadSlider(const LmrApi::CameraPtr& camera, const char* name, int code,
                                              double* saved, bool* savedFlag)
{
    // Exposure has its own lookup, so its name is not used and SetCameraSettings passes null for
    // it.
    const LmrApi::FeaturePtr feature = code == Tarvello::Exposure ? Exposure(camera) : Find(camera, name);
    double minimum = 0.0;
    double maximum = 0.0;
    double value = 0.0;
    // A value that cannot be read is no default and no position: the slider is locked instead.
    if (!feature || feature->GetRange(minimum, maximum) != LmrErrorSuccess ||
        feature->GetValue(value) != LmrErrorSuccess)
    {
        emit SendLockSliders(code, true);
        return;
    }
    // Exposure is saved only while its flag is unset, so a later reading of 9000 does not replace
    // a first one of 5000. The other sliders overwrite their saved value at each successful read,
    // and for them the flag only says that a value exists.
    if (saved && (!savedFlag || !*savedFlag || code != Tarvello::Exposure))
    {
        *saved = value;
        if (savedFlag)
            *savedFlag = true;
    }
    emit SendSlidersValues(minimum, maximum, value, code);
}

void AsynchronousCameraController::ReadAutoMode(const LmrApi::CameraPtr& camera, const char* name, bool exposure)
{
    const LmrApi::FeaturePtr feature = Find(camera, name);
    // The -1 is sent when the camera lacks the feature. A text that cannot be read or is none of
    // the three known ones sends nothing, so the control keeps its last state.
    int mode = -1;
    QString text;
    if (feature)
    {
        if (!ReadText(feature, text))
            return;
        if (text == QLatin1String("Off"))
            mode = 0;
        else if (text == QLatin1String("Once"))
            mode = 1;
        else if (text == QLatin1String("Continuous"))
            mode = 2;
        else
            return;
    }
    if (exposure)
        emit SendCurrentExposureMode(mode);
    else
        emit SendCurrentGainMode(mode);
}

void AsynchronousCameraController::ReadPixelFormats(const LmrApi::CameraPtr& camera)
{
    const LmrApi::FeaturePtr feature = Find(camera, "PixelFormat");
    QStringList formats;
    QString current;
    // A list or a current format that cannot be read would show the operator a choice the camera lacks.
    if (!feature || !ReadEntries(feature, true, formats) || !ReadText(feature, current))
        return;
    emit SendPixelFormats(formats, current);
}

void AsynchronousCameraController::ReadAvailableEntries(const LmrApi::CameraPtr& camera, const char* name, int code)
{
    const LmrApi::FeaturePtr feature = Find(camera, name);
    if (!feature)
    {
        // Any missing feature clears the temperature flag, whatever the name, so this method suits
        // temperature features only. It must run after ReadTemperatureSettings has stored its own
        // result, or the clearing would be overwritten.
        temperatureControlAvailable = false;
        return;
    }
    QStringList entries;
    QString current;
    if (ReadEntries(feature, true, entries) && ReadText(feature, current))
        emit SendComboboxValues(entries, current, code);
}

void AsynchronousCameraController::SendSetpointValue(const LmrApi::CameraPtr& camera)
{
    const LmrApi::FeaturePtr feature = Find(camera, "SensorTemperatureSetpointValue");
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::int64_t value = 0;
    // Nothing is sent unless both the range and the value can be read, so the slider never gets a
    // position with an invented range. This also runs after a change of the selector, to show the
    // value of the slot just chosen.
    if (ReadIntegerRange(feature, minimum, maximum) && ReadInteger(feature, value))
        emit SendSlidersValues(double(minimum), double(maximum), double(value), Tarvello::SetPointValue);
}

void AsynchronousCameraController::ReadTemperatureSettings(const LmrApi::CameraPtr& camera)
{
    // Decided before it is stored: the worker's monitor reads it meanwhile.
    bool available = true;
    // One missing feature out of the six makes the whole temperature control unavailable. Only
    // presence counts here; a feature that exists but cannot be read does not clear the flag.
    for (const char* name : temperatureFeatures)
        if (!Find(camera, name))
            available = false;
    temperatureControlAvailable = available;

    QString text;
    if (ReadText(Find(camera, "SensorTemperatureControlState"), text))
        emit SendTemperatureControlStateValue(text);
    if (ReadText(Find(camera, "SensorTemperatureSetpointMode"), text))
    {
        emit SendTemperatureSetpointMode(text);
        // Changed only when the mode could be read, so a failed read keeps the previous answer.
        // Any text that begins with "Auto" in any case counts as automatic.
        setpointModeAuto = text.startsWith(QLatin1String("Auto"), Qt::CaseInsensitive);
    }
    std::int64_t active = 0;
    if (ReadInteger(Find(camera, "SensorTemperatureSetpointActive"), active))
        emit SendActiveSetpointValue(QString::number(active));
    SendSetpointValue(camera);

    const LmrApi::FeaturePtr selector = Find(camera, "SensorTemperatureSetpointSelector");
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::int64_t selected = 0;
    if (ReadIntegerRange(selector, minimum, maximum) && ReadInteger(selector, selected))
        emit SendComboboxValues(NumberList(minimum, maximum, maximumSetpointSlots), QString::number(selected),
                                Tarvello::SetPointSelector);
    ReadAvailableEntries(camera, "SensorTemperatureControlMode", Tarvello::TemperatureControlMode);
    ReadAvailableEntries(camera, "SensorTemperatureSetpointMode", Tarvello::SetPointMode);
}

void AsynchronousCameraController::ReadNucSettings(const LmrApi::CameraPtr& camera)
{
    // Assumed available until one of the two features turns out to be missing. As with
    // temperature, a failed read of an existing feature only withholds its signal.
    nucControlAvailable = true;
    const LmrApi::FeaturePtr mode = Find(camera, "NUCMode");
    QStringList modes;
    QString current;
    if (!mode)
        nucControlAvailable = false;
    else if (ReadEntries(mode, false, modes) && ReadText(mode, current))
        emit SendNucModeValues(modes, current);
    const LmrApi::FeaturePtr description = Find(camera, "NUCDatasetActiveDescription");
    QString text;
    if (!description)
        nucControlAvailable = false;
    else if (ReadText(description, text))
        emit SencNucDatasetDescription(text);
}

void AsynchronousCameraController::SetCameraSettings()
{
    if (!CheckIfCamerasAreOnTheList())
        return;
    CameraStreamStateHolder holder(*this);
    const LmrApi::CameraPtr camera = SelectedCamera();
    // Checked again with the selected camera in hand, since the list can change after the first
    // test above.
    if (!camera || !FullCameraCheck())
        return;
    ReadSlider(camera, "Gamma", Tarvello::Gamma, &defaultGamma, &gammaDefaultSaved);
    ReadSlider(camera, "Gain", Tarvello::Gain, &defaultGain, &gainDefaultSaved);
    ReadSlider(camera, nullptr, Tarvello::Exposure, &defaultExposure, &exposureDefaultSaved);
    ReadAutoMode(camera, "ExposureAuto", true);
    ReadAutoMode(camera, "GainAuto", false);
    ReadSlider(camera, "BlackLevel", Tarvello::BlackLevel, &defaultBlackLevel, &blackLevelDefaultSaved);
    ReadPixelFormats(camera);
    ReadTemperatureSettings(camera);
    ReadNucSettings(camera);
    // Sent last because the two reads above decide these flags; sent earlier, they would describe
    // the camera that was read before.
    emit SendTemperatureControlEnabled(temperatureControlAvailable);
    emit SendNucControlEnabled(nucControlAvailable);
}

void AsynchronousCameraController::RestoreSettingsToDefault()
{
    if (!CheckIfCamerasAreOnTheList())
        return;
    CameraStreamStateHolder holder(*this);
    const LmrApi::CameraPtr camera = SelectedCamera();
    if (!camera)
        return;
    // Features and saved values are collected before the first write, so each setting is restored
    // from the values as they stood at the start.
    const struct
    {
        LmrApi::FeaturePtr feature;
        double value;
        bool saved;
        int code;
    } defaults[] = {{Find(camera, "Gamma"), defaultGamma, gammaDefaultSaved, Tarvello::Gamma},
                    {Find(camera, "Gain"), defaultGain, gainDefaultSaved, Tarvello::Gain},
                    {Find(camera, "BlackLevel"), defaultBlackLevel, blackLevelDefaultSaved, Tarvello::BlackLevel},
                    {Exposure(camera), defaultExposure, exposureDefaultSaved, Tarvello::Exposure}};
    for (const auto& entry : defaults)
    {
        // A setting that was never read has no default, and writing its initial number to the
        // camera would be arbitrary.
        if (!entry.feature || !entry.saved)
            continue;
        entry.feature->SetValue(entry.value);
        double minimum = 0.0;
        double maximum = 0.0;
        double value = 0.0;
        // Read back and not assumed, because the camera may refuse or round the value; the slider
        // then shows what it really holds. The range is read again too, as one setting can change
        // the limits of another.
        if (entry.feature->GetRange(minimum, maximum) == LmrErrorSuccess &&
            entry.feature->GetValue(value) == LmrErrorSuccess)
            emit SendSlidersValues(minimum, maximum, value, entry.code);
    }
}

void AsynchronousCameraController::UpdateSliderFeatures(double value, int type)
{
    if (type == Tarvello::Exposure)
    {
        // Exposure is only noted, under the lock, for other code to apply. Quick slider moves
        // overwrite each other, so just the latest value remains pending.
        QMutexLocker listLock(cameraListMutex);
        pendingExposure = value;
        exposureChangePending = true;
        return;
    }
    const LmrApi::CameraPtr camera = SelectedCamera();
    if (type == Tarvello::SetPointValue)
    {
        // The set point is an integer feature, so the fraction is cut towards zero: -10.7 is
        // written as -10. The value is not limited to the range here, unlike the sliders below.
        if (const LmrApi::FeaturePtr feature = Find(camera, "SensorTemperatureSetpointValue"))
            feature->SetValue(static_cast<std::int64_t>(std::trunc(value)));
        return;
    }
    const char* name = type == Tarvello::Gamma ? "Gamma"
                     : type == Tarvello::Gain ? "Gain"
                     : type == Tarvello::BlackLevel ? "BlackLevel"
                                                    : nullptr;
    // An unknown type gives no name, hence no feature and no write.
    LmrApi::FeaturePtr feature = name ? Find(camera, name) : LmrApi::FeaturePtr();
    double minimum = 0.0;
    double maximum = 0.0;
    // GetRange has already limited the value in place, so what is written lies within the range
    // the camera just reported.
    if (feature && GetRange(feature, minimum, maximum, value))
        feature->SetValue(value);
}

void AsynchronousCameraController::UpdateComboboxFeatures(const QString& value, int type)
{
    const LmrApi::CameraPtr camera = SelectedCamera();
    if (type == Tarvello::TemperatureControlMode || type == Tarvello::SetPointMode)
    {
        const char* name =
            type == Tarvello::TemperatureControlMode ? "SensorTemperatureControlMode" : "SensorTemperatureSetpointMode";
        if (const LmrApi::FeaturePtr feature = Find(camera, name))
            feature->SetValue(value.toStdString());
    }
    else if (type == Tarvello::SetPointSelector)
    {
        if (const LmrApi::FeaturePtr feature = Find(camera, "SensorTemperatureSetpointSelector"))
            feature->SetValue(static_cast<std::int64_t>(value.toInt()));
        // The value feature follows the selected slot, so the slider has to be refreshed after the
        // selector changes or it would still show the previous slot's temperature.
        SendSetpointValue(camera);
    }
}

void AsynchronousCameraController::SetNucModeValue(const QString& value)
{
    if (const LmrApi::FeaturePtr feature = Find(SelectedCamera(), "NUCMode"))
        feature->SetValue(value.toStdString());
}

void AsynchronousCameraController::SetPixelFormat(QString pixelFormat)
{
    if (!CheckIfCamerasAreOnTheList())
        return;
    // The holder must exist before the format is written and lives until the method returns, so it
    // spans the whole change.
    CameraStreamStateHolder holder(*this);
    if (const LmrApi::FeaturePtr feature = Find(SelectedCamera(), "PixelFormat"))
        feature->SetValue(pixelFormat.toStdString());
}

void AsynchronousCameraController::CheckFeaturesWritable()
{
    const LmrApi::CameraPtr camera = SelectedCamera();
    const struct
    {
        int code;
        LmrApi::FeaturePtr feature;
    } sliders[] = {{Tarvello::Gamma, Find(camera, "Gamma")},
                   {Tarvello::Gain, Find(camera, "Gain")},
                   {Tarvello::Exposure, Exposure(camera)},
                   {Tarvello::BlackLevel, Find(camera, "BlackLevel")}};
    for (const auto& slider : sliders)
    {
        bool writable = true;
        // A slider whose feature is missing or cannot be queried gets no signal and keeps its lock
        // state, so a lock set by ReadSlider for an unreadable feature is not lifted here.
        if (slider.feature && slider.feature->IsWritable(writable) == LmrErrorSuccess)
            emit SendLockSliders(slider.code, !writable);
    }
}
