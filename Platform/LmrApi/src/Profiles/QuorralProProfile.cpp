/*
 * Assembles the profile of a simulated Quorral Pro camera from its options. The factory defects
 * are used twice, for the sensor and for the file DPC_000, so the correction addresses the same
 * pixels the sensor was given. The feature and file names are the link to QuorralProFirmware,
 * which looks them up as strings while frames and file operations run.
 * GetQuorralProFileDescription reads back, from a running device, a description that firmware has
 * stored.
 */
#include <LmrApi/Profiles/QuorralProProfile.h>

#include <LmrApi/Profiles/FamilySensor.h>
#include <LmrApi/Virtual/CameraFunctions.h>
#include <LmrApi/Virtual/FileAccessOptions.h>
#include <LmrApi/Virtual/PixelFormats.h>
#include <LmrApi/Virtual/SensorOptions.h>

#include "Profiles/QuorralProDataset.h"
#include "Profiles/QuorralProFirmware.h"

#include <memory>
#include <mutex>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

namespace
{

// Correction starts Off, so frames pass unchanged until DPCMode is switched On. While
// DPCDatasetAuto is On the file id has no effect; its default 0x2000 is the id of DPC_000.
void AddCorrectionFeatures(CameraProfile& profile)
{
    profile.AddFeature(FeatureProfile::Enumeration("DPCDatasetAuto", {"Off", "On"}, "On")).Persistent();
    profile.AddFeature(FeatureProfile::Enumeration("DPCMode", {"Off", "On"}, "Off")).Persistent();
    profile.AddFeature(FeatureProfile::Integer("DPCDatasetFileId", 0x2000, 0, 0xFFFF, 1)).Persistent();
    profile.AddFeature(FeatureProfile::String("FileDescriptionBuffer", ""));
}

void AddFiles(CameraProfile& profile, const QuorralProOptions& options)
{
    FileAccessOptions files;
    const std::uint64_t capacity = options.fileCapacity;
    // By their names the two user sets get the ids 0x2801 and 0x2802. DPC_User_1 starts empty and
    // decodes to no pixels, while DPC_User_2 starts with the configured user set.
    files.files = {
        {"DPC_000", capacity, false, true, true,
         EncodeQuorralProFile(options.factorySet, options.sensorWidth, options.sensorHeight)},
        {"DPC_User_1", capacity, true, true, true, {}},
        {"DPC_User_2", capacity, true, true, true,
         EncodeQuorralProFile(options.userSet, options.sensorWidth, options.sensorHeight)},
        {"UserSet1", capacity, true, true, true, {0x55, 0x53, 0x31, 0x00}},
    };
    AddFileAccessFeatures(profile, files);
    // The selector has to exist before it can be extended, so this follows AddFileAccessFeatures.
    FeatureProfile* operations = profile.FindFeature("FileOperationSelector");
    // The new entry's value is the number of entries before it: after four entries it gets 4.
    // QuorralProFirmware compares this name, so the two strings must stay equal.
    operations->entries.push_back(
        EnumEntryProfile{"WriteDescription", static_cast<std::int64_t>(operations->entries.size()), true});
}

void AddAcquisition(CameraProfile& profile, const QuorralProOptions& options)
{
    std::vector<PixelRun> factoryPixels;
    // Each pixel becomes a run of length one, the form the family sensor takes.
    for (const QuorralProPixel& pixel : options.factorySet.pixels)
        factoryPixels.push_back({pixel.x, pixel.y, 1});
    SensorOptions acquisition;
    acquisition.sensor = MakeFamilySensor(options.sensorWidth, options.sensorHeight, factoryPixels);
    acquisition.widthMinimum = 8;
    acquisition.widthIncrement = 8;
    acquisition.heightMinimum = 8;
    acquisition.heightIncrement = 2;
    // An empty list in the options selects the three monochrome formats; otherwise the caller's
    // list is used as given.
    acquisition.pixelFormats = options.pixelFormats.empty()
                                   ? PixelFormatEntries({LmrPixelFormatMono8, LmrPixelFormatMono12,
                                                         LmrPixelFormatMono12Packed})
                                   : options.pixelFormats;
    AddAcquisitionFeatures(profile, acquisition);
}

}

CameraProfile MakeQuorralProProfile(const QuorralProOptions& options)
{
    CameraProfile profile;
    profile.id = options.id;
    profile.name = options.model;
    profile.model = options.model;
    profile.serialNumber = options.serialNumber;
    const std::int64_t width = options.sensorWidth;
    const std::int64_t height = options.sensorHeight;
    profile.AddFeature(FeatureProfile::String("DeviceFamilyName", "Quorral Pro")).ReadOnly();
    profile.AddFeature(FeatureProfile::String("DeviceModelName", options.model)).ReadOnly();
    // Minimum and maximum both equal the sensor's width, so no other value is in range. The height
    // is treated the same way.
    profile.AddFeature(FeatureProfile::Integer("SensorWidth", width, width, width, 1)).ReadOnly();
    profile.AddFeature(FeatureProfile::Integer("SensorHeight", height, height, height, 1)).ReadOnly();
    AddAcquisition(profile, options);
    AddCorrectionFeatures(profile);
    AddFiles(profile, options);
    if (options.temperatureControl)
        AddTemperatureControl(profile);
    if (options.nuc)
        AddNucControl(profile);
    AddDeviceReset(profile);
    profile.firmware = std::make_shared<QuorralProFirmware>();
    return profile;
}

std::string GetQuorralProFileDescription(Device& device, const std::string& fileName)
{
    // GetDescription reads a map that file operations change, and expects the device's lock to be
    // held. The mutex is recursive, so a thread that already holds it may call this.
    std::lock_guard<std::recursive_mutex> lock(device.Mutex());
    // The cast gives null when the device has no firmware or one of another type, and the result
    // is then an empty string.
    const auto* firmware = dynamic_cast<const QuorralProFirmware*>(device.GetFirmware());
    return firmware ? firmware->GetDescription(fileName) : std::string();
}

}
}
}
