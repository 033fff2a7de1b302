/*
 * Builds the image records and raw buffers the transform tests feed to the library and reads
 * pixels back from the result. The encoders turn sample values into raw bytes, Transform converts
 * those into a BGRA buffer, and PixelAt picks a single pixel out of it.
 */
#ifndef TESTS_LMRIMAGETRANSFORM_TRANSFORMTESTIMAGES_H
#define TESTS_LMRIMAGETRANSFORM_TRANSFORMTESTIMAGES_H

#include <LmrImageTransform/LmrImageTransform.h>

#include <cstdint>
#include <vector>

namespace TransformTest
{

struct Bgra
{
    unsigned blue;
    unsigned green;
    unsigned red;
    unsigned alpha;
};

inline LmrImage MakeImage(std::uint32_t format, std::uint32_t width, std::uint32_t height, void* data)
{
    // Zeroes the fields that are not set below.
    LmrImage image{};
    // The library refuses a record whose size differs from this.
    image.size = sizeof(LmrImage);
    image.imageInfo.pixelFormat = format;
    image.imageInfo.width = width;
    image.imageInfo.height = height;
    image.data = data;
    return image;
}

// Runs a transform of raw into a fresh BGRA32 buffer and returns the result code.
inline LmrErrorType Transform(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                              std::vector<std::uint8_t>& raw, std::vector<std::uint8_t>& bgra)
{
    // Bytes the transform does not write keep this pattern.
    bgra.assign(std::size_t{4} * width * height, 0x5A);
    const LmrImage source = MakeImage(format, width, height, raw.data());
    LmrImage destination = MakeImage(LmrImageFormatBgra32, width, height, bgra.data());
    return LmrImageTransform(&source, &destination, nullptr, 0);
}

inline Bgra PixelAt(const std::vector<std::uint8_t>& bgra, std::uint32_t width, std::uint32_t x, std::uint32_t y)
{
    // For width 4, pixel (1, 2) starts at (2 * 4 + 1) * 4 = 36.
    const std::size_t offset = (std::size_t{y} * width + x) * 4;
    return {bgra[offset], bgra[offset + 1], bgra[offset + 2], bgra[offset + 3]};
}

// Little-endian 16-bit words.
inline std::vector<std::uint8_t> EncodeWords(const std::vector<unsigned>& values)
{
    std::vector<std::uint8_t> raw;
    for (unsigned value : values)
    {
        // 0x3A5 becomes A5 03.
        raw.push_back(static_cast<std::uint8_t>(value & 0xFF));
        raw.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    return raw;
}

// 12-bit pairs: byte 0 = bits 11..4 of the first, byte 1 = low nibbles (first in bits 3..0), byte 2 = bits 11..4
// of the second.
inline std::vector<std::uint8_t> EncodePacked(const std::vector<unsigned>& values)
{
    std::vector<std::uint8_t> raw;
    // Values go in pairs; an odd last one is dropped.
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
    {
        raw.push_back(static_cast<std::uint8_t>(values[i] >> 4));
        // 0xABC and 0x123 become AB 3C 12.
        raw.push_back(static_cast<std::uint8_t>((values[i] & 0x0F) | ((values[i + 1] & 0x0F) << 4)));
        raw.push_back(static_cast<std::uint8_t>(values[i + 1] >> 4));
    }
    return raw;
}

}

#endif
