/*
 * Checks the functions that read Quorral Pro correction files and the one that prepares defects
 * for writing. The defect reader searches the bytes for the PDA1 tag and decodes the records
 * behind it, while the metadata reader scans for the gain, temperature and exposure tags. Most
 * inputs are assembled by hand to reach the limits of these scans, and a few come from the encoder
 * to show that both directions agree. Pixels are compared as (x, y), although files and row-column
 * pairs put the row first.
 */
#include "DefectPixelAbstractionLayer/Source/DpcAdapterQuorralPro.h"
#include "DefectPixelAbstractionLayer/Source/GenericFileFormat.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"
#include "QRVTools/src/Exception.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace QRV::DPC;
using Bytes = std::vector<std::uint8_t>;
using Pixels = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

namespace {

const Bytes PDA1 = {0x50, 0x44, 0x41, 0x31};

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
    {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

Pixels pixelsOf(const SensorDefectList& defects)
{
    Pixels pixels;
    for (const SensorDefectPtr& defect : defects)
    {
        const auto pixel = boost::dynamic_pointer_cast<PixelDefect>(defect);
        EXPECT_TRUE(pixel);
        if (pixel)
        {
            pixels.emplace_back(pixel->getX(), pixel->getY());
        }
    }
    return pixels;
}

std::string errorOf(const Bytes& bytes)
{
    try
    {
        getSensorDefectsListFromRawData(bytes);
    }
    catch (const QRV::System::Exception& error)
    {
        return error.GetMessage();
    }
    // An accepted file gives an empty string, which differs from the expected message and so fails
    // the test.
    return "";
}

} // namespace

TEST(QuorralProReadersTest, ByteReadersAreLittleEndianAndBounded)
{
    const Bytes bytes = {0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_EQ(0x0201u, read16(bytes, 0));
    // Offset 3 is the last that leaves two bytes of the five; offset 4 throws.
    EXPECT_EQ(0x0504u, read16(bytes, 3));
    EXPECT_EQ(0x04030201u, read32(bytes, 0));
    EXPECT_EQ(0x05040302u, read32(bytes, 1));
    EXPECT_THROW(read16(bytes, 4), QRV::System::Exception);
    EXPECT_THROW(read32(bytes, 2), QRV::System::Exception);
    // In 32-bit arithmetic this offset plus 4 wraps to 3 and would look valid, so the bounds check
    // must not wrap.
    EXPECT_THROW(read32(bytes, 0xFFFFFFFFu), QRV::System::Exception);
}

TEST(QuorralProReadersTest, DefectReaderTable)
{
    const Bytes record1 = {0x0A, 0x40, 0x05, 0x00}; // row 10, column 5
    const Bytes record2 = {0x28, 0x40, 0x03, 0x00}; // row 40, column 3
    const Bytes marker = {0x00, 0xC0, 0x00, 0xC0};
    struct Case
    {
        const char* name;
        Bytes bytes;
        Pixels expected;
    };
    // The length counts bytes after the length word: two records and the marker make 12. Reading
    // ends at the marker or at the announced length, whichever comes first, and two leftover bytes
    // do not form a record. A length past the end of the data, such as 256, is accepted as long as
    // a marker comes first. Masking with 0x3FFF removes the flag bits, so 0x7FFF and 0xFFFF both
    // give 0x3FFF.
    const std::vector<Case> cases = {
        {"empty bytes", {}, {}},
        {"length 0", concat({PDA1, {0, 0, 0, 0}}), {}},
        {"end marker only", concat({PDA1, {4, 0, 0, 0}, marker}), {}},
        {"records and marker", concat({PDA1, {12, 0, 0, 0}, record1, record2, marker}), {{5, 10}, {3, 40}}},
        {"no end marker", concat({PDA1, {8, 0, 0, 0}, record1, record2}), {{5, 10}, {3, 40}}},
        {"partial last record ignored", concat({PDA1, {10, 0, 0, 0}, record1, record2, {0x01, 0x40}}),
         {{5, 10}, {3, 40}}},
        {"bytes after the marker", concat({PDA1, {16, 0, 0, 0}, record1, marker, record2, {0xFF}}), {{5, 10}}},
        {"unaligned tag after other blocks", concat({{0x01, 0x02, 0x03}, PDA1, {8, 0, 0, 0}, record2, marker}),
         {{3, 40}}},
        {"coordinates masked to 14 bits", concat({PDA1, {8, 0, 0, 0}, {0xFF, 0x7F, 0xFF, 0xFF}, marker}),
         {{0x3FFF, 0x3FFF}}},
        {"announced past the data, marker inside", concat({PDA1, {0, 1, 0, 0}, record1, marker}), {{5, 10}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, pixelsOf(getSensorDefectsListFromRawData(c.bytes)));
    }
}

TEST(QuorralProReadersTest, DefectReaderRefusesInvalidAndTruncatedFiles)
{
    const Bytes record = {0x0A, 0x40, 0x05, 0x00};
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    // Bytes without a complete tag are refused, unlike an empty buffer. The last two cases
    // announce more bytes than are present and have no marker to end the reading earlier: 8
    // announced, for example, but 6 there.
    const std::vector<Case> cases = {
        {"no PDA1", {0x50, 0x44, 0x41, 0x32, 4, 0, 0, 0, 0, 0xC0, 0, 0xC0}},
        {"tag cut in half", {0x00, 0x50, 0x44, 0x41}},
        {"tag at the very end", concat({{1, 2}, PDA1})},
        {"length word incomplete", concat({PDA1, {8, 0, 0}})},
        {"records cut short", concat({PDA1, {8, 0, 0, 0}, record, {0x28, 0x40}})},
        {"huge length without marker", concat({PDA1, {0xFF, 0xFF, 0xFF, 0xFF}, record})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ("Invalid file format", errorOf(c.bytes));
    }
}

TEST(QuorralProReadersTest, WrittenFileReadsBackAsItsPixels)
{
    // The coordinates go in as (row, column), and column 99 is the last one of the 100 columns.
    const Bytes file = QRV::GFF::CreateFileDpcQuorralPro(QRV::GFF::CoordsToVector({{10, 5}, {40, 3}, {40, 99}}), 64,
                                                         100, 2.5f, 20.0f, 10000.0f, 0);
    EXPECT_EQ((Pixels{{5, 10}, {3, 40}, {99, 40}}), pixelsOf(getSensorDefectsListFromRawData(file)));
}

TEST(QuorralProReadersTest, MetadataTable)
{
    const Bytes full = QRV::GFF::CreateFileDpcQuorralPro(QRV::GFF::CoordsToVector({{10, 5}}), 64, 100, 2.5f, 35.0f,
                                                         4999.5f, 0);
    const Bytes noGain = QRV::GFF::CreateFileDpcOrbeno(QRV::GFF::CoordsToVector({}), 64, 100, 20.0f, 10000.0f, 0);
    const Bytes agan = {0x41, 0x47, 0x41, 0x4E};
    const Bytes tmp1 = {0x54, 0x4D, 0x50, 0x31};
    using Map = std::map<std::string, double>;
    struct Case
    {
        const char* name;
        Bytes bytes;
        Map expected;
    };
    // A missing tag leaves its key out, while a tag whose value cannot be read gives -999999. A
    // tag in the last four bytes is not seen at all, but one more byte behind it is enough for the
    // error value. The announced length counts too: a length of 2 is an error even with four bytes
    // present. The gain is stored times 10000, so A8 61 is 25000 and gives 2.5. In the layout of
    // QuorralGffBytes.h the EXP1 value ends at byte 144, so 150 leading bytes hold the three
    // values without the records.
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"full file", full, {{"Gain", 2.5}, {"Temperature", 35.0}, {"ExposureTime", 4999.5}}},
        {"leading 150 bytes", Bytes(full.begin(), full.begin() + 150),
         {{"Gain", 2.5}, {"Temperature", 35.0}, {"ExposureTime", 4999.5}}},
        {"no AGAN", noGain, {{"Temperature", 20.0}, {"ExposureTime", 10000.0}}},
        {"AGAN 25000", concat({agan, {4, 0, 0, 0}, {0xA8, 0x61, 0, 0}, {0}}), {{"Gain", 2.5}}},
        {"tag in the last 4 bytes", concat({{0, 0}, agan}), {}},
        {"tag before the last byte", concat({{0}, agan, {4}}), {{"Gain", -999999.0}}},
        {"length word incomplete", concat({agan, {4, 0}}), {{"Gain", -999999.0}}},
        {"truncated payload", concat({agan, {4, 0, 0, 0}, {0xA8, 0x61}}), {{"Gain", -999999.0}}},
        {"payload shorter than 4", concat({tmp1, {2, 0, 0, 0}, {0, 0, 0xA0, 0x41}}), {{"Temperature", -999999.0}}},
        {"later tag overwrites", concat({agan, {4, 0, 0, 0}, {0x10, 0x27, 0, 0}, agan, {4, 0, 0, 0}, {0x20, 0x4E, 0, 0}, {0}}),
         {{"Gain", 2.0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, GetCorrectionSetMetadata(c.bytes));
    }
}

TEST(QuorralProReadersTest, ScanStopsOnceAllThreeKeysAreKnown)
{
    Bytes file = QRV::GFF::CreateFileDpcQuorralPro(QRV::GFF::CoordsToVector({}), 1, 1, 1.0f, 2.0f, 3.0f, 0);
    // This second gain would read as 20000 / 10000 = 2.0. It is ignored because the file before it
    // already supplies the three keys; with keys still missing, as in the table above, a later tag
    // overwrites the earlier one.
    const Bytes secondGain = {0x41, 0x47, 0x41, 0x4E, 4, 0, 0, 0, 0x20, 0x4E, 0, 0, 0};
    file.insert(file.end(), secondGain.begin(), secondGain.end());
    EXPECT_DOUBLE_EQ(1.0, GetCorrectionSetMetadata(file).at("Gain"));
}

TEST(QuorralProReadersTest, SortedPairsFromPixels)
{
    // PixelDefect takes x first, so (5, 3) becomes the pair (3, 5). Pairs are ordered by row and
    // then by column, which puts (3, 2) before (3, 5).
    const SensorDefectList defects = {boost::make_shared<PixelDefect>(5, 3), boost::make_shared<PixelDefect>(2, 3),
                                      boost::make_shared<PixelDefect>(7, 1)};
    const std::vector<QRV::GFF::RowColumnPair> expected = {{1, 7}, {3, 2}, {3, 5}};
    EXPECT_EQ(expected, GetSortedRowColumnPairs(defects));
    EXPECT_TRUE(GetSortedRowColumnPairs({}).empty());
}

TEST(QuorralProReadersTest, SortedPairsRefuseDefectsThatAreNotPixels)
{
    // One unsuitable entry refuses the whole list, even beside a valid pixel, and a null pointer
    // is treated the same way as a row defect.
    const std::vector<SensorDefectList> lists = {
        {boost::make_shared<PixelDefect>(1, 1), boost::make_shared<RowDefect>(4)},
        {SensorDefectPtr()},
    };
    for (const SensorDefectList& list : lists)
    {
        EXPECT_THROW(GetSortedRowColumnPairs(list), QRV::System::Exception);
    }
}
