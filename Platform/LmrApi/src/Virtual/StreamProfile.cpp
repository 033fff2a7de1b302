/*
 * Builds a stream profile with two features, a packet size adjustment command given the duration
 * and an integer packet size.
 */
#include <LmrApi/Virtual/StreamProfile.h>

namespace LmrApi
{
namespace Virtual
{

StreamProfile StreamProfile::WithPacketSizeAdjust(unsigned durationMs)
{
    StreamProfile stream;
    stream.features.push_back(FeatureProfile::Command("GVSPAdjustPacketSize", durationMs));
    stream.features.push_back(FeatureProfile::Integer("GVSPPacketSize", 1500, 576, 9000, 4));
    return stream;
}

}
}
