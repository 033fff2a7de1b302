#ifndef LMRAPI_STREAM_H
#define LMRAPI_STREAM_H

#include <LmrApi/FeatureContainer.h>
#include <LmrApi/LmrErrorType.h>
#include <LmrApi/SharedPointerDefines.h>

#include <cstddef>
#include <string>

namespace LmrApi
{

// A stream channel of a camera, with its own features (e.g. "GVSPAdjustPacketSize").
class Stream : public FeatureContainer
{
public:
    Stream(Virtual::DevicePtr device, std::size_t index);

    LmrErrorType GetFeatureByName(const std::string& name, FeaturePtr& feature) override;
    LmrErrorType GetFeatures(FeaturePtrVector& features) override;

private:
    Virtual::DevicePtr device;
    std::size_t index;
};

}

#endif
