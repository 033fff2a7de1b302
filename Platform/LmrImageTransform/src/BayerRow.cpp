/*
 * Rebuilds the two missing colours of each pixel in one mosaic row by averaging neighbours from
 * that row and the rows above and below, and writes BGRA32. The row function handles the first
 * pixel alone, hands the interior to the SSE2 code in blocks of 16 where available, and finishes
 * the remaining pixels and the last one in scalar code. Both paths use the same sums and rounding,
 * so a pixel's value does not depend on which one computed it.
 */
#include "BayerRow.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace LmrTransformDetail
{

namespace
{

// Mirroring keeps the mosaic colour of a missing neighbour, which clamping would not.
void DemosaicPixel(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below, std::uint8_t* out,
                   std::uint32_t left, std::uint32_t x, std::uint32_t right, bool green, bool redRow)
{
    // The sums are kept wider than a byte: four neighbours can reach 1020.
    const unsigned horizontal = row[left] + row[right];
    const unsigned vertical = above[x] + below[x];
    const unsigned diagonal = above[left] + above[right] + below[left] + below[right];
    unsigned greenValue = row[x];
    // These defaults suit a green site, whose row neighbours carry the row's own colour and whose
    // column neighbours carry the other one. Halves round up: 10 and 13 give (23 + 1) >> 1 = 12.
    unsigned rowColour = (horizontal + 1) >> 1;
    unsigned otherColour = (vertical + 1) >> 1;
    if (!green)
    {
        // At a red or blue site the four edge neighbours are green and the four corners hold the
        // other colour. Adding 2 rounds to nearest: a sum of 103 gives 105 >> 2 = 26.
        greenValue = (horizontal + vertical + 2) >> 2;
        rowColour = row[x];
        otherColour = (diagonal + 2) >> 2;
    }
    std::uint8_t* pixel = out + std::size_t{4} * x;
    // The row's own colour is red or blue depending on the row, so it goes to byte 2 on a red row
    // and to byte 0 otherwise.
    pixel[0] = static_cast<std::uint8_t>(redRow ? otherColour : rowColour);
    pixel[1] = static_cast<std::uint8_t>(greenValue);
    pixel[2] = static_cast<std::uint8_t>(redRow ? rowColour : otherColour);
    pixel[3] = 0xFF;
}

#if defined(__SSE2__)

// The choice is made bit by bit, so each mask lane must be all ones or all zeros.
__m128i Select(__m128i mask, __m128i ifSet, __m128i ifClear)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// The 3 × 3 neighbourhood of eight pixels, row by row from the top left.
enum Neighbour
{
    AboveLeft,
    AboveCentre,
    AboveRight,
    RowLeft,
    RowCentre,
    RowRight,
    BelowLeft,
    BelowCentre,
    BelowRight,
    NEIGHBOURS
};

// Eight pixels in 16-bit lanes; greenMask marks green sites, redMask is all set on a red row.
void DemosaicEight(const __m128i (&n)[NEIGHBOURS], __m128i greenMask, __m128i redMask, std::uint8_t* out)
{
    const __m128i one = _mm_set1_epi16(1);
    const __m128i two = _mm_set1_epi16(2);
    const __m128i horizontal = _mm_add_epi16(n[RowLeft], n[RowRight]);
    const __m128i vertical = _mm_add_epi16(n[AboveCentre], n[BelowCentre]);
    const __m128i diagonal = _mm_add_epi16(_mm_add_epi16(n[AboveLeft], n[AboveRight]),
                                           _mm_add_epi16(n[BelowLeft], n[BelowRight]));
    // The largest intermediate value is 4 × 255 + 2 = 1022, so the 16-bit lanes cannot overflow.
    const __m128i cross = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(horizontal, vertical), two), 2);
    const __m128i corners = _mm_srli_epi16(_mm_add_epi16(diagonal, two), 2);
    const __m128i sideways = _mm_srli_epi16(_mm_add_epi16(horizontal, one), 1);
    const __m128i upDown = _mm_srli_epi16(_mm_add_epi16(vertical, one), 1);

    // Green and non-green results are computed for all eight lanes and the masks pick one per
    // lane, which replaces the scalar branch.
    const __m128i green = Select(greenMask, n[RowCentre], cross);
    const __m128i rowColour = Select(greenMask, sideways, n[RowCentre]);
    const __m128i otherColour = Select(greenMask, upDown, corners);
    const __m128i red = Select(redMask, rowColour, otherColour);
    const __m128i blue = Select(redMask, otherColour, rowColour);

    // In little-endian lanes the low byte comes first in memory: blue then green in one register,
    // red then alpha in the other. Interleaving their words yields B, G, R, A for each pixel.
    const __m128i blueGreen = _mm_or_si128(blue, _mm_slli_epi16(green, 8));
    const __m128i redAlpha = _mm_or_si128(red, _mm_set1_epi16(static_cast<short>(0xFF00)));
    __m128i* target = reinterpret_cast<__m128i*>(out);
    _mm_storeu_si128(target, _mm_unpacklo_epi16(blueGreen, redAlpha));
    _mm_storeu_si128(target + 1, _mm_unpackhi_epi16(blueGreen, redAlpha));
}

