#ifndef TARVELLO_IMAGEDOUBLEBUFFER_H
#define TARVELLO_IMAGEDOUBLEBUFFER_H

#include <QImage>

#include <cstdint>

class QReadWriteLock;

// The two display images shared by the frame writer (the camera controller) and the GUI reader. Both hold
// the read lock while they work on their own image; only the swap and the replacement of the images take
// the write lock, so the front image never changes under a reader.
//
// The window's pixmap shares the pixels of the front image it was made from and keeps them after the swap.
// Writing into that image would copy all of it first, once per frame; the writer takes a spare image of the
// same size instead, so the images are allocated once per start and never copied.
class ImageDoubleBuffer
{
public:
    ImageDoubleBuffer();
    ~ImageDoubleBuffer();

    ImageDoubleBuffer(const ImageDoubleBuffer&) = delete;
    ImageDoubleBuffer& operator=(const ImageDoubleBuffer&) = delete;

    void Lock();
    void Unlock();

    // Neither takes the lock: callers hold the read lock around their use. Back() is for the writer: it
    // never hands out pixels that a pixmap or another copy still shows.
    QImage& Front();
    QImage& Back();

    void Swap();
    // Both images become opaque black Format_RGB32 images of that size.
    void SetImages(int width, int height);
    // Both images become null.
    void SetDefImages();

private:
    QImage images[2];
    // Takes the back image's place while a reader still holds the back's pixels; made when first needed.
    QImage spare;
    QReadWriteLock* lock;
    std::uint32_t frontIndex;
};

#endif
