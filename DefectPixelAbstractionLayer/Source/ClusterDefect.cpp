/*
 * Holds a defect as a list of pixels, either expanded from a rectangle or copied from a given
 * list. The rectangle form checks its bounds before it allocates, since its numbers can come from
 * camera data. Comparison works on the stored pixels, not on the shape they were built from.
 */
#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"

#include "QRVTools/src/Exception.h"

#include <boost/format.hpp>

#include <algorithm>

namespace QRV {
namespace DPC {

ClusterDefect::ClusterDefect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
{
    // 64-bit bounds: a rectangle reaching past the coordinate range must not wrap round.
    const std::uint64_t xEnd = static_cast<std::uint64_t>(x) + width;
    const std::uint64_t yEnd = static_cast<std::uint64_t>(y) + height;
    // Two 32-bit factors cannot overflow a 64-bit product, so the pixel limit below sees the true
    // count.
    const std::uint64_t count = static_cast<std::uint64_t>(width) * height;
    if (xEnd > MAX_EXTENT || yEnd > MAX_EXTENT || count > MAX_PIXELS)
    {
        throw System::Exception(
            (boost::format("Invalid cluster size %1% x %2% at (%3%, %4%).") % width % height % x % y).str(), true);
    }
    m_pixels.reserve(static_cast<std::size_t>(count));
    // Column by column: a 2 x 2 cluster at (5, 7) gives (5, 7), (5, 8), (6, 7), (6, 8). A zero
    // width or height gives an empty list.
    for (std::uint64_t i = x; i < xEnd; ++i)
    {
        for (std::uint64_t j = y; j < yEnd; ++j)
        {
            m_pixels.emplace_back(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j));
        }
    }
}

ClusterDefect::ClusterDefect(const std::vector<PixelDefect>& pixels)
    : m_pixels(pixels)
{
}

ClusterDefect::~ClusterDefect() = default;

SensorDefectType ClusterDefect::GetSensorDefectType() const
{
    return SensorDefectType::Cluster;
}

bool ClusterDefect::operator==(const SensorDefect& other) const
{
    if (other.GetSensorDefectType() != GetSensorDefectType())
    {
        return false;
    }
    // The type comparison above has to come first, as static_cast does no check of its own.
    const auto& cluster = static_cast<const ClusterDefect&>(other);
    if (m_pixels.size() != cluster.m_pixels.size())
    {
        return false;
    }
    // Looks only from this cluster to the other, as the camera formats' readers expect.
    return std::all_of(m_pixels.begin(), m_pixels.end(), [&cluster](const PixelDefect& mine) {
        return std::any_of(cluster.m_pixels.begin(), cluster.m_pixels.end(),
                           [&mine](const PixelDefect& theirs) { return mine == theirs; });
    });
}

std::vector<PixelDefect> ClusterDefect::getPixels()
{
    return m_pixels;
}

} // namespace DPC
} // namespace QRV
