/*
 * Edits a profile's feature list, which is searched linearly by name. Adding appends without
 * looking for duplicates, whereas setting overwrites the first feature of that name in place and
 * adds one only when none exists.
 */
#include <LmrApi/Virtual/CameraProfile.h>

#include <algorithm>

namespace LmrApi
{
namespace Virtual
{

FeatureProfile& CameraProfile::AddFeature(const FeatureProfile& feature)
{
    features.push_back(feature);
    return features.back();
}

FeatureProfile& CameraProfile::SetFeature(const FeatureProfile& feature)
{
    if (FeatureProfile* existing = FindFeature(feature.name))
    {
        *existing = feature;
        return *existing;
    }
    return AddFeature(feature);
}

// The pointer leads into the list itself, so changes made through it alter the profile. An unknown
// name gives null.
FeatureProfile* CameraProfile::FindFeature(const std::string& featureName)
{
    auto found = std::find_if(features.begin(), features.end(),
                              [&](const FeatureProfile& feature) { return feature.name == featureName; });
    return found == features.end() ? nullptr : &*found;
}

bool CameraProfile::RemoveFeature(const std::string& featureName)
{
    auto found = std::find_if(features.begin(), features.end(),
                              [&](const FeatureProfile& feature) { return feature.name == featureName; });
    if (found == features.end())
        return false;
    features.erase(found);
    return true;
}

}
}
