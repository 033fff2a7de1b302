/*
 * Implements the whole-row defect, identified by its y alone.
 */
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"

namespace QRV {
namespace DPC {

RowDefect::RowDefect(std::uint32_t y)
    : m_y(y)
{
}

SensorDefectType RowDefect::GetSensorDefectType() const
{
    return SensorDefectType::Row;
}

bool RowDefect::operator==(const SensorDefect& other) const
{
    if (other.GetSensorDefectType() != GetSensorDefectType())
    {
        return false;
    }
    // Reached only for another defect of kind Row, which the unchecked cast to read m_y depends
    // on.
    const auto& defect = static_cast<const RowDefect&>(other);
    return m_y == defect.m_y;
}

std::uint32_t RowDefect::getY()
{
    return m_y;
}

} // namespace DPC
} // namespace QRV
