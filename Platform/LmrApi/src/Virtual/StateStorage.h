#ifndef LMRAPI_VIRTUAL_STATESTORAGE_H
#define LMRAPI_VIRTUAL_STATESTORAGE_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace LmrApi
{
namespace Virtual
{

// The stored state of one camera in its folder under the state directory:
// files/<hex name>.bin, memory.bin (address, size, bytes; little-endian 64-bit), settings.txt (hex pairs).
// A folder or file name that a file system cannot hold (over 255 bytes) is cut to 160 and followed by '~' and
// a hash of the whole; every shorter name is kept as it is.
// A save returns false (and says why on stderr) when it did not reach the disk.
class StateStorage
{
public:
    explicit StateStorage(const std::string& cameraId);

    bool LoadFile(const std::string& name, std::vector<std::uint8_t>& content) const;
    bool SaveFile(const std::string& name, const std::vector<std::uint8_t>& content) const;

    std::map<std::uint64_t, std::vector<std::uint8_t>> LoadMemory() const;
    bool SaveMemory(const std::map<std::uint64_t, std::vector<std::uint8_t>>& regions) const;

    std::map<std::string, std::string> LoadSettings() const;
    bool SaveSettings(const std::map<std::string, std::string>& settings) const;

private:
    std::string folder;
};

}
}

#endif
