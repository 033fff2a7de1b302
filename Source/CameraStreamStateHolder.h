#ifndef TARVELLO_CAMERASTREAMSTATEHOLDER_H
#define TARVELLO_CAMERASTREAMSTATEHOLDER_H

#include <string>

class AsynchronousCameraController;

// Pauses the stream for the lifetime of one camera operation and resumes it afterwards, whatever the
// operation did in between. It only restarts a stream that it stopped itself, for the camera it stopped it
// for, and never one that is already running again.
class CameraStreamStateHolder
{
public:
    explicit CameraStreamStateHolder(AsynchronousCameraController& controller);
    ~CameraStreamStateHolder();

    CameraStreamStateHolder(const CameraStreamStateHolder&) = delete;
    CameraStreamStateHolder& operator=(const CameraStreamStateHolder&) = delete;

private:
    AsynchronousCameraController& controller;
    bool wasStreaming;
    std::string cameraId;
};

#endif
