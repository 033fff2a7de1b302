#ifndef LMRAPI_VIRTUAL_FILEACCESSOPTIONS_H
#define LMRAPI_VIRTUAL_FILEACCESSOPTIONS_H

#include <LmrApi/Virtual/FileProfile.h>

#include <cstdint>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// Choices for the file-access feature set that AddFileAccessFeatures adds.
struct FileAccessOptions
{
    std::int64_t accessLengthMinimum = 1;
    std::int64_t accessLengthMaximum = 512;
    bool withFileStatus = true;
    bool withFileProcessStatus = true;
    // Appended to the profile's files.
    std::vector<FileProfile> files;
};

struct CameraProfile;

// Adds FileSelector ... FileProcessStatus to the profile; the entries of FileSelector follow the files.
void AddFileAccessFeatures(CameraProfile& profile, const FileAccessOptions& options = FileAccessOptions());

}
}

#endif
