#ifndef DPAL_DPCHEADER_H
#define DPAL_DPCHEADER_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace QRV {
namespace DPC {

// The 4096-byte head of a neighbour-byte defect file; bytes not written stay 0xFF.
class DpcHeader
{
public:
    static constexpr std::size_t SIZE = 4096;

    DpcHeader();

    // Little-endian word at a byte offset; the word must lie inside the header.
    void SetInt32(std::size_t offset, std::int32_t value);
    const std::array<std::uint8_t, SIZE>& GetBytes() const;

private:
    std::array<std::uint8_t, SIZE> m_bytes;
};

} // namespace DPC
} // namespace QRV

#endif
