#ifndef LMRAPI_PROFILES_MASKEDFRAME_H
#define LMRAPI_PROFILES_MASKEDFRAME_H

#include <LmrApi/LmrPixelFormat.h>

#include <cstddef>
#include <cstdint>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// One monochrome raw frame (8-bit pixels or 16-bit little-endian words) whose masked rectangles take the
// values of the pixels just outside them. Packed formats are left alone.
class MaskedFrame
{
public:
    MaskedFrame(std::uint8_t* buffer, std::size_t size, std::uint32_t width, std::uint32_t height,
                LmrPixelFormatType format);

    // Each masked pixel takes the mean of its left and right neighbours outside the rectangle.
    void FillFromLeftAndRight(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);
    // Each masked pixel takes the mean of its neighbours above and below the rectangle.
    void FillFromAboveAndBelow(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);

private:
    void Fill(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height, bool horizontal);
    std::uint32_t Get(std::int64_t x, std::int64_t y) const;
    void Set(std::int64_t x, std::int64_t y, std::uint32_t value);
    bool Inside(std::int64_t x, std::int64_t y) const;

    std::uint8_t* buffer;
    std::int64_t width;
    std::int64_t height;
    std::int64_t bytesPerPixel = 0;
};

}
}
}

#endif
