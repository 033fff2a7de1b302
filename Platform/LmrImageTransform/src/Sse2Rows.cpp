/*
 * Supplies the SSE2 kernel table, or null when the build lacks SSE2. The Sse2 struct provides the
 * vector steps that the shared grey and demosaic templates are instantiated with, while the two
 * unpackers are written out directly. Their loops take whole blocks of sixteen pixels and hand the
 * rest to the scalar kernels.
 */
#include "RowKernels.h"

#if defined(__SSE2__)

#include "DemosaicPairs.h"
#include "VectorRows.h"

#include <emmintrin.h>

#include <cstddef>

namespace LmrTransformDetail
{

namespace
{

struct Sse2
{
    using V = __m128i;
    static constexpr std::uint32_t BYTES = 16;

    static V Load(const std::uint8_t* p)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    // Low and High split sixteen bytes into even and odd columns, one per 16-bit lane, which
    // leaves room for sums: the bytes 0x12, 0x34 give 0x12 and 0x34.
    static V Low(V v)
    {
        return _mm_and_si128(v, _mm_set1_epi16(0x00FF));
    }
    static V High(V v)
    {
        return _mm_srli_epi16(v, 8);
    }
    static V Half(V a, V b)
    {
        // This computes (a + b + 1) >> 1, the rounding of the scalar path, so 10 and 13 give 12 in
        // both.
        return _mm_avg_epu16(a, b);
    }
    static V Quarter(V a, V b, V c, V d)
    {
        // Four samples of at most 255 plus the rounding 2 reach 1022, which fits a 16-bit lane.
        const V sum = _mm_add_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, d));
        return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(2)), 2);
    }
    static V Combine(V low, V high)
    {
        // Lanes of low must not exceed 0xFF, or their upper bits would mix with high.
        return _mm_or_si128(low, _mm_slli_epi16(high, 8));
    }
    static V Opaque(V low)
    {
        return _mm_or_si128(low, _mm_set1_epi16(static_cast<short>(0xFF00)));
    }
    template <bool STREAM>
    static void Put(std::uint8_t* out, V v)
    {
        if (STREAM)
        {
            // The streamed store faults unless out is 16-byte aligned; the other branch takes any
            // address.
            _mm_stream_si128(reinterpret_cast<__m128i*>(out), v);
        }
        else
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
        }
    }
    // Lanes hold column pairs; even and odd pixels are interleaved back into pixel order.
    template <bool STREAM>
    static void StorePixels(std::uint8_t* out, V evenBlueGreen, V evenRedAlpha, V oddBlueGreen, V oddRedAlpha)
    {
        // The 16-bit unpacks join the two halves of each pixel and the 32-bit ones alternate even
        // with odd. evenLow holds pixels 0, 2, 4, 6 and oddLow 1, 3, 5, 7, so the first store
        // writes 0, 1, 2, 3.
        const V evenLow = _mm_unpacklo_epi16(evenBlueGreen, evenRedAlpha);
        const V evenHigh = _mm_unpackhi_epi16(evenBlueGreen, evenRedAlpha);
        const V oddLow = _mm_unpacklo_epi16(oddBlueGreen, oddRedAlpha);
        const V oddHigh = _mm_unpackhi_epi16(oddBlueGreen, oddRedAlpha);
        Put<STREAM>(out, _mm_unpacklo_epi32(evenLow, oddLow));
        Put<STREAM>(out + 16, _mm_unpackhi_epi32(evenLow, oddLow));
        Put<STREAM>(out + 32, _mm_unpacklo_epi32(evenHigh, oddHigh));
        Put<STREAM>(out + 48, _mm_unpackhi_epi32(evenHigh, oddHigh));
    }
    template <bool STREAM>
    static std::uint32_t GreyPixels(const std::uint8_t* line, std::uint8_t* out, std::uint32_t width, std::uint32_t x)
    {
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        // Only whole blocks are written: from x = 3 with width 40, pixels 3 to 34 are done and 35
        // is returned for the caller to continue from.
        for (; x + 16 <= width; x += 16)
        {
            const __m128i grey = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
            const __m128i low = _mm_unpacklo_epi8(grey, grey);
            const __m128i high = _mm_unpackhi_epi8(grey, grey);
            std::uint8_t* target = out + std::size_t{4} * x;
            Put<STREAM>(target, _mm_or_si128(_mm_unpacklo_epi16(low, low), alpha));
            Put<STREAM>(target + 16, _mm_or_si128(_mm_unpackhi_epi16(low, low), alpha));
            Put<STREAM>(target + 32, _mm_or_si128(_mm_unpacklo_epi16(high, high), alpha));
            Put<STREAM>(target + 48, _mm_or_si128(_mm_unpackhi_epi16(high, high), alpha));
        }
        return x;
    }
};

