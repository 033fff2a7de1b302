#ifndef LMRAPI_PROFILES_FAMILYSENSOR_H
#define LMRAPI_PROFILES_FAMILYSENSOR_H

#include <LmrApi/Profiles/PixelRun.h>
#include <LmrApi/Virtual/SensorDescription.h>

#include <cstdint>
#include <vector>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// The sensor of a family camera whose factory defects are exactly the runs the camera maker listed: a run
// of one pixel is a single pixel, a run over the whole width a row.
SensorDescription MakeFamilySensor(std::uint32_t width, std::uint32_t height, const std::vector<PixelRun>& defects);

}
}
}

#endif
