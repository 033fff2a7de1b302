#include "ImageDoubleBuffer.h"

#include <QReadWriteLock>
#include <QWriteLocker>

#include <atomic>

ImageDoubleBuffer::ImageDoubleBuffer() : lock(new QReadWriteLock(QReadWriteLock::NonRecursive)), frontIndex(0) {}

ImageDoubleBuffer::~ImageDoubleBuffer()
{
    delete lock;
}

void ImageDoubleBuffer::Lock()
{
    lock->lockForRead();
}

void ImageDoubleBuffer::Unlock()
{
    lock->unlock();
}

QImage& ImageDoubleBuffer::Front()
{
    return images[frontIndex];
}

QImage& ImageDoubleBuffer::Back()
{
    // Only the front can gain new holders while the read lock is held, so a back that is free now stays free.
    QImage& back = images[frontIndex ^ 1U];
    const bool unshared = back.isNull() || back.isDetached();
    // Pairs with the release of the last other holder, whose reads of the pixels then happen before our writes.
#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer cannot model a fence; the holders it pairs with live inside Qt, which it does not see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wtsan"
#endif
    std::atomic_thread_fence(std::memory_order_acquire);
#if defined(__SANITIZE_THREAD__)
#pragma GCC diagnostic pop
#endif
    if (unshared)
        return back;
    if (spare.isNull() || !spare.isDetached() || spare.size() != back.size() || spare.format() != back.format())
        spare = QImage(back.size(), back.format());
    back.swap(spare);
    return back;
}

QImage& ImageDoubleBuffer::BackMiniature()
{
    return miniatures[frontIndex ^ 1U];
}

const QImage& ImageDoubleBuffer::FrontMiniature() const
{
    return miniatures[frontIndex];
}

void ImageDoubleBuffer::SetMiniatureBounds(const QSize& bounds)
{
    // The two halves may be read apart; a miniature of a mixed size only fails to match and is not used.
    miniatureWidth.store(bounds.width(), std::memory_order_relaxed);
    miniatureHeight.store(bounds.height(), std::memory_order_relaxed);
}

QSize ImageDoubleBuffer::MiniatureBounds() const
{
    return QSize(miniatureWidth.load(std::memory_order_relaxed), miniatureHeight.load(std::memory_order_relaxed));
}

void ImageDoubleBuffer::Swap()
{
    QWriteLocker locker(lock);
    frontIndex ^= 1U;
    frameNumbers[frontIndex] = ++lastFrameNumber;
}

std::uint64_t ImageDoubleBuffer::FrontFrameNumber() const
{
    return frameNumbers[frontIndex];
}

std::uint64_t ImageDoubleBuffer::LastFrameNumber() const
{
    return lastFrameNumber;
}

void ImageDoubleBuffer::SetImages(int width, int height)
{
    // Filled at once, so a stream whose first conversions fail shows black rather than old memory; this
    // also detaches the two images, which the writer and the reader use at the same time.
    QImage first(width, height, QImage::Format_RGB32);
    first.fill(0xFF000000U);
    QImage second(width, height, QImage::Format_RGB32);
    second.fill(0xFF000000U);
    QImage third;
    QImage miniature[2];
    QWriteLocker locker(lock);
    images[0].swap(first);
    images[1].swap(second);
    spare.swap(third);
    miniatures[0].swap(miniature[0]);
    miniatures[1].swap(miniature[1]);
    frameNumbers[0] = frameNumbers[1] = 0;
}

void ImageDoubleBuffer::SetDefImages()
{
    QImage first;
    QImage second;
    QImage third;
    QImage miniature[2];
    QWriteLocker locker(lock);
    images[0].swap(first);
    images[1].swap(second);
    spare.swap(third);
    miniatures[0].swap(miniature[0]);
    miniatures[1].swap(miniature[1]);
    frameNumbers[0] = frameNumbers[1] = 0;
}
