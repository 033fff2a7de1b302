/*
 * Converts pixel runs to and from 16-bit defect words and repairs the listed pixels in a raw
 * frame. The top two bits of a word are its tag and the lower 14 its coordinate; Encode and Decode
 * share these tags, and the Append and Read helpers store values with the low byte first.
 * CorrectPixels checks the format and buffer size once, then lets Frame average neighbours in
 * place, pixel by pixel. Frame does not know the buffer size, so it depends on those checks.
 */
#include "Profiles/DefectWords.h"

#include <algorithm>
#include <tuple>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{
namespace DefectWords
{

namespace
{

// 14 bits hold coordinates from 0 to 16383; higher bits are cut off when encoding.
const std::uint16_t CoordinateMask = 0x3FFF;
const std::uint16_t TagMask = 0xC000;

struct FrameLayout
{
    std::size_t bytesPerPixel = 0;
    // Steps to the nearest pixel of the same colour along a row or column: 1 for mono, 2 for
    // Bayer, whose pattern repeats every two pixels.
    std::uint32_t distance = 0;
};

bool LayoutOf(LmrPixelFormatType format, FrameLayout& layout)
{
    switch (format)
    {
    case LmrPixelFormatMono8:
        layout = {1, 1};
        return true;
    case LmrPixelFormatMono10:
    case LmrPixelFormatMono12:
        layout = {2, 1};
        return true;
    case LmrPixelFormatBayerGR8:
    case LmrPixelFormatBayerRG8:
    case LmrPixelFormatBayerGB8:
    case LmrPixelFormatBayerBG8:
        layout = {1, 2};
        return true;
    case LmrPixelFormatBayerGR10:
    case LmrPixelFormatBayerRG10:
    case LmrPixelFormatBayerGB10:
    case LmrPixelFormatBayerBG10:
    case LmrPixelFormatBayerGR12:
    case LmrPixelFormatBayerRG12:
    case LmrPixelFormatBayerGB12:
    case LmrPixelFormatBayerBG12:
        layout = {2, 2};
        return true;
    default:
        // A format not listed leaves the layout untouched and makes CorrectPixels return without
        // changing the frame.
        return false;
    }
}

class Frame
{
public:
    Frame(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height, const FrameLayout& layout)
        : buffer(buffer), width(width), height(height), layout(layout)
    {
    }

    std::uint32_t Get(std::uint32_t x, std::uint32_t y) const
    {
        const std::uint8_t* pixel = buffer + Offset(x, y);
        // Two-byte pixels have the low byte first: 0x34 0x12 reads as 0x1234.
        return layout.bytesPerPixel == 1 ? pixel[0] : static_cast<std::uint32_t>(pixel[0] | (pixel[1] << 8));
    }

    void Set(std::uint32_t x, std::uint32_t y, std::uint32_t value)
    {
        std::uint8_t* pixel = buffer + Offset(x, y);
        pixel[0] = static_cast<std::uint8_t>(value);
        if (layout.bytesPerPixel == 2)
            pixel[1] = static_cast<std::uint8_t>(value >> 8);
    }

    // The mean of the two neighbours at the colour distance along x (horizontal) or y, those inside the frame.
    bool Mean(std::uint32_t x, std::uint32_t y, bool horizontal, std::uint32_t& value) const
    {
        const std::uint32_t d = layout.distance;
        std::uint32_t sum = 0;
        std::uint32_t count = 0;
        const std::uint32_t position = horizontal ? x : y;
        const std::uint32_t limit = horizontal ? width : height;
        // At a frame edge one neighbour is missing and the other is used alone. Testing the
        // position first also keeps the unsigned subtraction from wrapping.
        if (position >= d)
        {
            sum += horizontal ? Get(x - d, y) : Get(x, y - d);
            ++count;
        }
        if (position + d < limit)
        {
            sum += horizontal ? Get(x + d, y) : Get(x, y + d);
            ++count;
        }
        if (count == 0)
            return false;
        // Integer division rounds down: 10 and 13 give 23 / 2 = 11.
        value = sum / count;
        return true;
    }

    void Correct(std::uint32_t x, std::uint32_t y, bool single)
    {
        std::uint32_t value = 0;
        // The other axis is tried only when the preferred one has no neighbour, as in a frame one
        // pixel wide; with neither, the pixel keeps its value. Results go into the same buffer, so
        // later pixels may read values already corrected.
        if (Mean(x, y, single, value) || Mean(x, y, !single, value))
            Set(x, y, value);
    }

private:
    std::size_t Offset(std::uint32_t x, std::uint32_t y) const
    {
        return (static_cast<std::size_t>(y) * width + x) * layout.bytesPerPixel;
    }

