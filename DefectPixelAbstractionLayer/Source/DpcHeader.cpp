/*
 * Starts as a block of 0xFF bytes into which callers patch 32-bit words before taking the whole
 * array.
 */
#include "DefectPixelAbstractionLayer/Source/DpcHeader.h"

#include <cassert>

namespace QRV {
namespace DPC {

DpcHeader::DpcHeader()
{
    m_bytes.fill(0xFF);
}

void DpcHeader::SetInt32(std::size_t offset, std::int32_t value)
{
    assert(offset + 4 <= SIZE);
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
    {
        // Value 0x1234 is stored as 34 12 00 00.
        m_bytes.at(offset + i) = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

const std::array<std::uint8_t, DpcHeader::SIZE>& DpcHeader::GetBytes() const
{
    return m_bytes;
}

} // namespace DPC
} // namespace QRV
