/*
 * Checks DpcFileTuvoU in both directions: defects added to a builder must give exact file bytes,
 * and file bytes must read back as the same defects. A file here is a 12-byte header, a 32-byte
 * info block of 16 entries and a data set. Capability X appends a set with mirrored columns; XY
 * further appends a second info block and the two sets with mirrored rows. The expected bytes are
 * written out by hand rather than taken from the builder, and the damaged files are made by
 * cutting or overwriting good ones.
 */
#include "DefectPixelAbstractionLayer/Source/DpcFileTuvoU.h"
#include "DpcFileTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QRV::DPC;
using namespace DpcFileTest;

namespace {

// The total size starts at byte 4 and the size of one data set at byte 8. Their upper bytes are
// fixed at zero here, so this helper serves files and sets below 256 bytes.
Bytes header(std::uint8_t totalSize, std::uint8_t setSize)
{
    return {0x02, 0x00, 0x04, 0x00, totalSize, 0x00, 0x00, 0x00, setSize, 0x00, 0x20, 0x00};
}

Bytes entries(std::initializer_list<std::uint16_t> values)
{
    return words(values);
}

// At height 64 a slot covers 64 / 16 = 4 rows, so row 10 lies in slot 2 and row 40 in slot 10. Row
// 10 opens the set and gets 0; row 40 starts at the fifth word and gets 2. A slot without defects
// repeats the entry before it.
const Bytes NORMAL_INFO = entries({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2});
// Mirrored, row 10 becomes 53 in slot 13 and row 40 becomes 23 in slot 5. Row 53 still comes first
// in the data, so the entry falls back from 2 to 0 at slot 13.
const Bytes MIRRORED_INFO = entries({0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0});
// 0x8000 marks a row number, a bare value is a single column, two words with 0x4000 are the first
// and last column of a run, and 0xC000 ends the set. 0x800A, 0x0005, 0x4014, 0x4018 is row 10 with
// pixel 5 and the run 20 to 24.
const Bytes NORMAL_SET = words({0x800A, 0x0005, 0x4014, 0x4018, 0x8028, 0x0003, 0xC000});
// Columns mirror as 99 - x: 5 becomes 94 (0x5E), and the run 20 to 24 becomes 79 to 75, written in
// that falling order.
const Bytes X_SET = words({0x800A, 0x005E, 0x404F, 0x404B, 0x8028, 0x0060, 0xC000});
// Rows mirror as 63 - y: 10 becomes 53 (0x35) and 40 becomes 23 (0x17). The rows are not sorted
// again, so they now descend.
const Bytes Y_SET = words({0x8035, 0x0005, 0x4014, 0x4018, 0x8017, 0x0003, 0xC000});
const Bytes XY_SET = words({0x8035, 0x005E, 0x404F, 0x404B, 0x8017, 0x0060, 0xC000});

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
    {
        append(bytes, part);
    }
    return bytes;
}

// A pixel row is added as first column, last column, row, while describe prints column, row,
// width: (20, 24, 10) reads back as PR(20,10,5).
Bytes exampleBuilt(ReverseCapability capability)
{
    DpcFileTuvoU builder(capability, 100, 64);
    builder.addSinglePixelDefect(5, 10);
    builder.addPixelRowDefect(20, 24, 10);
    builder.addSinglePixelDefect(3, 40);
    return builder.getRawData();
}

// The default height of 100 is larger than the 64 rows most files here are built for; the reader
// takes the sensor size from these arguments.
std::string readBack(const Bytes& file, std::uint16_t width = 100, std::uint16_t height = 100)
{
    return describe(DpcFileTuvoU::getSensorDefectsListFromRawData(file, width, height));
}

// The 16 info entries at the given byte position of a file.
Bytes infoAt(const Bytes& file, std::size_t position)
{
    return Bytes(file.begin() + position, file.begin() + position + 32);
}

} // namespace

