#ifndef DPAL_DPCADAPTERMANAGER_H
#define DPAL_DPCADAPTERMANAGER_H

#include "DefectPixelAbstractionLayer/Source/CameraAbstraction.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapter.h"

#include <boost/shared_ptr.hpp>

namespace QRV {
namespace DPC {

// Decides from the camera's family or model name whether the layer supports it, and makes
// the family adapter.
class DpcAdapterManager
{
public:
    static bool IsCompatible(const boost::shared_ptr<CameraAbstraction>& camera);

    // An empty pointer means the layer has no adapter for the camera; adapter constructor
    // errors pass through.
    static boost::shared_ptr<DpcAdapter> GetCompatibleDpcAdapter(const boost::shared_ptr<CameraAbstraction>& camera);
};

// Creator of the flash-file adapter of Vantrel cameras with PYTHON sensors. No row of the
// model-name table names it, so the manager never chooses it on its own.
boost::shared_ptr<DpcAdapter> vantrelWithPython(const boost::shared_ptr<CameraAbstraction>& camera);

} // namespace DPC
} // namespace QRV

#endif
