/*
 * Keeps the camera an observer is created for and defines its destructor.
 */
#include <LmrApi/IFrameObserver.h>

#include <LmrApi/Camera.h>

#include <utility>

namespace LmrApi
{

IFrameObserver::IFrameObserver(CameraPtr frameCamera) : camera(std::move(frameCamera))
{
}

IFrameObserver::~IFrameObserver() = default;

}
