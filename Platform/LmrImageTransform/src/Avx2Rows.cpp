#include "RowKernels.h"

// Built with AVX2 code generation (see CMakeLists.txt) and run only when the processor has AVX2. Everything
// here has internal linkage, so that no AVX2 copy of a shared inline function can reach the other paths.
#if defined(__AVX2__)

#include "DemosaicPairs.h"
#include "VectorRows.h"

#include <immintrin.h>

#include <cstddef>

namespace LmrTransformDetail
{

namespace
{

constexpr char Z = static_cast<char>(0x80);

struct Avx2
{
    using V = __m256i;
    static constexpr std::uint32_t BYTES = 32;

    static V Load(const std::uint8_t* p)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    static V Low(V v)
    {
        return _mm256_and_si256(v, _mm256_set1_epi16(0x00FF));
    }
    static V High(V v)
    {
        return _mm256_srli_epi16(v, 8);
    }
    static V Half(V a, V b)
    {
        return _mm256_avg_epu16(a, b);
    }
    static V Quarter(V a, V b, V c, V d)
    {
        const V sum = _mm256_add_epi16(_mm256_add_epi16(a, b), _mm256_add_epi16(c, d));
        return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(2)), 2);
    }
    static V Combine(V low, V high)
    {
        return _mm256_or_si256(low, _mm256_slli_epi16(high, 8));
    }
    static V Opaque(V low)
    {
        return _mm256_or_si256(low, _mm256_set1_epi16(static_cast<short>(0xFF00)));
    }
    template <bool STREAM>
    static void Put(std::uint8_t* out, V v)
    {
        if (STREAM)
        {
            _mm256_stream_si256(reinterpret_cast<__m256i*>(out), v);
        }
        else
        {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);
        }
    }
    // The unpacks work inside each 128-bit half: the first half yields pixels 0-15, the second 16-31,
    // four at a time, and the final permutes put them in order.
    template <bool STREAM>
    static void StorePixels(std::uint8_t* out, V evenBlueGreen, V evenRedAlpha, V oddBlueGreen, V oddRedAlpha)
    {
        const V evenLow = _mm256_unpacklo_epi16(evenBlueGreen, evenRedAlpha);
        const V evenHigh = _mm256_unpackhi_epi16(evenBlueGreen, evenRedAlpha);
        const V oddLow = _mm256_unpacklo_epi16(oddBlueGreen, oddRedAlpha);
        const V oddHigh = _mm256_unpackhi_epi16(oddBlueGreen, oddRedAlpha);
        const V pixels0 = _mm256_unpacklo_epi32(evenLow, oddLow);
        const V pixels4 = _mm256_unpackhi_epi32(evenLow, oddLow);
        const V pixels8 = _mm256_unpacklo_epi32(evenHigh, oddHigh);
        const V pixels12 = _mm256_unpackhi_epi32(evenHigh, oddHigh);
        Put<STREAM>(out, _mm256_permute2x128_si256(pixels0, pixels4, 0x20));
        Put<STREAM>(out + 32, _mm256_permute2x128_si256(pixels8, pixels12, 0x20));
        Put<STREAM>(out + 64, _mm256_permute2x128_si256(pixels0, pixels4, 0x31));
        Put<STREAM>(out + 96, _mm256_permute2x128_si256(pixels8, pixels12, 0x31));
    }
    template <bool STREAM>
    static std::uint32_t GreyPixels(const std::uint8_t* line, std::uint8_t* out, std::uint32_t width, std::uint32_t x)
    {
        // Each half of a shuffle spreads four samples into four pixels with a zero alpha byte.
        const __m256i first = _mm256_setr_epi8(0, 0, 0, Z, 1, 1, 1, Z, 2, 2, 2, Z, 3, 3, 3, Z,
                                               4, 4, 4, Z, 5, 5, 5, Z, 6, 6, 6, Z, 7, 7, 7, Z);
        const __m256i second = _mm256_setr_epi8(8, 8, 8, Z, 9, 9, 9, Z, 10, 10, 10, Z, 11, 11, 11, Z,
                                                12, 12, 12, Z, 13, 13, 13, Z, 14, 14, 14, Z, 15, 15, 15, Z);
        const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
        for (; x + 16 <= width; x += 16)
        {
            const __m256i grey =
                _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x)));
            std::uint8_t* target = out + std::size_t{4} * x;
            Put<STREAM>(target, _mm256_or_si256(_mm256_shuffle_epi8(grey, first), alpha));
            Put<STREAM>(target + 32, _mm256_or_si256(_mm256_shuffle_epi8(grey, second), alpha));
        }
        return x;
    }
};

