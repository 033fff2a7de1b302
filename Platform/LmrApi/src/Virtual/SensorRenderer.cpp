/*
 * Turns sensor settings into raw frame bytes in two stages. BuildLines, run when Render sees
 * settings that change the image, combines black level, dark signal, colour response and stored
 * noise into one long line per row parity, as samples and as encoded bytes. Render then copies a
 * stretch of the matching line into each row and writes the defective pixels over it. Render
 * changes the cached lines and the random state without a lock, so calls on one renderer must not
 * overlap.
 */
#include "Virtual/SensorRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace LmrApi
{
namespace Virtual
{

namespace
{
// Even, so that a random start keeps the Bayer column and the packed byte groups aligned.
constexpr std::uint32_t offsetRange = 4096;
}

// The noise lines are longer than a row by offsetRange, so the largest offset, 4094, still leaves
// a full row to copy. Defects are clipped to the frame here, which lets Render write them without
// a column check.
SensorRenderer::SensorRenderer(const SensorDescription& description, const PixelFormatInfo& pixelFormat,
                               std::uint32_t frameWidth, std::uint32_t frameHeight)
    : sensor(description), format(pixelFormat), width(frameWidth), height(frameHeight),
      fullScale(static_cast<std::uint16_t>((1u << pixelFormat.bits) - 1)), linePixels(frameWidth + offsetRange),
      defects(description.DefectivePixels(frameWidth, frameHeight))
{
    // The fixed seed makes renderers of equal width draw the same noise.
    std::mt19937 generator(20240611u);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    for (auto& line : noise)
    {
        line.resize(linePixels);
        for (float& value : line)
            value = normal(generator);
    }
}

std::uint64_t SensorRenderer::PayloadSize() const
{
    return Virtual::PayloadSize(format.code, width, height);
}

double SensorRenderer::Response(std::uint32_t x, std::uint32_t y) const
{
    if (!*format.bayerPattern)
        return 1.0;
    // The pattern lists the 2 x 2 cell row by row: in GRBG, x = 1, y = 0 reads index 1, R, and x =
    // 0, y = 1 reads index 2, B.
    switch (format.bayerPattern[(y & 1) * 2 + (x & 1)])
    {
    case 'R':
        return sensor.redResponse;
    case 'B':
        return sensor.blueResponse;
    default:
        return sensor.greenResponse;
    }
}

std::uint16_t SensorRenderer::Sample(double brightness) const
{
    // At 12 bits fullScale is 4095, so 0.5 becomes 2047.5 and rounds up to 2048.
    const double clamped = std::min(std::max(brightness, 0.0), 1.0);
    return static_cast<std::uint16_t>(std::lround(clamped * fullScale));
}

void SensorRenderer::BuildLines(const SensorSettings& settings)
{
    const double black = settings.blackLevel / 255.0;
    const double signal = SignalBrightness(sensor, settings);
    const double sigma = NoiseSigma(sensor, settings);
    const double gamma = settings.gamma > 0.0 ? settings.gamma : 1.0;
    const std::size_t bytesPerPixel = format.bits > 8 ? 2 : 1;
    for (std::uint32_t parity = 0; parity < 2; ++parity)
    {
        samples[parity].resize(linePixels);
        for (std::uint32_t x = 0; x < linePixels; ++x)
        {
            double value = black + signal * Response(x, parity) + sigma * noise[parity][x];
            // Clamped before the power, since a negative base with a fractional exponent gives
            // NaN.
            value = std::min(std::max(value, 0.0), 1.0);
            if (gamma != 1.0)
                value = std::pow(value, 1.0 / gamma);
            samples[parity][x] = Sample(value);
        }
        std::vector<std::uint8_t>& bytes = encoded[parity];
        if (format.packed)
        {
            bytes.assign(std::size_t(linePixels) / 2 * 3, 0);
            for (std::uint32_t x = 0; x + 1 < linePixels; x += 2)
            {
                const std::uint16_t first = samples[parity][x];
                const std::uint16_t second = samples[parity][x + 1];
                std::uint8_t* group = &bytes[std::size_t(x) / 2 * 3];
                // The high eight bits of the samples go to the outer bytes and their low nibbles
                // share the middle one: 0xABC and 0x123 become AB 3C 12.
                group[0] = static_cast<std::uint8_t>(first >> 4);
                group[1] = static_cast<std::uint8_t>((first & 0x0F) | ((second & 0x0F) << 4));
                group[2] = static_cast<std::uint8_t>(second >> 4);
            }
            continue;
        }
        bytes.resize(std::size_t(linePixels) * bytesPerPixel);
        for (std::uint32_t x = 0; x < linePixels; ++x)
        {
            const std::uint16_t value = samples[parity][x];
            if (bytesPerPixel == 1)
                bytes[x] = static_cast<std::uint8_t>(value);
            else
            {
                bytes[2 * std::size_t(x)] = static_cast<std::uint8_t>(value & 0xFF);
                bytes[2 * std::size_t(x) + 1] = static_cast<std::uint8_t>(value >> 8);
            }
        }
    }
    built = settings;
    linesBuilt = true;
}

void SensorRenderer::PutSample(std::uint8_t* buffer, std::uint32_t x, std::uint32_t y, std::uint16_t value) const
{
    // Counted over the whole frame, as packed groups run on across row ends: with width 3, the
    // sample at x = 0, y = 1 has index 3 and is the second of group 1.
    const std::uint64_t index = std::uint64_t(y) * width + x;
    if (format.packed)
    {
        std::uint8_t* group = buffer + index / 2 * 3;
        if (index % 2 == 0)
        {
            group[0] = static_cast<std::uint8_t>(value >> 4);
            // Keeps the nibble of the neighbour, which may be in place already.
            group[1] = static_cast<std::uint8_t>((group[1] & 0xF0) | (value & 0x0F));
        }
        else
        {
            group[2] = static_cast<std::uint8_t>(value >> 4);
            group[1] = static_cast<std::uint8_t>((group[1] & 0x0F) | ((value & 0x0F) << 4));
        }
    }
    else if (format.bits > 8)
    {
        buffer[2 * index] = static_cast<std::uint8_t>(value & 0xFF);
        buffer[2 * index + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    else
        buffer[index] = static_cast<std::uint8_t>(value);
}

void SensorRenderer::RenderRow(std::uint8_t* buffer, std::uint32_t y, std::uint32_t offset) const
{
    const std::uint32_t parity = y & 1;
    if (format.packed && width % 2 != 0)
    {
        // Rows of an odd width do not start on a byte group: place each sample.
        for (std::uint32_t x = 0; x < width; ++x)
            PutSample(buffer, x, y, samples[parity][offset + x]);
        return;
    }
    if (format.packed)
    {
        const std::size_t rowBytes = std::size_t(width) / 2 * 3;
        // An even offset starts on a group: offset 10 is byte 15.
        std::memcpy(buffer + std::size_t(y) * rowBytes, &encoded[parity][std::size_t(offset) / 2 * 3], rowBytes);
        return;
    }
    const std::size_t bytesPerPixel = format.bits > 8 ? 2 : 1;
    const std::size_t rowBytes = std::size_t(width) * bytesPerPixel;
    std::memcpy(buffer + std::size_t(y) * rowBytes, &encoded[parity][offset * bytesPerPixel], rowBytes);
}

std::uint32_t SensorRenderer::NextOffset()
{
    // Xorshift: the state must never be zero, as zero would map to itself. The result is even,
    // from 0 to 4094.
    randomState ^= randomState << 13;
    randomState ^= randomState >> 7;
    randomState ^= randomState << 17;
    return static_cast<std::uint32_t>(randomState % (offsetRange / 2)) * 2;
}

void SensorRenderer::Render(std::uint8_t* buffer, const SensorSettings& settings, std::uint32_t rows)
{
    if (!linesBuilt || !settings.SameImage(built))
        BuildLines(settings);
    rows = std::min(rows, height);
    for (std::uint32_t y = 0; y < rows; ++y)
        RenderRow(buffer, y, NextOffset());
    // Written last, or the row copies would erase them.
    for (const SensorPixel& pixel : defects)
        if (pixel.y < rows)
            PutSample(buffer, pixel.x, pixel.y, fullScale);
}

}
}
