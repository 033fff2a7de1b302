/*
 * Converts whole grey or Bayer images to BGRA32 one row at a time, with a line reader supplying
 * source rows to the active row kernels. Whether to stream is decided once from the total output
 * size, passed to each row call, and closed by a single finishing call after the last row.
 */
#include "FrameConversion.h"

#include "KernelDispatch.h"
#include "LineReader.h"

#include <cstddef>

namespace LmrTransformDetail
{

void ConvertGreyImage(const PixelFormatDescription& format, const std::uint8_t* source, std::uint8_t* destination,
                      std::uint32_t width, std::uint32_t height)
{
    const RowKernels& kernels = ActiveRowKernels();
    LineReader reader(kernels, format.layout, source, width);
    // Widening before multiplying keeps the stride from wrapping at 32 bits.
    const std::size_t stride = std::size_t{4} * width;
    const bool stream = StreamsOutput(stride * height);
    for (std::uint32_t y = 0; y < height; ++y)
    {
        kernels.greyRow(reader.Row(y), destination + stride * y, width, stream);
    }
    if (stream)
    {
        kernels.finishStreaming();
    }
}

void ConvertBayerImage(const PixelFormatDescription& format, const std::uint8_t* source, std::uint8_t* destination,
                       std::uint32_t width, std::uint32_t height)
{
    const RowKernels& kernels = ActiveRowKernels();
    LineReader reader(kernels, format.layout, source, width);
    const std::size_t stride = std::size_t{4} * width;
    const bool stream = StreamsOutput(stride * height);
    const BayerRowKind evenRow{format.firstRowGreenFirst, format.firstRowRed};
    // Moving down one row flips both properties: below a row starting red, green comes one
    // starting green, blue.
    const BayerRowKind oddRow{!format.firstRowGreenFirst, !format.firstRowRed};
    for (std::uint32_t y = 0; y < height; ++y)
    {
        // Mirrored rows at the top and bottom keep the mosaic colours of the missing neighbours.
        const std::uint32_t up = y == 0 ? 1 : y - 1;
        // At height 4, row 3 uses row 2 again. A height of 1 would wrap height - 2.
        const std::uint32_t down = y + 1 == height ? height - 2 : y + 1;
        // All three pointers are used together, so a row from the reader must stay valid through
        // the next two Row calls.
        const std::uint8_t* above = reader.Row(up);
        const std::uint8_t* row = reader.Row(y);
        const std::uint8_t* below = reader.Row(down);
        kernels.demosaicRow(above, row, below, destination + stride * y, width, (y & 1u) == 0 ? evenRow : oddRow,
                            stream);
    }
    if (stream)
    {
        kernels.finishStreaming();
    }
}

}
