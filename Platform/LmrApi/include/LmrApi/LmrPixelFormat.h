/*
 * Names the monochrome and Bayer pixel formats by numeric code, so a value can pass between layers
 * without a translation table.
 */
#ifndef LMRAPI_LMRPIXELFORMAT_H
#define LMRAPI_LMRPIXELFORMAT_H

#include <cstdint>

// Pixel formats by their 32-bit PFNC / GigE Vision codes; shared by the SDK layer and the
// image transform layer.
enum LmrPixelFormatType : std::uint32_t
{
    // Bits 16 to 23 of a code give the bits one pixel occupies in memory: 0x01080001 has 0x08
    // there, so 8 bits.
    LmrPixelFormatMono8 = 0x01080001,
    LmrPixelFormatMono10 = 0x01100003,
    LmrPixelFormatMono12 = 0x01100005,
    // 0x0C means 12 bits, two pixels in three bytes; the unpacked Mono12 has 0x10 and takes two
    // bytes per pixel.
    LmrPixelFormatMono12Packed = 0x010C0006,
    LmrPixelFormatBayerGR8 = 0x01080008,
    LmrPixelFormatBayerRG8 = 0x01080009,
    LmrPixelFormatBayerGB8 = 0x0108000A,
    LmrPixelFormatBayerBG8 = 0x0108000B,
    LmrPixelFormatBayerGR10 = 0x0110000C,
    LmrPixelFormatBayerRG10 = 0x0110000D,
    LmrPixelFormatBayerGB10 = 0x0110000E,
    LmrPixelFormatBayerBG10 = 0x0110000F,
    LmrPixelFormatBayerGR12 = 0x01100010,
    LmrPixelFormatBayerRG12 = 0x01100011,
    LmrPixelFormatBayerGB12 = 0x01100012,
    LmrPixelFormatBayerBG12 = 0x01100013,
    LmrPixelFormatBayerGR12Packed = 0x010C002A,
    LmrPixelFormatBayerRG12Packed = 0x010C002B,
    LmrPixelFormatBayerGB12Packed = 0x010C002C,
    LmrPixelFormatBayerBG12Packed = 0x010C002D
};

#endif
