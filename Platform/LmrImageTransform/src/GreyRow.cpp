/*
 * Widens a row of 8-bit grey samples to four-byte pixels, sixteen at a time where the build has
 * SSE2, with a plain loop for the pixels left over or for the whole row.
 */
#include "GreyRow.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace LmrTransformDetail
{

void WriteGreyRow(const std::uint8_t* line, std::uint8_t* out, std::uint32_t width)
{
    std::uint32_t x = 0;
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; x + 16 <= width; x += 16)
    {
        const __m128i grey = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
        const __m128i low = _mm_unpacklo_epi8(grey, grey);
        const __m128i high = _mm_unpackhi_epi8(grey, grey);
        __m128i* target = reinterpret_cast<__m128i*>(out + std::size_t{4} * x);
        // Doubling twice turns sample 0x5A into 0x5A5A5A5A; the OR then sets the top byte, which
        // lies last in memory, giving 5A 5A 5A FF.
        _mm_storeu_si128(target, _mm_or_si128(_mm_unpacklo_epi16(low, low), alpha));
        _mm_storeu_si128(target + 1, _mm_or_si128(_mm_unpackhi_epi16(low, low), alpha));
        _mm_storeu_si128(target + 2, _mm_or_si128(_mm_unpacklo_epi16(high, high), alpha));
        _mm_storeu_si128(target + 3, _mm_or_si128(_mm_unpackhi_epi16(high, high), alpha));
    }
#endif
    for (; x < width; ++x)
    {
        std::uint8_t* pixel = out + std::size_t{4} * x;
        pixel[0] = line[x];
        pixel[1] = line[x];
        pixel[2] = line[x];
        pixel[3] = 0xFF;
    }
}

}
