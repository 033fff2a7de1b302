#ifndef DPAL_XCOORDINATEENTRY_H
#define DPAL_XCOORDINATEENTRY_H

#include <cstdint>

namespace QRV {
namespace DPC {

// One entry of a defect row in a DPC file: a pixel, or an inclusive run of columns.
// DpcFileOrbeno names it DpcFileOrbeno::XCoordinateEntry.
class XCoordinateEntry
{
public:
    explicit XCoordinateEntry(std::uint16_t x)
        : x(x)
        , xEnd(0)
        , isRange(false)
    {
    }

    XCoordinateEntry(std::uint16_t x, std::uint16_t xEnd)
        : x(x)
        , xEnd(xEnd)
        , isRange(true)
    {
    }

    // Rows are sorted by their first column only.
    bool operator<(const XCoordinateEntry& other) const
    {
        return x < other.x;
    }

    std::uint16_t x;
    std::uint16_t xEnd;
    bool isRange;
};

} // namespace DPC
} // namespace QRV

#endif
