/*
 * Represents one virtual camera and ties its feature, memory and file stores to the firmware and
 * the saved state. The stores share one recursive mutex with the device. A write is made in the
 * store first, then the matching After method lets the firmware accept or refuse it and updates
 * whatever depends on it, while the Before methods bring values up to date ahead of a read. State
 * is loaded on construction and saved on closing, after file close and delete operations, and on
 * destruction.
 */
#include <LmrApi/Virtual/Device.h>

#include <LmrApi/Virtual/Firmware.h>

#include "Virtual/DeviceFunctions.h"
#include "Virtual/SensorSettings.h"
#include "Virtual/StateStorage.h"

namespace LmrApi
{
namespace Virtual
{

using Lock = std::lock_guard<std::recursive_mutex>;

namespace
{
const char* const fileOperationExecute = "FileOperationExecute";
const char* const fileOperationStatus = "FileOperationStatus";
}

// The stores are given the mutex and parts of the profile, so both have to be initialised earlier.
// The order of the members in the class decides that, not the order of this list.
Device::Device(const CameraProfile& cameraProfile)
    : profile(cameraProfile), features(mutex, profile.features), memory(mutex, profile.memoryRegions),
      files(mutex, features, profile.files),
      functions(std::make_unique<DeviceFunctions>(profile.id, profile.functions, features))
{
    for (const StreamProfile& stream : profile.streams)
        streamFeatures.push_back(std::make_unique<FeatureStore>(mutex, stream.features));
    Lock lock(mutex);
    // Saved state is loaded before the file features are refreshed and the firmware is attached,
    // so both start from the restored values.
    LoadState();
    files.Refresh();
    if (profile.firmware)
        profile.firmware->OnAttached(*this);
}

Device::~Device()
{
    SaveState();
}

const std::string& Device::GetID() const
{
    return profile.id;
}

const CameraProfile& Device::GetProfile() const
{
    return profile;
}

FeatureStore& Device::Features()
{
    return features;
}

CameraMemory& Device::Memory()
{
    return memory;
}

FileStore& Device::Files()
{
    return files;
}

Firmware* Device::GetFirmware() const
{
    return profile.firmware.get();
}

std::size_t Device::StreamCount() const
{
    return streamFeatures.size();
}

// An index past the last stream gives null, which the caller has to check.
FeatureStore* Device::StreamFeatures(std::size_t index)
{
    return index < streamFeatures.size() ? streamFeatures[index].get() : nullptr;
}

// Replaces the pending count instead of adding to it.
void Device::InjectIncompleteFrames(unsigned count)
{
    incompleteFrames = count;
}

// A failed exchange reloads pending, so two threads cannot take the same frame and the count never
// drops below zero. After injecting 2, two calls return true and the third returns false.
bool Device::TakeIncompleteFrame()
{
    unsigned pending = incompleteFrames.load();
    while (pending > 0)
        if (incompleteFrames.compare_exchange_weak(pending, pending - 1))
            return true;
    return false;
}

void Device::CountSensorTick(bool starved)
{
    // The total is raised before the starved count, and GetStreamCounts relies on that order.
    ++sensorTicks;
    if (starved)
        ++starvedTicks;
}

StreamCounts Device::GetStreamCounts() const
{
    StreamCounts counts;
    // Starved is read before the total, the reverse of the order in CountSensorTick. A tick that
    // arrives in between can then only enlarge the total, so the snapshot never shows more starved
    // ticks than ticks.
    counts.starved = starvedTicks.load();
    counts.ticks = sensorTicks.load();
    return counts;
}

std::recursive_mutex& Device::Mutex() const
{
    return mutex;
}

bool Device::IsOpen() const
{
    Lock lock(mutex);
    return open;
}

bool Device::IsHeldElsewhere() const
{
    Lock lock(mutex);
    return heldElsewhere;
}

bool Device::IsPlugged() const
{
    return plugged;
}

void Device::SetPlugged(bool isPlugged)
{
    plugged = isPlugged;
}

void Device::SetHeldElsewhere(bool held)
{
    Lock lock(mutex);
    heldElsewhere = held;
}

LmrErrorType Device::Open()
{
    Lock lock(mutex);
    // An open device refuses a second Open with the same error as one held elsewhere.
    if (heldElsewhere || open)
        return LmrErrorInvalidAccess;
    open = true;
    return LmrErrorSuccess;
}

LmrErrorType Device::Close()
{
    Lock lock(mutex);
    if (!open)
        return LmrErrorDeviceNotOpen;
    open = false;
    // Closing succeeds even when saving fails. What was not saved stays marked as dirty and is
    // tried again at the next save.
    SaveState();
    return LmrErrorSuccess;
}

void Device::CorrectFrame(std::uint8_t* buffer, std::size_t bufferSize, std::uint32_t width, std::uint32_t height,
                          LmrPixelFormatType pixelFormat)
{
    Lock lock(mutex);
    if (profile.firmware)
        profile.firmware->CorrectFrame(*this, buffer, bufferSize, width, height, pixelFormat);
}

void Device::MarkSettingsDirty()
{
    Lock lock(mutex);
    settingsDirty = true;
}

// Takes no lock of its own, although DeviceFunctions expects the camera's lock to be held, so the
// caller has to hold Mutex() here. The device functions run first, so the firmware sees their
// refreshed values.
void Device::BeforeFeatureRead(const std::string& feature)
{
    functions->BeforeRead(feature);
    if (profile.firmware)
        profile.firmware->OnFeatureRead(*this, feature);
}

// Runs when the store already holds the new value. The caller passes the feature as it was before,
// which is what a refusal by the firmware puts back.
LmrErrorType Device::AfterFeatureWritten(const std::string& feature, const FeatureProfile& previous)
{
    Lock lock(mutex);
    // The file features have to follow the new selection before the firmware looks at them. After
    // a refusal they are refreshed again to match the old one.
    if (FileStore::IsSelectionFeature(feature))
        files.Refresh();
    const LmrErrorType result =
        profile.firmware ? profile.firmware->OnFeatureWritten(*this, feature) : LmrErrorSuccess;
    if (result != LmrErrorSuccess)
    {
        if (FeatureProfile* current = features.Find(feature))
            *current = previous;
        if (FileStore::IsSelectionFeature(feature))
            files.Refresh();
        return result;
    }
    // Linked features and device functions react only to an accepted value, so a refused write
    // leaves nothing of theirs to undo.
    MirrorLinkedFeature(features, feature);
    functions->AfterWrite(feature);
    if (previous.persistent)
        settingsDirty = true;
    return LmrErrorSuccess;
}

LmrErrorType Device::AfterCommandRun(const std::string& feature)
{
    Lock lock(mutex);
    LmrErrorType result = LmrErrorSuccess;
    // File operations bypass OnCommandRun. Their result stays a success even when the operation
    // fails, and the failure shows in FileOperationStatus instead.
    if (feature == fileOperationExecute && features.Has("FileSelector"))
    {
        std::string file;
        FileOperation operation = FileOperation::Open;
        const bool succeeded = files.Execute(file, operation);
        // The firmware is told about failed operations too, and can turn a successful one into a
        // failure.
        if (profile.firmware &&
            profile.firmware->OnFileOperation(*this, file, operation, succeeded) != LmrErrorSuccess)
            features.SetEnum(fileOperationStatus, "Failure");
        // A file that did not reach the camera's storage is a failed operation, as on a camera whose flash fails.
        if ((operation == FileOperation::Close || operation == FileOperation::Delete) && !SaveState())
            features.SetEnum(fileOperationStatus, "Failure");
    }
    else if (profile.firmware)
        result = profile.firmware->OnCommandRun(*this, feature);
    if (result == LmrErrorSuccess)
    {
        // A command refused by the firmware is never started.
        features.StartCommand(feature);
        functions->AfterCommand(feature);
    }
    return result;
}

// Hands back the firmware's verdict on bytes that are already in memory. A refusal does not
// restore them here.
LmrErrorType Device::AfterMemoryWritten(std::uint64_t address, std::uint64_t size)
{
    Lock lock(mutex);
    return profile.firmware ? profile.firmware->OnMemoryWritten(*this, address, size) : LmrErrorSuccess;
}

void Device::BeforeMemoryRead(std::uint64_t address, std::uint64_t size)
{
    Lock lock(mutex);
    if (profile.firmware)
        profile.firmware->OnMemoryRead(*this, address, size);
}

void Device::LoadState()
{
    const StateStorage storage(profile.id);
    for (const std::string& name : files.GetNames())
    {
        std::vector<std::uint8_t> content;
        if (files.IsPersistent(name) && storage.LoadFile(name, content))
            files.SetContent(name, content);
    }
    for (const auto& region : storage.LoadMemory())
        memory.RestoreRegion(region.first, region.second);
    // A saved setting is applied only if the profile still marks the feature as persistent.
    for (const auto& setting : storage.LoadSettings())
        if (features.Get(setting.first).persistent)
            features.SetValueText(setting.first, setting.second);
    // Marks left by the loading itself are dropped, or the next save would write back what was
    // just read.
    files.TakeDirtyFiles();
    memory.ClearDirty();
}

// Saves files, memory and settings independently, so a failure in one does not stop the others.
// Each failed part keeps its dirty mark for a later attempt. With nothing to save the result is
// true.
bool Device::SaveState()
{
    Lock lock(mutex);
    const StateStorage storage(profile.id);
    bool saved = true;
    for (const std::string& name : files.TakeDirtyFiles())
    {
        std::vector<std::uint8_t> content;
        if (files.GetContent(name, content) == LmrErrorSuccess && !storage.SaveFile(name, content))
        {
            // TakeDirtyFiles has already handed over the mark, so it has to be set again for a
            // retry.
            files.MarkDirty(name);
            saved = false;
        }
    }
    if (memory.IsDirty())
    {
        std::map<std::uint64_t, std::vector<std::uint8_t>> regions;
        // A single flag covers the whole memory, so all persistent regions are written even if one
        // byte changed.
        for (const MemoryRegionProfile& region : memory.GetRegions())
            if (region.persistent)
                regions[region.address] = region.initialContent;
        if (storage.SaveMemory(regions))
            memory.ClearDirty();
        else
            saved = false;
    }
    if (settingsDirty)
    {
        std::map<std::string, std::string> settings;
        // Settings are also saved as a complete set, from the current values of all persistent
        // features.
        for (const std::string& name : features.GetNames())
        {
            std::string text;
            if (features.Get(name).persistent && features.GetValueText(name, text) == LmrErrorSuccess)
                settings[name] = text;
        }
        if (storage.SaveSettings(settings))
            settingsDirty = false;
        else
            saved = false;
    }
    return saved;
}

}
}
