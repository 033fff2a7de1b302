/*
 * Fills a CameraProfile with the features of cameras whose corrections are organised in sets. The
 * first template copies the identity and adds the features that CorrectionSetFirmware reads and
 * writes, so the feature and entry names here must match the strings in that class. The second
 * describes the sensor with its factory defects and adds the acquisition features. Both accept any
 * options type that has the fields they use.
 */
#ifndef LMRAPI_PROFILES_CORRECTIONSETCAMERAFEATURES_H
#define LMRAPI_PROFILES_CORRECTIONSETCAMERAFEATURES_H

#include <LmrApi/Profiles/FamilySensor.h>
#include <LmrApi/Virtual/CameraProfile.h>
#include <LmrApi/Virtual/FeatureProfile.h>
#include <LmrApi/Virtual/SensorOptions.h>

#include <cstdint>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{
namespace Profiles
{

// Identity, sensor, reversal and correction features that the Orbeno and Tuvo U families share;
// only the family name, the set selector and the set names differ.
template <typename Options>
void AddCorrectionSetCameraFeatures(CameraProfile& profile, const Options& options, const std::string& family,
                                    const std::string& setSelector, const std::vector<std::string>& sets)
{
    profile.id = options.id;
    profile.name = options.name;
    profile.model = options.model;
    profile.serialNumber = options.serialNumber;
    profile.AddFeature(FeatureProfile::String("DeviceFamilyName", family)).ReadOnly();
    profile.AddFeature(FeatureProfile::String("DeviceModelName", options.model)).ReadOnly();
    profile.AddFeature(FeatureProfile::Integer("SensorWidth", options.sensorWidth, 1, 65535)).ReadOnly();
    profile.AddFeature(FeatureProfile::Integer("SensorHeight", options.sensorHeight, 1, 65535)).ReadOnly();
    if (options.reverseX)
        profile.AddFeature(FeatureProfile::Boolean("ReverseX", false));
    if (options.reverseY)
        profile.AddFeature(FeatureProfile::Boolean("ReverseY", false));
    profile.AddFeature(
        FeatureProfile::Enumeration("CorrectionSelector", {"DefectPixelCorrection", "FixedPatternNoiseCorrection"}));
    // The list of sets must not be empty, since front() supplies the starting value here and for
    // the default set. The selector name has to be the one given to the CorrectionSetFirmware
    // constructor.
    profile.AddFeature(FeatureProfile::Enumeration(setSelector, sets, sets.front()));
    // On attach the firmware reads this feature first and makes its value the selected set of
    // every correction.
    profile.AddFeature(FeatureProfile::Enumeration("CorrectionSetDefault", sets, sets.front())).Persistent();
    profile.AddFeature(FeatureProfile::Enumeration("CorrectionMode", {"Off", "On"}, "Off"));
}

// The sensor streams exactly the family's factory defects.
template <typename Options>
void AddFamilyAcquisitionFeatures(CameraProfile& profile, const Options& options)
{
    SensorOptions acquisition;
    acquisition.sensor = MakeFamilySensor(static_cast<std::uint32_t>(options.sensorWidth),
                                          static_cast<std::uint32_t>(options.sensorHeight), options.factoryDefects);
    acquisition.pixelFormats = options.pixelFormats;
    AddAcquisitionFeatures(profile, acquisition);
}

}
}
}

#endif
