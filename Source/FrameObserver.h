#ifndef TARVELLO_FRAMEOBSERVER_H
#define TARVELLO_FRAMEOBSERVER_H

#include <LmrApi/LmrApi.h>

#include <QMutex>
#include <QObject>

#include <memory>
#include <queue>

// Queues the frames of one acquisition for the controller, oldest first. Runs on an SDK thread and does no
// image work there; a frame nobody would take goes straight back to the camera.
class FrameObserver : public QObject, virtual public LmrApi::IFrameObserver
{
    Q_OBJECT

public:
    explicit FrameObserver(LmrApi::CameraPtr camera);

    void FrameReceived(const LmrApi::FramePtr frame) override;

    // The oldest queued frame, or an empty pointer when none is queued.
    std::shared_ptr<LmrApi::Frame> GetFrame();
    void ClearFrameQueue();

signals:
    void FrameReceivedSignal(int status);

private:
    std::queue<std::shared_ptr<LmrApi::Frame>> frames;
    QMutex framesMutex;
};

#endif
