/*
 * Builds and reads a tagged binary file that lists sensor defects row by row. Added defects are
 * checked and gathered in rowMap; createFileData encodes that map once per orientation through
 * calculateDataSet, writes a descriptor block for each set and then one shared payload, and
 * returns a new buffer, so more defects can be added and the file built again. The static readers
 * go the other way: they find the first DSET block and the payload, skip the row index and decode
 * the 16-bit words into defect objects. Coordinates off the sensor raise a System::Exception in
 * both directions.
 */
#include "DefectPixelAbstractionLayer/Source/DpcFileOrbeno.h"

#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"
#include "QRVTools/src/Exception.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cstring>

namespace QRV {
namespace DPC {

namespace {

// Packs four letters with the first in the lowest byte: "DSET" is 44 53 45 54 in hex and gives
// 0x54455344. The array reference accepts only text of four characters plus terminator, so a name
// of another length does not compile. The cast through unsigned char keeps a negative char from
// spreading its sign bits over the other letters.
constexpr std::uint32_t tag(const char (&text)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0]))
           | static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8
           | static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16
           | static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

// The upper two bits of a data word give its kind and the lower 14 its coordinate, so 16383 is the
// largest row or x a set can hold.
constexpr std::uint16_t COORDINATE_MASK = 0x3FFF;
constexpr std::uint16_t TAG_MASK = 0xC000;
// The reader skips as many index words as the writer puts in front of the data. Changing the count
// would make it misread files stored earlier.
constexpr std::uint32_t SLOT_COUNT = 16;
constexpr std::uint32_t INDEX_BYTES = 2 * SLOT_COUNT;
// A block opens with its tag and its length, four bytes each.
constexpr std::uint32_t BLOCK_HEADER_BYTES = 8;
// Tag, length, set offset and set size: the leading part of a DSET block that the reader depends
// on.
constexpr std::uint32_t DSET_FIELD_BYTES = 16;

const char* const TAG_NOT_FOUND = "The given tag could not be found. The file might be incompatible";
const char* const PAYLOAD_OUTSIDE = "The data set lies outside the file. The file might be incompatible";

// Keeps the bit pattern instead of converting the number, so 20.0f is stored as 0x41A00000 and not
// as 20. memcpy is used because reading a float through an integer pointer is undefined behaviour.
std::uint32_t floatBits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Writes 12 bytes: tag, length, value. The length of 4 counts the value only, not the eight bytes
// before it.
void appendTaggedValue(DataHelper& buffer, const char (&name)[5], std::uint32_t value)
{
    buffer.pushBack32(tag(name));
    buffer.pushBack32(4);
    buffer.pushBack32(value);
}

// The order here fixes the INDX numbers and the order of the sets in the payload. None must stay
// first, because the reader takes the first DSET block it finds and does not mirror its rows back.
std::vector<ReverseCapability> orientationsOf(ReverseCapability capability)
{
    std::vector<ReverseCapability> orientations = {ReverseCapability::None};
    if (capability & ReverseCapability::X)
    {
        orientations.push_back(ReverseCapability::X);
    }
    if (capability & ReverseCapability::Y)
    {
        orientations.push_back(ReverseCapability::Y);
    }
    if (capability != ReverseCapability::None)
    {
        orientations.push_back(ReverseCapability::XY);
    }
    return orientations;
}

// A damaged set must fail as a whole: a wrapped run length or a pixel off the sensor handed up as the
// camera's set would be shown, and stored again, as real defects.
void checkReadPixel(std::uint16_t row, std::uint16_t x, std::uint16_t width, std::uint16_t height)
{
    if (x >= width || row >= height)
    {
        throw System::Exception((boost::format("The pixel in row %1% at x %2% lies outside the sensor of %3% x %4% "
                                               "pixels. The file might be damaged.")
                                 % row % x % width % height)
                                    .str(),
                                true);
    }
}

// Testing the order first means that the bounds test needs only lastX, and that the run length
// worked out afterwards is at least 1 and cannot wrap.
void checkReadRun(std::uint16_t row, std::uint16_t firstX, std::uint16_t lastX, std::uint16_t width,
                  std::uint16_t height)
{
    if (lastX < firstX)
    {
        throw System::Exception((boost::format("The pixel run in row %1% from x %2% to x %3% ends before it starts. "
                                               "The file might be damaged.")
                                 % row % firstX % lastX)
                                    .str(),
                                true);
    }
    if (lastX >= width || row >= height)
    {
        throw System::Exception((boost::format("The pixel run in row %1% from x %2% to x %3% lies outside the sensor "
                                               "of %4% x %5% pixels. The file might be damaged.")
                                 % row % firstX % lastX % width % height)
                                    .str(),
                                true);
    }
}

} // namespace

