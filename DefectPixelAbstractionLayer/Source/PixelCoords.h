/*
 * Holds a pixel position in 16 bits per coordinate, with row first and (0, 0) as default.
 */
#ifndef DPAL_PIXELCOORDS_H
#define DPAL_PIXELCOORDS_H

#include <cstdint>

namespace QRV {
namespace DPC {

struct PixelCoords
{
    PixelCoords(std::uint16_t row = 0, std::uint16_t column = 0);

    bool operator==(const PixelCoords& other) const;

    std::uint16_t row;
    std::uint16_t column;
};

} // namespace DPC
} // namespace QRV

#endif
