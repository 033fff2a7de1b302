/*
 * Builds and reads byte buffers in an explicit byte order, independent of the host's. The sized
 * push and read methods all go through pushBack and read, so order and bounds are decided in one
 * place each. A multi-byte value pushed under one flag comes back correctly through a helper built
 * with the opposite flag.
 */
#include "DefectPixelAbstractionLayer/Source/DataHelper.h"

#include "QRVTools/src/Exception.h"

#include <boost/format.hpp>

namespace QRV {
namespace DPC {

DataHelper::DataHelper(bool writeMsbFirst)
    : writeMsbFirst(writeMsbFirst)
{
}

DataHelper::DataHelper(const std::vector<std::uint8_t>& data, bool writeMsbFirst)
    : data(data)
    , writeMsbFirst(writeMsbFirst)
{
}

void DataHelper::pushBack8(std::uint8_t value)
{
    data.push_back(value);
}

void DataHelper::pushBack16(std::uint16_t value)
{
    pushBack(value, 2);
}

void DataHelper::pushBack32(std::uint32_t value)
{
    pushBack(value, 4);
}

void DataHelper::pushBack64(std::uint64_t value)
{
    pushBack(value, 8);
}

void DataHelper::append(const std::vector<std::uint8_t>& bytes)
{
    data.insert(data.end(), bytes.begin(), bytes.end());
}

std::uint8_t DataHelper::read8(std::uint32_t position) const
{
    return static_cast<std::uint8_t>(read(position, 1));
}

std::uint16_t DataHelper::read16(std::uint32_t position) const
{
    return static_cast<std::uint16_t>(read(position, 2));
}

std::uint32_t DataHelper::read32(std::uint32_t position) const
{
    return static_cast<std::uint32_t>(read(position, 4));
}

std::uint64_t DataHelper::read64(std::uint32_t position) const
{
    return read(position, 8);
}

std::size_t DataHelper::getSize() const
{
    return data.size();
}

std::vector<std::uint8_t> DataHelper::getData() const
{
    return data;
}

void DataHelper::write(std::string) const
{
    // Kept for the interface: the buffers are moved to the camera, never to local files.
}

void DataHelper::pushBack(std::uint64_t value, unsigned byteCount)
{
    for (unsigned i = 0; i < byteCount; ++i)
    {
        // For the 16-bit value 0x1234, a true flag shifts by 8 then 0 and stores 12 34; a false
        // flag shifts by 0 then 8 and stores 34 12.
        const unsigned shift = writeMsbFirst ? 8 * (byteCount - 1 - i) : 8 * i;
        data.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// The end of the read is computed in 64 bits, since a position near the 32-bit maximum would
// otherwise wrap to a small number and pass the check.
std::uint64_t DataHelper::read(std::uint32_t position, unsigned byteCount) const
{
    // Positions come from camera files: never read past the data.
    if (static_cast<std::uint64_t>(position) + byteCount > data.size())
    {
        throw System::Exception((boost::format("Read of %1% bytes at position %2% is outside the data of %3% bytes.")
                                 % byteCount % position % data.size()).str(),
                                true);
    }
    std::uint64_t value = 0;
    for (unsigned i = 0; i < byteCount; ++i)
    {
        // Widened before the shift, which reaches 56 for an 8-byte read and would be undefined on
        // an int.
        const std::uint64_t byte = data[position + i];
        // Bytes 12 34 give 0x1234 with a false flag and 0x3412 with a true one.
        const unsigned shift = writeMsbFirst ? 8 * i : 8 * (byteCount - 1 - i);
        value |= byte << shift;
    }
    return value;
}

} // namespace DPC
} // namespace QRV
