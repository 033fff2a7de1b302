#ifndef LMRIMAGETRANSFORM_BAYERROW_H
#define LMRIMAGETRANSFORM_BAYERROW_H

#include <cstdint>

namespace LmrTransformDetail
{

// The colours of one mosaic row: whether pixel 0 is green, and whether the other colour is red.
struct BayerRowKind
{
    bool greenFirst;
    bool redRow;
};

// Bilinear demosaic of the pixels first … end - 1 of one row into BGRA32 (out is the row's start).
// above and below are the neighbouring rows (the caller mirrors them at the top and bottom); left and
// right neighbours are mirrored here. Width is at least 2. The vector paths use it for the borders.
void DemosaicSpan(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below, std::uint8_t* out,
                  std::uint32_t width, BayerRowKind kind, std::uint32_t first, std::uint32_t end);

}

#endif
