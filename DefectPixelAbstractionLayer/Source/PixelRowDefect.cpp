/*
 * Implements the defect that covers part of a row, with equality over its position and width.
 */
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"

namespace QRV {
namespace DPC {

PixelRowDefect::PixelRowDefect(std::uint32_t x, std::uint32_t y, std::uint32_t width)
    : m_x(x)
    , m_y(y)
    , m_width(width)
{
}

SensorDefectType PixelRowDefect::GetSensorDefectType() const
{
    return SensorDefectType::PixelRow;
}

bool PixelRowDefect::operator==(const SensorDefect& other) const
{
    // Compares the reported kinds first, so a column run with the same three numbers is not equal
    // to a row run.
    if (other.GetSensorDefectType() != GetSensorDefectType())
    {
        return false;
    }
    // That match is what permits the unchecked downcast.
    const auto& defect = static_cast<const PixelRowDefect&>(other);
    return m_x == defect.m_x && m_y == defect.m_y && m_width == defect.m_width;
}

std::uint32_t PixelRowDefect::getX()
{
    return m_x;
}

std::uint32_t PixelRowDefect::getY()
{
    return m_y;
}

std::uint32_t PixelRowDefect::getWidth()
{
    return m_width;
}

} // namespace DPC
} // namespace QRV
