#ifndef LMRAPI_VIRTUAL_CAMERAPROFILE_H
#define LMRAPI_VIRTUAL_CAMERAPROFILE_H

#include <LmrApi/Virtual/CameraFunctions.h>
#include <LmrApi/Virtual/FeatureProfile.h>
#include <LmrApi/Virtual/FileProfile.h>
#include <LmrApi/Virtual/MemoryRegionProfile.h>
#include <LmrApi/Virtual/SensorDescription.h>
#include <LmrApi/Virtual/StreamProfile.h>

#include <memory>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

class Firmware;

enum class TransportLayerKind
{
    Maker,  // vendor "Kestrova", accepted by the application
    Foreign // another maker's layer
};

// Everything a virtual camera is built from.
struct CameraProfile
{
    std::string id;
    std::string name;
    std::string model;
    std::string serialNumber;
    std::string interfaceId = "VirtualInterface0";
    TransportLayerKind transportLayer = TransportLayerKind::Maker;

    std::vector<FeatureProfile> features;
    std::vector<MemoryRegionProfile> memoryRegions;
    // The file-access features expose these; see AddFileAccessFeatures.
    std::vector<FileProfile> files;
    // Stream channels; one plain stream unless told otherwise (empty: the camera cannot stream).
    std::vector<StreamProfile> streams{StreamProfile{}};
    // The sensor that renders the frames; see AddAcquisitionFeatures.
    SensorDescription sensor;

    // Temperature control, NUC and device reset, where the profile has them.
    CameraFunctionsProfile functions;

    // Family firmware; one instance per camera.
    std::shared_ptr<Firmware> firmware;

    FeatureProfile& AddFeature(const FeatureProfile& feature);
    // Replaces the feature of the same name, or adds it.
    FeatureProfile& SetFeature(const FeatureProfile& feature);
    FeatureProfile* FindFeature(const std::string& featureName);
    bool RemoveFeature(const std::string& featureName);
};

}
}

#endif
