/*
 * Places a fixed set of defects on a sensor of a given size and expands such a set into the single
 * pixels it covers. Defects are stored as shapes at sensor coordinates and turned into pixels when
 * asked for, clipped to the requested area, sorted and without duplicates.
 */
#include <LmrApi/Virtual/SensorDescription.h>

#include <algorithm>

namespace LmrApi
{
namespace Virtual
{

namespace
{
// Multiplies in 64 bits and rounds down: 480 * 7 / 64 gives 52.
std::uint32_t Fraction(std::uint32_t size, unsigned numerator, unsigned denominator)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(size) * numerator / denominator);
}
}

SensorDescription SensorDescription::WithFactoryDefects(std::uint32_t width, std::uint32_t height)
{
    SensorDescription sensor;
    sensor.width = width;
    sensor.height = height;
    // Positions in 64ths of the size, so that every sensor size gets the same layout; odd and even
    // coordinates mixed so that every Bayer colour is hit.
    const unsigned pixels[8][2] = {{5, 7}, {13, 40}, {22, 18}, {29, 55}, {41, 9}, {47, 33}, {55, 48}, {60, 26}};
    // The remainder adds 1 where the numerator is odd: a width of 640 puts the first defect at 50
    // + 1 = 51, while an even numerator such as 22 stays at 220.
    for (const auto& position : pixels)
        sensor.defects.push_back({SensorDefectShape::Pixel, Fraction(width, position[0], 64) + position[0] % 2,
                                  Fraction(height, position[1], 64) + position[1] % 2, 1});
    sensor.defects.push_back({SensorDefectShape::HorizontalRun, Fraction(width, 9, 64), Fraction(height, 50, 64), 3});
    sensor.defects.push_back({SensorDefectShape::VerticalRun, Fraction(width, 51, 64), Fraction(height, 14, 64), 3});
    // Columns and rows carry length 0, since DefectivePixels runs them across the whole area
    // without reading it.
    sensor.defects.push_back({SensorDefectShape::Column, Fraction(width, 35, 64) + 1, 0, 0});
    sensor.defects.push_back({SensorDefectShape::Row, 0, Fraction(height, 23, 64), 0});
    return sensor;
}

std::vector<SensorPixel> SensorDescription::DefectivePixels(std::uint32_t areaWidth, std::uint32_t areaHeight) const
{
    std::vector<SensorPixel> pixels;
    // Takes 64-bit coordinates so that a run starting near the 32-bit limit is clipped and does
    // not wrap round to the first pixels.
    auto add = [&](std::uint64_t x, std::uint64_t y) {
        if (x < areaWidth && y < areaHeight)
            pixels.push_back({static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)});
    };
    for (const SensorDefect& defect : defects)
    {
        switch (defect.shape)
        {
        case SensorDefectShape::Pixel:
            add(defect.x, defect.y);
            break;
        case SensorDefectShape::HorizontalRun:
            for (std::uint32_t i = 0; i < defect.length; ++i)
                add(std::uint64_t(defect.x) + i, defect.y);
            break;
        case SensorDefectShape::VerticalRun:
            for (std::uint32_t i = 0; i < defect.length; ++i)
                add(defect.x, std::uint64_t(defect.y) + i);
            break;
        case SensorDefectShape::Column:
            for (std::uint32_t y = 0; y < areaHeight; ++y)
                add(defect.x, y);
            break;
        case SensorDefectShape::Row:
            for (std::uint32_t x = 0; x < areaWidth; ++x)
                add(x, defect.y);
            break;
        }
    }
    // Sorted first because unique drops only neighbouring equals. Such pixels do occur: at 640 x
    // 480 the defect column 351 and row 172 both add (351, 172).
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    return pixels;
}

std::vector<SensorPixel> SensorDescription::DefectivePixels() const
{
    return DefectivePixels(width, height);
}

}
}
