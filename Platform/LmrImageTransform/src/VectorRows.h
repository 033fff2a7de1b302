#ifndef LMRIMAGETRANSFORM_VECTORROWS_H
#define LMRIMAGETRANSFORM_VECTORROWS_H

#include "RowKernels.h"

#include <xmmintrin.h>

#include <cstddef>
#include <cstdint>

namespace LmrTransformDetail
{

// The parts of the vector row kernels that read the same for every instruction set. Only the files built for
// a set include this, and they instantiate it with their own file-local Ops, so each copy keeps that file's
// code generation and internal linkage and none can stand in for another path's.

// One grey row: Ops::GreyPixels writes 16 pixels a step from x on and returns the first pixel it left.
// Streaming starts once out is aligned to the vector size, after a scalar head.
template <typename Ops>
void GreyRowWith(const std::uint8_t* line, std::uint8_t* out, std::uint32_t width, bool stream)
{
    const std::uint32_t head = stream ? GreyAlignedStart(out, Ops::BYTES) : NOT_ALIGNABLE;
    std::uint32_t x = 0;
    if (head == NOT_ALIGNABLE)
    {
        x = Ops::template GreyPixels<false>(line, out, width, 0);
    }
    else
    {
        x = head < width ? head : width;
        ScalarRowKernels().greyRow(line, out, x, false);
        x = Ops::template GreyPixels<true>(line, out, width, x);
    }
    // A last block over the end of the previous one leaves no tail; plain stores need no alignment.
    if (x < width && width >= 16)
    {
        x = Ops::template GreyPixels<false>(line, out, width, width - 16);
    }
    ScalarRowKernels().greyRow(line + x, out + std::size_t{4} * x, width - x, false);
}

template <typename Ops>
void FinishStreamingWith()
{
    _mm_sfence();
}

}

#endif
