/*
 * Describes a fully defective column by its x coordinate alone; two are equal when their types and
 * x agree.
 */
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"

namespace QRV {
namespace DPC {

ColumnDefect::ColumnDefect(std::uint32_t x)
    : m_x(x)
{
}

SensorDefectType ColumnDefect::GetSensorDefectType() const
{
    return SensorDefectType::Column;
}

bool ColumnDefect::operator==(const SensorDefect& other) const
{
    if (other.GetSensorDefectType() != GetSensorDefectType())
    {
        return false;
    }
    // Relies on the type check above, because static_cast does not verify the class.
    const auto& defect = static_cast<const ColumnDefect&>(other);
    return m_x == defect.m_x;
}

std::uint32_t ColumnDefect::getX()
{
    return m_x;
}

} // namespace DPC
} // namespace QRV
