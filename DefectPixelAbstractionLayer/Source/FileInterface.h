#ifndef DPAL_FILEINTERFACE_H
#define DPAL_FILEINTERFACE_H

#include <cstdint>
#include <string>
#include <vector>

namespace QRV {
namespace DPC {

// A camera file as the file-based adapters see it. No virtual destructor: files are created
// as their concrete class and handed straight to a boost::shared_ptr of this base.
class FileInterface
{
public:
    enum class FileOpenMode
    {
        Read = 0,
        Write = 1
    };

    virtual std::string GetName() = 0;
    virtual bool IsOpen() = 0;
    virtual void Open(FileOpenMode mode) = 0;
    virtual void Close() = 0;
    virtual void Delete() = 0;
    virtual void Read(std::vector<std::uint8_t>& bytes, std::uint64_t count) = 0;
    virtual void Append(const std::vector<std::uint8_t>& bytes) = 0;
    virtual void Write(const std::vector<std::uint8_t>& bytes) = 0;
    virtual std::uint64_t GetSize() = 0;
    virtual std::uint64_t GetSizeMax() = 0;
    virtual bool IsWritable() = 0;

protected:
    FileInterface() = default;
    FileInterface(const FileInterface&) = default;
    FileInterface& operator=(const FileInterface&) = default;
    ~FileInterface() = default;
};

} // namespace DPC
} // namespace QRV

#endif