TEST(DpcFileTuvoUTest, WorkedExampleByteForByte)
{
    const Bytes none = concat({header(58, 14), NORMAL_INFO, NORMAL_SET});
    const Bytes x = concat({header(72, 14), NORMAL_INFO, NORMAL_SET, X_SET});
    const Bytes xy = concat({header(132, 14), NORMAL_INFO, NORMAL_SET, X_SET, MIRRORED_INFO, Y_SET, XY_SET});
    // 12 + 32 + 14 = 58 bytes, another set of 14 makes 72, and the second info block with two more
    // sets makes 132. The set size in the header stays 14 in all three.
    EXPECT_EQ(58u, none.size());
    EXPECT_EQ(72u, x.size());
    EXPECT_EQ(132u, xy.size());

    EXPECT_EQ(none, exampleBuilt(ReverseCapability::None));
    EXPECT_EQ(x, exampleBuilt(ReverseCapability::X));
    EXPECT_EQ(xy, exampleBuilt(ReverseCapability::XY));
}

TEST(DpcFileTuvoUTest, EmptyListWithoutReversal)
{
    // Without defects the set still holds its end word, so the file has 12 + 32 + 2 = 46 bytes.
    const Bytes expected = concat({header(46, 2), Bytes(32, 0), words({0xC000})});
    DpcFileTuvoU builder(ReverseCapability::None, 100, 64);
    EXPECT_EQ(expected, builder.getRawData());
    EXPECT_EQ(46u, builder.getSizeInBytes());
    EXPECT_EQ("", readBack(expected));
}

TEST(DpcFileTuvoUTest, ConstructorChecks)
{
    struct Case
    {
        ReverseCapability capability;
        std::uint32_t width;
        std::uint32_t height;
        std::string error;
    };
    // An empty error means that construction succeeds. 65536 is the first height that 16 bits
    // cannot hold, and 16 is the smallest that gives each of the 16 slots a row.
    const std::vector<Case> cases = {
        {ReverseCapability::Y, 100, 64, "Allowed capabilities are: Non, X, XY!"},
        {ReverseCapability::X, 0, 64, "Width must be set!"},
        {ReverseCapability::XY, 100, 65536, "Height must be set!"},
        {ReverseCapability::XY, 100, 15, "Height must be at least 16 rows, but it is 15!"},
        {ReverseCapability::XY, 100, 16, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "capability " << c.capability << " " << c.width << " x " << c.height);
        EXPECT_EQ(c.error, errorOf([&c] { DpcFileTuvoU builder(c.capability, c.width, c.height); }));
    }
}

TEST(DpcFileTuvoUTest, WholeRowInTheMirroredSetRunsFromTheRightEdge)
{
    DpcFileTuvoU builder(ReverseCapability::X, 100, 64);
    builder.addRowDefect(5);
    const Bytes file = builder.getRawData();
    // The normal set takes four words (row, first column, last column, end), so the mirrored one
    // starts 8 bytes after it. There the run goes from 99 (0x63) down to 0.
    const Bytes xSet(file.begin() + 44 + 8, file.end());
    EXPECT_EQ(words({0x8005, 0x4063, 0x4000, 0xC000}), xSet);
    EXPECT_EQ("R(5) ", readBack(file));
}

