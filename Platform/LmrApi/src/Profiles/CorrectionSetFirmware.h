#ifndef LMRAPI_PROFILES_CORRECTIONSETFIRMWARE_H
#define LMRAPI_PROFILES_CORRECTIONSETFIRMWARE_H

#include <LmrApi/Profiles/PixelRun.h>
#include <LmrApi/Virtual/Firmware.h>

#include <map>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// The correction-set behaviour the Orbeno and Tuvo U families share. "CorrectionSelector" chooses the
// correction that the set feature and "CorrectionMode" address; each correction keeps its selected set,
// and "CorrectionMode" is kept per set. While the selected set of the defect pixel correction is "On", the
// frames are corrected with the defects that set stores.
class CorrectionSetFirmware : public Firmware
{
public:
    explicit CorrectionSetFirmware(std::string setFeature);

    void OnAttached(Device& device) override;
    LmrErrorType OnFeatureWritten(Device& device, const std::string& feature) override;
    void CorrectFrame(Device& device, std::uint8_t* buffer, std::size_t bufferSize, std::uint32_t width,
                      std::uint32_t height, LmrPixelFormatType pixelFormat) override;

protected:
    // The stored bytes of a set of the defect pixel correction; false when the set stores nothing.
    virtual bool GetSetContent(Device& device, const std::string& set, std::vector<std::uint8_t>& content) = 0;
    // The camera's own decoding of those bytes into the defects of the normal orientation.
    virtual std::vector<PixelRun> DecodeSet(const std::vector<std::uint8_t>& content) = 0;
    // Before the defect pixel correction selects another set; non-zero refuses the selection.
    virtual LmrErrorType OnDefectSetSelected(Device& device, const std::string& set);

    // The set the defect pixel correction has selected.
    std::string SelectedDefectSet() const;

private:
    struct Selection
    {
        std::string set;
        std::map<std::string, std::string> modes;
    };

    void ShowSelection(Device& device);
    const std::vector<PixelRun>& ActiveDefects(Device& device, bool& active);

    std::string setFeature;
    std::string currentCorrection;
    std::map<std::string, Selection> selections;
    std::string decodedSet;
    std::vector<std::uint8_t> decodedContent;
    std::vector<PixelRun> decodedDefects;
};

}
}
}

#endif