void UnpackWordRow(const std::uint8_t* source, std::uint8_t* line, std::uint32_t width, unsigned bits)
{
    const __m256i mask = _mm256_set1_epi16(static_cast<short>((1u << bits) - 1u));
    const __m128i shift = _mm_cvtsi32_si128(static_cast<int>(bits - 8u));
    std::uint32_t x = 0;
    for (; x + 32 <= width; x += 32)
    {
        const __m256i* words = reinterpret_cast<const __m256i*>(source + 2 * x);
        const __m256i low = _mm256_srl_epi16(_mm256_and_si256(_mm256_loadu_si256(words), mask), shift);
        const __m256i high = _mm256_srl_epi16(_mm256_and_si256(_mm256_loadu_si256(words + 1), mask), shift);
        // The pack interleaves the halves of its two inputs; the permute restores the order.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), _MM_SHUFFLE(3, 1, 2, 0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + x), packed);
    }
    ScalarRowKernels().unpackWordRow(source + 2 * x, line + x, width - x, bits);
}

// Two 12-byte runs (16 pixels), one in each half of the register.
__m256i LoadGroups(const std::uint8_t* p)
{
    return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 12), reinterpret_cast<const __m128i*>(p));
}

void UnpackPackedRow(const std::uint8_t* source, std::uint8_t* line, std::uint32_t width)
{
    // Bytes 0 and 2 of each 3-byte group, into the low (first) or high (second) eight bytes of each half.
    const __m256i first = _mm256_setr_epi8(0, 2, 3, 5, 6, 8, 9, 11, Z, Z, Z, Z, Z, Z, Z, Z,
                                           0, 2, 3, 5, 6, 8, 9, 11, Z, Z, Z, Z, Z, Z, Z, Z);
    const __m256i second = _mm256_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, 0, 2, 3, 5, 6, 8, 9, 11,
                                            Z, Z, Z, Z, Z, Z, Z, Z, 0, 2, 3, 5, 6, 8, 9, 11);
    const std::size_t rowBytes = std::size_t{3} * width / 2;
    std::uint32_t x = 0;
    // 32 pixels from 48 bytes; the last 16-byte load starts at byte 36.
    for (; std::size_t{3} * x / 2 + 52 <= rowBytes; x += 32)
    {
        const std::uint8_t* p = source + std::size_t{3} * x / 2;
        // Halves hold pixels 0-7 and 16-23, then 8-15 and 24-31.
        const __m256i mixed = _mm256_or_si256(_mm256_shuffle_epi8(LoadGroups(p), first),
                                              _mm256_shuffle_epi8(LoadGroups(p + 24), second));
        // Pixels 0-7, 16-23 | 8-15, 24-31 into order.
        const __m256i pixels = _mm256_permute4x64_epi64(mixed, _MM_SHUFFLE(3, 1, 2, 0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + x), pixels);
    }
    ScalarRowKernels().unpackPackedRow(source + std::size_t{3} * x / 2, line + x, width - x);
}

const RowKernels AVX2{GreyRowWith<Avx2>, DemosaicRowWith<Avx2>, UnpackWordRow, UnpackPackedRow,
                       FinishStreamingWith<Avx2>};

}

const RowKernels* Avx2RowKernels()
{
    return &AVX2;
}

}

#else

namespace LmrTransformDetail
{

const RowKernels* Avx2RowKernels()
{
    return nullptr;
}

}

#endif
