/*
 * Equality needs both coordinates to match; the encoder relies on it to find and erase defects.
 */
#include "DefectPixelAbstractionLayer/Source/PixelCoords.h"

namespace QRV {
namespace DPC {

PixelCoords::PixelCoords(std::uint16_t row, std::uint16_t column)
    : row(row)
    , column(column)
{
}

bool PixelCoords::operator==(const PixelCoords& other) const
{
    return row == other.row && column == other.column;
}

} // namespace DPC
} // namespace QRV
