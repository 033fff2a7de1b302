/*
 * Passes frames from the SDK's call-back to a consumer through a mutex-guarded queue.
 * FrameReceived pushes before it signals, so a slot that then calls GetFrame can find the frame.
 */
#include "FrameObserver.h"

#include <QMutexLocker>

#include <utility>

FrameObserver::FrameObserver(LmrApi::CameraPtr frameCamera) : LmrApi::IFrameObserver(std::move(frameCamera)) {}

void FrameObserver::FrameReceived(const LmrApi::FramePtr frame)
{
    LmrFrameStatusType status = LmrFrameStatusInvalid;
    const bool taken = receivers(SIGNAL(FrameReceivedSignal(int))) > 0;
    if (!taken || frame->GetReceiveStatus(status) != LmrErrorSuccess)
    {
        // Nobody will take it: without a hand-back the camera would run out of buffers.
        camera->QueueFrame(frame);
        return;
    }
    {
        QMutexLocker lock(&framesMutex);
        frames.push(frame);
    }
    // Emitted after the lock is released; a directly connected slot calling GetFrame would
    // otherwise deadlock.
    emit FrameReceivedSignal(status);
}

std::shared_ptr<LmrApi::Frame> FrameObserver::GetFrame()
{
    QMutexLocker lock(&framesMutex);
    if (frames.empty())
        return nullptr;
    std::shared_ptr<LmrApi::Frame> frame = std::move(frames.front());
    frames.pop();
    return frame;
}

void FrameObserver::ClearFrameQueue()
{
    // Swapped out so that the frame references are dropped outside the lock.
    std::queue<std::shared_ptr<LmrApi::Frame>> released;
    {
        QMutexLocker lock(&framesMutex);
        frames.swap(released);
    }
}