DpcFileOrbeno::DpcFileOrbeno(ReverseCapability capability, std::uint32_t width, std::uint32_t height)
    : DpcFileOrbeno(INFO_SIZE_ORBENO, INFO_ELEMENT_SIZE_ORBENO, capability, width, height)
{
}

DpcFileOrbeno::DpcFileOrbeno(std::uint16_t infoSize,
                             std::uint16_t infoElementSize,
                             ReverseCapability capability,
                             std::uint32_t width,
                             std::uint32_t height)
    : infoSize(infoSize)
    , infoElementSize(infoElementSize)
    , width(static_cast<std::uint16_t>(width))
    , height(static_cast<std::uint16_t>(height))
    , capability(capability)
{
    // The parameters hide the members, hence this->. The test sees the narrowed 16-bit values, the
    // same ones that the later bounds checks and the mirroring use.
    checkConstructorParams(capability, this->width, this->height);
}

DpcFileOrbeno::~DpcFileOrbeno() = default;

void DpcFileOrbeno::checkConstructorParams(ReverseCapability capability, std::uint32_t width, std::uint32_t height)
{
    // Y alone is refused; none, X alone and both together pass.
    if ((capability & ReverseCapability::Y) && !(capability & ReverseCapability::X))
    {
        throw System::Exception("Allowed capabilities are: Non, X, XY!", true);
    }
    if (width == 0)
    {
        throw System::Exception("Width must be set!", true);
    }
    if (height == 0)
    {
        throw System::Exception("Height must be set!", true);
    }
    // The row index splits the sensor into 16 slots of at least one row each.
    if (height < SLOT_COUNT)
    {
        throw System::Exception(
            (boost::format("Height must be at least %1% rows, but it is %2%!") % SLOT_COUNT % height).str(), true);
    }
}

// Runs before rowMap is touched, so a refused defect leaves the earlier ones as they were. A
// single pixel passes its x as both firstX and lastX; the text in defect serves only the messages.
void DpcFileOrbeno::checkDefect(const std::string& defect,
                                std::uint16_t firstX,
                                std::uint16_t lastX,
                                std::uint16_t y) const
{
    // A coordinate outside the sensor mirrors to a wrapped value that can turn into the end tag,
    // and one above 14 bits cannot be stored: refuse both rather than write a wrong set.
    if (lastX < firstX)
    {
        throw System::Exception((boost::format("The defect %1% ends before it starts!") % defect).str(), true);
    }
    // firstX needs no test of its own, being at most lastX by now. With a width of 1280, x 1279
    // passes and 1280 is refused.
    if (lastX >= width || y >= height)
    {
        throw System::Exception((boost::format("The defect %1% lies outside the sensor of %2% x %3% pixels!")
                                 % defect % width % height)
                                    .str(),
                                true);
    }
    // This can strike only on a sensor with more than 16384 columns or rows; on a smaller one the
    // bounds test above has already caught the value.
    if (lastX > COORDINATE_MASK || y > COORDINATE_MASK)
    {
        throw System::Exception((boost::format("The defect %1% cannot be stored: coordinates end at %2%!")
                                 % defect % COORDINATE_MASK)
                                    .str(),
                                true);
    }
}