__m128i Load(const std::uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Interior pixels 16 at a time from x = 1; returns the first pixel not yet written.
std::uint32_t DemosaicInterior(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below,
                               std::uint8_t* out, std::uint32_t width, BayerRowKind kind)
{
    // Lane i holds pixel 1 + i (odd pixel for even i), so green sites are the even lanes when pixel 0 is not green.
    const __m128i evenLanes = _mm_set_epi16(0, -1, 0, -1, 0, -1, 0, -1);
    // x starts odd and moves in steps of 16, and the upper half begins 8 pixels on, so lane parity
    // never changes and one mask serves all blocks.
    const __m128i greenMask = kind.greenFirst ? _mm_xor_si128(evenLanes, _mm_set1_epi16(-1)) : evenLanes;
    const __m128i redMask = kind.redRow ? _mm_set1_epi16(-1) : _mm_setzero_si128();
    const __m128i zero = _mm_setzero_si128();
    std::uint32_t x = 1;
    // The load at x + 1 reads up to byte x + 16, which must not pass width - 1. The smallest width
    // that gets a block is 18: pixels 1 to 16 are written and 17 is returned.
    for (; x + 16 <= width - 1; x += 16)
    {
        const __m128i bytes[NEIGHBOURS] = {Load(above + x - 1), Load(above + x), Load(above + x + 1),
                                  Load(row + x - 1),   Load(row + x),   Load(row + x + 1),
                                  Load(below + x - 1), Load(below + x), Load(below + x + 1)};
        __m128i low[NEIGHBOURS];
        __m128i high[NEIGHBOURS];
        for (int i = 0; i < NEIGHBOURS; ++i)
        {
            // Interleaving with zero widens the bytes to 16-bit lanes: low takes pixels x to x +
            // 7, high takes x + 8 to x + 15.
            low[i] = _mm_unpacklo_epi8(bytes[i], zero);
            high[i] = _mm_unpackhi_epi8(bytes[i], zero);
        }
        DemosaicEight(low, greenMask, redMask, out + std::size_t{4} * x);
        DemosaicEight(high, greenMask, redMask, out + std::size_t{4} * (x + 8));
    }
    return x;
}

#endif

}

// Width must be at least 2, as both ends mirror onto an inner pixel. At width 2 only the two
// border calls write anything.
void DemosaicRow(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below, std::uint8_t* out,
                 std::uint32_t width, BayerRowKind kind)
{
    const std::uint32_t last = width - 1;
    DemosaicPixel(above, row, below, out, 1, 0, 1, kind.greenFirst, kind.redRow);
    std::uint32_t x = 1;
#if defined(__SSE2__)
    x = DemosaicInterior(above, row, below, out, width, kind);
#endif
    for (; x < last; ++x)
    {
        // Green sites alternate along the row: when pixel 0 is not green, the odd pixels are, so x
        // = 3 compares false with false and counts as green.
        const bool green = ((x & 1u) == 0) == kind.greenFirst;
        DemosaicPixel(above, row, below, out, x - 1, x, x + 1, green, kind.redRow);
    }
    const bool lastGreen = ((last & 1u) == 0) == kind.greenFirst;
    // last - 1 stands in for the missing right neighbour; it has the same parity as last + 1 and
    // so the same mosaic colour.
    DemosaicPixel(above, row, below, out, last - 1, last, last - 1, lastGreen, kind.redRow);
}

}
