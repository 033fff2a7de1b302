/*
 * Looks up a camera feature by name and either holds a usable pointer or throws, so callers can
 * chain a call without a null check.
 */
#include "DefectPixelAbstractionLayer/Source/FeatureWrapper.h"

#include "QRVTools/src/Exception.h"
#include "QRVTools/src/FeatureHelperException.h"

#include <LmrApi/Camera.h>
#include <LmrApi/Feature.h>

#include <boost/format.hpp>

namespace QRV {
namespace DPC {

FeatureWrapper::FeatureWrapper(LmrApi::CameraPtr camera, std::string name)
{
    const LmrErrorType error = camera->GetFeatureByName(name, feature);
    if (error != LmrErrorSuccess)
    {
        throw FeatureHelper::Exception((boost::format("Could not get feature \"%1%\".") % name).str(), error);
    }
    // A lookup may report success without a feature; every caller dereferences it.
    if (!feature)
    {
        throw System::Exception((boost::format("Could not access feature \"%1%\".") % name).str());
    }
}

LmrApi::Feature* FeatureWrapper::operator->() const
{
    // The wrapper keeps ownership; a temporary wrapper lasts until the end of the calling
    // statement, so the pointer must not be stored.
    return feature.get();
}

} // namespace DPC
} // namespace QRV
