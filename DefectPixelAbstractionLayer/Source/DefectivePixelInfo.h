#ifndef DPAL_DEFECTIVEPIXELINFO_H
#define DPAL_DEFECTIVEPIXELINFO_H

#include <cstdint>

namespace QRV {
namespace DPC {

// One encoded defect: its position and the mask of usable neighbours in its row.
class DefectivePixelInfo
{
public:
    DefectivePixelInfo();
    DefectivePixelInfo(std::uint16_t row, std::uint16_t column, std::uint32_t nbData);

    std::uint16_t GetRow() const;
    std::uint16_t GetColumn() const;
    std::uint32_t GetNBData() const;
    bool GetNBBitData(unsigned bit) const;
    // Byte i of the neighbour data word, 0 the least significant.
    std::uint8_t operator[](unsigned index) const;

    // Only the position counts.
    bool operator==(const DefectivePixelInfo& other) const;

private:
    std::uint16_t m_row;
    std::uint16_t m_column;
    std::uint32_t m_nbData;
};

} // namespace DPC
} // namespace QRV

#endif
