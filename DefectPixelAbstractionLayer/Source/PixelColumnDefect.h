/*
 * Declares the defect for a vertical run of pixels, fixed at construction and stored without range
 * checks.
 */
#ifndef DPAL_PIXELCOLUMNDEFECT_H
#define DPAL_PIXELCOLUMNDEFECT_H

#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"

#include <cstdint>

namespace QRV {
namespace DPC {

class PixelColumnDefect : public SensorDefect
{
public:
    PixelColumnDefect(std::uint32_t x, std::uint32_t y, std::uint32_t height);

    SensorDefectType GetSensorDefectType() const override;
    bool operator==(const SensorDefect& other) const override;

    // The getters are not const, so reading coordinates needs a non-const object, while comparison
    // also works on const ones.
    std::uint32_t getX();
    std::uint32_t getY();
    std::uint32_t getHeight();

private:
    std::uint32_t m_x;
    std::uint32_t m_y;
    std::uint32_t m_height;
};

} // namespace DPC
} // namespace QRV

#endif
