#ifndef DPAL_REVERSECAPABILITY_H
#define DPAL_REVERSECAPABILITY_H

namespace QRV {
namespace DPC {

// Image reversals as a bit set: bit 0 mirrors x, bit 1 mirrors y. Also names the
// orientation one data set of a DPC file is built for.
enum ReverseCapability
{
    None = 0,
    X = 1,
    Y = 2,
    XY = 3
};

} // namespace DPC
} // namespace QRV

#endif
