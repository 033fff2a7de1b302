/*
 * Builds camera descriptions for tests from one fixed set of features, to which file access can be
 * added. Name and serial number are derived from the id, so cameras with different ids differ in
 * these too, while model and basic features stay the same.
 */
#include "tests/support/TestCameraProfiles.h"

namespace TestSupport
{

using LmrApi::Virtual::CameraProfile;
using LmrApi::Virtual::FeatureProfile;

CameraProfile MakeBasicProfile(const std::string& id)
{
    CameraProfile profile;
    profile.id = id;
    // The id "A1" gives the name "Virtual A1" and the serial number "SN-A1".
    profile.name = "Virtual " + id;
    profile.model = "VX-1000";
    profile.serialNumber = "SN-" + id;
    profile.AddFeature(FeatureProfile::Integer("Width", 1024, 64, 4096, 16));
    profile.AddFeature(FeatureProfile::Float("Gain", 1.5, 0.0, 24.0));
    profile.AddFeature(FeatureProfile::Enumeration("ExposureAuto", {"Off", "Once", "Continuous"}, "Off"));
    profile.AddFeature(FeatureProfile::String("DeviceFamilyName", "Virtual"));
    profile.AddFeature(FeatureProfile::Boolean("ReverseX", false));
    profile.AddFeature(FeatureProfile::Command("AcquisitionStart"));
    profile.AddFeature(FeatureProfile::Raw("LUTData", {1, 2, 3}));
    // Value, minimum and maximum are all 2048, so the range itself leaves no other value.
    profile.AddFeature(FeatureProfile::Integer("SensorWidth", 2048, 2048, 2048)).ReadOnly();
    LmrApi::Virtual::MemoryRegionProfile region;
    // The 256 bytes run from 0x10000 to 0x100FF.
    region.address = 0x10000;
    region.size = 256;
    profile.memoryRegions.push_back(region);
    return profile;
}

CameraProfile MakeFileProfile(const std::string& id, const LmrApi::Virtual::FileAccessOptions& options)
{
    CameraProfile profile = MakeBasicProfile(id);
    LmrApi::Virtual::AddFileAccessFeatures(profile, options);
    return profile;
}

}
