#ifndef LMRAPI_PROFILES_QUORRALPROPROFILE_H
#define LMRAPI_PROFILES_QUORRALPROPROFILE_H

#include <LmrApi/Virtual/CameraProfile.h>
#include <LmrApi/Virtual/Device.h>
#include <LmrApi/Virtual/FeatureProfile.h>

#include <cstdint>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

struct QuorralProPixel
{
    std::uint32_t x;
    std::uint32_t y;
};

// One stored correction data set with the conditions it was taken under.
struct QuorralProDataset
{
    std::vector<QuorralProPixel> pixels;
    float gain;
    float temperature;
    float exposureTime;
};

struct QuorralProOptions
{
    std::string id = "DEV_QUORRALPRO_1";
    std::string model = "Quorral Pro 1240-60m";
    std::string serialNumber = "QP-000001";
    std::uint32_t sensorWidth = 640;
    std::uint32_t sensorHeight = 480;
    // Capacity of every file; FileSize reports it as its maximum.
    std::uint64_t fileCapacity = 16384;
    // The factory file "DPC_000"; the sensor streams exactly these defective pixels.
    QuorralProDataset factorySet{{{10, 20}, {300, 200}, {639, 479}}, 1.0f, 25.0f, 10000.0f};
    // The user file "DPC_User_2"; "DPC_User_1" starts empty.
    QuorralProDataset userSet{{{5, 5}, {100, 50}}, 2.0f, 30.0f, 20000.0f};
    // PixelFormat entries; empty gives Mono8, Mono12 and Mono12Packed.
    std::vector<EnumEntryProfile> pixelFormats;
    // The sensor temperature control and the NUC features (LmrApi/Virtual/CameraFunctions.h).
    bool temperatureControl = true;
    bool nuc = true;
};

// A camera of the Quorral Pro family: "DPCDatasetAuto" and "DPCMode" (Off/On), "DPCDatasetFileId",
// "FileDescriptionBuffer" and the file access with the extra operation "WriteDescription", over the files
// "DPC_000" (read-only), "DPC_User_1", "DPC_User_2" and "UserSet1"; with sensor temperature control, NUC and
// "DeviceReset".
CameraProfile MakeQuorralProProfile(const QuorralProOptions& options = QuorralProOptions());

// The description that WriteDescription last stored for the file; empty when there is none.
std::string GetQuorralProFileDescription(Device& device, const std::string& fileName);

}
}
}

#endif
