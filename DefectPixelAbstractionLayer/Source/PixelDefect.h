/*
 * Declares the defect for one pixel, the kind the neighbour-byte decoder produces.
 */
#ifndef DPAL_PIXELDEFECT_H
#define DPAL_PIXELDEFECT_H

#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"

#include <cstdint>

namespace QRV {
namespace DPC {

class PixelDefect : public SensorDefect
{
public:
    // Takes x (column) before y (row), the opposite order to PixelCoords; both are 32-bit here.
    PixelDefect(std::uint32_t x, std::uint32_t y);

    SensorDefectType GetSensorDefectType() const override;
    bool operator==(const SensorDefect& other) const override;

    std::uint32_t getX();
    std::uint32_t getY();

private:
    std::uint32_t m_x;
    std::uint32_t m_y;
};

} // namespace DPC
} // namespace QRV

#endif
