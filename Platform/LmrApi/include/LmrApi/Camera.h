#ifndef LMRAPI_CAMERA_H
#define LMRAPI_CAMERA_H

#include <LmrApi/FeatureContainer.h>
#include <LmrApi/LmrCommonTypes.h>
#include <LmrApi/LmrErrorType.h>
#include <LmrApi/SharedPointerDefines.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace LmrApi
{

namespace Virtual
{
class Acquisition;
}

// A camera as the SDK hands it out; the same object for as long as the camera is plugged in.
class Camera : public FeatureContainer, public std::enable_shared_from_this<Camera>
{
public:
    Camera(Virtual::DevicePtr device, TransportLayerPtr transportLayer);
    ~Camera() override;

    LmrErrorType GetID(std::string& id) const;
    LmrErrorType GetName(std::string& name) const;
    LmrErrorType GetModel(std::string& model) const;
    LmrErrorType GetSerialNumber(std::string& serialNumber) const;
    LmrErrorType GetInterfaceID(std::string& interfaceId) const;
    LmrErrorType GetPermittedAccess(LmrAccessModeType& access) const;
    LmrErrorType GetTransportLayer(TransportLayerPtr& transportLayer) const;

    LmrErrorType Open(LmrAccessModeType accessMode);
    LmrErrorType Close();

    LmrErrorType GetFeatureByName(const std::string& name, FeaturePtr& feature) override;
    LmrErrorType GetFeatures(FeaturePtrVector& features) override;

    // Reads exactly data.size() bytes; registers are 4 bytes, most significant first.
    LmrErrorType ReadMemory(std::uint64_t address, std::vector<std::uint8_t>& data) const;
    LmrErrorType ReadMemory(std::uint64_t address, std::vector<std::uint8_t>& data, std::uint32_t& completed) const;
    LmrErrorType WriteMemory(std::uint64_t address, const std::vector<std::uint8_t>& data);
    LmrErrorType WriteMemory(std::uint64_t address, const std::vector<std::uint8_t>& data, std::uint32_t& completed);

    // -5 when closed; a camera may have no stream at all.
    LmrErrorType GetStreams(StreamPtrVector& streams);

    // Announces and queues bufferCount new frames of the current Width, Height and PixelFormat and starts the
    // sensor; each filled frame goes to observer->FrameReceived on a thread of the SDK. -15 while streaming,
    // -7 for a bad argument, -18 when the camera has no stream or sensor.
    LmrErrorType StartContinuousImageAcquisition(int bufferCount, const IFrameObserverPtr& observer,
                                                 FrameAllocationMode allocationMode = FrameAllocationModeAnnounceFrame);
    // No call-back runs once this returns; queued frames stay announced until RevokeAllFrames. Harmless (0)
    // when not streaming; called from within FrameReceived it ends the stream after that call-back.
    LmrErrorType StopContinuousImageAcquisition();
    // Hands a frame back for filling. Refused (-15) for a frame of a stopped or revoked acquisition or one
    // already queued; -7 for an empty pointer.
    LmrErrorType QueueFrame(const FramePtr& frame);
    // Forgets the frames of the last acquisition; -15 while streaming.
    LmrErrorType RevokeAllFrames();

    // The virtual device behind this camera, for the layer's own parts (streaming, test control).
    Virtual::DevicePtr GetDevice() const;
    // Stops the stream without logging or faults, for plug-out, close and shut-down.
    void EndStreaming();

private:
    std::shared_ptr<Virtual::Acquisition> CurrentAcquisition() const;

    Virtual::DevicePtr device;
    TransportLayerPtr transportLayer;
    StreamPtrVector streams;
    mutable std::mutex acquisitionMutex;
    std::shared_ptr<Virtual::Acquisition> acquisition;
};

}

#endif
