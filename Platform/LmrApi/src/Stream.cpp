/*
 * Gives access to the features of one stream of a device, found by the stream's index. Both
 * lookups run inside RunGuarded and first ask Reachable whether the device can be used at all. The
 * Feature objects they hand out carry the device, the name and the stream index.
 */
#include <LmrApi/Stream.h>

#include <LmrApi/Feature.h>
#include <LmrApi/Virtual/Device.h>

#include "Virtual/Bus.h"
#include "Virtual/TestHooks.h"

#include <utility>

namespace LmrApi
{

using Virtual::CallRecord;
using Virtual::CallTarget;

namespace
{
// The order decides which error a caller sees: an API that is not started hides an unplugged
// device, which in turn hides a closed one.
LmrErrorType Reachable(const Virtual::Device& device)
{
    if (!Virtual::Bus::Instance().IsStarted())
        return LmrErrorApiNotStarted;
    if (!device.IsPlugged())
        return LmrErrorInvalidHandle;
    if (!device.IsOpen())
        return LmrErrorDeviceNotOpen;
    return LmrErrorSuccess;
}
}

Stream::Stream(Virtual::DevicePtr streamDevice, std::size_t streamIndex)
    : device(std::move(streamDevice)), index(streamIndex)
{
}

LmrErrorType Stream::GetFeatureByName(const std::string& name, FeaturePtr& feature)
{
    // Cleared before the guarded call, so a failed lookup leaves no feature from an earlier one
    // behind.
    feature.reset();
    return Virtual::RunGuarded(CallRecord{CallTarget::Feature, device->GetID(), name, "GetFeatureByName"}, [&] {
        const LmrErrorType state = Reachable(*device);
        if (state != LmrErrorSuccess)
            return state;
        Virtual::FeatureStore* store = device->StreamFeatures(index);
        if (!store || !store->Has(name))
            return LmrErrorNotFound;
        feature = std::make_shared<Feature>(device, name, index);
        return LmrErrorSuccess;
    });
}

LmrErrorType Stream::GetFeatures(FeaturePtrVector& features)
{
    return Virtual::RunGuarded(CallRecord{CallTarget::Camera, device->GetID(), std::string(), "GetStreamFeatures"}, [&] {
        const LmrErrorType state = Reachable(*device);
        if (state != LmrErrorSuccess)
            return state;
        // The list is cleared only once the device is known to be reachable; on a state error the
        // caller's vector keeps its contents. A device without a store for this index gives an
        // empty list and success, whereas the lookup by name reports LmrErrorNotFound.
        features.clear();
        if (Virtual::FeatureStore* store = device->StreamFeatures(index))
            for (const std::string& name : store->GetNames())
                features.push_back(std::make_shared<Feature>(device, name, index));
        return LmrErrorSuccess;
    });
}

}
