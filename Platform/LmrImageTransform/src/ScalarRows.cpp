/*
 * Implements the row operations in plain C++ and publishes them as one constant table. The vector
 * kernels pass their leftover pixels to that table, so both must produce the same bytes for the
 * same samples.
 */
#include "RowKernels.h"

#include <cstddef>

namespace LmrTransformDetail
{

namespace
{

// Mirroring keeps the mosaic colour of a missing neighbour, which clamping would not.
void DemosaicPixel(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below, std::uint8_t* out,
                   std::uint32_t left, std::uint32_t x, std::uint32_t right, bool green, bool redRow)
{
    const unsigned horizontal = row[left] + row[right];
    const unsigned vertical = above[x] + below[x];
    // These defaults suit a green pixel, whose row neighbours share one colour and whose column
    // neighbours share the other.
    unsigned greenValue = row[x];
    unsigned rowColour = (horizontal + 1) >> 1;
    unsigned otherColour = (vertical + 1) >> 1;
    if (!green)
    {
        const unsigned diagonal = above[left] + above[right] + below[left] + below[right];
        // Adding half the divisor rounds to nearest: neighbours 10, 11, 12 and 13 give (46 + 2) >>
        // 2 = 12.
        greenValue = (horizontal + vertical + 2) >> 2;
        rowColour = row[x];
        otherColour = (diagonal + 2) >> 2;
    }
    std::uint8_t* pixel = out + std::size_t{4} * x;
    // The colour sharing the row with green is red in a red row and belongs in byte 2; in a blue
    // row it belongs in byte 0.
    pixel[0] = static_cast<std::uint8_t>(redRow ? otherColour : rowColour);
    pixel[1] = static_cast<std::uint8_t>(greenValue);
    pixel[2] = static_cast<std::uint8_t>(redRow ? rowColour : otherColour);
    pixel[3] = 0xFF;
}

void GreyRow(const std::uint8_t* line, std::uint8_t* out, std::uint32_t width, bool)
{
    for (std::uint32_t x = 0; x < width; ++x)
    {
        std::uint8_t* pixel = out + std::size_t{4} * x;
        pixel[0] = line[x];
        pixel[1] = line[x];
        pixel[2] = line[x];
        pixel[3] = 0xFF;
    }
}

void DemosaicRow(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below, std::uint8_t* out,
                 std::uint32_t width, BayerRowKind kind, bool)
{
    DemosaicSpan(above, row, below, out, width, kind, 0, width);
}

void UnpackWordRow(const std::uint8_t* source, std::uint8_t* line, std::uint32_t width, unsigned bits)
{
    const unsigned mask = (1u << bits) - 1u;
    const unsigned shift = bits - 8u;
    for (std::uint32_t x = 0; x < width; ++x)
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

// The scalar rows use ordinary stores and ignore the stream flag, so there is nothing to order,
// but callers can still call through the table without a null test.
void FinishStreaming()
{
}

const RowKernels SCALAR{GreyRow, DemosaicRow, UnpackWordRow, UnpackPackedRow, FinishStreaming};

}

void DemosaicSpan(const std::uint8_t* above, const std::uint8_t* row, const std::uint8_t* below, std::uint8_t* out,
                  std::uint32_t width, BayerRowKind kind, std::uint32_t first, std::uint32_t end)
{
    // width must be at least 2, because the mirroring below needs a second column; CheckTransform
    // refuses narrower Bayer images.
    const std::uint32_t last = width - 1;
    for (std::uint32_t x = first; x < end; ++x)
    {
        // In a row of 6, column 0 uses column 1 on both sides and column 5 uses column 4 on both
        // sides.
        const std::uint32_t left = x == 0 ? 1 : x - 1;
        const std::uint32_t right = x == last ? last - 1 : x + 1;
        const bool green = ((x & 1u) == 0) == kind.greenFirst;
        DemosaicPixel(above, row, below, out, left, x, right, green, kind.redRow);
    }
}

std::uint32_t GreyAlignedStart(const std::uint8_t* out, std::uint32_t vectorBytes)
{
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(out);
    // Each pixel advances by 4 bytes, so an address off a 4-byte boundary would never become
    // aligned.
    if (address % 4 != 0)
    {
        return NOT_ALIGNABLE;
    }
    // An address 4 bytes past a 16-byte boundary gives (16 - 4) % 16 / 4 = 3 pixels; the outer
    // modulo turns 16 into 0 when the address is already aligned.
    return static_cast<std::uint32_t>((vectorBytes - address % vectorBytes) % vectorBytes / 4);
}

const RowKernels& ScalarRowKernels()
{
    return SCALAR;
}

}
