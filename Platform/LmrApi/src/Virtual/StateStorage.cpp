#include "Virtual/StateStorage.h"

#include "Virtual/ValueChecks.h"

#include <LmrApi/Virtual/TestControl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace LmrApi
{
namespace Virtual
{

namespace fs = std::filesystem;

namespace
{
// Every name that a file system takes (255 bytes a component) is kept exactly as it is, so that state stored
// under it is found again; only a longer name keeps a readable prefix and the hash of the whole, so that any ID and
// any file name gets a place of its own.
const std::size_t fileSystemNameMax = 255;
const std::size_t keptPrefixLength = 160;
const std::string temporarySuffix = ".tmp";

std::string Fnv1a64Hex(const std::string& text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text)
    {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x100000001b3ULL;
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4)
        hex[static_cast<std::size_t>(i)] = digits[hash & 0xF];
    return hex;
}

// '~' never stands in an escaped or hex name, so a shortened name cannot equal a plain one.
std::string Bounded(const std::string& name, const std::string& suffix, const std::string& original,
                    std::size_t prefixEnd)
{
    if (name.size() + suffix.size() <= fileSystemNameMax)
        return name + suffix;
    return name.substr(0, prefixEnd) + "~" + Fnv1a64Hex(original) + suffix;
}

std::string FolderName(const std::string& cameraId)
{
    // Readable where possible, and never a path of its own.
    std::string name;
    std::size_t prefixEnd = 0;
    for (char c : cameraId)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        name += plain ? std::string(1, c) : "%" + ToHex(std::string(1, c));
        if (name.size() <= keptPrefixLength)
            prefixEnd = name.size();
    }
    if (name == "." || name == "..")
        name = "%" + ToHex(name);
    return Bounded(name, std::string(), cameraId, prefixEnd);
}

std::string StoredFileName(const std::string& name)
{
    return Bounded(ToHex(name), ".bin", name, keptPrefixLength);
}

// Beside the stored file; a stored name too long for the suffix gets a temporary name of its own. Loads never
// read temporary files, so their names need not be readable.
fs::path TemporaryPath(const fs::path& path)
{
    const std::string name = path.filename().string();
    if (name.size() + temporarySuffix.size() <= fileSystemNameMax)
        return path.string() + temporarySuffix;
    return path.parent_path() / ("~" + Fnv1a64Hex(name) + temporarySuffix);
}

bool ReadBytes(const fs::path& path, std::vector<std::uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteAll(int descriptor, const std::string& bytes)
{
    const char* position = bytes.data();
    std::size_t remaining = bytes.size();
    while (remaining > 0)
    {
        const ssize_t written = ::write(descriptor, position, remaining);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        position += written;
        remaining -= static_cast<std::size_t>(written);
    }
    return true;
}

// Writes a temporary file and renames it over the stored one only once every byte is written and the file
// closed, so that a full disk or a crash never leaves a short file in its place: the previous one stays. A
// failed save is said on stderr, as the flash of a real camera would report it, and the caller keeps the state
// to save again. Loads read the stored names only, so a temporary file left by a killed process is never read.
bool WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    const fs::path temporary = TemporaryPath(path);
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
    {
        std::cerr << "virtual camera storage: cannot write " << temporary << ": " << std::strerror(errno) << '\n';
        return false;
    }
    const bool written = WriteAll(descriptor, bytes);
    const int writeError = errno;
    const bool closed = ::close(descriptor) == 0;
    if (written && closed)
    {
        fs::rename(temporary, path, error);
        if (!error)
            return true;
    }
    std::cerr << "virtual camera storage: cannot save " << path << ": "
              << (error ? error.message() : std::string(std::strerror(written ? errno : writeError))) << '\n';
    fs::remove(temporary, error);
    return false;
}

void PutU64(std::string& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool GetU64(const std::vector<std::uint8_t>& in, std::size_t& position, std::uint64_t& value)
{
    if (in.size() - position < 8)
        return false;
    value = 0;
    for (int i = 0; i < 8; ++i)
        value |= std::uint64_t(in[position + i]) << (8 * i);
    position += 8;
    return true;
}
}

StateStorage::StateStorage(const std::string& cameraId)
    : folder((fs::path(GetStateDirectory()) / FolderName(cameraId)).string())
{
}

bool StateStorage::LoadFile(const std::string& name, std::vector<std::uint8_t>& content) const
{
    return ReadBytes(fs::path(folder) / "files" / StoredFileName(name), content);
}

bool StateStorage::SaveFile(const std::string& name, const std::vector<std::uint8_t>& content) const
{
    return WriteBytes(fs::path(folder) / "files" / StoredFileName(name), std::string(content.begin(), content.end()));
}

std::map<std::uint64_t, std::vector<std::uint8_t>> StateStorage::LoadMemory() const
{
    std::map<std::uint64_t, std::vector<std::uint8_t>> regions;
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(fs::path(folder) / "memory.bin", bytes))
        return regions;
    std::size_t position = 0;
    std::uint64_t address = 0;
    std::uint64_t size = 0;
    while (GetU64(bytes, position, address) && GetU64(bytes, position, size) && size <= bytes.size() - position)
    {
        regions[address].assign(bytes.begin() + position, bytes.begin() + position + size);
        position += size;
    }
    return regions;
}

bool StateStorage::SaveMemory(const std::map<std::uint64_t, std::vector<std::uint8_t>>& regions) const
{
    std::string out;
    for (const auto& region : regions)
    {
        PutU64(out, region.first);
        PutU64(out, region.second.size());
        out.append(region.second.begin(), region.second.end());
    }
    return WriteBytes(fs::path(folder) / "memory.bin", out);
}

std::map<std::string, std::string> StateStorage::LoadSettings() const
{
    std::map<std::string, std::string> settings;
    std::ifstream in(fs::path(folder) / "settings.txt");
    std::string name;
    std::string value;
    while (in >> name >> value)
    {
        std::vector<std::uint8_t> nameBytes;
        std::vector<std::uint8_t> valueBytes;
        if (FromHex(name, nameBytes) && FromHex(value == "-" ? std::string() : value, valueBytes))
            settings[std::string(nameBytes.begin(), nameBytes.end())] = std::string(valueBytes.begin(), valueBytes.end());
    }
    return settings;
}

bool StateStorage::SaveSettings(const std::map<std::string, std::string>& settings) const
{
    std::ostringstream out;
    for (const auto& setting : settings)
        out << ToHex(setting.first) << ' ' << (setting.second.empty() ? "-" : ToHex(setting.second)) << '\n';
    return WriteBytes(fs::path(folder) / "settings.txt", out.str());
}

}
}