void DpcFileOrbeno::addSinglePixelDefect(std::uint16_t x, std::uint16_t y)
{
    checkDefect((boost::format("at x %1%, y %2%") % x % y).str(), x, x, y);
    // After checkDefect the masks change nothing. The map creates the row's list on the first
    // defect in that row.
    rowMap[y & COORDINATE_MASK].insert_sorted(XCoordinateEntry(x & COORDINATE_MASK));
}

// firstX and lastX both belong to the run.
void DpcFileOrbeno::addPixelRowDefect(std::uint16_t firstX, std::uint16_t lastX, std::uint16_t y)
{
    checkDefect((boost::format("from x %1% to %2% in row %3%") % firstX % lastX % y).str(), firstX, lastX, y);
    rowMap[y & COORDINATE_MASK].insert_sorted(XCoordinateEntry(firstX & COORDINATE_MASK, lastX & COORDINATE_MASK));
}

void DpcFileOrbeno::addRowDefect(std::uint16_t y)
{
    // A full row is stored as a run from 0 to width - 1, which the reader recognises by its length
    // and turns back into a RowDefect.
    addPixelRowDefect(0, static_cast<std::uint16_t>(width - 1), y);
}

// Returns 16 index words, one block per row and the end tag. Unmirrored example with 1024 rows, so
// 64 per slot: pixels at x 10, y 5 and x 20, y 100 give the data 0x8005, 0x000A, 0x8064, 0x0014,
// 0xC000. Row 100 lies in slot 1, whose index becomes 2, and slots 2 to 15 take over that 2. The
// result has 21 words.
std::vector<std::uint16_t> DpcFileOrbeno::calculateDataSet(ReverseCapability orientation)
{
    std::vector<std::uint16_t> index(SLOT_COUNT, 0);
    std::vector<bool> slotUsed(SLOT_COUNT, false);
    std::vector<std::uint16_t> data;
    // Rounded down, but at least 1 because the constructor refuses fewer than 16 rows; otherwise
    // the division by it below would be a division by zero.
    const std::uint16_t rowsPerSlot = static_cast<std::uint16_t>(height / SLOT_COUNT);
    const bool mirrorY = (orientation & ReverseCapability::Y) != 0;

    for (const auto& row : rowMap)
    {
        const std::vector<XCoordinateEntry>& entries = row.second.items;
        if (entries.empty())
        {
            continue;
        }
        const std::uint16_t r = row.first;
        // Counts the row from the opposite edge: with 1024 rows, row 5 becomes 1018. checkDefect
        // has made sure that r is below height, so this cannot wrap.
        const std::uint16_t markerRow = mirrorY ? static_cast<std::uint16_t>(height - 1 - r) : r;
        // The limit takes in rows left over by the rounding: 1000 rows give 62 per slot, so rows
        // 992 to 999 would land in slot 16 and are put into slot 15.
        const std::size_t slot = std::min<std::size_t>(r / rowsPerSlot, SLOT_COUNT - 1);
        // Only the first row met in a slot sets its index. The value counts data words, without
        // the 16 index words that are put in front at the end.
        if (slot != 0 && !slotUsed[slot])
        {
            index[slot] = static_cast<std::uint16_t>(data.size());
        }
        slotUsed[slot] = true;

        // The marker gives the row for the x words that follow it, up to the next marker.
        std::vector<std::uint16_t> block = {static_cast<std::uint16_t>(markerRow | DATA_SET_Y)};
        for (const XCoordinateEntry& entry : entries)
        {
            block.push_back(static_cast<std::uint16_t>(entry.x | (entry.isRange ? DATA_SET_X_ROW : DATA_SET_X)));
            // Both words of a run carry the same tag, and the reader tells first from last by
            // position alone, so they must stay next to each other.
            if (entry.isRange)
            {
                block.push_back(static_cast<std::uint16_t>(entry.xEnd | DATA_SET_X_ROW));
            }
        }
        // The map yields rows in ascending order. Mirrored, their marker numbers fall, so each
        // block goes in front of the earlier ones to make the markers rise again: rows 5 and 100
        // of 1024 end up as 923, then 1018.
        data.insert(mirrorY ? data.begin() : data.end(), block.begin(), block.end());
    }
    // Written even without defects, so the smallest set has 17 words.
    data.push_back(DATA_SET_END);

    for (std::size_t slot = 1; slot < SLOT_COUNT; ++slot)
    {
        // An empty slot takes over the offset of the slot before it. A used slot can hold 0 as
        // well, when its block was the first one encoded; the copy then changes nothing, since the
        // slots before it are also 0.
        if (index[slot] == 0)
        {
            index[slot] = index[slot - 1];
        }
    }
    index.insert(index.end(), data.begin(), data.end());
    return index;
}

