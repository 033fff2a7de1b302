/*
 * Sets the common interface for looking up one feature by name or fetching them as a list; Camera
 * derives from it and overrides both calls.
 */
#ifndef LMRAPI_FEATURECONTAINER_H
#define LMRAPI_FEATURECONTAINER_H

#include <LmrApi/LmrErrorType.h>
#include <LmrApi/SharedPointerDefines.h>

#include <string>

namespace LmrApi
{

// Something that offers features by name.
class FeatureContainer
{
public:
    virtual ~FeatureContainer() = default;

    virtual LmrErrorType GetFeatureByName(const std::string& name, FeaturePtr& feature) = 0;
    virtual LmrErrorType GetFeatures(FeaturePtrVector& features) = 0;
};

}

#endif
