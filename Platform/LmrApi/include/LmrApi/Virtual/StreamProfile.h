#ifndef LMRAPI_VIRTUAL_STREAMPROFILE_H
#define LMRAPI_VIRTUAL_STREAMPROFILE_H

#include <LmrApi/Virtual/FeatureProfile.h>

#include <vector>

namespace LmrApi
{
namespace Virtual
{

// One stream channel of a virtual camera and its features.
struct StreamProfile
{
    std::vector<FeatureProfile> features;

    // A GigE-style stream with the "GVSPAdjustPacketSize" command (busy for durationMs) and "GVSPPacketSize".
    static StreamProfile WithPacketSizeAdjust(unsigned durationMs = 10);
};

}
}

#endif
