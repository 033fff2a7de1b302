#ifndef LMRAPI_VIRTUAL_PIXELFORMATS_H
#define LMRAPI_VIRTUAL_PIXELFORMATS_H

#include <LmrApi/LmrPixelFormat.h>
#include <LmrApi/Virtual/FeatureProfile.h>

#include <cstdint>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// The formats the virtual sensor streams: Mono and Bayer of 8 bits, 10 and 12 bits in little-endian 16-bit
// words, and 12 bits packed two pixels in three bytes.
struct PixelFormatInfo
{
    LmrPixelFormatType code = LmrPixelFormatMono8;
    const char* name = "";
    unsigned bits = 8;
    bool packed = false;
    // Colour of the top-left 2 x 2 cell, e.g. "RGGB"; empty for Mono.
    const char* bayerPattern = "";
};

// Null for a format the sensor does not stream.
const PixelFormatInfo* FindPixelFormat(std::int64_t code);
const std::vector<PixelFormatInfo>& AllPixelFormats();

// Bytes of a width x height image in the format; 0 for an unknown format.
std::uint64_t PayloadSize(LmrPixelFormatType format, std::uint32_t width, std::uint32_t height);

// PixelFormat entries for the given formats, named as the format; all available.
std::vector<EnumEntryProfile> PixelFormatEntries(const std::vector<LmrPixelFormatType>& formats);

}
}

#endif
