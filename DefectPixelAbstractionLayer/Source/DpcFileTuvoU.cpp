/*
 * Turns the defect map held by the base class into a camera defect file with one data set per
 * mirroring, and reads the first set back from such a file. createFileData asks calculateDataSet
 * for all four orientations, checks that one set's size fits the header field, then writes the
 * header, info blocks and those sets the capability calls for. The reader needs no object: it
 * takes the set size from the header and hands that slice to the inherited parser. Both directions
 * rely on the same header layout, so a change to one must be made in the other.
 */
#include "DefectPixelAbstractionLayer/Source/DpcFileTuvoU.h"

#include "QRVTools/src/Exception.h"

#include <boost/format.hpp>

#include <limits>

namespace QRV {
namespace DPC {

namespace {

constexpr std::uint16_t INFO_SIZE_TUVOU = 32;
constexpr std::uint16_t INFO_ELEMENT_SIZE_TUVOU = 2;
constexpr std::size_t HEADER_BYTES = 12;
constexpr std::size_t FIRST_SET_START = HEADER_BYTES + INFO_SIZE_TUVOU;
constexpr std::size_t SET_SIZE_POSITION = 8;

void appendWords(DataHelper& buffer, const std::vector<std::uint16_t>& words)
{
    for (std::uint16_t word : words)
    {
        buffer.pushBack16(word);
    }
}

} // namespace

DpcFileTuvoU::DpcFileTuvoU(ReverseCapability capability, std::uint32_t width, std::uint32_t height)
    : DpcFileOrbeno(INFO_SIZE_TUVOU, INFO_ELEMENT_SIZE_TUVOU, capability, width, height)
{
}

// Emits one row marker word per non-empty row, followed by that row's column words. Mirroring
// changes values but never the number of words, which lets createFileData measure one set for all.
std::vector<std::uint16_t> DpcFileTuvoU::calculateDataSet(ReverseCapability orientation)
{
    const bool mirrorX = (orientation & ReverseCapability::X) != 0;
    const bool mirrorY = (orientation & ReverseCapability::Y) != 0;
    const auto column = [this, mirrorX](std::uint16_t x) {
        // With a width of 640, column 0 becomes 639 and column 639 becomes 0.
        return mirrorX ? static_cast<std::uint16_t>(width - 1 - x) : x;
    };

    std::vector<std::uint16_t> data;
    for (const auto& row : rowMap)
    {
        const std::vector<XCoordinateEntry>& entries = row.second.items;
        if (entries.empty())
        {
            continue;
        }
        const std::uint16_t r = row.first;
        const std::uint16_t markerRow = mirrorY ? static_cast<std::uint16_t>(height - 1 - r) : r;
        data.push_back(static_cast<std::uint16_t>(markerRow | DATA_SET_Y));
        for (const XCoordinateEntry& entry : entries)
        {
            data.push_back(static_cast<std::uint16_t>(column(entry.x) | (entry.isRange ? DATA_SET_X_ROW : DATA_SET_X)));
            if (entry.isRange)
            {
                // A range takes two words, both with the range flag; a single pixel takes one word
                // with the other flag.
                data.push_back(static_cast<std::uint16_t>(column(entry.xEnd) | DATA_SET_X_ROW));
            }
        }
    }
    return data;
}

boost::shared_ptr<DataHelper> DpcFileTuvoU::createFileData()
{
    std::vector<std::vector<std::uint16_t>> sets;
    for (ReverseCapability orientation :
         {ReverseCapability::None, ReverseCapability::X, ReverseCapability::Y, ReverseCapability::XY})
    {
        // The orientations later serve as indexes into sets, so this push order must match their
        // numeric values.
        sets.push_back(calculateDataSet(orientation));
        sets.back().push_back(DATA_SET_END);
    }
    const std::size_t words = sets.front().size();
    const std::size_t setBytes = 2 * words;
    // The header holds the size of one set in 16 bits.
    if (setBytes > std::numeric_limits<std::uint16_t>::max())
    {
        throw System::Exception((boost::format("The defect list needs %1% bytes per data set, but the file holds "
                                               "at most %2% bytes!")
                                 % setBytes % std::numeric_limits<std::uint16_t>::max())
                                    .str(),
                                true);
    }

    const bool hasX = (capability & ReverseCapability::X) != 0;
    const bool hasY = (capability & ReverseCapability::Y) != 0;
    // Must agree with what is appended below. For capability value 3 and 10 words per set: two
    // info blocks give 64, four sets give 80 and the header 12, so 156 bytes.
    const std::size_t totalSize =
        (hasY ? 2 : 1) * INFO_SIZE_TUVOU + words * (static_cast<std::size_t>(capability) + 1) * 2 + HEADER_BYTES;

    boost::shared_ptr<DataHelper> buffer(new DataHelper(false));
    buffer->pushBack16(2);
    buffer->pushBack16(4);
    buffer->pushBack32(static_cast<std::uint32_t>(totalSize));
    buffer->pushBack16(static_cast<std::uint16_t>(setBytes));
    buffer->pushBack16(infoSize);
    pushBackInfoBlock(sets[ReverseCapability::None], buffer);
    appendWords(*buffer, sets[ReverseCapability::None]);
    if (hasX)
    {
        appendWords(*buffer, sets[ReverseCapability::X]);
    }
    if (hasY)
    {
        pushBackInfoBlock(sets[ReverseCapability::Y], buffer);
        appendWords(*buffer, sets[ReverseCapability::Y]);
        appendWords(*buffer, sets[ReverseCapability::XY]);
    }
    return buffer;
}

// Input too short for the size field or for the set it announces yields an empty list, not an
// exception.
SensorDefectList DpcFileTuvoU::getSensorDefectsListFromRawData(const std::vector<std::uint8_t>& bytes,
                                                               std::uint16_t width, std::uint16_t height)
{
    if (bytes.size() < SET_SIZE_POSITION + 2)
    {
        return SensorDefectList();
    }
    // The size is stored low byte first: bytes 0x34 0x12 mean 0x1234.
    const std::size_t setBytes = bytes[SET_SIZE_POSITION] + 256u * bytes[SET_SIZE_POSITION + 1];
    if (bytes.size() < FIRST_SET_START + setBytes)
    {
        return SensorDefectList();
    }
    const auto first = bytes.begin() + FIRST_SET_START;
    return parseSensorDefectsFromDataBlock(std::vector<std::uint8_t>(first, first + setBytes), width, height);
}

} // namespace DPC
} // namespace QRV
