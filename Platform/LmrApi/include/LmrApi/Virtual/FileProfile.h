#ifndef LMRAPI_VIRTUAL_FILEPROFILE_H
#define LMRAPI_VIRTUAL_FILEPROFILE_H

#include <cstdint>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// One file of the camera's file store, reached through the file-access features.
struct FileProfile
{
    std::string name;
    std::uint64_t capacity = 0;
    bool writable = true;
    // Availability of the file's FileSelector entry.
    bool available = true;
    bool persistent = true;
    std::vector<std::uint8_t> initialContent;
};

}
}

#endif
