/*
 * Pins down the binary layout of the correction files byte by byte, together with the coordinate
 * encoding and the bit packing that feed them. The files are chains of chunks, each with a
 * four-character tag, a little-endian 32-bit payload length and the payload. Whole files are
 * compared with literal tables where the content is small, and other tests read single words at
 * computed positions. Those positions build on a 52-byte header of PTY1 (12), FCO1 (16), DCT1 (12)
 * and DFMT (12), so a change to an early chunk shifts the later ones.
 */
#include "DefectPixelAbstractionLayer/Source/GenericFileFormat.h"
#include "QRVTools/src/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

using namespace QRV::GFF;

namespace {

// Pixels (x 5, y 10) and (x 3, y 40) of a 100 x 64 sensor, taken at gain 2.5, 20 degrees, 10000 us.
const Bytes WORKED_EXAMPLE = {
    0x50, 0x54, 0x59, 0x31, 0x04, 0x00, 0x00, 0x00, 0x44, 0x50, 0x43, 0x31,             // "PTY1" 4 "DPC1"
    0x46, 0x43, 0x4F, 0x31, 0x08, 0x00, 0x00, 0x00,                                     // "FCO1" 8
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,                                     //   0x0200000000000000
    0x44, 0x43, 0x54, 0x31, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,             // "DCT1" 4 3
    0x44, 0x46, 0x4D, 0x54, 0x04, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00,             // "DFMT" 4 17
    0x49, 0x46, 0x30, 0x31, 0x54, 0x00, 0x00, 0x00,                                     // "IF01" 84
    0x49, 0x4E, 0x44, 0x58, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             //   "INDX" 4 0
    0x44, 0x53, 0x45, 0x54, 0x1C, 0x00, 0x00, 0x00,                                     //   "DSET" 28
    0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,             //     offset 0, size 8, 0
    0x40, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00,                                     //     height 64, width 100
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                                     //     0, 0
    0x54, 0x4D, 0x50, 0x31, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0xA0, 0x41,             //   "TMP1" 4 20.0f
    0x41, 0x47, 0x41, 0x4E, 0x04, 0x00, 0x00, 0x00, 0xA8, 0x61, 0x00, 0x00,             //   "AGAN" 4 25000
    0x45, 0x58, 0x50, 0x31, 0x04, 0x00, 0x00, 0x00, 0x00, 0x40, 0x1C, 0x46,             //   "EXP1" 4 10000.0f
    0x50, 0x44, 0x41, 0x31, 0x0C, 0x00, 0x00, 0x00,                                     // "PDA1" 12
    0x0A, 0x40, 0x05, 0x00, 0x28, 0x40, 0x03, 0x00, 0x00, 0xC0, 0x00, 0xC0,             //   records, end marker
};

// Reads little-endian, so a tag appears reversed in hex: the bytes 50 54 59 31 give 0x31595450.
// The use of at() turns a position past the end into an exception.
std::uint32_t wordAt(const Bytes& bytes, std::size_t position)
{
    return static_cast<std::uint32_t>(bytes.at(position)) | static_cast<std::uint32_t>(bytes.at(position + 1)) << 8
           | static_cast<std::uint32_t>(bytes.at(position + 2)) << 16
           | static_cast<std::uint32_t>(bytes.at(position + 3)) << 24;
}

} // namespace

TEST(GenericFileFormatTest, WorkedExampleByteForByte)
{
    // Pairs are row first, then column. Row 10 is stored as 0x400A, which gives 0A 40, and column
    // 5 as 05 00; the last four bytes are the end marker.
    const Bytes set = CoordsToVector({{10, 5}, {40, 3}});
    EXPECT_EQ((Bytes{0x0A, 0x40, 0x05, 0x00, 0x28, 0x40, 0x03, 0x00, 0x00, 0xC0, 0x00, 0xC0}), set);

    // The height comes before the width here, as it does in the DSET chunk.
    const Bytes file = CreateFileDpcQuorralPro(set, 64, 100, 2.5f, 20.0f, 10000.0f, 0);
    // The header takes 52 bytes, IF01 8 + 84, and PDA1 8 + 12, which makes 164. Checking the
    // table's own size first separates a typing slip in it from a wrong file.
    ASSERT_EQ(164u, WORKED_EXAMPLE.size());
    EXPECT_EQ(WORKED_EXAMPLE, file);
}

