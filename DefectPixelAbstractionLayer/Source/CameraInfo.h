#ifndef DPAL_CAMERAINFO_H
#define DPAL_CAMERAINFO_H

#include <cstdint>
#include <string>

namespace QRV {
namespace DPC {

// Camera facts of the flash-file adapter and the neighbour-byte encoder.
struct CameraInfo
{
    CameraInfo();

    std::string modelName;
    std::string serialNumber;
    std::string sensorType;
    std::int64_t sensorWidth;
    std::int64_t sensorHeight;
    std::uint64_t maxDefects;
};

} // namespace DPC
} // namespace QRV

#endif
