/*
 * Implements a value-like defect that covers part of a column, compared by position and height.
 */
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"

namespace QRV {
namespace DPC {

PixelColumnDefect::PixelColumnDefect(std::uint32_t x, std::uint32_t y, std::uint32_t height)
    : m_x(x)
    , m_y(y)
    , m_height(height)
{
}

SensorDefectType PixelColumnDefect::GetSensorDefectType() const
{
    return SensorDefectType::PixelColumn;
}

// Defects of different kinds are unequal, whatever their coordinates.
bool PixelColumnDefect::operator==(const SensorDefect& other) const
{
    if (other.GetSensorDefectType() != GetSensorDefectType())
    {
        return false;
    }
    // The cast is unchecked and relies on the type test above, so a class reporting PixelColumn
    // must be a PixelColumnDefect.
    const auto& defect = static_cast<const PixelColumnDefect&>(other);
    return m_x == defect.m_x && m_y == defect.m_y && m_height == defect.m_height;
}

std::uint32_t PixelColumnDefect::getX()
{
    return m_x;
}

std::uint32_t PixelColumnDefect::getY()
{
    return m_y;
}

std::uint32_t PixelColumnDefect::getHeight()
{
    return m_height;
}

} // namespace DPC
} // namespace QRV