TEST(DpcFileTuvoUTest, InfoEntryPointsToTheFirstRowOfASlotInDataOrder)
{
    // Rows 8 and 9 share slot 2; mirrored they are 55 and 54 in slot 13, and 55 comes first.
    DpcFileTuvoU builder(ReverseCapability::XY, 100, 64);
    builder.addSinglePixelDefect(1, 0);
    builder.addSinglePixelDefect(1, 8);
    builder.addSinglePixelDefect(1, 9);
    const Bytes file = builder.getRawData();
    // Three rows of two words each and the end word: 7 words.
    const std::size_t setBytes = 14;
    EXPECT_EQ(entries({0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), infoAt(file, 12));
    // The second info block follows the first header, info block and two sets: 44 + 28 = 72.
    const std::size_t yInfo = 44 + 2 * setBytes;
    EXPECT_EQ(entries({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0}), infoAt(file, yInfo));
    EXPECT_EQ(words({0x803F, 0x0001, 0x8037, 0x0001, 0x8036, 0x0001, 0xC000}),
              Bytes(file.begin() + yInfo + 32, file.begin() + yInfo + 32 + setBytes));
}

TEST(DpcFileTuvoUTest, RowsBehindTheLastFullSlotGetNoInfoEntry)
{
    // Height 100: 6 rows per slot, rows 96 to 99 fall in slot 16.
    DpcFileTuvoU builder(ReverseCapability::XY, 100, 100);
    builder.addSinglePixelDefect(1, 6);
    builder.addSinglePixelDefect(1, 50);
    builder.addSinglePixelDefect(1, 97);
    builder.addSinglePixelDefect(1, 99);
    const Bytes file = builder.getRawData();
    const std::size_t setBytes = 18;
    EXPECT_EQ(words({0x8006, 0x0001, 0x8032, 0x0001, 0x8061, 0x0001, 0x8063, 0x0001, 0xC000}),
              Bytes(file.begin() + 44, file.begin() + 44 + setBytes));
    // Rows 97 and 99 are in the data, but no entry leads to them: slots 9 to 15 repeat the 1 of
    // row 50 in slot 8.
    EXPECT_EQ(entries({0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}), infoAt(file, 12));
    // Mirrored: 93 in slot 15, 49 in slot 8, 2 and 0 in slot 0.
    EXPECT_EQ(entries({2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 0}), infoAt(file, 44 + 2 * setBytes));
    EXPECT_EQ("P(1,6) P(1,50) P(1,97) P(1,99) ", readBack(file));
}

TEST(DpcFileTuvoUTest, DefectAtTheEdgeIsRefusedBeforeItCanMirror)
{
    // Mirroring computes 99 - x and 63 - y, so column 100 or row 64 would fall below zero. Hence
    // the check when a defect is added.
    DpcFileTuvoU builder(ReverseCapability::XY, 100, 64);
    EXPECT_EQ("The defect at x 100, y 3 lies outside the sensor of 100 x 64 pixels!",
              errorOf([&] { builder.addSinglePixelDefect(100, 3); }));
    EXPECT_EQ("The defect from x 98 to 100 in row 3 lies outside the sensor of 100 x 64 pixels!",
              errorOf([&] { builder.addPixelRowDefect(98, 100, 3); }));
    EXPECT_EQ("The defect at x 0, y 64 lies outside the sensor of 100 x 64 pixels!",
              errorOf([&] { builder.addSinglePixelDefect(0, 64); }));
    // The last valid corner mirrors to column 0 and row 0. The refused defects must have left
    // nothing behind, as the file holds this pixel alone: 76 bytes of header and info blocks plus
    // four sets of 6.
    builder.addSinglePixelDefect(99, 63);
    const Bytes file = builder.getRawData();
    EXPECT_EQ(concat({header(76 + 8 * 3, 6), Bytes(32, 0), words({0x803F, 0x0063, 0xC000}),
                      words({0x803F, 0x0000, 0xC000}), Bytes(32, 0), words({0x8000, 0x0063, 0xC000}),
                      words({0x8000, 0x0000, 0xC000})}),
              file);
}

TEST(DpcFileTuvoUTest, DataSetSizeMustFitTheSixteenBitHeaderWord)
{
    // Columns up to 16383 (0x3FFF) leave the two top bits of a data word free for its marks.
    DpcFileTuvoU builder(ReverseCapability::None, 16384, 64);
    for (std::uint16_t x = 0; x < 16384; ++x)
    {
        builder.addSinglePixelDefect(x, 0);
    }
    for (std::uint16_t x = 0; x < 16380; ++x)
    {
        builder.addSinglePixelDefect(x, 1);
    }
    // 16385 + 16381 words and the end word: 65534 bytes; a new row adds two words.
    const Bytes file = builder.getRawData();
    // Must stop the test on a mismatch, because the next lines index into the file.
    ASSERT_EQ(44u + 65534u, file.size());
    EXPECT_EQ(0xFE, file[8]);
    EXPECT_EQ(0xFF, file[9]);
    EXPECT_EQ(16384u + 16380u, DpcFileTuvoU::getSensorDefectsListFromRawData(file, 16384, 64).size());

    // Adding still succeeds; the limit is checked when the file is built. 65534 + 4 = 65538.
    builder.addSinglePixelDefect(0, 2);
    EXPECT_EQ("The defect list needs 65538 bytes per data set, but the file holds at most 65535 bytes!",
              errorOf([&] { builder.getRawData(); }));
}

TEST(DpcFileTuvoUTest, BuildThenReadGivesBackTheNormalSet)
{
    DpcFileTuvoU builder(ReverseCapability::XY, 100, 64);
    builder.addRowDefect(63);
    builder.addPixelRowDefect(20, 24, 10);
    builder.addSinglePixelDefect(5, 10);
    builder.addPixelRowDefect(1, 99, 12);
    // The defects come back sorted by row and then column, whatever the order of adding. The run
    // from 1 to 99 misses column 0 and so stays a PR instead of becoming an R.
    EXPECT_EQ("P(5,10) PR(20,10,5) PR(1,12,99) R(63) ", readBack(builder.getRawData()));
}

TEST(DpcFileTuvoUTest, ReaderEdgeCases)
{
    const Bytes example = concat({header(58, 14), NORMAL_INFO, NORMAL_SET});
    EXPECT_EQ("P(5,10) PR(20,10,5) P(3,40) ", readBack(example));

    struct Case
    {
        const char* name;
        Bytes file;
        std::string expected;
    };
    Bytes tooLarge = example;
    // One byte more than the file has left: the reader must return an empty list rather than read
    // past the end or throw.
    tooLarge[8] = 15;
    Bytes allOnes = example;
    allOnes[8] = 0xFF;
    allOnes[9] = 0xFF;
    Bytes zero = example;
    zero[8] = 0;
    Bytes shortSet = example;
    // Five bytes hold two whole words, row 10 and pixel 5. The odd byte is dropped, and the
    // missing end word does not matter.
    shortSet[8] = 5;
    const std::vector<Case> cases = {
        {"empty", Bytes{}, ""},
        {"nine bytes", Bytes(example.begin(), example.begin() + 9), ""},
        {"header only", Bytes(example.begin(), example.begin() + 12), ""},
        {"size word one too large", tooLarge, ""},
        {"size word of all ones", allOnes, ""},
        {"size word zero", zero, ""},
        {"odd size word", shortSet, "P(5,10) "},
        {"cut in the last word", Bytes(example.begin(), example.end() - 1), ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, readBack(c.file));
    }
}

TEST(DpcFileTuvoUTest, EveryTruncationAndEveryByteValueIsReadSafely)
{
    const Bytes file = exampleBuilt(ReverseCapability::XY);
    for (std::size_t length = 0; length < file.size(); ++length)
    {
        const Bytes cut(file.begin(), file.begin() + length);
        // The normal set ends at byte 58. From there on the result is complete, even though the
        // header still announces 132 bytes.
        EXPECT_EQ(length < 58 ? "" : "P(5,10) PR(20,10,5) P(3,40) ", readBack(cut)) << "length " << length;
    }
    for (std::size_t position = 0; position < file.size(); ++position)
    {
        for (std::uint8_t value : {0x00, 0x01, 0x7F, 0x80, 0xFF})
        {
            Bytes damaged = file;
            damaged[position] = value;
            // A damaged data word may be refused as off the sensor; nothing else may fail.
            const std::string error = errorOf([&] { readBack(damaged); });
            EXPECT_TRUE(error.empty() || endsWith(error, DAMAGED)) << "position " << position << ": " << error;
        }
    }
}
