/*
 * Declares the defect for an entire row, which therefore carries no x or width.
 */
#ifndef DPAL_ROWDEFECT_H
#define DPAL_ROWDEFECT_H

#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"

#include <cstdint>

namespace QRV {
namespace DPC {

class RowDefect : public SensorDefect
{
public:
    // Explicit, so a bare number is not silently taken for a row defect.
    explicit RowDefect(std::uint32_t y);

    SensorDefectType GetSensorDefectType() const override;
    bool operator==(const SensorDefect& other) const override;

    std::uint32_t getY();

private:
    std::uint32_t m_y;
};

} // namespace DPC
} // namespace QRV

#endif
