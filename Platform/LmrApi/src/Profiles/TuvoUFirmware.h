#ifndef LMRAPI_PROFILES_TUVOUFIRMWARE_H
#define LMRAPI_PROFILES_TUVOUFIRMWARE_H

#include "Profiles/CorrectionSetFirmware.h"

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// Tuvo U cameras show the storage of the selected set in the one file "DefectPixelCorrection". The
// storage of each set is a hidden file of the camera; the visible file is loaded from it when the set is
// selected and saved back after every file operation.
class TuvoUFirmware : public CorrectionSetFirmware
{
public:
    TuvoUFirmware();

    static const char* const SetFile;
    static std::string StorageFile(const std::string& set);
    // The camera's reader: the normal set behind the 12-byte header and its info block.
    static std::vector<PixelRun> DecodeFile(const std::vector<std::uint8_t>& content);

    LmrErrorType OnFileOperation(Device& device, const std::string& file, FileOperation operation,
                                 bool succeeded) override;

protected:
    bool GetSetContent(Device& device, const std::string& set, std::vector<std::uint8_t>& content) override;
    std::vector<PixelRun> DecodeSet(const std::vector<std::uint8_t>& content) override;
    LmrErrorType OnDefectSetSelected(Device& device, const std::string& set) override;
};

}
}
}

#endif
