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

// Bilinear demosaic of one row into BGRA32. above and below are the neighbouring rows (the caller
// mirrors them at the top and bottom); left and right neighbours are mirrored here. Width is at least 2.
void DemosaicRow(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below, std::uint8_t* out,
                 std::uint32_t width, BayerRowKind kind);

}

#endif