TEST(GenericFileFormatTest, EmptyDataSetGives152Bytes)
{
    // DSET holds the set's length less the 4-byte end marker. A set with no bytes at all, not even
    // a marker, gives 0 - 4, which wraps to FC FF FF FF. The total is 52 + 92 + 8 = 152.
    const Bytes expected = {
        0x50, 0x54, 0x59, 0x31, 0x04, 0x00, 0x00, 0x00, 0x44, 0x50, 0x43, 0x31,         // "PTY1" 4 "DPC1"
        0x46, 0x43, 0x4F, 0x31, 0x08, 0x00, 0x00, 0x00,                                 // "FCO1" 8
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
        0x44, 0x43, 0x54, 0x31, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,         // "DCT1" 4 3
        0x44, 0x46, 0x4D, 0x54, 0x04, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00,         // "DFMT" 4 17
        0x49, 0x46, 0x30, 0x31, 0x54, 0x00, 0x00, 0x00,                                 // "IF01" 84
        0x49, 0x4E, 0x44, 0x58, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,         //   "INDX" 4 0
        0x44, 0x53, 0x45, 0x54, 0x1C, 0x00, 0x00, 0x00,                                 //   "DSET" 28
        0x00, 0x00, 0x00, 0x00, 0xFC, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,         //     0, 2^32 - 4, 0
        0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00,                                 //     1024, 1280
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x54, 0x4D, 0x50, 0x31, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,         //   "TMP1" 4 0.0f
        0x41, 0x47, 0x41, 0x4E, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,         //   "AGAN" 4 0
        0x45, 0x58, 0x50, 0x31, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,         //   "EXP1" 4 0.0f
        0x50, 0x44, 0x41, 0x31, 0x00, 0x00, 0x00, 0x00,                                 // "PDA1" 0
    };
    ASSERT_EQ(152u, expected.size());
    EXPECT_EQ(expected, CreateFileDpcQuorralPro(Bytes{}, 1024, 1280, 0.0f, 0.0f, 0.0f, 0));
}

