#ifndef LMRIMAGETRANSFORM_PIXELFORMATTABLE_H
#define LMRIMAGETRANSFORM_PIXELFORMATTABLE_H

#include <cstdint>

namespace LmrTransformDetail
{

enum class SampleLayout
{
    Byte,
    Word10,
    Word12,
    Packed12,
    Bgra32
};

// How one known format is stored; for Bayer formats, the colours of row 0 (rows alternate).
struct PixelFormatDescription
{
    std::uint32_t code;
    const char* name;
    SampleLayout layout;
    bool bayer;
    bool firstRowGreenFirst;
    bool firstRowRed;
};

const PixelFormatDescription* FindPixelFormat(std::uint32_t code);
const PixelFormatDescription* FindPixelFormat(const char* name);

}

#endif
