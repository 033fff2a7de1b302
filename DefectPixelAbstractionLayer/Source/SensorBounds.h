#ifndef DPAL_SENSORBOUNDS_H
#define DPAL_SENSORBOUNDS_H

#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"

#include <cstdint>
#include <string>

namespace QRV {
namespace DPC {

// The pixel area of one sensor. Every adapter asks it before a defect reaches the camera and every
// reader before a record becomes a defect: a coordinate outside the sensor would otherwise be stored
// wrapped or masked onto some good pixel, or make a reader allocate for pixels that do not exist.
class SensorBounds
{
public:
    // A negative size (a broken size feature) leaves no pixel on the sensor.
    SensorBounds(std::int64_t width, std::int64_t height);

    // True for a rectangle of at least one pixel that lies wholly on the sensor.
    bool containsRectangle(std::uint64_t x, std::uint64_t y, std::uint64_t width, std::uint64_t height) const;
    // True when every pixel of the defect lies on the sensor and the defect has at least one.
    bool contains(const SensorDefectPtr& defect) const;
    bool containsAll(const SensorDefectList& defects) const;
    // Throws a QRV::System::Exception that names the first defect not wholly on the sensor.
    void requireAll(const SensorDefectList& defects) const;

    // "640 x 480 pixels"
    std::string describe() const;
    // The defect's kind and position, as an error text names it.
    static std::string describe(const SensorDefectPtr& defect);

private:
    std::uint64_t m_width;
    std::uint64_t m_height;
};

} // namespace DPC
} // namespace QRV

#endif
