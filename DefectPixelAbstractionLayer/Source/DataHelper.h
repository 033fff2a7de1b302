#ifndef DPAL_DATAHELPER_H
#define DPAL_DATAHELPER_H

#include <cstdint>
#include <string>
#include <vector>

namespace QRV {
namespace DPC {

// Growable byte buffer for the on-camera formats. The flag sets the write order and the
// opposite read order: false writes little-endian and reads big-endian, true the reverse.
class DataHelper
{
public:
    explicit DataHelper(bool writeMsbFirst);
    DataHelper(const std::vector<std::uint8_t>& data, bool writeMsbFirst);

    void pushBack8(std::uint8_t value);
    void pushBack16(std::uint16_t value);
    void pushBack32(std::uint32_t value);
    void pushBack64(std::uint64_t value);
    void append(const std::vector<std::uint8_t>& bytes);

    // Reads raise QRV::System::Exception when the value does not lie wholly inside the buffer.
    std::uint8_t read8(std::uint32_t position) const;
    std::uint16_t read16(std::uint32_t position) const;
    std::uint32_t read32(std::uint32_t position) const;
    std::uint64_t read64(std::uint32_t position) const;

    std::size_t getSize() const;
    std::vector<std::uint8_t> getData() const;
    void write(std::string fileName) const;

private:
    void pushBack(std::uint64_t value, unsigned byteCount);
    std::uint64_t read(std::uint32_t position, unsigned byteCount) const;

    std::vector<std::uint8_t> data;
    bool writeMsbFirst;
};

} // namespace DPC
} // namespace QRV

#endif
