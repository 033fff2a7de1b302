#include "ImageDoubleBuffer.h"

#include <QReadWriteLock>
#include <QWriteLocker>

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
    return images[frontIndex ^ 1U];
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
    QWriteLocker locker(lock);
    images[0].swap(first);
    images[1].swap(second);
}

void ImageDoubleBuffer::SetDefImages()
{
    QImage first;
    QImage second;
    QWriteLocker locker(lock);
    images[0].swap(first);
    images[1].swap(second);
}
