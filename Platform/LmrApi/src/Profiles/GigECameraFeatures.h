#ifndef LMRAPI_PROFILES_GIGECAMERAFEATURES_H
#define LMRAPI_PROFILES_GIGECAMERAFEATURES_H

#include <LmrApi/Virtual/CameraProfile.h>
#include <LmrApi/Virtual/SensorDescription.h>

#include <cstdint>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// Identity, sensor size and the acquisition features of an older GigE camera streaming from the sensor.
void AddGigECameraFeatures(CameraProfile& profile, const std::string& family, const std::string& serialNumber,
                           const SensorDescription& sensor);

std::vector<std::uint8_t> BigEndian32(std::uint32_t value);
void AppendBigEndian16(std::vector<std::uint8_t>& bytes, std::uint16_t value);

}
}
}

#endif
