/*
 * Shrinks a grey frame straight from its raw samples: SizeFor settles the target size, then
 * FromGrey8 copies one sample per target pixel, without averaging.
 */
#include "ImageMiniature.h"

#include <algorithm>
#include <cmath>

QSize ImageMiniature::SizeFor(const QSize& image, const QSize& bounds)
{
    if (image.isEmpty() || bounds.isEmpty())
        return QSize();
    const QSize size = image.scaled(bounds, Qt::KeepAspectRatio);
    // A long, thin image can round down to nothing: 4000 x 10 into 200 x 200 gives height 0,
    // raised to 1 here.
    return QSize(std::max(size.width(), 1), std::max(size.height(), 1));
}

void ImageMiniature::FromGrey8(const std::uint8_t* samples, int width, int height, const QSize& bounds,
                               QImage& miniature)
{
    const QSize size = SizeFor(QSize(width, height), bounds);
    if (!samples || size.isEmpty())
    {
        miniature = QImage();
        return;
    }
    // A miniature whose pixels are shared is replaced too, since writing into it would first copy
    // them.
    if (miniature.size() != size || miniature.format() != QImage::Format_RGB32 || !miniature.isDetached())
        miniature = QImage(size, QImage::Format_RGB32);
    if (miniature.isNull())
        return;

    // The raster engine's fixed-point walk for a nearest scale: 16.16 steps, the first sample half a step in.
    const auto stepX = static_cast<std::uint32_t>(0x00010000 / (double(size.width()) / width));
    const auto stepY = static_cast<std::uint32_t>(0x00010000 / (double(size.height()) / height));
    // Halving 8 columns to 4 gives step 131072 and start 65535, so columns 0, 2, 4 and 6 are read.
    const auto firstX = static_cast<std::uint32_t>(std::ceil(0.5 * stepX) - 1);
    auto sourceY = static_cast<std::uint32_t>(std::ceil(0.5 * stepY) - 1);
    for (int y = 0; y < size.height(); ++y, sourceY += stepY)
    {
        const auto row = static_cast<std::size_t>(std::min<int>(int(sourceY >> 16), height - 1));
        // Rows must be packed, with no padding between them.
        const std::uint8_t* in = samples + row * static_cast<std::size_t>(width);
        auto* out = reinterpret_cast<QRgb*>(miniature.scanLine(y));
        std::uint32_t sourceX = firstX;
        for (int x = 0; x < size.width(); ++x, sourceX += stepX)
            out[x] = 0xFF000000U | in[std::min<int>(int(sourceX >> 16), width - 1)] * 0x010101U;
    }
}
