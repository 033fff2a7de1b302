#ifndef LMRIMAGETRANSFORM_FRAMECONVERSION_H
#define LMRIMAGETRANSFORM_FRAMECONVERSION_H

#include "PixelFormatTable.h"

#include <cstdint>

namespace LmrTransformDetail
{

// Whole-image conversions to BGRA32; the caller has checked the arguments (Bayer images are at least 2 × 2).
void ConvertGreyImage(const PixelFormatDescription& format, const std::uint8_t* source, std::uint8_t* destination,
                      std::uint32_t width, std::uint32_t height);
void ConvertBayerImage(const PixelFormatDescription& format, const std::uint8_t* source, std::uint8_t* destination,
                       std::uint32_t width, std::uint32_t height);

}

#endif
