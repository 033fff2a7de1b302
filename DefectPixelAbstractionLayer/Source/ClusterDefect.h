#ifndef DPAL_CLUSTERDEFECT_H
#define DPAL_CLUSTERDEFECT_H

#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/SensorDefect.h"

#include <cstdint>
#include <vector>

namespace QRV {
namespace DPC {

// An arbitrary set of pixels, normally a rectangle listed column by column.
class ClusterDefect : public SensorDefect
{
public:
    // Larger rectangles than any sensor can hold come only from corrupt camera data. MAX_PIXELS is the
    // largest supported sensor, 4096 x 4096: a cluster of it takes 256 MiB, one of 16-bit extents gigabytes.
    static const std::uint64_t MAX_EXTENT = 65536;
    static const std::uint64_t MAX_PIXELS = 1ull << 24;

    ClusterDefect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
    explicit ClusterDefect(const std::vector<PixelDefect>& pixels);
    ~ClusterDefect();

    SensorDefectType GetSensorDefectType() const override;
    bool operator==(const SensorDefect& other) const override;

    std::vector<PixelDefect> getPixels();

private:
    std::vector<PixelDefect> m_pixels;
};

} // namespace DPC
} // namespace QRV

#endif
