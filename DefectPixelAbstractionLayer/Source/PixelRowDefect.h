/*
 * Declares the defect for a horizontal run of pixels, whose values cannot change through its own
 * methods after construction.
 */
#ifndef DPAL_PIXELROWDEFECT_H
#define DPAL_PIXELROWDEFECT_H

#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"

#include <cstdint>

namespace QRV {
namespace DPC {

class PixelRowDefect : public SensorDefect
{
public:
    PixelRowDefect(std::uint32_t x, std::uint32_t y, std::uint32_t width);

    SensorDefectType GetSensorDefectType() const override;
    bool operator==(const SensorDefect& other) const override;

    std::uint32_t getX();
    std::uint32_t getY();
    std::uint32_t getWidth();

private:
    std::uint32_t m_x;
    std::uint32_t m_y;
    // Part of the identity: two runs with the same start but different widths are different
    // defects.
    std::uint32_t m_width;
};

} // namespace DPC
} // namespace QRV

#endif