TEST(GenericFileFormatTest, CoordsToVectorTable)
{
    struct Case
    {
        std::vector<RowColumnPair> pairs;
        Bytes expected;
    };
    // Without pairs the end marker alone remains. Row 0xFFFF keeps 0x3FFF and gains the row flag
    // 0x4000, giving 0x7FFF; column 0x4005 loses its high bit and becomes 5. Row 16384 wraps to 0,
    // while 16383 is the largest value that survives.
    const std::vector<Case> cases = {
        {{}, {0x00, 0xC0, 0x00, 0xC0}},
        // Low 14 bits only; the order of the pairs is kept.
        {{{0xFFFF, 0x4005}, {1, 2}}, {0xFF, 0x7F, 0x05, 0x00, 0x01, 0x40, 0x02, 0x00, 0x00, 0xC0, 0x00, 0xC0}},
        {{{16384, 16383}}, {0x00, 0x40, 0xFF, 0x3F, 0x00, 0xC0, 0x00, 0xC0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pairs " << c.pairs.size());
        EXPECT_EQ(c.expected, CoordsToVector(c.pairs));
    }
}

TEST(GenericFileFormatTest, OrbenoVariantHasNoGainAndItsOwnCodes)
{
    const Bytes set = {0x01, 0x40, 0x02, 0x00, 0x00, 0xC0, 0x00, 0xC0};
    const Bytes file = CreateFileDpcOrbeno(set, 10, 20, 1.0f, 2.0f, 0x1234);
    // IF01 takes 80 bytes here, 8 + 72, which is 12 less than in the other format because there is
    // no AGAN chunk.
    ASSERT_EQ(52u + 80u + 8u + set.size(), file.size());
    // FCO1 starts at 12 and its payload at 20. The 64-bit value is stored low word first, so the
    // caller's number fills this word and the constant part the next one.
    EXPECT_EQ(0x1234u, wordAt(file, 20));
    EXPECT_EQ(0x02000000u, wordAt(file, 24));
    EXPECT_EQ(2u, wordAt(file, 36));  // DCT1
    EXPECT_EQ(16u, wordAt(file, 48)); // DFMT
    EXPECT_EQ(0x31304649u, wordAt(file, 52));
    EXPECT_EQ(72u, wordAt(file, 56));
    EXPECT_EQ(0x31505845u, wordAt(file, 120)); // "EXP1" follows "TMP1" directly
    // The value 1.0f, the temperature, in the TMP1 chunk that starts at 108.
    EXPECT_EQ(0x3F800000u, wordAt(file, 116));
    // The value 2.0f, the exposure time, in the EXP1 chunk that starts at 120.
    EXPECT_EQ(0x40000000u, wordAt(file, 128));
    // The tag "PDA1", directly after the EXP1 payload.
    EXPECT_EQ(0x31414450u, wordAt(file, 132));
}

TEST(GenericFileFormatTest, SeveralDataSetsFollowEachOther)
{
    const Bytes first = CoordsToVector({{1, 1}, {2, 2}});
    const Bytes second = CoordsToVector({{3, 3}});
    const Bytes file = CreateFileDpcQuorralPro(std::vector<Bytes>{first, second}, 8, 16, 1.0f, 20.0f, 100.0f, 0);
    // Each data set brings an IF01 chunk of 92 bytes, but all sets share one PDA1 chunk.
    ASSERT_EQ(52u + 2 * 92u + 8u + first.size() + second.size(), file.size());
    // The second IF01 begins at 144, after the header and the first IF01. Its INDX value lies 16
    // bytes in, after two chunk headers.
    const std::size_t secondInfo = 52 + 92;
    EXPECT_EQ(84u, wordAt(file, secondInfo + 4));
    EXPECT_EQ(1u, wordAt(file, secondInfo + 16));                // INDX
    EXPECT_EQ(first.size(), wordAt(file, secondInfo + 28));      // offset within PDA1
    // The first set has 12 bytes and the second 8, so the second entry holds offset 12 and size 4.
    // The offset counts the first set's end marker, whereas the size leaves out its own.
    EXPECT_EQ(second.size() - 4, wordAt(file, secondInfo + 32)); // size without end marker
    const std::size_t pda = 52 + 2 * 92;
    EXPECT_EQ(first.size() + second.size(), wordAt(file, pda + 4));
    Bytes payload(file.begin() + static_cast<std::ptrdiff_t>(pda + 8), file.end());
    Bytes expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    // The sets are joined unchanged, each still with its own end marker.
    EXPECT_EQ(expected, payload);
}

TEST(GenericFileFormatTest, GainIsStoredAsTruncatedTenThousandths)
{
    struct Case
    {
        float gain;
        std::uint32_t agan;
    };
    // 0.00005 is half a ten-thousandth and becomes 0, which shows that the fraction is cut off and
    // not rounded up. 400000 gives 4000000000, which fits an unsigned 32-bit field but not a
    // signed one.
    const std::vector<Case> cases = {{2.5f, 25000u}, {0.00005f, 0u}, {0.0f, 0u}, {400000.0f, 4000000000u}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "gain " << c.gain);
        const Bytes file = CreateFileDpcQuorralPro(Bytes{}, 1, 1, c.gain, 0.0f, 0.0f, 0);
        // Checks for the tag "AGAN" first, so that a shifted layout fails here and is not mistaken
        // for a wrong gain. The sum skips the header, the IF01 header, INDX, DSET and TMP1, and
        // gives 120.
        ASSERT_EQ(0x4E414741u, wordAt(file, 52 + 8 + 12 + 36 + 12));
        EXPECT_EQ(c.agan, wordAt(file, 52 + 8 + 12 + 36 + 12 + 8));
    }
}

TEST(GenericFileFormatTest, GainOutsideTheStoredRangeIsRefused)
{
    // 429496.75 gives ten-thousandths that round to exactly 2^32 in single precision, one past the field.
    const std::vector<float> gains = {-1.0f, -0.00001f, std::numeric_limits<float>::quiet_NaN(), 429496.75f, 429497.0f,
                                      1e30f, std::numeric_limits<float>::infinity()};
    // The value -0.00001 is refused although it would truncate to 0, so the sign has to be checked
    // before the conversion. NaN fails every ordered comparison, so a plain "too small or too
    // large" test would let it through.
    for (float gain : gains)
    {
        SCOPED_TRACE(testing::Message() << "gain " << gain);
        EXPECT_THROW(CreateFileDpcQuorralPro(Bytes{}, 1, 1, gain, 0.0f, 0.0f, 0), QRV::System::Exception);
        NucData nuc{};
        nuc.gain = gain;
        // The other writer must refuse the same gains, since it stores them in the same kind of
        // field.
        EXPECT_THROW(CreateFileNucQuorralPro({nuc}, 0), QRV::System::Exception);
    }
}

TEST(GenericFileFormatTest, NucFileByteForByte)
{
    NucData nuc{};
    nuc.dsetValues[0] = 1;
    nuc.dsetValues[1] = 2;
    nuc.dsetValues[2] = 3;
    nuc.dsetValues[3] = 4;
    nuc.gain = 1.5f;
    nuc.temperature = 2.0f;
    nuc.exposure = 1.0f;
    nuc.blm1Value = 3u;
    nuc.pixelFormat = static_cast<PixelFormat>(0x01100003);
    nuc.spovValues = {-2};
    nuc.data = {0xAA, 0xBB, 0xCC, 0xDD};
    // IF01 holds INDX (12), DSET (36) and six chunks of 12 bytes, together 120. The gain 1.5
    // becomes 15000, and the integer 3 for BLM1 is written as a float. UBPC is absent because its
    // value was not set.
    const Bytes expected = {
        0x50, 0x54, 0x59, 0x31, 0x04, 0x00, 0x00, 0x00, 0x46, 0x50, 0x4E, 0x31,         // "PTY1" 4 "FPN1"
        0x46, 0x43, 0x4F, 0x31, 0x08, 0x00, 0x00, 0x00,                                 // "FCO1" 8
        0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02,
        0x46, 0x50, 0x54, 0x31, 0x04, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,         // "FPT1" 4 4
        0x44, 0x46, 0x4D, 0x54, 0x04, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00,         // "DFMT" 4 17
        0x49, 0x46, 0x30, 0x31, 0x78, 0x00, 0x00, 0x00,                                 // "IF01" 120
        0x49, 0x4E, 0x44, 0x58, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,         //   "INDX" 4 0
        0x44, 0x53, 0x45, 0x54, 0x1C, 0x00, 0x00, 0x00,                                 //   "DSET" 28
        0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,         //     0, 4 / 2, 1
        0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,                                 //     1, 2
        0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00,                                 //     3, 4
        0x50, 0x46, 0x4D, 0x54, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x10, 0x01,         //   "PFMT" 4
        0x54, 0x4D, 0x50, 0x31, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40,         //   "TMP1" 4 2.0f
        0x41, 0x47, 0x41, 0x4E, 0x04, 0x00, 0x00, 0x00, 0x98, 0x3A, 0x00, 0x00,         //   "AGAN" 4 15000
        0x45, 0x58, 0x50, 0x31, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F,         //   "EXP1" 4 1.0f
        0x42, 0x4C, 0x4D, 0x31, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x40,         //   "BLM1" 4 3.0f
        0x53, 0x50, 0x4F, 0x56, 0x04, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF,         //   "SPOV" 4 -2
        0x50, 0x44, 0x41, 0x31, 0x04, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD,         // "PDA1" 4 data
    };
    EXPECT_EQ(expected, CreateFileNucQuorralPro({nuc}, 7));
}

TEST(GenericFileFormatTest, NucSecondSetCountsOffsetsInBytesAndSizeInValues)
{
    NucData first{};
    first.data = Bytes(6, 0x11);
    first.ubpcValue = 9u;
    NucData second{};
    second.data = Bytes(10, 0x22);
    const Bytes file = CreateFileNucQuorralPro({first, second}, 0);
    // first IF01: INDX, DSET, UBPC, TMP1, AGAN, EXP1, SPOV with no values.
    const std::size_t firstLength = 12 + 36 + 12 + 12 + 12 + 12 + 8;
    EXPECT_EQ(firstLength, wordAt(file, 56));
    // The tag "UBPC", found directly after INDX (12) and DSET (36).
    EXPECT_EQ(0x43504255u, wordAt(file, 60 + 48));
    // The first set's 6 bytes count as 3 values of two bytes each.
    EXPECT_EQ(3u, wordAt(file, 60 + 12 + 12));
    const std::size_t secondInfo = 60 + firstLength;
    EXPECT_EQ(1u, wordAt(file, secondInfo + 16));
    // The offset is in bytes, 6 for the first set's data, while the size on the next line is 10 /
    // 2 = 5 values. Mixing up the two units would show here.
    EXPECT_EQ(6u, wordAt(file, secondInfo + 28));
    EXPECT_EQ(5u, wordAt(file, secondInfo + 32));
    // Located from the end because the second IF01 has a different length: the PDA1 length sits
    // just before the 6 + 10 payload bytes.
    EXPECT_EQ(16u, wordAt(file, file.size() - 16 - 4));
}

TEST(GenericFileFormatTest, PackerTable)
{
    struct Case
    {
        std::vector<std::uint16_t> values;
        std::int32_t bits;
        Bytes expected;
    };
    // Values fill each byte from its lowest bit up, and bits above the given width are dropped. At
    // 12 bits, 0xABC gives BC and leaves A; the F of 0xDEF joins it as FA, and DE follows. A lone
    // value is padded with zero bits to 0A. At 1 bit, 1 0 1 1 0 sets bits 0, 2 and 3, which makes
    // 0x0D, as 0xFFFE counts as 0.
    const std::vector<Case> cases = {
        {{0xABC, 0xDEF}, 12, {0xBC, 0xFA, 0xDE}},
        {{0xABC}, 12, {0xBC, 0x0A}},
        {{0x1234, 0x0056, 0xFFFF}, 8, {0x34, 0x56, 0xFF}},
        {{0x1234, 0xABCD}, 16, {0x34, 0x12, 0xCD, 0xAB}},
        {{1, 0, 1, 1, 0xFFFE}, 1, {0x0D}},
        // One bit left over after a full byte starts a second byte of its own.
        {{0, 1, 0, 0, 0, 0, 0, 0, 1}, 1, {0x02, 0x01}},
        {{}, 10, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "bits " << c.bits << " values " << c.values.size());
        EXPECT_EQ(c.expected, ConvertMonoToMonoPacked(c.values, c.bits));
    }
}

TEST(GenericFileFormatTest, PackerRefusesUnsupportedBitCounts)
{
    // 0 and 17 lie just outside the widths 1 and 16 that the table above accepts.
    for (std::int32_t bits : {0, 17, -1})
    {
        SCOPED_TRACE(bits);
        // A try block takes the place of EXPECT_THROW because the message is compared as well as
        // the type.
        try
        {
            ConvertMonoToMonoPacked({1, 2}, bits);
            // Reached only if the call returned normally; it records the failure and lets the
            // remaining widths run.
            ADD_FAILURE() << "no exception";
        }
        catch (const std::invalid_argument& error)
        {
            // With a std::string on one side, the comparison is by text and not by pointer.
            EXPECT_EQ("Unsupported bitsPerPixel: " + std::to_string(bits), error.what());
        }
    }
}