void DpcFileOrbeno::appendIndexBlock(const boost::shared_ptr<DataHelper>& buffer,
                                     std::uint32_t index,
                                     std::uint32_t setOffset,
                                     std::uint32_t setSize,
                                     ReverseCapability orientation) const
{
    buffer->pushBack32(tag("IF01"));
    // Counts the rest of this block: 12 bytes for INDX, 8 + 28 for DSET, 12 each for TMP1 and
    // EXP1. It must change with any field added below.
    buffer->pushBack32(72);
    appendTaggedValue(*buffer, "INDX", index);
    buffer->pushBack32(tag("DSET"));
    // Seven values of four bytes. The reader fetches the set offset and size at 8 and 12 bytes
    // past the tag, so these two must stay in front.
    buffer->pushBack32(28);
    buffer->pushBack32(setOffset);
    buffer->pushBack32(setSize);
    // Moves the two lowest bits of the orientation to the top of the word; higher bits would be
    // shifted out.
    buffer->pushBack32(static_cast<std::uint32_t>(orientation) << 30);
    buffer->pushBack32(height);
    buffer->pushBack32(width);
    buffer->pushBack32(0);
    buffer->pushBack32(0);
    appendTaggedValue(*buffer, "TMP1", floatBits(20.0f));
    appendTaggedValue(*buffer, "EXP1", floatBits(1000.0f));
}

// With one orientation and the two pixels from the example in calculateDataSet, the opening blocks
// take 52 bytes, the index block 80, the PDA1 header 8 and the set 42, which makes 182.
boost::shared_ptr<DataHelper> DpcFileOrbeno::createFileData()
{
    const std::vector<ReverseCapability> orientations = orientationsOf(capability);
    // The sets are encoded before anything is written, because the index blocks ahead of the
    // payload need their sizes.
    std::vector<std::vector<std::uint16_t>> sets;
    for (ReverseCapability orientation : orientations)
    {
        sets.push_back(calculateDataSet(orientation));
    }

    boost::shared_ptr<DataHelper> buffer(new DataHelper(false));
    appendTaggedValue(*buffer, "PTY1", tag("DPC0"));
    buffer->pushBack32(tag("FCO1"));
    buffer->pushBack32(8);
    buffer->pushBack64(0x0200000000000000ull);
    appendTaggedValue(*buffer, "DCT1", 2);
    appendTaggedValue(*buffer, "DFMT", 16);

    // Counts bytes from the end of the PDA1 header: the first set starts at 0, the second at the
    // size of the first. After the loop it holds the total, which becomes the PDA1 length.
    std::uint32_t setOffset = 0;
    for (std::size_t i = 0; i < sets.size(); ++i)
    {
        const std::uint32_t setSize = static_cast<std::uint32_t>(2 * sets[i].size());
        appendIndexBlock(buffer, static_cast<std::uint32_t>(i), setOffset, setSize, orientations[i]);
        setOffset += setSize;
    }

    buffer->pushBack32(tag("PDA1"));
    buffer->pushBack32(setOffset);
    // The sets must follow in the order in which their offsets were summed up.
    for (const std::vector<std::uint16_t>& set : sets)
    {
        for (std::uint16_t word : set)
        {
            buffer->pushBack16(word);
        }
    }
    return buffer;
}

