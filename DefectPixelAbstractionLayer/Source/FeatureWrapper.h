#ifndef DPAL_FEATUREWRAPPER_H
#define DPAL_FEATUREWRAPPER_H

#include <LmrApi/SharedPointerDefines.h>

#include <string>

namespace QRV {
namespace DPC {

// Holds one SDK feature for the length of one camera operation.
class FeatureWrapper
{
public:
    FeatureWrapper(LmrApi::CameraPtr camera, std::string name);

    LmrApi::Feature* operator->() const;

private:
    LmrApi::FeaturePtr feature;
};

} // namespace DPC
} // namespace QRV

#endif
