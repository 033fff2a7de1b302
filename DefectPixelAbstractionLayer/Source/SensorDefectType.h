#ifndef DPAL_SENSORDEFECTTYPE_H
#define DPAL_SENSORDEFECTTYPE_H

namespace QRV {
namespace DPC {

// The numbers are part of the interface: the application maps them to its own defect codes.
enum SensorDefectType
{
    Row = 0,
    Column = 1,
    Pixel = 2,
    PixelRow = 3,
    PixelColumn = 4,
    Cluster = 5
};

} // namespace DPC
} // namespace QRV

#endif
