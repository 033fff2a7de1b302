#ifndef LMRIMAGETRANSFORM_GREYROW_H
#define LMRIMAGETRANSFORM_GREYROW_H

#include <cstdint>

namespace LmrTransformDetail
{

// One row of 8-bit grey samples to BGRA32 with B = G = R = sample and A = 0xFF.
void WriteGreyRow(const std::uint8_t* line, std::uint8_t* out, std::uint32_t width);

}

#endif
