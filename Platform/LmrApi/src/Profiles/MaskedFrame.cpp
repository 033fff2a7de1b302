/*
 * Overwrites rectangles of a raw frame with the average of the pixels bordering them. The
 * constructor decides whether the buffer can be handled and records the bytes per pixel; both
 * public fill methods go through Fill, which does nothing while that number is 0. Fill clips the
 * rectangle and Inside guards the neighbour reads, because Get and Set do no checks of their own.
 */
#include "Profiles/MaskedFrame.h"

#include <algorithm>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

MaskedFrame::MaskedFrame(std::uint8_t* buffer, std::size_t size, std::uint32_t width, std::uint32_t height,
                         LmrPixelFormatType format)
    : buffer(buffer), width(width), height(height)
{
    // Bits 16 to 23 of the format code are taken as the bits per pixel. 0x08 means one byte and
    // 0x10 two; another value, such as 0x0C, yields 0 and disables filling.
    const std::uint32_t bits = (static_cast<std::uint32_t>(format) >> 16) & 0xFFu;
    const std::int64_t perPixel = bits == 8 ? 1 : bits == 16 ? 2 : 0;
    // A buffer shorter than the frame is not touched at all.
    if (buffer != nullptr && static_cast<std::uint64_t>(perPixel * this->width * this->height) <= size)
        bytesPerPixel = perPixel;
}

void MaskedFrame::FillFromLeftAndRight(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height)
{
    Fill(x, y, width, height, true);
}

void MaskedFrame::FillFromAboveAndBelow(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height)
{
    Fill(x, y, width, height, false);
}

void MaskedFrame::Fill(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, bool horizontal)
{
    if (bytesPerPixel == 0 || w <= 0 || h <= 0)
        return;
    // Only the loop bounds are clipped. The neighbours below are found from the unclipped
    // rectangle, so one that starts left of the frame is filled from its right border alone.
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t bottom = std::min(y + h, height);
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t right = std::min(x + w, width);
    for (std::int64_t row = top; row < bottom; ++row)
    {
        for (std::int64_t column = left; column < right; ++column)
        {
            // The pixels just outside the rectangle, on both sides.
            const std::int64_t before = (horizontal ? x : y) - 1;
            // For x 300 and width 5 the neighbours are columns 299 and 305. Both lie outside the
            // rectangle, so no value written in this call is read back by it.
            const std::int64_t after = (horizontal ? x + w : y + h);
            std::uint32_t sum = 0;
            std::uint32_t count = 0;
            for (const std::int64_t neighbour : {before, after})
            {
                const std::int64_t nx = horizontal ? neighbour : column;
                const std::int64_t ny = horizontal ? row : neighbour;
                if (Inside(nx, ny))
                {
                    sum += Get(nx, ny);
                    ++count;
                }
            }
            // A rectangle that reaches both frame edges along the chosen axis has no neighbour,
            // and its pixels stay unchanged.
            if (count != 0)
                Set(column, row, sum / count);
        }
    }
}

bool MaskedFrame::Inside(std::int64_t x, std::int64_t y) const
{
    return x >= 0 && x < width && y >= 0 && y < height;
}

std::uint32_t MaskedFrame::Get(std::int64_t x, std::int64_t y) const
{
    const std::uint8_t* pixel = buffer + (y * width + x) * bytesPerPixel;
    return bytesPerPixel == 1 ? pixel[0] : static_cast<std::uint32_t>(pixel[0] | pixel[1] << 8);
}

void MaskedFrame::Set(std::int64_t x, std::int64_t y, std::uint32_t value)
{
    std::uint8_t* pixel = buffer + (y * width + x) * bytesPerPixel;
    pixel[0] = static_cast<std::uint8_t>(value);
    if (bytesPerPixel == 2)
        pixel[1] = static_cast<std::uint8_t>(value >> 8);
}

}
}
}
