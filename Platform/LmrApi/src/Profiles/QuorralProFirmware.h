#ifndef LMRAPI_PROFILES_QUORRALPROFIRMWARE_H
#define LMRAPI_PROFILES_QUORRALPROFIRMWARE_H

#include <LmrApi/Virtual/Firmware.h>

#include <map>
#include <string>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// Stores file descriptions on "WriteDescription" and, while "DPCMode" is On, corrects the pixels of the
// selected data set ("DPCDatasetFileId"; the factory set while "DPCDatasetAuto" is On) in every frame.
class QuorralProFirmware : public Firmware
{
public:
    LmrErrorType OnFileOperation(Device& device, const std::string& file, FileOperation operation,
                                 bool succeeded) override;
    void CorrectFrame(Device& device, std::uint8_t* buffer, std::size_t bufferSize, std::uint32_t width,
                      std::uint32_t height, LmrPixelFormatType pixelFormat) override;

    // Called with the device's lock held.
    std::string GetDescription(const std::string& file) const;

private:
    std::string SelectedDatasetFile(Device& device) const;

    std::map<std::string, std::string> descriptions;
};

}
}
}

#endif
