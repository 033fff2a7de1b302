/*
 * Implements the single-pixel defect, which equals another defect only if that is also a pixel at
 * the same x and y.
 */
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"

namespace QRV {
namespace DPC {

PixelDefect::PixelDefect(std::uint32_t x, std::uint32_t y)
    : m_x(x)
    , m_y(y)
{
}

SensorDefectType PixelDefect::GetSensorDefectType() const
{
    return SensorDefectType::Pixel;
}

bool PixelDefect::operator==(const SensorDefect& other) const
{
    if (other.GetSensorDefectType() != GetSensorDefectType())
    {
        return false;
    }
    // Valid only after the type test, as static_cast does no check at run time.
    const auto& pixel = static_cast<const PixelDefect&>(other);
    return m_x == pixel.m_x && m_y == pixel.m_y;
}

std::uint32_t PixelDefect::getX()
{
    return m_x;
}

std::uint32_t PixelDefect::getY()
{
    return m_y;
}

} // namespace DPC
} // namespace QRV
