#ifndef LMRAPI_VIRTUAL_SENSORDESCRIPTION_H
#define LMRAPI_VIRTUAL_SENSORDESCRIPTION_H

#include <cstdint>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

enum class SensorDefectShape
{
    Pixel,         // one pixel at (x, y)
    HorizontalRun, // length pixels from (x, y) to the right
    VerticalRun,   // length pixels from (x, y) downwards
    Column,        // the whole column x
    Row            // the whole row y
};

// A factory defect of the sensor: its pixels always read full scale.
struct SensorDefect
{
    SensorDefectShape shape = SensorDefectShape::Pixel;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t length = 1;
};

struct SensorPixel
{
    std::uint32_t x = 0;
    std::uint32_t y = 0;

    bool operator<(const SensorPixel& other) const
    {
        return y != other.y ? y < other.y : x < other.x;
    }
    bool operator==(const SensorPixel& other) const
    {
        return x == other.x && y == other.y;
    }
};

// The physical sensor of a virtual camera: its size, its factory defects (the ground truth tests compare
// against) and the dark-image model. Brightness is a fraction of full scale: the dark signal is
// darkSignalPerMicrosecond x exposure x gain (gain as a factor, 10^(dB/20)) above the black level, the noise
// sigma noiseFloor + noisePerMicrosecond x exposure x gain.
struct SensorDescription
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<SensorDefect> defects;

    double darkSignalPerMicrosecond = 2e-6;
    double noiseFloor = 0.002;
    double noisePerMicrosecond = 4e-7;
    // Relative response of the red, green and blue pixels of a colour sensor.
    double redResponse = 0.8;
    double greenResponse = 1.0;
    double blueResponse = 0.6;
    // Mean brightness the automatic exposure and gain aim at.
    double autoTargetBrightness = 0.25;

    // A sensor of that size with the standard factory defects: eight single pixels, a horizontal and a vertical
    // run of three, one column and one row, placed apart from each other and from the borders.
    static SensorDescription WithFactoryDefects(std::uint32_t width, std::uint32_t height);

    // Every defective pixel inside width x height, sorted by row, then column, each once.
    std::vector<SensorPixel> DefectivePixels(std::uint32_t width, std::uint32_t height) const;
    std::vector<SensorPixel> DefectivePixels() const;
};

}
}

#endif
