/*
 * Tests the Orbeno defect file in both directions: builders add defects and return file bytes, and
 * the static readers turn bytes back into a defect list. The helpers at the top assemble the
 * expected file from its parts, a header, one info block per orientation, a payload header and the
 * data sets. A data set is an index of 16 words followed by row blocks and an end word. The same
 * worked example of three defects serves building, reading, truncation and damage tests, so a
 * change to it affects them all.
 */
#include "DefectPixelAbstractionLayer/Source/DpcFileOrbeno.h"
#include "DpcFileTestSupport.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <string>
#include <utility>
#include <vector>

using namespace QRV::DPC;
using namespace DpcFileTest;

namespace {

// The two messages separate a tag that is absent from a tag whose offset or size points outside
// the file.
const std::string TAG_NOT_FOUND = "The given tag could not be found. The file might be incompatible";
const std::string PAYLOAD_OUTSIDE = "The data set lies outside the file. The file might be incompatible";

// These are 52 bytes in front of the first info block. The patch positions and damaged byte
// positions further down depend on that length.
Bytes fileHeader()
{
    return {'P', 'T', 'Y', '1', 4, 0, 0, 0, 'D', 'P', 'C', '0',
            'F', 'C', 'O', '1', 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2,
            'D', 'C', 'T', '1', 4, 0, 0, 0, 2, 0, 0, 0,
            'D', 'F', 'M', 'T', 4, 0, 0, 0, 16, 0, 0, 0};
}

// orientationByte is the top byte of the orientation word (orientation in bits 30-31).
Bytes infoBlock(std::uint8_t index, std::uint32_t offset, std::uint32_t size, std::uint8_t orientationByte)
{
    // The block is 80 bytes long: the 72 in its second word counts what follows the first 8 bytes.
    // Its DSET tag stands at byte 20 and the fields of that tag start at byte 28.
    Bytes block = {'I', 'F', '0', '1', 72, 0, 0, 0, 'I', 'N', 'D', 'X', 4, 0, 0, 0, index, 0, 0, 0,
                   'D', 'S', 'E', 'T', 28, 0, 0, 0};
    // The offset counts from the end of the payload header, not from the start of the file, so the
    // first set has offset 0.
    append(block, le32(offset));
    append(block, le32(size));
    append(block, {0, 0, 0, orientationByte});
    append(block, {64, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    append(block, {'T', 'M', 'P', '1', 4, 0, 0, 0, 0x00, 0x00, 0xA0, 0x41});
    append(block, {'E', 'X', 'P', '1', 4, 0, 0, 0, 0x00, 0x00, 0x7A, 0x44});
    return block;
}

// The size is the sum of all sets behind it, without these 8 bytes: 46 for one example set, 184
// for four.
Bytes payloadHeader(std::uint32_t totalSize)
{
    Bytes bytes = {'P', 'D', 'A', '1'};
    append(bytes, le32(totalSize));
    return bytes;
}

// For 64 rows a slot covers 4 rows. Row 10 falls into slot 2 and its block starts at data word 0,
// row 40 into slot 10 with its block at word 4. Slots without a block repeat the value before
// them, which gives ten zeros and six fours.
Bytes exampleIndex()
{
    Bytes bytes = repeated(0, 10);
    append(bytes, repeated(4, 6));
    return bytes;
}

Bytes exampleNormalSet()
{
    Bytes set = exampleIndex();
    // 0x8000 marks a row, 0x4000 the first and last column of a run, a plain word is a single
    // pixel, and 0xC000 ends the set. So 0x800A is row 10, 0x4014 and 0x4018 are columns 20 to 24,
    // and 0x8028 is row 40.
    append(set, words({0x800A, 0x0005, 0x4014, 0x4018, 0x8028, 0x0003, 0xC000}));
    return set;
}

Bytes exampleMirroredSet()
{
    Bytes set = exampleIndex();
    // Rows count from the other end, 63 - 40 = 23 (0x17) and 63 - 10 = 53 (0x35), so the block of
    // row 40 now comes first. The column words are unchanged.
    append(set, words({0x8017, 0x0003, 0x8035, 0x0005, 0x4014, 0x4018, 0xC000}));
    return set;
}

Bytes exampleFileNone()
{
    Bytes file = fileHeader();
    append(file, infoBlock(0, 0, 46, 0x00));
    append(file, payloadHeader(46));
    append(file, exampleNormalSet());
    return file;
}

// Must match the data words of exampleNormalSet: a pixel and a run of five in row 10, and a pixel
// in row 40.
void addExampleDefects(DpcFileOrbeno& builder)
{
    builder.addSinglePixelDefect(5, 10);
    builder.addPixelRowDefect(20, 24, 10);
    builder.addSinglePixelDefect(3, 40);
}

Bytes exampleBuilt(ReverseCapability capability)
{
    DpcFileOrbeno builder(capability, 100, 64);
    addExampleDefects(builder);
    return builder.getRawData();
}

// The data words of the normal set, behind the index, as built for the given defects.
std::vector<std::uint16_t> dataWords(DpcFileOrbeno& builder)
{
    std::vector<std::uint16_t> set = builder.calculateDataSet(ReverseCapability::None);
    // Drops the 16 index words, so tests of the row blocks need not repeat the index.
    return std::vector<std::uint16_t>(set.begin() + 16, set.end());
}

// The width decides whether a run is reported as a full row, so it has to equal the width the file
// was built with.
std::string readBack(const Bytes& file, std::uint16_t width = 100, std::uint16_t height = 100)
{
    return describe(DpcFileOrbeno::getSensorDefectsListFromRawData(file, width, height));
}

std::string parse(const Bytes& block, std::uint16_t width = 100, std::uint16_t height = 100)
{
    return describe(DpcFileOrbeno::parseSensorDefectsFromDataBlock(block, width, height));
}

// Overwrites four bytes in place, lowest first. The position is not checked and must leave room
// for all four.
void patch32(Bytes& file, std::size_t position, std::uint32_t value)
{
    const Bytes bytes = le32(value);
    std::copy(bytes.begin(), bytes.end(), file.begin() + position);
}

// The 52 header bytes plus the place of the field within the first info block, so bytes 80 and 84.
// Changing fileHeader or infoBlock means changing these as well.
constexpr std::size_t DSET_OFFSET_FIELD = 52 + 28;
constexpr std::size_t DSET_SIZE_FIELD = 52 + 32;

} // namespace

TEST(DpcFileOrbenoTest, WorkedExampleByteForByte)
{
    const Bytes built = exampleBuilt(ReverseCapability::None);
    // 52 header bytes, an info block of 80, a payload header of 8 and a set of 46 make 186.
    // Checking the length first gives a clearer failure than two long byte lists.
    EXPECT_EQ(186u, built.size());
    EXPECT_EQ(exampleFileNone(), built);
}

TEST(DpcFileOrbenoTest, WorkedExampleWithMirrorsInBothAxes)
{
    // The four sets follow orientations 0 to 3, and each offset is 46 above the last. Orientation
    // 1 repeats the normal set, while 2 and 3 use the one with mirrored rows. In total 52 + 4 * 80
    // + 8 + 184 = 564 bytes.
    Bytes expected = fileHeader();
    append(expected, infoBlock(0, 0, 46, 0x00));
    append(expected, infoBlock(1, 46, 46, 0x40));
    append(expected, infoBlock(2, 92, 46, 0x80));
    append(expected, infoBlock(3, 138, 46, 0xC0));
    append(expected, payloadHeader(184));
    append(expected, exampleNormalSet());
    append(expected, exampleNormalSet());
    append(expected, exampleMirroredSet());
    append(expected, exampleMirroredSet());

    const Bytes built = exampleBuilt(ReverseCapability::XY);
    EXPECT_EQ(564u, built.size());
    EXPECT_EQ(expected, built);
}

TEST(DpcFileOrbenoTest, MirrorInXGivesThreeSetsNormalXAndXY)
{
    // Here the index in the block and the orientation part ways: the third block has index 2 but
    // orientation 3 (0xC0), because orientation 2 is left out.
    Bytes expected = fileHeader();
    append(expected, infoBlock(0, 0, 46, 0x00));
    append(expected, infoBlock(1, 46, 46, 0x40));
    append(expected, infoBlock(2, 92, 46, 0xC0));
    append(expected, payloadHeader(138));
    append(expected, exampleNormalSet());
    append(expected, exampleNormalSet());
    append(expected, exampleMirroredSet());

    EXPECT_EQ(expected, exampleBuilt(ReverseCapability::X));
}

// Without defects the set is still 34 bytes long, 32 for an index of zeros and 2 for the end word.
// The file is then 140 + 34 = 174 bytes and reads back as an empty list, not as an error.
TEST(DpcFileOrbenoTest, EmptyListIsOneSetOfIndexAndEndWord)
{
    Bytes expected = fileHeader();
    append(expected, infoBlock(0, 0, 34, 0x00));
    append(expected, payloadHeader(34));
    append(expected, repeated(0, 16));
    append(expected, words({0xC000}));

    DpcFileOrbeno builder(ReverseCapability::None, 100, 64);
    EXPECT_EQ(174u, builder.getSizeInBytes());
    EXPECT_EQ(expected, builder.getRawData());
    EXPECT_EQ("", readBack(expected));
}

TEST(DpcFileOrbenoTest, ConstructorChecks)
{
    struct Case
    {
        ReverseCapability capability;
        std::uint32_t width;
        std::uint32_t height;
        std::string error;
    };
    // The order of the checks is capability, width, height, as the rows with several bad values
    // show. Sizes are judged by their low 16 bits: 65536 counts as not set, and 65536 + 8 is
    // reported as 8. The smallest height is 16, one row for each index slot.
    const std::vector<Case> cases = {
        {ReverseCapability::Y, 100, 64, "Allowed capabilities are: Non, X, XY!"},
        {ReverseCapability::Y, 0, 0, "Allowed capabilities are: Non, X, XY!"},
        {ReverseCapability::None, 0, 64, "Width must be set!"},
        {ReverseCapability::None, 0, 0, "Width must be set!"},
        {ReverseCapability::XY, 65536, 64, "Width must be set!"},
        {ReverseCapability::None, 100, 0, "Height must be set!"},
        {ReverseCapability::X, 100, 65536, "Height must be set!"},
        {ReverseCapability::None, 100, 15, "Height must be at least 16 rows, but it is 15!"},
        {ReverseCapability::XY, 100, 65536 + 8, "Height must be at least 16 rows, but it is 8!"},
        {ReverseCapability::None, 1, 16, ""},
        {ReverseCapability::X, 100, 64, ""},
        {ReverseCapability::XY, 65535, 65535, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "capability " << c.capability << " " << c.width << " x " << c.height);
        EXPECT_EQ(c.error, errorOf([&c] { DpcFileOrbeno builder(c.capability, c.width, c.height); }));
    }
}

// Nothing is merged or dropped: the pixel at column 7 appears twice, and the run from 2 to 4 stays
// beside the pixel at 2. A run of one column keeps its two words, 0x4009 twice.
TEST(DpcFileOrbenoTest, RowsKeepEveryEntrySortedByFirstColumn)
{
    DpcFileOrbeno builder(ReverseCapability::None, 100, 64);
    builder.addSinglePixelDefect(7, 3);
    builder.addSinglePixelDefect(2, 3);
    builder.addSinglePixelDefect(7, 3);
    builder.addPixelRowDefect(2, 4, 3);
    builder.addPixelRowDefect(9, 9, 3);
    builder.addRowDefect(1);
    const std::vector<std::uint16_t> expected = {0x8001, 0x4000, 0x4063, 0x8003, 0x0002, 0x4002, 0x4004,
                                                 0x0007, 0x0007, 0x4009, 0x4009, 0xC000};
    EXPECT_EQ(expected, dataWords(builder));
}

TEST(DpcFileOrbenoTest, IndexRecordsFirstBlockOfEachSlotAndFillsGaps)
{
    // Height 40: 2 rows per slot; rows from 30 on share the last slot.
    DpcFileOrbeno builder(ReverseCapability::None, 100, 40);
    builder.addSinglePixelDefect(1, 0);
    builder.addSinglePixelDefect(1, 5);
    builder.addSinglePixelDefect(2, 5);
    builder.addSinglePixelDefect(1, 4);
    builder.addSinglePixelDefect(1, 39);
    builder.addSinglePixelDefect(1, 30);
    const std::vector<std::uint16_t> set = builder.calculateDataSet(ReverseCapability::None);
    const std::vector<std::uint16_t> index(set.begin(), set.begin() + 16);
    // Row 4 opens slot 2 at word 2, and row 5 shares the slot without replacing that value. Slots
    // 3 to 14 are gaps and repeat the 2. Row 30 opens slot 15 at word 7, after two, two and three
    // words, and row 39, which would be slot 19, is held at slot 15.
    const std::vector<std::uint16_t> expected = {0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 7};
    EXPECT_EQ(expected, index);
}

TEST(DpcFileOrbenoTest, DefectsOutsideTheSensorAreRefusedAndLeaveTheListUnchanged)
{
    const std::string outside = "lies outside the sensor of 100 x 64 pixels!";
    struct Case
    {
        std::function<void(DpcFileOrbeno&)> add;
        std::string error;
    };
    // Column 100 and row 64 are the first ones outside, and the last column of a run is included,
    // so 90 to 100 is refused. Column 16385 gets the message about the sensor, which shows that
    // the sensor bounds are checked before the storage limit.
    const std::vector<Case> cases = {
        {[](DpcFileOrbeno& b) { b.addSinglePixelDefect(100, 0); }, "The defect at x 100, y 0 " + outside},
        {[](DpcFileOrbeno& b) { b.addSinglePixelDefect(0, 64); }, "The defect at x 0, y 64 " + outside},
        {[](DpcFileOrbeno& b) { b.addSinglePixelDefect(16385, 1); }, "The defect at x 16385, y 1 " + outside},
        {[](DpcFileOrbeno& b) { b.addSinglePixelDefect(65535, 65535); },
         "The defect at x 65535, y 65535 " + outside},
        {[](DpcFileOrbeno& b) { b.addPixelRowDefect(90, 100, 3); }, "The defect from x 90 to 100 in row 3 " + outside},
        {[](DpcFileOrbeno& b) { b.addPixelRowDefect(0, 65535, 3); },
         "The defect from x 0 to 65535 in row 3 " + outside},
        {[](DpcFileOrbeno& b) { b.addPixelRowDefect(10, 9, 3); },
         "The defect from x 10 to 9 in row 3 ends before it starts!"},
        {[](DpcFileOrbeno& b) { b.addRowDefect(64); }, "The defect from x 0 to 99 in row 64 " + outside},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        DpcFileOrbeno builder(ReverseCapability::XY, 100, 64);
        addExampleDefects(builder);
        // The builder already holds the example when the bad defect is added. The comparison after
        // it shows that the refused call stored nothing and that the builder can still be used.
        EXPECT_EQ(c.error, errorOf([&] { c.add(builder); }));
        EXPECT_EQ(exampleBuilt(ReverseCapability::XY), builder.getRawData());
    }
}

// The two top bits of a word tell its kind, which leaves 14 bits for the coordinate. Column 16384
// is 0x4000 and would read as the start of a run at column 0, so it must be refused even where the
// sensor is wide enough.
TEST(DpcFileOrbenoTest, CoordinatesBeyondFourteenBitsAreRefusedOnWideSensors)
{
    DpcFileOrbeno builder(ReverseCapability::None, 20000, 20000);
    builder.addSinglePixelDefect(16383, 16383);
    EXPECT_EQ("The defect at x 16384, y 0 cannot be stored: coordinates end at 16383!",
              errorOf([&] { builder.addSinglePixelDefect(16384, 0); }));
    EXPECT_EQ("The defect at x 0, y 16385 cannot be stored: coordinates end at 16383!",
              errorOf([&] { builder.addSinglePixelDefect(0, 16385); }));
    // Row 16383 with its marker bit is 0xBFFF. The two refused defects left no words behind.
    const std::vector<std::uint16_t> expected = {0xBFFF, 0x3FFF, 0xC000};
    EXPECT_EQ(expected, dataWords(builder));
}

TEST(DpcFileOrbenoTest, BuildThenReadGivesBackPixelsPixelRowsAndRows)
{
    for (ReverseCapability capability : {ReverseCapability::None, ReverseCapability::X, ReverseCapability::XY})
    {
        SCOPED_TRACE(testing::Message() << "capability " << capability);
        DpcFileOrbeno builder(capability, 100, 64);
        builder.addRowDefect(63);
        builder.addPixelRowDefect(20, 24, 10);
        builder.addSinglePixelDefect(5, 10);
        builder.addSinglePixelDefect(99, 0);
        builder.addPixelRowDefect(0, 99, 12);
        builder.addPixelRowDefect(1, 99, 12);
        // The list comes back ordered by row and then by column, whatever the order of adding. The
        // run from 0 to 99 returns as a full row because it spans the width, while 1 to 99 stays a
        // run of 99 pixels. The result is the same for each capability, as only the first set is
        // read.
        EXPECT_EQ("P(99,0) P(5,10) PR(20,10,5) R(12) PR(1,12,99) R(63) ", readBack(builder.getRawData()));
    }
}

TEST(DpcFileOrbenoTest, ReaderDecodesTheWorkedExampleBytes)
{
    EXPECT_EQ("P(5,10) PR(20,10,5) P(3,40) ", readBack(exampleFileNone()));
    Bytes file = exampleFileNone();
    // A size of 34 leaves the index and one data word, the marker of row 10, and so no defect. A
    // size of 32 leaves the index alone, the smallest size the reader accepts.
    patch32(file, DSET_SIZE_FIELD, 34);
    EXPECT_EQ("", readBack(file));
    patch32(file, DSET_SIZE_FIELD, 32);
    EXPECT_EQ("", readBack(file));
}

TEST(DpcFileOrbenoTest, ParserQuirks)
{
    struct Case
    {
        const char* name;
        Bytes block;
        std::string expected;
    };
    // The block is passed without an index. Words before any marker belong to row 0, a run start
    // not followed by a second run word is dropped, and any word with both top bits set ends the
    // block, whatever its coordinate. A trailing odd byte is ignored.
    const std::vector<Case> cases = {
        {"marker after marker", words({0x8001, 0x8002, 0x0005, 0xC000}), "P(5,2) "},
        {"orphan run start before a pixel", words({0x8001, 0x4003, 0x0007, 0xC000}), "P(7,1) "},
        {"orphan run start before a marker", words({0x8001, 0x4003, 0x8002, 0x0004}), "P(4,2) "},
        {"words before the first marker", words({0x0003, 0x8001, 0x0004}), "P(3,0) P(4,1) "},
        {"run start as the last word", words({0x8001, 0x0002, 0x4003}), "P(2,1) "},
        {"run end in the last two bytes", words({0x8001, 0x4003, 0x4005}), ""},
        {"no end word", words({0x8001, 0x0002}), "P(2,1) "},
        {"odd trailing byte", Bytes{0x01, 0x80, 0x02, 0x00, 0x07}, "P(2,1) "},
        {"words after the end", words({0x8001, 0xC000, 0x0002}), ""},
        {"end word with a coordinate", words({0x8001, 0xC005, 0x0002}), ""},
        {"run as wide as the sensor", words({0x8001, 0x4000, 0x4063, 0xC000}), "R(1) "},
        {"shorter run", words({0x8001, 0x4005, 0x4008, 0xC000}), "PR(5,1,4) "},
        {"empty block", Bytes{}, ""},
        {"single byte", Bytes{0x05}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, parse(c.block));
    }
}

TEST(DpcFileOrbenoTest, FindBlockTriesMultiplesOfFourUpToSizeMinusEight)
{
    struct Case
    {
        std::size_t size;
        std::size_t tagAt;
        std::int64_t expected;
    };
    // In 12 bytes the last position tried is 4, so a tag at 8 is missed there but found in 13
    // bytes. A tag at 2 is missed because it is not on a multiple of four. The value -1 stands for
    // the error, which the function raises instead of returning a position.
    const std::vector<Case> cases = {
        {12, 4, 4}, {13, 8, 8}, {12, 8, -1}, {16, 2, -1}, {8, 0, 0}, {16, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " tag at " << c.tagAt);
        Bytes bytes(c.size, 0);
        const Bytes tag = {'D', 'S', 'E', 'T'};
        std::copy(tag.begin(), tag.end(), bytes.begin() + c.tagAt);
        auto buffer = boost::make_shared<DataHelper>(bytes, true);
        if (c.expected < 0)
        {
            // The tag is given as a number read lowest byte first: 0x54455344 is 44 53 45 54 in
            // the file, the letters DSET.
            EXPECT_EQ(TAG_NOT_FOUND, errorOf([&] { DpcFileOrbeno::findBlock(buffer, 0x54455344, 0); }));
        }
        else
        {
            EXPECT_EQ(static_cast<std::uint32_t>(c.expected), DpcFileOrbeno::findBlock(buffer, 0x54455344, 0));
        }
    }
}

TEST(DpcFileOrbenoTest, CorruptFilesGiveTheIncompatibleError)
{
    const Bytes good = exampleFileNone();
    struct Case
    {
        const char* name;
        std::function<void(Bytes&)> corrupt;
        std::string error;
    };
    // Positions 72 and 132 are the first letters of the DSET and PDA1 tags. The 12-byte file has a
    // DSET tag but no payload tag and still reports the data set as outside, so the fields are
    // checked before the payload tag is looked for. Sizes of 47 and 31 lie one beyond each end of
    // the accepted range.
    const std::vector<Case> cases = {
        {"empty", [](Bytes& f) { f.clear(); }, TAG_NOT_FOUND},
        {"seven bytes", [](Bytes& f) { f.resize(7); }, TAG_NOT_FOUND},
        {"header only", [](Bytes& f) { f.resize(52); }, TAG_NOT_FOUND},
        {"no payload tag", [](Bytes& f) { f[132] = 'X'; }, TAG_NOT_FOUND},
        {"no set tag", [](Bytes& f) { f[72] = 'X'; }, TAG_NOT_FOUND},
        {"set tag with its fields cut off", [](Bytes& f) { f = {0, 0, 0, 0, 'D', 'S', 'E', 'T', 0, 0, 0, 0}; },
         PAYLOAD_OUTSIDE},
        {"offset past the end", [](Bytes& f) { patch32(f, DSET_OFFSET_FIELD, 1000); }, PAYLOAD_OUTSIDE},
        {"size one past the end", [](Bytes& f) { patch32(f, DSET_SIZE_FIELD, 47); }, PAYLOAD_OUTSIDE},
        {"offset and size wrapping",
         [](Bytes& f) {
             // In 32 bits 0xFFFFFFF0 + 0x40 wraps to 0x30, which would look like a position inside
             // the file. The range check has to hold without that overflow.
             patch32(f, DSET_OFFSET_FIELD, 0xFFFFFFF0u);
             patch32(f, DSET_SIZE_FIELD, 0x40);
         },
         PAYLOAD_OUTSIDE},
        {"size of all ones", [](Bytes& f) { patch32(f, DSET_SIZE_FIELD, 0xFFFFFFFFu); }, PAYLOAD_OUTSIDE},
        {"size zero", [](Bytes& f) { patch32(f, DSET_SIZE_FIELD, 0); }, PAYLOAD_OUTSIDE},
        {"size below the index", [](Bytes& f) { patch32(f, DSET_SIZE_FIELD, 31); }, PAYLOAD_OUTSIDE},
        {"cut in the last word", [](Bytes& f) { f.pop_back(); }, PAYLOAD_OUTSIDE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes file = good;
        c.corrupt(file);
        EXPECT_EQ(c.error, errorOf([&] { DpcFileOrbeno::getSensorDefectsListFromRawData(file, 100, 100); }));
    }
}

TEST(DpcFileOrbenoTest, EveryTruncationAndEveryByteValueIsReadSafely)
{
    // Only the first set is read: a file cut behind it still reads, one cut before it fails.
    const std::vector<std::pair<Bytes, std::size_t>> files = {{exampleFileNone(), 186},
                                                              {exampleBuilt(ReverseCapability::XY), 60 + 320 + 46}};
    // The number beside each file is the shortest length that still reads. With XY it is 60 bytes
    // for both headers, 320 for four info blocks and 46 for the first set, so 426 of 564 bytes.
    // The file with one set needs all of its 186.
    for (const auto& entry : files)
    {
        const Bytes& file = entry.first;
        for (std::size_t length = 0; length < file.size(); ++length)
        {
            const Bytes cut(file.begin(), file.begin() + length);
            std::string read;
            const std::string error = errorOf([&] { read = readBack(cut); });
            // Too short a file must give one of the two known messages. An empty error would mean
            // that a defect list was read from a cut set.
            if (length < entry.second)
            {
                EXPECT_TRUE(error == TAG_NOT_FOUND || error == PAYLOAD_OUTSIDE) << "length " << length << ": " << error;
            }
            else
            {
                EXPECT_EQ("P(5,10) PR(20,10,5) P(3,40) ", read) << "length " << length;
            }
        }
        // Changes one byte at a time to values at the edges of the byte range, including those
        // that set or clear the top bit.
        for (std::size_t position = 0; position < file.size(); ++position)
        {
            for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF})
            {
                Bytes damaged = file;
                damaged[position] = value;
                const std::string error =
                    errorOf([&] { DpcFileOrbeno::getSensorDefectsListFromRawData(damaged, 100, 100); });
                // The defects themselves are not compared, because a changed byte can still form a
                // readable file with other coordinates. What counts is that the reader returns or
                // raises one of the known messages.
                EXPECT_TRUE(error.empty() || error == TAG_NOT_FOUND || error == PAYLOAD_OUTSIDE
                            || endsWith(error, DAMAGED))
                    << "position " << position << ": " << error;
            }
        }
    }
}
