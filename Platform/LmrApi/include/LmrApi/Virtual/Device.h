#ifndef LMRAPI_VIRTUAL_DEVICE_H
#define LMRAPI_VIRTUAL_DEVICE_H

#include <LmrApi/LmrErrorType.h>
#include <LmrApi/LmrPixelFormat.h>
#include <LmrApi/Virtual/CameraMemory.h>
#include <LmrApi/Virtual/CameraProfile.h>
#include <LmrApi/Virtual/FeatureStore.h>
#include <LmrApi/Virtual/FileStore.h>
#include <LmrApi/Virtual/StreamCounts.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// The virtual camera behind a Camera: its features, memory, files, firmware and open state. The firmware
// reaches the stores through Features(), Memory() and Files(); all of them share Mutex().
class DeviceFunctions;

class Device
{
public:
    // Loads what the state directory holds for the profile's ID, then attaches the firmware.
    explicit Device(const CameraProfile& profile);
    ~Device();

    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    const std::string& GetID() const;
    const CameraProfile& GetProfile() const;

    FeatureStore& Features();
    CameraMemory& Memory();
    FileStore& Files();
    Firmware* GetFirmware() const;
    std::size_t StreamCount() const;
    // Null for an index past the last stream.
    FeatureStore* StreamFeatures(std::size_t index);
    std::recursive_mutex& Mutex() const;

    bool IsOpen() const;
    bool IsHeldElsewhere() const;
    bool IsPlugged() const;

    // Hands a raw frame to the firmware (the streaming side calls this for every frame).
    void CorrectFrame(std::uint8_t* buffer, std::size_t bufferSize, std::uint32_t width, std::uint32_t height,
                      LmrPixelFormatType pixelFormat);

    // The next count frames the sensor takes are delivered incomplete (test control).
    void InjectIncompleteFrames(unsigned count);
    bool TakeIncompleteFrame();

    // Counts one frame-rate tick of the sensor; starved when no queued frame was there to fill.
    void CountSensorTick(bool starved);
    StreamCounts GetStreamCounts() const;

    // Writes the changed files, memory and persistent settings to the state directory.
    // False when part of the state did not reach the disk; that part is saved again next time.
    bool SaveState();
    void MarkSettingsDirty();

    // Used by the layer itself.
    LmrErrorType Open();
    LmrErrorType Close();
    void SetHeldElsewhere(bool held);
    void SetPlugged(bool plugged);
    LmrErrorType AfterFeatureWritten(const std::string& feature, const FeatureProfile& previous);
    LmrErrorType AfterCommandRun(const std::string& feature);
    LmrErrorType AfterMemoryWritten(std::uint64_t address, std::uint64_t size);
    void BeforeMemoryRead(std::uint64_t address, std::uint64_t size);
    void BeforeFeatureRead(const std::string& feature);

private:
    void LoadState();

    CameraProfile profile;
    mutable std::recursive_mutex mutex;
    FeatureStore features;
    CameraMemory memory;
    FileStore files;
    std::vector<std::unique_ptr<FeatureStore>> streamFeatures;
    std::unique_ptr<DeviceFunctions> functions;
    std::atomic<unsigned> incompleteFrames{0};
    std::atomic<std::uint64_t> sensorTicks{0};
    std::atomic<std::uint64_t> starvedTicks{0};
    bool open = false;
    bool heldElsewhere = false;
    std::atomic<bool> plugged{true};
    bool settingsDirty = false;
};

}
}

#endif
