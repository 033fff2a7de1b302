/*
 * Falls back to the plain list of sets for adapters that add no metadata.
 */
#include "DefectPixelAbstractionLayer/Source/DpcAdapter.h"

namespace QRV {
namespace DPC {

std::vector<boost::shared_ptr<CorrectionSet>> DpcAdapter::GetAvailableCorrectionSetsWithMetadata()
{
    return GetAvailableCorrectionSets();
}

} // namespace DPC
} // namespace QRV
