#ifndef LMRIMAGETRANSFORM_ROWKERNELS_H
#define LMRIMAGETRANSFORM_ROWKERNELS_H

#include "BayerRow.h"

#include <cstdint>

namespace LmrTransformDetail
{

// One implementation of every row operation; a conversion takes one set and uses it for the whole image.
struct RowKernels
{
    // One row of 8-bit grey samples to BGRA32 with B = G = R = sample and A = 0xFF.
    // With stream set, the vector paths write past the caches (see FinishStreaming).
    void (*greyRow)(const std::uint8_t* line, std::uint8_t* out, std::uint32_t width, bool stream);
    // Bilinear demosaic of a whole row, borders included (see DemosaicSpan).
    void (*demosaicRow)(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below,
                        std::uint8_t* out, std::uint32_t width, BayerRowKind kind, bool stream);
    // Little-endian 16-bit words holding `bits` significant bits, reduced to their 8 most significant bits.
    // Bits above the format's depth are ignored so that they cannot spill into the result.
    void (*unpackWordRow)(const std::uint8_t* source, std::uint8_t* line, std::uint32_t width, unsigned bits);
    // 12-bit pixel pairs in 3 bytes; bytes 0 and 2 already hold the 8 most significant bits. Width is even.
    void (*unpackPackedRow)(const std::uint8_t* source, std::uint8_t* line, std::uint32_t width);
    // Orders streamed stores before whatever the caller does next (such as handing the image to another
    // thread); called once after the last row written with stream set.
    void (*finishStreaming)();
};

// How many pixels of a grey row to write before out + 4 × that count is aligned to vectorBytes for
// streamed stores; NOT_ALIGNABLE when the row does not start on 4 bytes.
constexpr std::uint32_t NOT_ALIGNABLE = 0xFFFFFFFFu;
std::uint32_t GreyAlignedStart(const std::uint8_t* out, std::uint32_t vectorBytes);

// Plain C++, for any processor.
const RowKernels& ScalarRowKernels();
// Null when the build has no such path (another processor family or compiler).
const RowKernels* Sse2RowKernels();
const RowKernels* Avx2RowKernels();

}

#endif
