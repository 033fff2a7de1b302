#ifndef LMRAPI_PROFILES_GIGECAMERAFEATURES_H
#define LMRAPI_PROFILES_GIGECAMERAFEATURES_H

#include <LmrApi/Virtual/CameraProfile.h>

#include <cstdint>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// Identity, sensor size, image size, pixel format, exposure and gain of an older GigE camera.
void AddGigECameraFeatures(CameraProfile& profile, const std::string& family, const std::string& serialNumber,
                           std::uint32_t sensorWidth, std::uint32_t sensorHeight);

std::vector<std::uint8_t> BigEndian32(std::uint32_t value);
void AppendBigEndian16(std::vector<std::uint8_t>& bytes, std::uint16_t value);

}
}
}

#endif
