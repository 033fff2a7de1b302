/*
 * Turns a list of defect pixels into correction records and writes or reads them as a binary file.
 * Initialize stores the camera data and the defects, Generate1DNbEncodingFromDefectList derives
 * one mask per defect into m_encoded, the Remove methods thin out that list, and
 * PrepareBinaryDefectFile serialises what is left. Removal and writing work on m_encoded, so they
 * have nothing to act on before generation. Decoding is static, needs no instance and recovers
 * only the coordinates, not the masks.
 */
#include "DefectPixelAbstractionLayer/Source/NeighborByteEncoding.h"

#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "QRVTools/src/Exception.h"

#include <boost/format.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>

namespace QRV {
namespace DPC {

namespace {

constexpr int REACH = 4;
constexpr std::uint32_t MASK_BITS = 0x1FF;
// Bits 1, 3, 5 and 7, which are the column offsets 3, 1, -1 and -3: in a Bayer row the odd offsets
// hold another colour.
constexpr std::uint32_t BAYER_OTHER_COLOUR = 0xAA;
constexpr std::uint32_t RECORD_FLAGS = 0xF000;
constexpr std::size_t RECORD_SIZE = 8;
constexpr std::size_t COUNT_OFFSET = 12;
constexpr std::int32_t LITTLE_ENDIAN_MARK = -1;

// Offset -4 gives bit 8, 0 gives bit 4 and 4 gives bit 0. Callers keep the offset within REACH,
// since a larger one would make the shift count negative.
std::uint32_t offsetBit(int offset)
{
    return 1u << (REACH - offset);
}

void put16(std::vector<std::uint8_t>& buffer, std::size_t position, std::uint16_t value)
{
    buffer[position] = static_cast<std::uint8_t>(value);
    buffer[position + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::vector<std::uint8_t>& buffer, std::size_t position, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
    {
        buffer[position + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint32_t get32LittleEndian(const std::vector<std::uint8_t>& buffer, std::size_t position)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
    {
        value |= static_cast<std::uint32_t>(buffer[position + i]) << (8 * i);
    }
    return value;
}

// The bytes 0x34 0x12 give 0x1234 when little-endian and 0x3412 otherwise.
std::uint16_t get16(const std::vector<std::uint8_t>& buffer, std::size_t position, bool littleEndian)
{
    const std::uint16_t first = buffer[position];
    const std::uint16_t second = buffer[position + 1];
    return static_cast<std::uint16_t>(littleEndian ? first | second << 8 : first << 8 | second);
}

} // namespace

NeighborByteEncoding::NeighborByteEncoding()
    : m_isEncoded(false)
{
}

NeighborByteEncoding::NeighborByteEncoding(const CameraInfo& cameraInfo)
    : m_cameraInfo(cameraInfo)
    , m_isEncoded(false)
{
}

NeighborByteEncoding::~NeighborByteEncoding()
{
    Clear();
}

void NeighborByteEncoding::Initialize(const CameraInfo& cameraInfo, const std::vector<PixelCoords>& defects)
{
    m_cameraInfo = cameraInfo;
    m_defects = defects;
    // Makes GetNumberOfDefects answer -1 until the new list has been encoded.
    m_isEncoded = false;
}

void NeighborByteEncoding::Clear()
{
    m_defects.clear();
    m_encoded.clear();
    m_isEncoded = false;
}

bool NeighborByteEncoding::Generate1DNbEncodingFromDefectList()
{
    // The mask spans nine columns, so with a width of at least 9 a defect inside the sensor can
    // lose neighbours at one edge but not at both.
    if (m_defects.empty() || m_cameraInfo.sensorWidth <= 8)
    {
        return false;
    }
    m_encoded.clear();
    // Distance between pixels of the same colour within a row.
    int step = 0;
    if (m_cameraInfo.sensorType == "Mono")
    {
        step = 1;
    }
    else if (m_cameraInfo.sensorType == "Bayer")
    {
        step = 2;
    }
    else
    {
        throw System::Exception("Unknown Sensor Type!", true);
    }
    for (const PixelCoords& defect : m_defects)
    {
        m_encoded.emplace_back(defect.row, defect.column, neighbourMask(defect, step));
    }
    m_isEncoded = true;
    return true;
}

// Collects the offsets that cannot be used and inverts them. For Mono, a defect in column 1 with
// another in column 3 of the same row marks offset 0, offset 2 and, beyond the left edge, -4 to
// -2: 0x1D4, which leaves 0x2B, the offsets -1, 1, 3 and 4.
std::uint32_t NeighborByteEncoding::neighbourMask(const PixelCoords& defect, int step) const
{
    std::uint32_t unusable = (step == 2 ? BAYER_OTHER_COLOUR : 0u) | offsetBit(0);
    for (const PixelCoords& other : m_defects)
    {
        const int offset = static_cast<int>(other.column) - static_cast<int>(defect.column);
        // Odd offsets can be skipped for Bayer because the starting mask already excludes them.
        if (other == defect || other.row != defect.row || offset < -REACH || offset > REACH
            || (step == 2 && offset % 2 != 0))
        {
            continue;
        }
        unusable |= offsetBit(offset);
    }
    // Signed 64-bit arithmetic lets column plus offset go below zero instead of wrapping.
    const std::int64_t column = defect.column;
    for (std::int64_t offset = -REACH; offset < 0 && column + offset < 0; ++offset)
    {
        unusable |= offsetBit(static_cast<int>(offset));
    }
    const std::int64_t width = m_cameraInfo.sensorWidth;
    // Runs inwards from offset 4 and stops at the first column inside the sensor: with width 10,
    // column 8 loses offsets 4, 3 and 2. A column of width + 4 or more loses all nine and gets
    // mask 0.
    for (std::int64_t offset = REACH; offset >= -REACH && column + offset >= width; --offset)
    {
        unusable |= offsetBit(static_cast<int>(offset));
    }
    return ~unusable & MASK_BITS;
}

// Splits m_encoded by the predicate, keeping the order of the survivors, and returns the
// coordinates taken out. Masks of the kept entries are not recalculated.
template <typename Predicate>
std::vector<PixelCoords> NeighborByteEncoding::removeEncoded(Predicate remove)
{
    std::vector<PixelCoords> removed;
    std::vector<DefectivePixelInfo> kept;
    for (const DefectivePixelInfo& info : m_encoded)
    {
        if (!remove(info))
        {
            kept.push_back(info);
            continue;
        }
        const PixelCoords coords(info.GetRow(), info.GetColumn());
        removed.push_back(coords);
        // Also dropped from the source list, or the next generation would bring the defect back.
        m_defects.erase(std::remove(m_defects.begin(), m_defects.end(), coords), m_defects.end());
    }
    m_encoded.swap(kept);
    return removed;
}

std::vector<PixelCoords> NeighborByteEncoding::RemoveOutOfRangeDefects(const CameraInfo& cameraInfo)
{
    return removeEncoded([&cameraInfo](const DefectivePixelInfo& info) {
        return info.GetRow() >= cameraInfo.sensorHeight || info.GetColumn() >= cameraInfo.sensorWidth;
    });
}

std::vector<PixelCoords> NeighborByteEncoding::RemoveUncorrectableDefects()
{
    // A mask of 0 means no usable neighbour within reach.
    return removeEncoded([](const DefectivePixelInfo& info) { return info.GetNBData() == 0; });
}

std::vector<PixelCoords> NeighborByteEncoding::GetUnrecommendedDefects() const
{
    return {};
}

std::uint32_t NeighborByteEncoding::GetDefectFileSize() const
{
    // Amounts to the header plus 8 bytes per entry, provided the header size is a multiple of 8,
    // because the division drops any remainder.
    return static_cast<std::uint32_t>((m_encoded.size() + DpcHeader::SIZE / RECORD_SIZE) * RECORD_SIZE);
}

bool NeighborByteEncoding::PrepareBinaryDefectFile(std::vector<std::uint8_t>& buffer)
{
    if (m_encoded.empty())
    {
        return false;
    }
    const std::size_t fileSize = GetDefectFileSize();
    // An empty buffer is sized here; one supplied with a size must match exactly and is otherwise
    // left untouched.
    if (buffer.empty())
    {
        buffer.resize(fileSize);
    }
    else if (buffer.size() != fileSize)
    {
        return false;
    }
    const std::int32_t words[] = {LITTLE_ENDIAN_MARK,
                                  1,
                                  static_cast<std::int32_t>(DpcHeader::SIZE),
                                  static_cast<std::int32_t>(m_encoded.size()),
                                  static_cast<std::int32_t>(RECORD_SIZE),
                                  static_cast<std::int32_t>(m_cameraInfo.sensorWidth),
                                  static_cast<std::int32_t>(m_cameraInfo.sensorHeight)};
    // Word i lands at byte 4 * i, so the defect count, word 3, sits at byte 12, where COUNT_OFFSET
    // makes the decoder look for it.
    for (std::size_t i = 0; i < sizeof words / sizeof words[0]; ++i)
    {
        m_header.SetInt32(4 * i, words[i]);
    }
    std::copy(m_header.GetBytes().begin(), m_header.GetBytes().end(), buffer.begin());
    std::size_t position = DpcHeader::SIZE;
    for (const DefectivePixelInfo& info : m_encoded)
    {
        // Column comes before row in the file, the reverse of the PixelCoords constructor; the
        // decoder reads them in this same order.
        put16(buffer, position, info.GetColumn());
        put16(buffer, position + 2, info.GetRow());
        put32(buffer, position + 4, (info.GetNBData() & MASK_BITS) | RECORD_FLAGS);
        position += RECORD_SIZE;
    }
    return true;
}

bool NeighborByteEncoding::GetDpcInfoAt(unsigned index, DefectivePixelInfo& info) const
{
    if (index >= m_encoded.size())
    {
        return false;
    }
    info = m_encoded[index];
    return true;
}

int NeighborByteEncoding::GetNumberOfDefects() const
{
    // Tells "not encoded yet" (-1) from "encoded, but every entry removed" (0).
    return m_isEncoded ? static_cast<int>(m_encoded.size()) : -1;
}

SensorDefectList NeighborByteEncoding::DecodeBinaryDefectFile(const std::vector<std::uint8_t>& buffer)
{
    SensorDefectList defects;
    if (buffer.empty())
    {
        return defects;
    }
    if (buffer.size() < DpcHeader::SIZE)
    {
        throw System::Exception((boost::format("The defect file of %1% bytes is shorter than its header of %2% bytes.")
                                 % buffer.size() % DpcHeader::SIZE)
                                    .str(),
                                true);
    }
    const auto announced = static_cast<std::int32_t>(get32LittleEndian(buffer, COUNT_OFFSET));
    // A negative count is read as no defects, which also keeps the cast from producing a huge
    // size.
    const std::size_t count = announced < 0 ? 0 : static_cast<std::size_t>(announced);
    // Checked before the loop so that no record read passes the end; surplus bytes after the last
    // record are accepted.
    if (buffer.size() < DpcHeader::SIZE + RECORD_SIZE * count)
    {
        throw System::Exception(
            (boost::format("The defect file of %1% bytes is too short for the %2% defects its header announces.")
             % buffer.size() % count)
                .str(),
            true);
    }
    // The mark is four 0xFF bytes and reads the same in either byte order, so it can be tested
    // before the order is known.
    const bool littleEndian = static_cast<std::int32_t>(get32LittleEndian(buffer, 0)) == LITTLE_ENDIAN_MARK;
    for (std::size_t i = 0; i < count; ++i)
    {
        const std::size_t record = DpcHeader::SIZE + RECORD_SIZE * i;
        const std::uint16_t column = get16(buffer, record, littleEndian);
        const std::uint16_t row = get16(buffer, record + 2, littleEndian);
        defects.push_back(boost::make_shared<PixelDefect>(column, row));
    }
    return defects;
}

} // namespace DPC
} // namespace QRV
