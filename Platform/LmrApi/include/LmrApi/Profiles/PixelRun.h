#ifndef LMRAPI_PROFILES_PIXELRUN_H
#define LMRAPI_PROFILES_PIXELRUN_H

#include <cstdint>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// Defective pixels of one sensor row, from column x on; a width of 1 is a single pixel, a width of the
// sensor width the whole row.
struct PixelRun
{
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 1;
};

inline bool operator==(const PixelRun& a, const PixelRun& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width;
}

}
}
}

#endif