    std::uint8_t* buffer;
    std::uint32_t width;
    std::uint32_t height;
    FrameLayout layout;
};

}

std::vector<std::uint16_t> Encode(std::vector<PixelRun> runs)
{
    // Sorting lets one row marker serve all runs of its row. With runs given as x, y, width, {5,
    // 2, 1} and {10, 2, 3} become 0x8002, 0x0005, 0x400A, 0x400C.
    std::sort(runs.begin(), runs.end(),
              [](const PixelRun& a, const PixelRun& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    std::vector<std::uint16_t> words;
    bool first = true;
    std::uint32_t row = 0;
    for (const PixelRun& run : runs)
    {
        // The first flag forces a marker for row 0 too, which would otherwise equal the initial
        // row.
        if (first || run.y != row)
        {
            words.push_back(static_cast<std::uint16_t>(RowMarker | (run.y & CoordinateMask)));
            row = run.y;
            first = false;
        }
        // A width of 0 is stored like a width of 1, as a single pixel.
        if (run.width <= 1)
        {
            words.push_back(static_cast<std::uint16_t>(run.x & CoordinateMask));
            continue;
        }
        words.push_back(static_cast<std::uint16_t>(RunWord | (run.x & CoordinateMask)));
        words.push_back(static_cast<std::uint16_t>(RunWord | ((run.x + run.width - 1) & CoordinateMask)));
    }
    return words;
}

std::vector<PixelRun> Decode(const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end)
{
    std::vector<PixelRun> runs;
    // Clamping allows a range that reaches past the bytes; a leftover odd byte at the end is not
    // read.
    end = std::min(end, bytes.size());
    std::uint32_t row = 0;
    std::uint16_t word = 0;
    for (std::size_t position = begin; position + 2 <= end; position += 2)
    {
        Read16(bytes, position, word);
        const std::uint16_t value = word & CoordinateMask;
        const std::uint16_t tag = word & TagMask;
        if (tag == EndWord)
            break;
        if (tag == RowMarker)
            row = value;
        else if (tag == 0)
            runs.push_back(PixelRun{value, row, 1});
        else
        {
            std::uint16_t last = 0;
            // The next word is consumed only if it is a run word as well; otherwise it is left for
            // the next pass, which reads it by its own tag. 0x400A followed by 0x400C gives x 10
            // and width 12 - 10 + 1 = 3.
            if (position + 4 > end || !Read16(bytes, position + 2, last) || (last & TagMask) != RunWord)
                continue;
            position += 2;
            const std::uint16_t lastX = last & CoordinateMask;
            // A pair whose last column comes before its first is consumed but adds no run.
            if (lastX >= value)
                runs.push_back(PixelRun{value, row, static_cast<std::uint32_t>(lastX - value + 1)});
        }
    }
    return runs;
}

void Append16(std::vector<std::uint8_t>& bytes, std::uint16_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Append32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    Append16(bytes, static_cast<std::uint16_t>(value));
    Append16(bytes, static_cast<std::uint16_t>(value >> 16));
}

bool Read16(const std::vector<std::uint8_t>& bytes, std::size_t position, std::uint16_t& value)
{
    // Subtracting after the first test avoids the overflow that position + 2 could have.
    if (position > bytes.size() || bytes.size() - position < 2)
        return false;
    value = static_cast<std::uint16_t>(bytes[position] | (bytes[position + 1] << 8));
    return true;
}

bool Read32(const std::vector<std::uint8_t>& bytes, std::size_t position, std::uint32_t& value)
{
    std::uint16_t low = 0;
    std::uint16_t high = 0;
    if (!Read16(bytes, position, low) || !Read16(bytes, position + 2, high))
        return false;
    value = static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16);
    return true;
}

void CorrectPixels(const std::vector<PixelRun>& runs, std::uint8_t* buffer, std::size_t bufferSize,
                   std::uint32_t width, std::uint32_t height, LmrPixelFormatType pixelFormat)
{
    FrameLayout layout;
    if (!buffer || !LayoutOf(pixelFormat, layout))
        return;
    // Widening the width first keeps the product of a large frame from wrapping at 32 bits and
    // passing the test wrongly.
    if (static_cast<std::uint64_t>(width) * height * layout.bytesPerPixel > bufferSize)
        return;
    Frame frame(buffer, width, height, layout);
    for (const PixelRun& run : runs)
    {
        if (run.y >= height || run.x >= width)
            continue;
        // Clips the run to the frame: x 1918 with width 5 in a row of 1920 ends at 1920, so two
        // pixels are corrected. A width of 0 counts as one pixel.
        const std::uint32_t last = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(run.x) + std::max<std::uint32_t>(run.width, 1), width));
        for (std::uint32_t x = run.x; x < last; ++x)
            frame.Correct(x, run.y, run.width <= 1);
    }
}

}
}
}
}
