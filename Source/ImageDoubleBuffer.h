#ifndef TARVELLO_IMAGEDOUBLEBUFFER_H
#define TARVELLO_IMAGEDOUBLEBUFFER_H

#include <QImage>
#include <QSize>

#include <atomic>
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
    // The overview's miniatures of the two images, swapped with them. The writer makes the back's or
    // leaves it null; the reader copies the front's, so neither is ever shared.
    QImage& BackMiniature();
    const QImage& FrontMiniature() const;
    // The bounds the overview wants its miniature in, empty while it shows none. Any thread.
    void SetMiniatureBounds(const QSize& bounds);
    QSize MiniatureBounds() const;

    void Swap();
    // Frames swapped in are numbered 1, 2, ... over the buffer's life; the blank images of a start or a stop
    // have 0. The front's number and the last one given; callers hold the read lock.
    std::uint64_t FrontFrameNumber() const;
    std::uint64_t LastFrameNumber() const;
    // Both images become opaque black Format_RGB32 images of that size.
    void SetImages(int width, int height);
    // Both images become null.
    void SetDefImages();

private:
    QImage images[2];
    QImage miniatures[2];
    std::atomic<int> miniatureWidth{0};
    std::atomic<int> miniatureHeight{0};
    // Takes the back image's place while a reader still holds the back's pixels; made when first needed.
    QImage spare;
    QReadWriteLock* lock;
    std::uint32_t frontIndex;
    std::uint64_t frameNumbers[2] = {0, 0};
    std::uint64_t lastFrameNumber = 0;
};

#endif
