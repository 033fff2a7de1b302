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
    std::atomic_thread_fence(std::memory_order_acquire);
    if (unshared)
        return back;
    if (spare.isNull() || !spare.isDetached() || spare.size() != back.size() || spare.format() != back.format())
        spare = QImage(back.size(), back.format());
    back.swap(spare);
    return back;
}

void ImageDoubleBuffer::Swap()
{
    QWriteLocker locker(lock);
    frontIndex ^= 1U;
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
    QWriteLocker locker(lock);
    images[0].swap(first);
    images[1].swap(second);
    spare.swap(third);
}

void ImageDoubleBuffer::SetDefImages()
{
    QImage first;
    QImage second;
    QImage third;
    QWriteLocker locker(lock);
    images[0].swap(first);
    images[1].swap(second);
    spare.swap(third);
}
