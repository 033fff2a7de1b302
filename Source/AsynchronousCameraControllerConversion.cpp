#include "AsynchronousCameraController.h"

#include <LmrImageTransform/LmrImageTransform.h>

#include <QtGlobal>

namespace {

constexpr std::uint32_t Grey(std::uint32_t value)
{
    return 0xFF000000U | value * 0x010101U;
}

std::size_t PixelCount(const QImage& image)
{
    const std::size_t count = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
    Q_ASSERT(image.format() == QImage::Format_RGB32 &&
             static_cast<std::size_t>(image.sizeInBytes()) == 4 * count);
    return count;
}

// Little-endian 16-bit samples, shifted and masked to their top 8 significant bits.
template <unsigned Shift>
void TransformWordImage(const std::uint8_t* data, QImage& image)
{
    const std::size_t count = PixelCount(image);
    auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::uint32_t word = data[2 * i] | static_cast<std::uint32_t>(data[2 * i + 1]) << 8;
        pixels[i] = Grey((word >> Shift) & 0xFFU);
    }
}

bool IsIn(std::uint32_t format, std::uint32_t first)
{
    return format >= first && format < first + 4;
}

} // namespace

void AsynchronousCameraController::TransformBayer8Image(const std::uint8_t* data, QImage& image)
{
    const std::size_t count = PixelCount(image);
    auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] = Grey(data[i]);
}

void AsynchronousCameraController::TransformBayer10Image(const std::uint8_t* data, QImage& image)
{
    TransformWordImage<2>(data, image);
}

void AsynchronousCameraController::TransformBayer12Image(const std::uint8_t* data, QImage& image)
{
    TransformWordImage<4>(data, image);
}

void AsynchronousCameraController::TransformBayer12PackedImage(const std::uint8_t* data, QImage& image)
{
    // Two pixels in three bytes: the first and third bytes hold each pixel's bits 11..4, the middle byte the
    // low nibbles, which an 8-bit grey does not need.
    const std::size_t count = PixelCount(image);
    auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
    std::size_t j = 0;
    for (; j + 1 < count; j += 2)
    {
        const std::uint8_t* pair = data + 3 * j / 2;
        pixels[j] = Grey(pair[0]);
        pixels[j + 1] = Grey(pair[2]);
    }
    if (j < count)
        pixels[j] = Grey(data[3 * j / 2]);
}

int AsynchronousCameraController::CopyToImage(const std::uint8_t* data, std::uint32_t pixelFormat, QImage& image)
{
    LmrImage source{};
    source.size = sizeof(LmrImage);
    LmrImage destination{};
    destination.size = sizeof(LmrImage);
    const auto width = static_cast<std::uint32_t>(image.width());
    const auto height = static_cast<std::uint32_t>(image.height());

    LmrErrorType result = LmrSetImageInfoFromPixelFormat(pixelFormat, width, height, &source);
    if (result != LmrErrorSuccess)
        return result;
    if (image.format() != QImage::Format_RGB32)
        return LmrErrorBadParameter;
    if (image.bytesPerLine() != static_cast<int>(4 * width))
        return LmrErrorWrongType;
    result = LmrSetImageInfoFromString("BGRA32", width, height, &destination);
    if (result != LmrErrorSuccess)
        return result;

    // The library only reads the source.
    source.data = const_cast<std::uint8_t*>(data);
    destination.data = image.bits();
    return LmrImageTransform(&source, &destination, nullptr, 0);
}

int AsynchronousCameraController::ConvertFrame(const std::uint8_t* data, std::uint32_t pixelFormat, bool debayering,
                                               QImage& image)
{
    using GreyConverter = void (*)(const std::uint8_t*, QImage&);
    GreyConverter grey = nullptr;
    if (IsIn(pixelFormat, LmrPixelFormatBayerGR8))
        grey = &TransformBayer8Image;
    else if (IsIn(pixelFormat, LmrPixelFormatBayerGR10))
        grey = &TransformBayer10Image;
    else if (IsIn(pixelFormat, LmrPixelFormatBayerGR12))
        grey = &TransformBayer12Image;
    else if (IsIn(pixelFormat, LmrPixelFormatBayerGR12Packed))
        grey = &TransformBayer12PackedImage;
    if (!debayering && grey)
    {
        grey(data, image);
        return LmrErrorSuccess;
    }
    return CopyToImage(data, pixelFormat, image);
}

std::uint64_t AsynchronousCameraController::FrameBytes(std::uint32_t pixelFormat, std::uint32_t width,
                                                       std::uint32_t height)
{
    // The code's bits 23..16 give the bits per pixel (8, 10 or 12 in 16-bit words count 16).
    const std::uint64_t bitsPerPixel = (pixelFormat >> 16) & 0xFFU;
    return (static_cast<std::uint64_t>(width) * height * bitsPerPixel + 7) / 8;
}