void DpcFileOrbeno::pushBackInfoBlock(std::vector<std::uint16_t> words, boost::shared_ptr<DataHelper> buffer)
{
    const std::uint32_t entries = infoSize / infoElementSize;
    const std::uint32_t rowsPerSlot = height / entries;
    std::vector<std::uint32_t> entryOfSlot(entries, 0);
    std::vector<bool> slotSet(entries, false);

    // k numbers pairs of words, and an odd last word is left out. Either word of a pair may be the
    // row marker; if both are, the first counts. The first pair found for a slot wins. With 8
    // entries and 1024 rows, row 300 falls into slot 300 / 128 = 2.
    for (std::size_t k = 0; 2 * k + 1 < words.size(); ++k)
    {
        const std::uint16_t first = words[2 * k];
        const std::uint16_t second = words[2 * k + 1];
        std::uint32_t row = 0;
        if ((first & TAG_MASK) == DATA_SET_Y)
        {
            row = first & COORDINATE_MASK;
        }
        else if ((second & TAG_MASK) == DATA_SET_Y)
        {
            row = second & COORDINATE_MASK;
        }
        else
        {
            continue;
        }
        // Rows below the last full slot (height not a multiple of the entry count) have no entry.
        const std::uint32_t slot = row / rowsPerSlot;
        if (slot < entries && !slotSet[slot])
        {
            entryOfSlot[slot] = static_cast<std::uint32_t>(k);
            slotSet[slot] = true;
        }
    }

    std::uint32_t value = 0;
    for (std::uint32_t slot = 0; slot < entries; ++slot)
    {
        // A slot without a marker repeats the value of the slot before it; slots ahead of the
        // first marker stay at 0.
        if (slotSet[slot])
        {
            value = entryOfSlot[slot];
        }
        switch (infoElementSize)
        {
        case 1: buffer->pushBack8(static_cast<std::uint8_t>(value)); break;
        case 2: buffer->pushBack16(static_cast<std::uint16_t>(value)); break;
        case 3: buffer->pushBack32(value); break;
        default: break;
        }
    }
}

void DpcFileOrbeno::writeToFile(std::string fileName)
{
    createFileData()->write(fileName);
}

std::vector<std::uint8_t> DpcFileOrbeno::getRawData()
{
    return createFileData()->getData();
}

// Builds the whole file just to measure it, so avoid calling it once per defect in a long list.
std::uint32_t DpcFileOrbeno::getSizeInBytes()
{
    return static_cast<std::uint32_t>(createFileData()->getSize());
}

// Decodes the first set only. In the 182-byte example the set starts at byte 140 and has 42 bytes;
// without the 32 index bytes, 10 remain, which are the five data words. The set is read from front
// to back, so the index is not needed.
SensorDefectList DpcFileOrbeno::getSensorDefectsListFromRawData(const std::vector<std::uint8_t>& bytes,
                                                                std::uint16_t width, std::uint16_t height)
{
    boost::shared_ptr<DataHelper> buffer(new DataHelper(bytes, true));
    const std::pair<std::uint32_t, std::uint32_t> payload = getDPCPayloadStartAndSize(buffer);
    // Cannot pass last, because getDPCPayloadStartAndSize refuses a set smaller than the index.
    const auto first = bytes.begin() + payload.first + INDEX_BYTES;
    const auto last = bytes.begin() + payload.first + payload.second;
    return parseSensorDefectsFromDataBlock(std::vector<std::uint8_t>(first, last), width, height);
}

// Returns the set's start, counted from the beginning of the file, and its size in bytes, index
// included.
std::pair<std::uint32_t, std::uint32_t> DpcFileOrbeno::getDPCPayloadStartAndSize(boost::shared_ptr<DataHelper> buffer)
{
    const std::uint64_t fileSize = buffer->getSize();
    const std::uint32_t dset = findBlock(buffer, tag("DSET"), 0);
    if (static_cast<std::uint64_t>(dset) + DSET_FIELD_BYTES > fileSize)
    {
        throw System::Exception(PAYLOAD_OUTSIDE, true);
    }
    const std::uint32_t offset = buffer->read32(dset + 8);
    const std::uint32_t size = buffer->read32(dset + 12);
    const std::uint32_t payload = findBlock(buffer, tag("PDA1"), 0);

    // The set must hold at least its row index and lie wholly inside the file.
    const std::uint64_t start = static_cast<std::uint64_t>(payload) + BLOCK_HEADER_BYTES + offset;
    // The sums are made in 64 bits. In 32 bits a huge offset from a damaged file could wrap to a
    // small start and pass this test.
    if (size < INDEX_BYTES || start + size > fileSize)
    {
        throw System::Exception(PAYLOAD_OUTSIDE, true);
    }
    return std::make_pair(static_cast<std::uint32_t>(start), size);
}

