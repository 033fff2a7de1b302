#ifndef TARVELLO_IMAGEMINIATURE_H
#define TARVELLO_IMAGEMINIATURE_H

#include <QImage>
#include <QSize>

#include <cstdint>

// The overview's miniature of a frame. Each miniature pixel is the image pixel that Qt's fast (nearest)
// scaling picks, so a miniature made here looks exactly like the shown pixmap scaled by Qt.
class ImageMiniature
{
public:
    // The image's size scaled into the bounds, keeping its aspect ratio; empty for empty bounds or image.
    static QSize SizeFor(const QSize& image, const QSize& bounds);
    // From 8-bit samples, row after row, each shown as grey (Mono8, or Bayer 8 shown without debayering),
    // into a Format_RGB32 miniature whose memory is kept while its size stays. Reads a quarter of the
    // memory that scaling the converted 32-bit image would read. Null for empty bounds.
    static void FromGrey8(const std::uint8_t* samples, int width, int height, const QSize& bounds,
                          QImage& miniature);
};

#endif
