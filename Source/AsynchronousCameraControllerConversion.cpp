/*
 * Turns raw camera frames into 32-bit QImage pixels and answers questions about a frame's size and
 * look. ConvertFrame is the way in: with debayering off, a Bayer format goes to one of four grey
 * converters that keep each sample's top eight bits, and the rest goes through CopyToImage to the
 * LmrImageTransform library. The image's own width and height drive the loops, so the caller must
 * size it to the frame beforehand and supply at least the bytes that FrameBytes gives.
 */
#include "AsynchronousCameraController.h"

#include <LmrImageTransform/LmrImageTransform.h>

#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The value must not exceed 255: 0x80 becomes 0xFF808080, while 0x100 would carry into the next
// channel.
constexpr std::uint32_t Grey(std::uint32_t value)
{
    return 0xFF000000U | value * 0x010101U;
}

std::size_t PixelCount(const QImage& image)
{
    // Four bytes per pixel leave no padding at row ends, so the converters can run through the
    // image as one flat array.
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
        // Built from single bytes, so neither the alignment of data nor the host's byte order
        // matters. A 12-bit 0xABC is stored as BC 0A and with Shift 4 gives 0xAB.
        const std::uint32_t word = data[2 * i] | static_cast<std::uint32_t>(data[2 * i + 1]) << 8;
        pixels[i] = Grey((word >> Shift) & 0xFFU);
    }
}

// Sixteen samples at a time into sixteen grey pixels. The output is written past the cache, because a
// 20-megapixel image (80 MB) is not read again before the GUI copies it; the scalar loop does the rest.
std::size_t GreyBlocks(const std::uint8_t* data, std::uint32_t* pixels, std::size_t count)
{
#if defined(__SSE2__)
    // Streaming stores fault on an address that is not a multiple of 16; returning 0 leaves the
    // whole image to the caller's scalar loop.
    if (reinterpret_cast<std::uintptr_t>(pixels) % 16 != 0)
        return 0;
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000U));
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16)
    {
        const __m128i samples = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // Each unpack doubles a byte: 0x40 becomes 0x4040 here and 0x40404040 below, and the alpha
        // mask makes it 0xFF404040.
        const __m128i low = _mm_unpacklo_epi8(samples, samples);
        const __m128i high = _mm_unpackhi_epi8(samples, samples);
        auto* out = reinterpret_cast<__m128i*>(pixels + i);
        _mm_stream_si128(out, _mm_or_si128(_mm_unpacklo_epi16(low, low), alpha));
        _mm_stream_si128(out + 1, _mm_or_si128(_mm_unpackhi_epi16(low, low), alpha));
        _mm_stream_si128(out + 2, _mm_or_si128(_mm_unpacklo_epi16(high, high), alpha));
        _mm_stream_si128(out + 3, _mm_or_si128(_mm_unpackhi_epi16(high, high), alpha));
    }
    // Streaming stores are weakly ordered; the fence puts them before any later store, such as one
    // that tells another thread the image is ready.
    _mm_sfence();
    return i;
#else
    (void)data;
    (void)pixels;
    (void)count;
    return 0;
#endif
}

bool IsIn(std::uint32_t format, std::uint32_t first)
{
    // Relies on the four codes of a Bayer group being consecutive.
    return format >= first && format < first + 4;
}

} // namespace

void AsynchronousCameraController::TransformBayer8Image(const std::uint8_t* data, QImage& image)
{
    const std::size_t count = PixelCount(image);
    auto* pixels = reinterpret_cast<std::uint32_t*>(image.bits());
    // With 40 pixels, GreyBlocks does 32 and this loop the last 8.
    for (std::size_t i = GreyBlocks(data, pixels, count); i < count; ++i)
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
        // j is even here, so 3 * j / 2 is exact: pixels 4 and 5 come from bytes 6 and 8. Pairs run
        // on across row ends.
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
    // Both checks come before any pixel is written, as the destination below is described as
    // tightly packed BGRA32, which is how RGB32 lies in little-endian memory.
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
    // grey stays null for a format outside the four groups, which then goes to the library
    // whatever debayering says.
    if (!debayering && grey)
    {
        grey(data, image);
        return LmrErrorSuccess;
    }
    return CopyToImage(data, pixelFormat, image);
}

bool AsynchronousCameraController::ShownAsGrey8(std::uint32_t pixelFormat, bool debayering)
{
    return pixelFormat == LmrPixelFormatMono8 || (!debayering && IsIn(pixelFormat, LmrPixelFormatBayerGR8));
}

std::uint64_t AsynchronousCameraController::FrameBytes(std::uint32_t pixelFormat, std::uint32_t width,
                                                       std::uint32_t height)
{
    // The code's bits 23..16 give the bits per pixel (8, 10 or 12 in 16-bit words count 16).
    const std::uint64_t bitsPerPixel = (pixelFormat >> 16) & 0xFFU;
    // Width is widened first so that the product does not overflow 32 bits, and a part byte is
    // rounded up: 5 x 1 pixels at 12 bits are 60 bits, and (60 + 7) / 8 gives 8 bytes.
    return (static_cast<std::uint64_t>(width) * height * bitsPerPixel + 7) / 8;
}
