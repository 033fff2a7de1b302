/*
 * Reduces rows of deeper samples to one byte each by dropping the low bits, from 16-bit words or
 * from three-byte pixel pairs.
 */
#include "LineUnpack.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace LmrTransformDetail
{

void UnpackWordRow(const std::uint8_t* source, std::uint8_t* line, std::uint32_t width, unsigned bits)
{
    // With bits = 10 the mask is 0x3FF and the shift 2, so the word 0x02A7 becomes 0xA9. bits must
    // be at least 8, or the unsigned shift wraps.
    const unsigned mask = (1u << bits) - 1u;
    const unsigned shift = bits - 8u;
    std::uint32_t x = 0;
#if defined(__SSE2__)
    const __m128i maskVector = _mm_set1_epi16(static_cast<short>(mask));
    const __m128i shiftCount = _mm_cvtsi32_si128(static_cast<int>(shift));
    for (; x + 16 <= width; x += 16)
    {
        const __m128i* words = reinterpret_cast<const __m128i*>(source + 2 * x);
        __m128i low = _mm_loadu_si128(words);
        __m128i high = _mm_loadu_si128(words + 1);
        low = _mm_srl_epi16(_mm_and_si128(low, maskVector), shiftCount);
        high = _mm_srl_epi16(_mm_and_si128(high, maskVector), shiftCount);
        // No lane exceeds 255 after the shift, so the saturating pack does not clip.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < width; ++x)
    {
        const unsigned word = source[2 * x] | (static_cast<unsigned>(source[2 * x + 1]) << 8);
        line[x] = static_cast<std::uint8_t>((word & mask) >> shift);
    }
}

void UnpackPackedRow(const std::uint8_t* source, std::uint8_t* line, std::uint32_t width)
{
    for (std::uint32_t x = 0; x + 1 < width; x += 2, source += 3)
    {
        line[x] = source[0];
        line[x + 1] = source[2];
    }
}

}
