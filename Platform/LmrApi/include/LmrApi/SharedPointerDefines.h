/*
 * Forward-declares the SDK's classes and names the shared pointers and vectors that hold them, so
 * headers can refer to each other's types without including each other. An incomplete class is
 * enough to declare or pass such a pointer; code that calls through it needs the full definition.
 */
#ifndef LMRAPI_SHAREDPOINTERDEFINES_H
#define LMRAPI_SHAREDPOINTERDEFINES_H

#include <memory>
#include <vector>

namespace LmrApi
{

class Camera;
/* Unlike the other classes here, its vector holds objects, not pointers, so EnumEntry must be
   complete before members of EnumEntryVector are used. */
class EnumEntry;
class Feature;
class FeatureContainer;
class Frame;
class IFrameObserver;
class Stream;
class Interface;
class TransportLayer;
class ICameraListObserver;
class IInterfaceListObserver;

using CameraPtr = std::shared_ptr<Camera>;
using FeaturePtr = std::shared_ptr<Feature>;
using FeatureContainerPtr = std::shared_ptr<FeatureContainer>;
using FramePtr = std::shared_ptr<Frame>;
using IFrameObserverPtr = std::shared_ptr<IFrameObserver>;
using StreamPtr = std::shared_ptr<Stream>;
using InterfacePtr = std::shared_ptr<Interface>;
using TransportLayerPtr = std::shared_ptr<TransportLayer>;
using ICameraListObserverPtr = std::shared_ptr<ICameraListObserver>;
using IInterfaceListObserverPtr = std::shared_ptr<IInterfaceListObserver>;

using CameraPtrVector = std::vector<CameraPtr>;
using FeaturePtrVector = std::vector<FeaturePtr>;
using FramePtrVector = std::vector<FramePtr>;
using StreamPtrVector = std::vector<StreamPtr>;
using InterfacePtrVector = std::vector<InterfacePtr>;
using TransportLayerPtrVector = std::vector<TransportLayerPtr>;
using EnumEntryVector = std::vector<EnumEntry>;

namespace Virtual
{
class Device;
using DevicePtr = std::shared_ptr<Device>;
}

}

#endif
