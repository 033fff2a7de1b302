#ifndef DPAL_REVERSECAPABILITY_H
#define DPAL_REVERSECAPABILITY_H

namespace QRV {
namespace DPC {

// The enumerators live in a namespace of their own so that None does not clash with
// FeatureType::None; the enumeration stays unscoped for the bit arithmetic of the formats.
namespace ReverseCapabilityValues {

// Image reversals as a bit set: bit 0 mirrors x, bit 1 mirrors y. Also names the
// orientation one data set of a DPC file is built for.
enum ReverseCapability
{
    None = 0,
    X = 1,
    Y = 2,
    XY = 3
};

} // namespace ReverseCapabilityValues

using ReverseCapability = ReverseCapabilityValues::ReverseCapability;

} // namespace DPC
} // namespace QRV

#endif
