/*
 * Turns a list of pixel runs into a sensor description, choosing one shape per run: a width of 0
 * or 1 becomes a pixel, a run from column 0 across the whole sensor width a row, and the rest
 * horizontal runs.
 */
#include <LmrApi/Profiles/FamilySensor.h>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

SensorDescription MakeFamilySensor(std::uint32_t width, std::uint32_t height, const std::vector<PixelRun>& defects)
{
    SensorDescription sensor;
    sensor.width = width;
    sensor.height = height;
    for (const PixelRun& run : defects)
    {
        if (run.width <= 1)
            sensor.defects.push_back({SensorDefectShape::Pixel, run.x, run.y, 1});
        else if (run.x == 0 && run.width >= width)
            sensor.defects.push_back({SensorDefectShape::Row, 0, run.y, 0});
        else
            sensor.defects.push_back({SensorDefectShape::HorizontalRun, run.x, run.y, run.width});
    }
    return sensor;
}

}
}
}
