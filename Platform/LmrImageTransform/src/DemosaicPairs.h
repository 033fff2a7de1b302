#ifndef LMRIMAGETRANSFORM_DEMOSAICPAIRS_H
#define LMRIMAGETRANSFORM_DEMOSAICPAIRS_H

#include "BayerRow.h"

#include <cstddef>
#include <cstdint>

// The block is used twice per row; a call per block would reload its constants and cost a quarter of it.
#if defined(__GNUC__)
#define LMR_DEMOSAIC_INLINE inline __attribute__((always_inline))
#else
#define LMR_DEMOSAIC_INLINE inline
#endif

namespace LmrTransformDetail
{

// One vector of pixels from the even pixel x (at least 2, with x + Ops::BYTES + 2 <= width), for one vector
// instruction set (Ops) and one colour phase. Each 16-bit lane holds a column pair: its low byte the even
// pixel, its high byte the odd one. Even and odd pixels are computed apart, so that each computes only
// what its site lacks: a green site the two averages of its row and column neighbours, a red or blue site
// the mean of its four cross neighbours (green) and of its four corners (the other colour). Rounding is
// that of the scalar path, so the result is bit-identical. STREAM writes past the caches; out + 4 × x must
// then be aligned to the vector size.
template <typename Ops, bool GREEN_FIRST, bool RED_ROW, bool STREAM>
LMR_DEMOSAIC_INLINE void DemosaicBlock(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below, std::uint8_t* out,
                   std::uint32_t x)
{
    using V = typename Ops::V;
    const V centre = Ops::Load(row + x);
    const V left = Ops::Load(row + x - 2);
    const V right = Ops::Load(row + x + 2);
    const V up = Ops::Load(above + x);
    const V down = Ops::Load(below + x);
    const V rowEven = Ops::Low(centre);
    const V rowOdd = Ops::High(centre);
    V evenColour;
    V evenGreen;
    V evenOther;
    V oddColour;
    V oddGreen;
    V oddOther;
    if (GREEN_FIRST)
    {
        const V upEven = Ops::Low(up);
        const V downEven = Ops::Low(down);
        const V rowRightEven = Ops::Low(right);
        evenGreen = rowEven;
        evenColour = Ops::Half(Ops::High(left), rowOdd);
        evenOther = Ops::Half(upEven, downEven);
        oddColour = rowOdd;
        oddGreen = Ops::Quarter(rowEven, rowRightEven, Ops::High(up), Ops::High(down));
        oddOther = Ops::Quarter(upEven, Ops::Low(Ops::Load(above + x + 2)), downEven,
                                Ops::Low(Ops::Load(below + x + 2)));
    }
    else
    {
        const V upOdd = Ops::High(up);
        const V downOdd = Ops::High(down);
        evenColour = rowEven;
        evenGreen = Ops::Quarter(Ops::High(left), rowOdd, Ops::Low(up), Ops::Low(down));
        evenOther = Ops::Quarter(Ops::High(Ops::Load(above + x - 2)), upOdd, Ops::High(Ops::Load(below + x - 2)),
                                 downOdd);
        oddGreen = rowOdd;
        oddColour = Ops::Half(rowEven, Ops::Low(right));
        oddOther = Ops::Half(upOdd, downOdd);
    }
    const V evenBlue = RED_ROW ? evenOther : evenColour;
    const V evenRed = RED_ROW ? evenColour : evenOther;
    const V oddBlue = RED_ROW ? oddOther : oddColour;
    const V oddRed = RED_ROW ? oddColour : oddOther;
    Ops::template StorePixels<STREAM>(out + std::size_t{4} * x, Ops::Combine(evenBlue, evenGreen),
                                      Ops::Opaque(evenRed), Ops::Combine(oddBlue, oddGreen), Ops::Opaque(oddRed));
}

// The interior of one mosaic row, from the even pixel start (at least 2) on, while every load stays inside
// the row; returns the first pixel left for the scalar tail. A last block, overlapping the one before,
// leaves at most three pixels to it; it uses plain stores, as it need not be aligned.
template <typename Ops, bool GREEN_FIRST, bool RED_ROW, bool STREAM>
std::uint32_t DemosaicPairs(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below,
                            std::uint8_t* out, std::uint32_t width, std::uint32_t start)
{
    std::uint32_t x = start;
    for (; x + Ops::BYTES + 2 <= width; x += Ops::BYTES)
    {
        DemosaicBlock<Ops, GREEN_FIRST, RED_ROW, STREAM>(above, row, below, out, x);
    }
    if (width >= Ops::BYTES + 4 && x + 3 < width)
    {
        const std::uint32_t last = (width - Ops::BYTES - 2) & ~1u;
        DemosaicBlock<Ops, GREEN_FIRST, RED_ROW, false>(above, row, below, out, last);
        x = last + Ops::BYTES;
    }
    return x;
}

template <typename Ops, bool STREAM>
std::uint32_t DemosaicPhase(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below,
                            std::uint8_t* out, std::uint32_t width, BayerRowKind kind, std::uint32_t start)
{
    if (kind.greenFirst)
    {
        return kind.redRow ? DemosaicPairs<Ops, true, true, STREAM>(above, row, below, out, width, start)
                           : DemosaicPairs<Ops, true, false, STREAM>(above, row, below, out, width, start);
    }
    return kind.redRow ? DemosaicPairs<Ops, false, true, STREAM>(above, row, below, out, width, start)
                       : DemosaicPairs<Ops, false, false, STREAM>(above, row, below, out, width, start);
}

// The first even pixel from 2 on whose output is aligned to the vector size, or 0 when there is none (the
// row does not start on 8 bytes).
template <typename Ops>
std::uint32_t AlignedStart(const std::uint8_t* out)
{
    for (std::uint32_t x = 2; x < 2 + Ops::BYTES / 4; x += 2)
    {
        if (reinterpret_cast<std::uintptr_t>(out + std::size_t{4} * x) % Ops::BYTES == 0)
        {
            return x;
        }
    }
    return 0;
}

// The whole row: the vector interior for the row's phase, the scalar path for both borders and the tail.
// Streaming falls back to plain stores on a row that cannot be aligned.
template <typename Ops>
void DemosaicRowWith(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below,
                     std::uint8_t* out, std::uint32_t width, BayerRowKind kind, bool stream)
{
    const std::uint32_t aligned = stream ? AlignedStart<Ops>(out) : 0;
    const std::uint32_t start = aligned != 0 ? aligned : 2;
    DemosaicSpan(above, row, below, out, width, kind, 0, start < width ? start : width);
    const std::uint32_t x = aligned != 0 ? DemosaicPhase<Ops, true>(above, row, below, out, width, kind, start)
                                         : DemosaicPhase<Ops, false>(above, row, below, out, width, kind, start);
    DemosaicSpan(above, row, below, out, width, kind, x, width);
}

}

#undef LMR_DEMOSAIC_INLINE

#endif
