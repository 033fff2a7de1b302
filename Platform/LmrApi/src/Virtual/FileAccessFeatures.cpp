/*
 * Adds to a camera profile the features through which its files are opened, read, written and
 * deleted. The options' files join those already in the profile, and the selector is built from
 * the combined list. FileStore finds these features and their entries by name, so the spellings
 * here and there have to agree.
 */
#include <LmrApi/Virtual/CameraProfile.h>
#include <LmrApi/Virtual/FileAccessOptions.h>

#include <limits>

namespace LmrApi
{
namespace Virtual
{

void AddFileAccessFeatures(CameraProfile& profile, const FileAccessOptions& options)
{
    profile.files.insert(profile.files.end(), options.files.begin(), options.files.end());

    std::vector<EnumEntryProfile> fileEntries;
    // The size before the insertion numbers the entries 0, 1, 2 in file order.
    for (const FileProfile& file : profile.files)
        fileEntries.push_back(EnumEntryProfile{file.name, static_cast<std::int64_t>(fileEntries.size()), file.available});
    // The selector starts on the first available file, or on 0 if there is none.
    std::int64_t firstAvailable = 0;
    for (const EnumEntryProfile& entry : fileEntries)
        if (entry.available)
        {
            firstAvailable = entry.value;
            break;
        }

    profile.SetFeature(FeatureProfile::Enumeration("FileSelector", fileEntries, firstAvailable));
    profile.SetFeature(FeatureProfile::Enumeration("FileOperationSelector", {"Open", "Close", "Read", "Write", "Delete"}));
    FeatureProfile execute = FeatureProfile::Command("FileOperationExecute");
    profile.SetFeature(execute);
    profile.SetFeature(FeatureProfile::Enumeration("FileOpenMode", {"Read", "Write"}));
    profile.SetFeature(FeatureProfile::Raw("FileAccessBuffer"));
    profile.SetFeature(FeatureProfile::Integer("FileAccessOffset", 0, 0, std::numeric_limits<std::int64_t>::max()));
    profile.SetFeature(FeatureProfile::Integer("FileAccessLength", options.accessLengthMaximum,
                                               options.accessLengthMinimum, options.accessLengthMaximum));
    // SetFeature gives access to the feature it stored, so the flag is changed in the profile
    // itself.
    profile.SetFeature(FeatureProfile::Enumeration("FileOperationStatus", {"Success", "Failure"})).writable = false;
    profile.SetFeature(FeatureProfile::Integer("FileOperationResult", 0, 0, std::numeric_limits<std::int64_t>::max()))
        .writable = false;
    // The range stays 0 to 0 until FileStore::Refresh widens it to the selected file's capacity.
    profile.SetFeature(FeatureProfile::Integer("FileSize", 0, 0, 0)).writable = false;
    if (options.withFileStatus)
        profile.SetFeature(FeatureProfile::Enumeration("FileStatus", {"Closed", "Open"})).writable = false;
    else
        profile.RemoveFeature("FileStatus");
    if (options.withFileProcessStatus)
        profile.SetFeature(FeatureProfile::Enumeration("FileProcessStatus", {"Success", "UpdateNotRequired"}))
            .writable = false;
    else
        profile.RemoveFeature("FileProcessStatus");
}

}
}
