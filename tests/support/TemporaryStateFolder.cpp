/*
 * Creates a uniquely named folder, makes it the virtual cameras' state directory, and on
 * destruction restores the earlier directory before deleting the folder.
 */
#include "tests/support/TemporaryStateFolder.h"

#include <LmrApi/Virtual/TestControl.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace TestSupport
{

TemporaryStateFolder::TemporaryStateFolder() : previous(LmrApi::Virtual::GetStateDirectory())
{
    const std::string pattern = (std::filesystem::temp_directory_path() / "tarvello-state-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        throw std::runtime_error("Could not create a temporary state folder.");
    path = name.data();
    LmrApi::Virtual::SetStateDirectory(path);
}

TemporaryStateFolder::~TemporaryStateFolder()
{
    LmrApi::Virtual::SetStateDirectory(previous);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

const std::string& TemporaryStateFolder::Path() const
{
    return path;
}

}
