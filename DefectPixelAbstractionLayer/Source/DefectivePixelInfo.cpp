/*
 * Stores one defect position with a 32-bit neighbour word and gives access to that word whole, by
 * bit or by byte. Equality ignores the word, so a search by position finds an entry whatever its
 * neighbour data.
 */
#include "DefectPixelAbstractionLayer/Source/DefectivePixelInfo.h"

#include "QRVTools/src/Exception.h"

namespace QRV {
namespace DPC {

DefectivePixelInfo::DefectivePixelInfo()
    : DefectivePixelInfo(0, 0, 0)
{
}

DefectivePixelInfo::DefectivePixelInfo(std::uint16_t row, std::uint16_t column, std::uint32_t nbData)
    : m_row(row)
    , m_column(column)
    , m_nbData(nbData)
{
}

std::uint16_t DefectivePixelInfo::GetRow() const
{
    return m_row;
}

std::uint16_t DefectivePixelInfo::GetColumn() const
{
    return m_column;
}

std::uint32_t DefectivePixelInfo::GetNBData() const
{
    return m_nbData;
}

bool DefectivePixelInfo::GetNBBitData(unsigned bit) const
{
    // The range test comes first because shifting a 32-bit value by 32 or more is undefined; such
    // bits read as false.
    return bit < 32 && ((m_nbData >> bit) & 1u) != 0;
}

std::uint8_t DefectivePixelInfo::operator[](unsigned index) const
{
    if (index > 3)
    {
        throw System::Exception("Index out of Bounds!", true);
    }
    // For 0x11223344, index 0 gives 0x44 and index 3 gives 0x11.
    return static_cast<std::uint8_t>(m_nbData >> (8 * index));
}

bool DefectivePixelInfo::operator==(const DefectivePixelInfo& other) const
{
    return m_row == other.m_row && m_column == other.m_column;
}

} // namespace DPC
} // namespace QRV
