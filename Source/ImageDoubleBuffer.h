#ifndef TARVELLO_IMAGEDOUBLEBUFFER_H
#define TARVELLO_IMAGEDOUBLEBUFFER_H

#include <QImage>

#include <cstdint>

class QReadWriteLock;

// The two display images shared by the frame writer (the camera controller) and the GUI reader. Both hold
// the read lock while they work on their own image; only the swap and the replacement of the images take
// the write lock, so the front image never changes under a reader.
class ImageDoubleBuffer
{
public:
    ImageDoubleBuffer();
    ~ImageDoubleBuffer();

    ImageDoubleBuffer(const ImageDoubleBuffer&) = delete;
    ImageDoubleBuffer& operator=(const ImageDoubleBuffer&) = delete;

    void Lock();
    void Unlock();

    // Neither takes the lock: callers hold the read lock around their use.
    QImage& Front();
    QImage& Back();

    void Swap();
    // Both images become opaque black Format_RGB32 images of that size.
    void SetImages(int width, int height);
    // Both images become null.
    void SetDefImages();

private:
    QImage images[2];
    QReadWriteLock* lock;
    std::uint32_t frontIndex;
};

#endif
