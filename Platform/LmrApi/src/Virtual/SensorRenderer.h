#ifndef LMRAPI_VIRTUAL_SENSORRENDERER_H
#define LMRAPI_VIRTUAL_SENSORRENDERER_H

#include <LmrApi/Virtual/PixelFormats.h>
#include <LmrApi/Virtual/SensorDescription.h>

#include "Virtual/SensorSettings.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// Renders the sensor's dark frames in one pixel format and size. The noise is drawn once: every row copies a
// stretch of a pre-rendered noise line from a random offset, so a frame costs about one copy of its bytes.
class SensorRenderer
{
public:
    SensorRenderer(const SensorDescription& sensor, const PixelFormatInfo& format, std::uint32_t width,
                   std::uint32_t height);

    std::uint64_t PayloadSize() const;
    // Fills the first rows rows of the frame (all when rows >= height); the buffer holds PayloadSize() bytes.
    void Render(std::uint8_t* buffer, const SensorSettings& settings, std::uint32_t rows);

private:
    void BuildLines(const SensorSettings& settings);
    std::uint16_t Sample(double brightness) const;
    double Response(std::uint32_t x, std::uint32_t y) const;
    void PutSample(std::uint8_t* buffer, std::uint32_t x, std::uint32_t y, std::uint16_t value) const;
    void RenderRow(std::uint8_t* buffer, std::uint32_t y, std::uint32_t offset) const;
    std::uint32_t NextOffset();

    SensorDescription sensor;
    PixelFormatInfo format;
    std::uint32_t width;
    std::uint32_t height;
    std::uint16_t fullScale;
    std::uint32_t linePixels;
    // Normal noise for even and odd rows, and the same lines as samples and as encoded bytes.
    std::vector<float> noise[2];
    std::vector<std::uint16_t> samples[2];
    std::vector<std::uint8_t> encoded[2];
    std::vector<SensorPixel> defects;
    SensorSettings built;
    bool linesBuilt = false;
    std::uint64_t randomState = 0x9E3779B97F4A7C15ull;
};

}
}

#endif
