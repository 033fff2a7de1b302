#ifndef LMRIMAGETRANSFORM_LINEREADER_H
#define LMRIMAGETRANSFORM_LINEREADER_H

#include "PixelFormatTable.h"
#include "RowKernels.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace LmrTransformDetail
{

// Hands out the rows of a source image as 8-bit samples. 8-bit rows are read in place; other layouts
// are unpacked into a ring of three lines, enough for a 3 × 3 neighbourhood walked top to bottom.
class LineReader
{
public:
    LineReader(const RowKernels& kernels, SampleLayout layout, const std::uint8_t* data, std::uint32_t width);

    const std::uint8_t* Row(std::uint32_t y);

private:
    static constexpr std::uint32_t SLOTS = 3;
    static constexpr std::uint32_t NO_ROW = 0xFFFFFFFFu;

    void Unpack(std::uint32_t y, std::uint8_t* line) const;

    const RowKernels& kernels;
    SampleLayout layout;
    const std::uint8_t* data;
    std::uint32_t width;
    std::size_t rowBytes;
    std::vector<std::uint8_t> lines;
    std::uint32_t slotRow[SLOTS];
};

}

#endif
