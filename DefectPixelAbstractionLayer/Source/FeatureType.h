#ifndef DPAL_FEATURETYPE_H
#define DPAL_FEATURETYPE_H

namespace QRV {
namespace DPC {

// Values equal the SDK's feature data-type codes.
enum FeatureType
{
    Unknown = 0,
    Integer = 1,
    Float = 2,
    Enumeration = 3,
    String = 4,
    Boolean = 5,
    Command = 6,
    Raw = 7,
    None = 8
};

} // namespace DPC
} // namespace QRV

#endif
