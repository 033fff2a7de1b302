/*
 * Starts camera facts with "Unknown" texts and zero numbers, so no field is left uninitialised.
 */
#include "DefectPixelAbstractionLayer/Source/CameraInfo.h"

namespace QRV {
namespace DPC {

CameraInfo::CameraInfo()
    : modelName("Unknown")
    , serialNumber("Unknown")
    , sensorType("Unknown")
    , sensorWidth(0)
    , sensorHeight(0)
    , maxDefects(0)
{
}

} // namespace DPC
} // namespace QRV
