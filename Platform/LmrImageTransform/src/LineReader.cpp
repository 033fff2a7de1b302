/*
 * Gives callers a source row as 8-bit samples, either as a pointer into the image or, after
 * unpacking, as a pointer into one of three reused lines. slotRow records which row each line
 * holds, so a row still held is not unpacked again.
 */
#include "LineReader.h"

namespace LmrTransformDetail
{

namespace
{

std::size_t RowBytes(SampleLayout layout, std::uint32_t width)
{
    switch (layout)
    {
    case SampleLayout::Word10:
    case SampleLayout::Word12:
        return std::size_t{2} * width;
    case SampleLayout::Packed12:
        // Multiplying before halving keeps this exact for even widths: 6 pixels take 18 / 2 = 9
        // bytes.
        return std::size_t{3} * width / 2;
    case SampleLayout::Bgra32:
        return std::size_t{4} * width;
    case SampleLayout::Byte:
        break;
    }
    return width;
}

}

LineReader::LineReader(const RowKernels& kernels, SampleLayout layout, const std::uint8_t* data,
                       std::uint32_t width)
    : kernels(kernels), layout(layout), data(data), width(width), rowBytes(RowBytes(layout, width)),
      slotRow{NO_ROW, NO_ROW, NO_ROW}
{
    if (layout != SampleLayout::Byte)
    {
        lines.resize(std::size_t{SLOTS} * width);
    }
}

const std::uint8_t* LineReader::Row(std::uint32_t y)
{
    const std::uint8_t* source = data + rowBytes * y;
    if (layout == SampleLayout::Byte)
    {
        return source;
    }
    // Rows 4, 5 and 6 use slots 1, 2 and 0, so three consecutive rows coexist; asking for row 7
    // overwrites row 4, and pointers to that line then show row 7.
    const std::uint32_t slot = y % SLOTS;
    std::uint8_t* line = lines.data() + std::size_t{slot} * width;
    if (slotRow[slot] != y)
    {
        Unpack(y, line);
        slotRow[slot] = y;
    }
    return line;
}

void LineReader::Unpack(std::uint32_t y, std::uint8_t* line) const
{
    const std::uint8_t* source = data + rowBytes * y;
    switch (layout)
    {
    case SampleLayout::Word10:
        kernels.unpackWordRow(source, line, width, 10);
        break;
    case SampleLayout::Word12:
        kernels.unpackWordRow(source, line, width, 12);
        break;
    case SampleLayout::Packed12:
        kernels.unpackPackedRow(source, line, width);
        break;
    case SampleLayout::Byte:
    case SampleLayout::Bgra32:
        break;
    }
}

}