void UnpackWordRow(const std::uint8_t* source, std::uint8_t* line, std::uint32_t width, unsigned bits)
{
    // For 12 bits the mask is 0x0FFF and the shift 4, so 0x0ABC becomes 0xAB.
    const __m128i mask = _mm_set1_epi16(static_cast<short>((1u << bits) - 1u));
    const __m128i shift = _mm_cvtsi32_si128(static_cast<int>(bits - 8u));
    std::uint32_t x = 0;
    for (; x + 16 <= width; x += 16)
    {
        const __m128i* words = reinterpret_cast<const __m128i*>(source + 2 * x);
        const __m128i low = _mm_srl_epi16(_mm_and_si128(_mm_loadu_si128(words), mask), shift);
        const __m128i high = _mm_srl_epi16(_mm_and_si128(_mm_loadu_si128(words + 1), mask), shift);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), _mm_packus_epi16(low, high));
    }
    ScalarRowKernels().unpackWordRow(source + 2 * x, line + x, width - x, bits);
}

// Two 3-byte groups at p (four pixels) into the low 32 bits of each 64-bit lane: bytes 0, 2, 3 and 5.
__m128i PackedQuads(const std::uint8_t* p)
{
    // Each load reads eight bytes but only six are used, so a call reads 14 bytes from p while
    // covering 12.
    const __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    const __m128i second = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 6));
    const __m128i groups = _mm_unpacklo_epi64(first, second);
    const __m128i byte0 = _mm_and_si128(groups, _mm_set1_epi64x(0xFF));
    // The shift by 8 moves bytes 2 and 3 to positions 1 and 2, and the shift by 16 moves byte 5 to
    // position 3, closing the gaps left by the low bits.
    const __m128i bytes23 = _mm_and_si128(_mm_srli_epi64(groups, 8), _mm_set1_epi64x(0x00FFFF00));
    const __m128i byte5 = _mm_and_si128(_mm_srli_epi64(groups, 16), _mm_set1_epi64x(0xFF000000));
    const __m128i quads = _mm_or_si128(byte0, _mm_or_si128(bytes23, byte5));
    // Brings the low halves of both lanes together; the copy in the upper half is ignored by the
    // caller's unpack.
    return _mm_shuffle_epi32(quads, _MM_SHUFFLE(2, 0, 2, 0));
}

void UnpackPackedRow(const std::uint8_t* source, std::uint8_t* line, std::uint32_t width)
{
    // The bound keeps the wide loads inside the row: for width 32 it is 48 bytes, so x = 0 passes
    // with 26, x = 16 fails with 50, and the scalar kernel takes the last sixteen pixels.
    const std::size_t rowBytes = std::size_t{3} * width / 2;
    std::uint32_t x = 0;
    // Sixteen pixels from 24 bytes; the last load reaches two bytes further.
    for (; std::size_t{3} * x / 2 + 26 <= rowBytes; x += 16)
    {
        const std::uint8_t* p = source + std::size_t{3} * x / 2;
        const __m128i pixels = _mm_unpacklo_epi64(PackedQuads(p), PackedQuads(p + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + x), pixels);
    }
    ScalarRowKernels().unpackPackedRow(source + std::size_t{3} * x / 2, line + x, width - x);
}

const RowKernels SSE2{GreyRowWith<Sse2>, DemosaicRowWith<Sse2>, UnpackWordRow, UnpackPackedRow,
                       FinishStreamingWith<Sse2>};

}

const RowKernels* Sse2RowKernels()
{
    return &SSE2;
}

}

#else

namespace LmrTransformDetail
{

// Null makes BestKernelPath pass over this path and ForceKernelPath return false.
const RowKernels* Sse2RowKernels()
{
    return nullptr;
}

}

#endif
