/*
 * Decides whether sensor defects lie wholly on a sensor of a given size and words the error for
 * the first one that does not. Each kind of defect is turned into a rectangle, or for a cluster
 * into single pixels, and containsRectangle makes the decision. The list checks repeat that test
 * per entry, and requireAll turns a failure into an exception text. The two sizes are set on
 * construction and only read afterwards.
 */
#include "DefectPixelAbstractionLayer/Source/SensorBounds.h"

#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"
#include "QRVTools/src/Exception.h"

#include <boost/format.hpp>

#include <algorithm>

namespace QRV {
namespace DPC {

namespace {

// The sign is tested before the cast: -1 cast directly would become 2^64 - 1, and nearly every
// coordinate would then count as on the sensor.
std::uint64_t nonNegative(std::int64_t value)
{
    return value > 0 ? static_cast<std::uint64_t>(value) : 0;
}

// Gives the pixel count and the inclusive corners of the smallest box around the cluster. Pixels
// (3, 7) and (5, 6) read "cluster defect of 2 pixels from x 3, y 6 to x 5, y 7".
std::string describeCluster(ClusterDefect& cluster)
{
    const std::vector<PixelDefect> pixels = cluster.getPixels();
    if (pixels.empty())
    {
        return "cluster defect without pixels";
    }
    // The minima start at the largest value and the maxima at 0, so the first pixel replaces them.
    // This needs the early return above, as an empty cluster would print these start values.
    std::uint32_t minX = UINT32_MAX;
    std::uint32_t minY = UINT32_MAX;
    std::uint32_t maxX = 0;
    std::uint32_t maxY = 0;
    for (PixelDefect pixel : pixels)
    {
        minX = std::min(minX, pixel.getX());
        minY = std::min(minY, pixel.getY());
        maxX = std::max(maxX, pixel.getX());
        maxY = std::max(maxY, pixel.getY());
    }
    return (boost::format("cluster defect of %1% pixels from x %2%, y %3% to x %4%, y %5%") % pixels.size() % minX % minY
            % maxX % maxY)
        .str();
}

// The text for a defect of zero width or height or an empty cluster, which lies nowhere; "" for any other.
std::string noPixelsText(const SensorDefectPtr& defect)
{
    // An empty pointer is treated as a Pixel, which ends in the default branch, so no case below
    // dereferences it.
    switch (defect ? defect->GetSensorDefectType() : SensorDefectType::Pixel)
    {
    case SensorDefectType::PixelRow: {
        auto& run = static_cast<PixelRowDefect&>(*defect);
        return run.getWidth() == 0 ? (boost::format("pixel row defect at x %1%, y %2%") % run.getX() % run.getY()).str()
                                   : std::string();
    }
    case SensorDefectType::PixelColumn: {
        auto& run = static_cast<PixelColumnDefect&>(*defect);
        return run.getHeight() == 0
                   ? (boost::format("pixel column defect at x %1%, y %2%") % run.getX() % run.getY()).str()
                   : std::string();
    }
    case SensorDefectType::Cluster:
        return static_cast<ClusterDefect&>(*defect).getPixels().empty() ? "cluster defect" : "";
    default:
        return "";
    }
}

} // namespace

SensorBounds::SensorBounds(std::int64_t width, std::int64_t height)
    : m_width(nonNegative(width))
    , m_height(nonNegative(height))
{
}

// The free room is worked out by subtraction instead of adding x and width. On a sensor 640 wide,
// x 630 leaves 10: a width of 10 fits, 11 does not.
bool SensorBounds::containsRectangle(std::uint64_t x, std::uint64_t y, std::uint64_t width,
                                     std::uint64_t height) const
{
    // Each bound is tested on its own first, so the sums below cannot wrap.
    return width > 0 && height > 0 && x < m_width && y < m_height && width <= m_width - x
           && height <= m_height - y;
}

// The casts rely on GetSensorDefectType naming the concrete class of the object, so a new kind
// needs its own case here, in noPixelsText if it can be empty, and in describe.
bool SensorBounds::contains(const SensorDefectPtr& defect) const
{
    if (!defect)
    {
        return false;
    }
    switch (defect->GetSensorDefectType())
    {
    case SensorDefectType::Row:
        // A row spans the full width, so y decides; on a sensor of width 0 the row has no pixel
        // and is refused.
        return containsRectangle(0, static_cast<RowDefect&>(*defect).getY(), m_width, 1);
    case SensorDefectType::Column:
        return containsRectangle(static_cast<ColumnDefect&>(*defect).getX(), 0, 1, m_height);
    case SensorDefectType::Pixel: {
        auto& pixel = static_cast<PixelDefect&>(*defect);
        return containsRectangle(pixel.getX(), pixel.getY(), 1, 1);
    }
    case SensorDefectType::PixelRow: {
        auto& run = static_cast<PixelRowDefect&>(*defect);
        return containsRectangle(run.getX(), run.getY(), run.getWidth(), 1);
    }
    case SensorDefectType::PixelColumn: {
        auto& run = static_cast<PixelColumnDefect&>(*defect);
        return containsRectangle(run.getX(), run.getY(), 1, run.getHeight());
    }
    case SensorDefectType::Cluster: {
        const std::vector<PixelDefect> pixels = static_cast<ClusterDefect&>(*defect).getPixels();
        // all_of is true for an empty range, so without the first test a cluster without pixels
        // would pass.
        return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [this](PixelDefect pixel) {
            return containsRectangle(pixel.getX(), pixel.getY(), 1, 1);
        });
    }
    }
    // Reached for a type value without a case above; such a defect counts as not on the sensor.
    return false;
}

// True for an empty list; an empty pointer in the list makes it false.
bool SensorBounds::containsAll(const SensorDefectList& defects) const
{
    return std::all_of(defects.begin(), defects.end(),
                       [this](const SensorDefectPtr& defect) { return contains(defect); });
}

// Stops at the first entry that contains refuses and returns silently if there is none. On a 640 x
// 480 sensor a column at x 640 gives "The column defect at x 640 lies outside the sensor of 640 x
// 480 pixels."
void SensorBounds::requireAll(const SensorDefectList& defects) const
{
    const auto outside = std::find_if(defects.begin(), defects.end(),
                                      [this](const SensorDefectPtr& defect) { return !contains(defect); });
    if (outside == defects.end())
    {
        return;
    }
    // Asked first because contains also refuses a defect without pixels, wherever it starts;
    // calling that one outside the sensor would mislead.
    const std::string empty = noPixelsText(*outside);
    if (!empty.empty())
    {
        throw System::Exception((boost::format("The %1% has no pixels.") % empty).str(), true);
    }
    throw System::Exception(
        (boost::format("The %1% lies outside the sensor of %2%.") % describe(*outside) % describe()).str(), true);
}

std::string SensorBounds::describe() const
{
    // Prints the stored sizes, so a sensor built with width -1 and height 480 reads "0 x 480
    // pixels".
    return (boost::format("%1% x %2% pixels") % m_width % m_height).str();
}

// The texts start without an article or capital because the callers put "The " in front. Unlike
// contains, it checks no position, so it can name defects that lie off the sensor.
std::string SensorBounds::describe(const SensorDefectPtr& defect)
{
    if (!defect)
    {
        return "empty defect entry";
    }
    switch (defect->GetSensorDefectType())
    {
    case SensorDefectType::Row:
        return (boost::format("row defect at y %1%") % static_cast<RowDefect&>(*defect).getY()).str();
    case SensorDefectType::Column:
        return (boost::format("column defect at x %1%") % static_cast<ColumnDefect&>(*defect).getX()).str();
    case SensorDefectType::Pixel: {
        auto& pixel = static_cast<PixelDefect&>(*defect);
        return (boost::format("pixel defect at x %1%, y %2%") % pixel.getX() % pixel.getY()).str();
    }
    case SensorDefectType::PixelRow: {
        auto& run = static_cast<PixelRowDefect&>(*defect);
        return (boost::format("pixel row defect at x %1%, y %2% with a width of %3%") % run.getX() % run.getY() % run.getWidth())
            .str();
    }
    case SensorDefectType::PixelColumn: {
        auto& run = static_cast<PixelColumnDefect&>(*defect);
        return (boost::format("pixel column defect at x %1%, y %2% with a height of %3%") % run.getX() % run.getY()
                % run.getHeight())
            .str();
    }
    case SensorDefectType::Cluster:
        return describeCluster(static_cast<ClusterDefect&>(*defect));
    }
    return "defect of an unknown kind";
}

} // namespace DPC
} // namespace QRV
