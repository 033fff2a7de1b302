#ifndef LMRAPI_IFRAMEOBSERVER_H
#define LMRAPI_IFRAMEOBSERVER_H

#include <LmrApi/SharedPointerDefines.h>

namespace LmrApi
{

// Receives the filled frames of a continuous acquisition, one at a time, on a thread of the SDK. A frame is
// filled again only after it was handed back with Camera::QueueFrame.
class IFrameObserver
{
public:
    explicit IFrameObserver(CameraPtr camera);
    virtual ~IFrameObserver();

    IFrameObserver(const IFrameObserver&) = delete;
    IFrameObserver& operator=(const IFrameObserver&) = delete;

    virtual void FrameReceived(const FramePtr frame) = 0;

protected:
    // The camera the frames come from, e.g. to hand a frame back.
    CameraPtr camera;
};

}

#endif