// Compares the word at every fourth byte with the tag rather than hopping from block to block, so
// a tag must sit at a multiple of four bytes from start. Returns the position of the tag itself,
// not of its content; a missing tag throws, so callers have no result to check.
std::uint32_t DpcFileOrbeno::findBlock(boost::shared_ptr<DataHelper> buffer, std::uint32_t tag, std::uint32_t start)
{
    const std::uint64_t size = buffer->getSize();
    // With fewer than eight bytes the subtraction below would wrap to a huge position.
    if (size >= BLOCK_HEADER_BYTES)
    {
        const std::uint64_t lastPosition = size - BLOCK_HEADER_BYTES;
        for (std::uint64_t position = start; position + 4 <= size; position += 4)
        {
            if (buffer->read32(static_cast<std::uint32_t>(position)) == tag)
            {
                return static_cast<std::uint32_t>(position);
            }
            if (position >= lastPosition)
            {
                break;
            }
        }
    }
    throw System::Exception(TAG_NOT_FOUND, true);
}

// Expects the words after the row index; index words would be decoded as coordinates. A marker
// sets row, and the pixels and runs after it use that row: 0x8005, 0x000A gives a pixel at x 10, y
// 5. When a check throws, the local list is dropped, so the caller gets no part of it.
SensorDefectList DpcFileOrbeno::parseSensorDefectsFromDataBlock(const std::vector<std::uint8_t>& block,
                                                                std::uint16_t width, std::uint16_t height)
{
    SensorDefectList defects;
    std::uint16_t row = 0;
    std::size_t pos = 0;
    const auto wordAt = [&block](std::size_t at) {
        // Low byte first: the bytes 05 80 give 0x8005. The caller must have made sure that two
        // bytes are left.
        return static_cast<std::uint16_t>(block[at] + 256 * block[at + 1]);
    };

    // pos moves on only after the bytes were seen to be there, so it stays within block.size() and
    // the unsigned difference cannot wrap. A single byte left at the end is ignored.
    while (block.size() - pos >= 2)
    {
        const std::uint16_t word = wordAt(pos);
        pos += 2;
        const std::uint16_t value = word & COORDINATE_MASK;
        const std::uint16_t wordTag = word & TAG_MASK;
        if (wordTag == DATA_SET_END)
        {
            break;
        }
        if (wordTag == DATA_SET_Y)
        {
            row = value;
        }
        else if (wordTag == DATA_SET_X)
        {
            checkReadPixel(row, value, width, height);
            defects.push_back(SensorDefectPtr(new PixelDefect(value, row)));
        }
        else
        {
            if (block.size() - pos < 3)
            {
                break;
            }
            const std::uint16_t endWord = wordAt(pos);
            if ((endWord & TAG_MASK) != DATA_SET_X_ROW)
            {
                // pos still stands before the word just looked at, so the next round reads it
                // again as a marker, a pixel or the end tag.
                continue;
            }
            pos += 2;
            const std::uint16_t endValue = endWord & COORDINATE_MASK;
            checkReadRun(row, value, endValue, width, height);
            // Both ends belong to the run, hence the 1: x 16 to 19 gives 4.
            const std::uint16_t length = static_cast<std::uint16_t>(endValue - value + 1);
            // This undoes addRowDefect. A pixel run that spans the whole width comes back as a
            // RowDefect too, since both are stored alike.
            if (length == width)
            {
                defects.push_back(SensorDefectPtr(new RowDefect(row)));
            }
            else
            {
                defects.push_back(SensorDefectPtr(new PixelRowDefect(value, row, length)));
            }
        }
    }
    return defects;
}

} // namespace DPC
} // namespace QRV
