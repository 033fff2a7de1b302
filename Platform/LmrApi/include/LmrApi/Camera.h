#ifndef LMRAPI_CAMERA_H
#define LMRAPI_CAMERA_H

#include <LmrApi/FeatureContainer.h>
#include <LmrApi/LmrCommonTypes.h>
#include <LmrApi/LmrErrorType.h>
#include <LmrApi/SharedPointerDefines.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace LmrApi
{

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

    // The virtual device behind this camera, for the layer's own parts (streaming, test control).
    Virtual::DevicePtr GetDevice() const;

private:
    Virtual::DevicePtr device;
    TransportLayerPtr transportLayer;
};

}

#endif
