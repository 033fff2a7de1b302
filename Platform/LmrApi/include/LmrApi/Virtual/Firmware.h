#ifndef LMRAPI_VIRTUAL_FIRMWARE_H
#define LMRAPI_VIRTUAL_FIRMWARE_H

#include <LmrApi/LmrErrorType.h>
#include <LmrApi/LmrPixelFormat.h>
#include <LmrApi/Virtual/FileOperation.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace LmrApi
{
namespace Virtual
{

class Device;

// The family-specific behaviour of a virtual camera. Every call-back runs with the camera's lock held, so
// it may use the device's stores freely; it must not call back into the SDK objects of the same camera
// from another thread and wait for them.
class Firmware
{
public:
    virtual ~Firmware() = default;

    // Once, when the camera is created and its stored state is loaded.
    virtual void OnAttached(Device& device);

    // Before a value is read through the SDK, so that computed values can be refreshed.
    virtual void OnFeatureRead(Device& device, const std::string& feature);

    // After a value was written through the SDK. A non-zero result fails the write and restores the old value.
    virtual LmrErrorType OnFeatureWritten(Device& device, const std::string& feature);

    // When a command is run through the SDK. A non-zero result fails RunCommand.
    virtual LmrErrorType OnCommandRun(Device& device, const std::string& feature);

    // After the file store executed an operation (succeeded tells whether it did). A non-zero result sets
    // FileOperationStatus to "Failure".
    virtual LmrErrorType OnFileOperation(Device& device, const std::string& file, FileOperation operation,
                                         bool succeeded);

    // Before camera memory is read through the SDK, so that registers and transfer windows can be refreshed.
    virtual void OnMemoryRead(Device& device, std::uint64_t address, std::uint64_t size);
    // After camera memory was written through the SDK. A non-zero result fails WriteMemory.
    virtual LmrErrorType OnMemoryWritten(Device& device, std::uint64_t address, std::uint64_t size);

    // Given every raw frame before it is delivered, to correct the pixels the firmware knows about.
    virtual void CorrectFrame(Device& device, std::uint8_t* buffer, std::size_t bufferSize, std::uint32_t width,
                              std::uint32_t height, LmrPixelFormatType pixelFormat);
};

}
}

#endif
