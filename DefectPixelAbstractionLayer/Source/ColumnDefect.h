/*
 * Declares a defect that covers a whole sensor column, so it stores no height; code that needs one
 * must supply the sensor height.
 */
#ifndef DPAL_COLUMNDEFECT_H
#define DPAL_COLUMNDEFECT_H

#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"

#include <cstdint>

namespace QRV {
namespace DPC {

class ColumnDefect : public SensorDefect
{
public:
    explicit ColumnDefect(std::uint32_t x);

    SensorDefectType GetSensorDefectType() const override;
    bool operator==(const SensorDefect& other) const override;

    std::uint32_t getX();

private:
    std::uint32_t m_x;
};

} // namespace DPC
} // namespace QRV

#endif
