#ifndef LMRIMAGETRANSFORM_LMRIMAGE_H
#define LMRIMAGETRANSFORM_LMRIMAGE_H

#include <cstdint>

// Destination format: one 32-bit word per pixel, bytes B, G, R, A in memory, lines of 4 × width bytes.
constexpr std::uint32_t LmrImageFormatBgra32 = 0x02200017;

struct LmrImageInfo
{
    std::uint32_t pixelFormat;
    std::uint32_t width;
    std::uint32_t height;
};

// The caller sets size to sizeof(LmrImage) so that a record built against another layout is refused.
struct LmrImage
{
    std::uint32_t size;
    LmrImageInfo imageInfo;
    void* data;
};

#endif
