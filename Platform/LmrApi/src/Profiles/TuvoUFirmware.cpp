/*
 * Keeps one visible defect file in step with a separate storage file per correction set. Selecting
 * a set copies its storage into the visible file, and a successful operation on the visible file
 * copies it back to the storage of the selected set. GetSetContent reads the storage, so the
 * correction depends on that copy back.
 */
#include "Profiles/TuvoUFirmware.h"

#include "Profiles/DefectWords.h"

#include <LmrApi/Virtual/Device.h>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

namespace
{

const std::size_t HeaderBytes = 12;

}

const char* const TuvoUFirmware::SetFile = "DefectPixelCorrection";

TuvoUFirmware::TuvoUFirmware() : CorrectionSetFirmware("CorrectionSetSelector")
{
}

std::string TuvoUFirmware::StorageFile(const std::string& set)
{
    return "TuvoUSetStorage" + set;
}

std::vector<PixelRun> TuvoUFirmware::DecodeFile(const std::vector<std::uint8_t>& content)
{
    std::uint16_t setBytes = 0;
    std::uint16_t infoBytes = 0;
    if (!DefectWords::Read16(content, 8, setBytes) || !DefectWords::Read16(content, 10, infoBytes))
        return {};
    // The sum is done in std::size_t, so two 16-bit lengths cannot overflow it. With 32 info bytes
    // the words begin at byte 44.
    const std::size_t begin = HeaderBytes + infoBytes;
    if (content.size() < begin + setBytes)
        return {};
    return DefectWords::Decode(content, begin, begin + setBytes);
}

LmrErrorType TuvoUFirmware::OnFileOperation(Device& device, const std::string& file, FileOperation, bool succeeded)
{
    if (!succeeded || file != SetFile)
        return LmrErrorSuccess;
    std::vector<std::uint8_t> content;
    device.Files().GetContent(SetFile, content);
    return device.Files().SetContent(StorageFile(SelectedDefectSet()), content);
}

bool TuvoUFirmware::GetSetContent(Device& device, const std::string& set, std::vector<std::uint8_t>& content)
{
    return device.Files().GetContent(StorageFile(set), content) == LmrErrorSuccess;
}

std::vector<PixelRun> TuvoUFirmware::DecodeSet(const std::vector<std::uint8_t>& content)
{
    return DecodeFile(content);
}

LmrErrorType TuvoUFirmware::OnDefectSetSelected(Device& device, const std::string& set)
{
    // Switching the storage under an open file would mix two sets.
    if (device.Files().IsOpen(SetFile))
        return LmrErrorInvalidAccess;
    std::vector<std::uint8_t> content;
    // The visible file is written after the storage was read, so an unknown set leaves it
    // unchanged.
    if (device.Files().GetContent(StorageFile(set), content) != LmrErrorSuccess)
        return LmrErrorNotFound;
    return device.Files().SetContent(SetFile, content);
}

}
}
}
