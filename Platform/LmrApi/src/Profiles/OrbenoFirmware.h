#ifndef LMRAPI_PROFILES_ORBENOFIRMWARE_H
#define LMRAPI_PROFILES_ORBENOFIRMWARE_H

#include "Profiles/CorrectionSetFirmware.h"

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// Orbeno cameras keep each set in its own file "DefectPixelCorrection<set>" and read the data set of the
// normal orientation from it.
class OrbenoFirmware : public CorrectionSetFirmware
{
public:
    OrbenoFirmware();

    // The camera's reader: the tagged blocks, the DSET of orientation 0 and its words in PDA1.
    static std::vector<PixelRun> DecodeFile(const std::vector<std::uint8_t>& content);

protected:
    bool GetSetContent(Device& device, const std::string& set, std::vector<std::uint8_t>& content) override;
    std::vector<PixelRun> DecodeSet(const std::vector<std::uint8_t>& content) override;
};

}
}
}

#endif
