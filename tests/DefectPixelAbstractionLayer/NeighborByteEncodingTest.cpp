/*
 * Checks how NeighborByteEncoding turns a list of defective pixels into neighbour masks, and how
 * the binary defect file is written and decoded. An encoder is used in a fixed order: Initialize
 * takes the camera data and the input list, Generate1DNbEncodingFromDefectList fills a separate
 * encoded list, and the queries, removals and PrepareBinaryDefectFile work on that result.
 * Decoding is static and needs just the bytes. Coordinates go in as (row, column) but come back
 * from decoded defects as (x, y), which is (column, row).
 */
#include "DefectPixelAbstractionLayer/Source/CameraInfo.h"
#include "DefectPixelAbstractionLayer/Source/DefectivePixelInfo.h"
#include "DefectPixelAbstractionLayer/Source/DpcHeader.h"
#include "DefectPixelAbstractionLayer/Source/NeighborByteEncoding.h"
#include "DefectPixelAbstractionLayer/Source/PixelCoords.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "QRVTools/src/Exception.h"

#include <gtest/gtest.h>

#include <boost/pointer_cast.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace QRV::DPC;
using Bytes = std::vector<std::uint8_t>;

namespace {

CameraInfo camera(const std::string& type, std::int64_t width, std::int64_t height = 600)
{
    CameraInfo info;
    info.sensorType = type;
    info.sensorWidth = width;
    info.sensorHeight = height;
    return info;
}

std::vector<std::uint32_t> masksOf(const NeighborByteEncoding& encoder)
{
    std::vector<std::uint32_t> masks;
    DefectivePixelInfo info;
    // GetDpcInfoAt returns false past the last entry, which ends the loop without asking for the
    // count. The count would not do here, since it can be -1 while entries are still held.
    for (unsigned i = 0; encoder.GetDpcInfoAt(i, info); ++i)
    {
        masks.push_back(info.GetNBData());
    }
    return masks;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> pixelsOf(const SensorDefectList& defects)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pixels;
    for (const SensorDefectPtr& defect : defects)
    {
        const auto pixel = boost::dynamic_pointer_cast<PixelDefect>(defect);
        // A defect of another type fails the test but is skipped, so the null pointer is not
        // dereferenced and the remaining pixels are still compared.
        EXPECT_TRUE(pixel);
        if (pixel)
        {
            pixels.emplace_back(pixel->getX(), pixel->getY());
        }
    }
    return pixels;
}

std::vector<PixelCoords> row(std::uint16_t rowIndex, std::initializer_list<std::uint16_t> columns)
{
    std::vector<PixelCoords> coords;
    for (std::uint16_t column : columns)
    {
        // PixelCoords takes the row first, so row(5, {100, 101}) means columns 100 and 101 of row
        // 5.
        coords.emplace_back(rowIndex, column);
    }
    return coords;
}

// Builds a header with the two fields the decoding tests vary: the byte order mark in bytes 0 to 3
// and the record count in bytes 12 to 15. The other bytes stay 0xFF.
Bytes header(std::int32_t first, std::int32_t count)
{
    Bytes bytes(DpcHeader::SIZE, 0xFF);
    for (int i = 0; i < 4; ++i)
    {
        // The cast to unsigned makes the shift well defined for negative values. Both fields are
        // written low byte first: -5 becomes FB FF FF FF.
        bytes[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(first) >> (8 * i));
        bytes[12 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> (8 * i));
    }
    return bytes;
}

} // namespace

TEST(NeighborByteEncodingTest, MaskTable)
{
    struct Case
    {
        const char* name;
        const char* type;
        std::vector<PixelCoords> defects;
        std::vector<std::uint32_t> masks;
    };
    // Bit b of a mask stands for the pixel at column offset 4 - b, and a set bit means that
    // neighbour is usable. Bits 0 to 3 are the right neighbours at distances 4 to 1, bits 5 to 8
    // the left ones at distances 1 to 4, and bit 4 is the pixel itself, which stays clear. A full
    // mono mask is therefore 0x1EF. Bayer uses just the offsets of 2 and 4, bits 0, 2, 6 and 8,
    // which gives 0x145. Example: with defects at 100 and 101, pixel 100 loses bit 3 (0x1E7) and
    // pixel 101 loses bit 5 (0x1CF).
    const std::vector<Case> cases = {
        {"mono middle", "Mono", row(5, {500}), {0x1EF}},
        {"bayer middle", "Bayer", row(5, {500}), {0x145}},
        {"mono column 0", "Mono", row(5, {0}), {0x00F}},
        {"mono column 1", "Mono", row(5, {1}), {0x02F}},
        {"mono last column", "Mono", row(5, {999}), {0x1E0}},
        {"mono second last column", "Mono", row(5, {998}), {0x1E8}},
        {"bayer column 0", "Bayer", row(5, {0}), {0x005}},
        {"bayer last column", "Bayer", row(5, {999}), {0x140}},
        {"mono neighbours", "Mono", row(5, {100, 101}), {0x1E7, 0x1CF}},
        {"mono four apart", "Mono", row(5, {100, 104}), {0x1EE, 0x0EF}},
        {"mono five apart", "Mono", row(5, {100, 105}), {0x1EF, 0x1EF}},
        {"bayer two apart", "Bayer", row(5, {100, 102}), {0x141, 0x105}},
        {"bayer one apart", "Bayer", row(5, {100, 101}), {0x145, 0x145}},
        {"other row", "Mono", {{5, 100}, {6, 101}}, {0x1EF, 0x1EF}},
        {"duplicates", "Mono", row(5, {100, 100}), {0x1EF, 0x1EF}},
        {"nine in a row", "Mono", row(5, {100, 101, 102, 103, 104, 105, 106, 107, 108}),
         {0x1E0, 0x1C0, 0x180, 0x100, 0x000, 0x001, 0x003, 0x007, 0x00F}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NeighborByteEncoding encoder;
        encoder.Initialize(camera(c.type, 1000), c.defects);
        ASSERT_TRUE(encoder.Generate1DNbEncodingFromDefectList());
        EXPECT_EQ(c.masks, masksOf(encoder));
        // Duplicates are not merged: columns 100 and 100 count as two defects, and neither clears
        // a bit of the other.
        EXPECT_EQ(static_cast<int>(c.defects.size()), encoder.GetNumberOfDefects());
    }
}

TEST(NeighborByteEncodingTest, UnknownSensorTypeThrows)
{
    NeighborByteEncoding encoder;
    // Initialize accepts the unknown type; the exception comes from the encoding step. A throw
    // here would escape the try block and fail the test.
    encoder.Initialize(camera("Unknown", 1000), row(1, {1}));
    try
    {
        encoder.Generate1DNbEncodingFromDefectList();
        ADD_FAILURE() << "no exception";
    }
    catch (const QRV::System::Exception& error)
    {
        EXPECT_EQ("Unknown Sensor Type!", error.GetMessage());
    }
}

TEST(NeighborByteEncodingTest, RefusedEncodingLeavesTheEncodedListUnchanged)
{
    struct Case
    {
        const char* name;
        CameraInfo info;
        std::vector<PixelCoords> defects;
    };
    // The mask spans four neighbours on each side, so a sensor needs 4 + 1 + 4 = 9 columns. Width
    // 8 is refused, and width 9 is accepted at the end of this test.
    const std::vector<Case> cases = {
        {"width 8", camera("Mono", 8), row(2, {3})},
        {"empty list", camera("Mono", 1000), {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NeighborByteEncoding encoder;
        encoder.Initialize(camera("Mono", 1000), row(7, {500}));
        ASSERT_TRUE(encoder.Generate1DNbEncodingFromDefectList());
        // The second Initialize replaces the input but leaves the encoded list from row 7 in
        // place. After the refusal the count is -1 although that old entry can still be read, so a
        // caller must check the return value and not the entries.
        encoder.Initialize(c.info, c.defects);
        EXPECT_FALSE(encoder.Generate1DNbEncodingFromDefectList());
        EXPECT_EQ(-1, encoder.GetNumberOfDefects());
        DefectivePixelInfo kept;
        ASSERT_TRUE(encoder.GetDpcInfoAt(0, kept));
        EXPECT_EQ(7, kept.GetRow());
        EXPECT_EQ(500, kept.GetColumn());
        EXPECT_EQ(0x1EFu, kept.GetNBData());
        EXPECT_FALSE(encoder.GetDpcInfoAt(1, kept));
    }
    NeighborByteEncoding width9;
    width9.Initialize(camera("Mono", 9), row(0, {4}));
    EXPECT_TRUE(width9.Generate1DNbEncodingFromDefectList());
}

TEST(NeighborByteEncodingTest, RemoveUncorrectableReturnsTheMiddleOfNine)
{
    NeighborByteEncoding encoder;
    // Nine in a row is the shortest run that leaves a pixel without a usable neighbour: column 104
    // has four defects on each side and mask 0. Its eight companions keep at least one neighbour,
    // so a second call finds nothing to remove.
    encoder.Initialize(camera("Mono", 1000), row(5, {100, 101, 102, 103, 104, 105, 106, 107, 108}));
    ASSERT_TRUE(encoder.Generate1DNbEncodingFromDefectList());
    EXPECT_EQ(row(5, {104}), encoder.RemoveUncorrectableDefects());
    EXPECT_EQ(8, encoder.GetNumberOfDefects());
    EXPECT_TRUE(encoder.RemoveUncorrectableDefects().empty());
    EXPECT_TRUE(encoder.GetUnrecommendedDefects().empty());
}

TEST(NeighborByteEncodingTest, RemoveOutOfRangeTakesEntriesAtAndPastTheSensorSize)
{
    const CameraInfo info = camera("Mono", 100, 50);
    NeighborByteEncoding encoder;
    // Rows 0 to 49 and columns 0 to 99 are valid. (49, 99) is the last pixel and stays, row 50 and
    // column 100 are just outside, and the repeated (50, 10) must be returned twice. The encoding
    // step itself accepts such entries, so removing them is a separate call.
    encoder.Initialize(info, {{49, 99}, {50, 10}, {10, 100}, {50, 10}});
    ASSERT_TRUE(encoder.Generate1DNbEncodingFromDefectList());
    const std::vector<PixelCoords> expected = {{50, 10}, {10, 100}, {50, 10}};
    EXPECT_EQ(expected, encoder.RemoveOutOfRangeDefects(info));
    EXPECT_EQ(1, encoder.GetNumberOfDefects());
    // The input list lost the removed entries too.
    ASSERT_TRUE(encoder.Generate1DNbEncodingFromDefectList());
    DefectivePixelInfo remaining;
    ASSERT_TRUE(encoder.GetDpcInfoAt(0, remaining));
    EXPECT_EQ(49, remaining.GetRow());
    EXPECT_EQ(99, remaining.GetColumn());
    EXPECT_FALSE(encoder.GetDpcInfoAt(1, remaining));
}

TEST(NeighborByteEncodingTest, OneDefectGivesA4104ByteFile)
{
    NeighborByteEncoding encoder;
    encoder.Initialize(camera("Mono", 1000, 600), row(5, {500}));
    ASSERT_TRUE(encoder.Generate1DNbEncodingFromDefectList());
    // The header takes 4096 bytes and a record 8, so one defect gives 4096 + 8 = 4104.
    ASSERT_EQ(4104u, encoder.GetDefectFileSize());

    Bytes expected = {
        0xFF, 0xFF, 0xFF, 0xFF, // -1
        0x01, 0x00, 0x00, 0x00, // 1
        0x00, 0x10, 0x00, 0x00, // 4096
        0x01, 0x00, 0x00, 0x00, // one record
        0x08, 0x00, 0x00, 0x00, // 8
        0xE8, 0x03, 0x00, 0x00, // width 1000
        0x58, 0x02, 0x00, 0x00, // height 600
    };
    // Header bytes after the seven fields are filled with 0xFF.
    expected.resize(4096, 0xFF);
    const Bytes record = {0xF4, 0x01, 0x05, 0x00, 0xEF, 0xF1, 0x00, 0x00}; // column 500, row 5, 0x1EF | 0xF000
    expected.insert(expected.end(), record.begin(), record.end());

    Bytes file;
    ASSERT_TRUE(encoder.PrepareBinaryDefectFile(file));
    EXPECT_EQ(expected, file);

    // The buffer may be empty, in which case it is sized by the call, or may already have the
    // exact file size. Any old content is overwritten.
    Bytes sized(4104, 0x00);
    ASSERT_TRUE(encoder.PrepareBinaryDefectFile(sized));
    EXPECT_EQ(expected, sized);

    // One byte short is refused, and the buffer keeps its size and content.
    Bytes wrongSize(4103, 0x00);
    EXPECT_FALSE(encoder.PrepareBinaryDefectFile(wrongSize));
    EXPECT_EQ(Bytes(4103, 0x00), wrongSize);
}

TEST(NeighborByteEncodingTest, NothingEncodedWritesNoFile)
{
    NeighborByteEncoding encoder;
    Bytes file;
    EXPECT_FALSE(encoder.PrepareBinaryDefectFile(file));
    EXPECT_TRUE(file.empty());
    // The size is that of the header alone, but no header-only file is written: the call above
    // returns false and leaves the buffer empty.
    EXPECT_EQ(4096u, encoder.GetDefectFileSize());
    EXPECT_EQ(-1, encoder.GetNumberOfDefects());
}

TEST(NeighborByteEncodingTest, RoundTrip)
{
    NeighborByteEncoding encoder;
    // The list is deliberately unsorted and holds the first and last pixel of the sensor. The
    // decoded list keeps the input order, with (1535, 2047) coming back as x 2047, y 1535.
    encoder.Initialize(camera("Bayer", 2048, 1536), {{1535, 2047}, {0, 0}, {700, 3}, {700, 1}});
    ASSERT_TRUE(encoder.Generate1DNbEncodingFromDefectList());
    Bytes file;
    ASSERT_TRUE(encoder.PrepareBinaryDefectFile(file));
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {{2047, 1535}, {0, 0}, {3, 700}, {1, 700}};
    EXPECT_EQ(expected, pixelsOf(NeighborByteEncoding::DecodeBinaryDefectFile(file)));
}

TEST(NeighborByteEncodingTest, DecodeReadsBigEndianWhenNotMarkedLittleEndian)
{
    // A first field other than -1 switches the records to big-endian. The count is still read low
    // byte first; read the other way, 1 would become 0x01000000 and the single record would not be
    // enough.
    Bytes file = header(0, 1);
    // Column 01 F4 is 500, row 00 05 is 5, and the last four bytes hold the mask 0x0000F1EF.
    const Bytes record = {0x01, 0xF4, 0x00, 0x05, 0x00, 0x00, 0xF1, 0xEF};
    file.insert(file.end(), record.begin(), record.end());
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {{500, 5}};
    EXPECT_EQ(expected, pixelsOf(NeighborByteEncoding::DecodeBinaryDefectFile(file)));
}

TEST(NeighborByteEncodingTest, DecodeCountsAndTruncatedBuffers)
{
    const Bytes record = {0x02, 0x00, 0x03, 0x00, 0xEF, 0xF1, 0x00, 0x00};
    // The header is taken by value, so the caller's bytes stay as they are and the extended copy
    // is returned.
    auto withRecords = [&record](Bytes bytes, int records) {
        for (int i = 0; i < records; ++i)
        {
            bytes.insert(bytes.end(), record.begin(), record.end());
        }
        return bytes;
    };
    // An empty buffer means no defects and does not throw, unlike a buffer that starts a header
    // and ends too early.
    EXPECT_TRUE(NeighborByteEncoding::DecodeBinaryDefectFile({}).empty());
    EXPECT_TRUE(NeighborByteEncoding::DecodeBinaryDefectFile(header(-1, 0)).empty());
    EXPECT_TRUE(NeighborByteEncoding::DecodeBinaryDefectFile(header(-1, -5)).empty());
    // The count decides, not the buffer length: the second record is ignored.
    EXPECT_EQ(1u, NeighborByteEncoding::DecodeBinaryDefectFile(withRecords(header(-1, 1), 2)).size());

    Bytes shortHeader = header(-1, 0);
    shortHeader.pop_back();
    Bytes halfRecord = withRecords(header(-1, 1), 1);
    halfRecord.resize(halfRecord.size() - 4);
    // In these cases the buffer is shorter than its header or count promises. The largest count
    // needs 0x7FFFFFFF * 8 + 4096 bytes, which in 32-bit arithmetic would wrap to 4088 and seem to
    // fit the 4104 bytes present, so the size check has to work with a wider range.
    const std::vector<std::pair<const char*, Bytes>> truncated = {
        {"one byte", Bytes{0xFF}},
        {"header less one byte", shortHeader},
        {"two announced, one present", withRecords(header(-1, 2), 1)},
        {"one announced, half a record", halfRecord},
        {"largest count", withRecords(header(-1, 0x7FFFFFFF), 1)},
        {"largest count, big-endian mark", withRecords(header(0, 0x7FFFFFFF), 1)},
    };
    for (const auto& c : truncated)
    {
        SCOPED_TRACE(c.first);
        EXPECT_THROW(NeighborByteEncoding::DecodeBinaryDefectFile(c.second), QRV::System::Exception);
    }
}

TEST(NeighborByteEncodingTest, RecordsAndDefaults)
{
    const DefectivePixelInfo info(3, 4, 0x0001F1EF);
    // Index 0 is the lowest byte of the mask, which matches the order in a little-endian record.
    EXPECT_EQ(0xEF, info[0]);
    EXPECT_EQ(0xF1, info[1]);
    EXPECT_EQ(0x01, info[2]);
    EXPECT_EQ(0x00, info[3]);
    EXPECT_TRUE(info.GetNBBitData(0));
    EXPECT_FALSE(info.GetNBBitData(4));
    EXPECT_TRUE(info.GetNBBitData(16));
    // A bit number past the 32 bits gives false, while a byte index past 3 throws.
    EXPECT_FALSE(info.GetNBBitData(40));
    try
    {
        info[4];
        ADD_FAILURE() << "no exception";
    }
    catch (const QRV::System::Exception& error)
    {
        EXPECT_EQ("Index out of Bounds!", error.GetMessage());
    }
    // Equality looks at the coordinates and ignores the mask, so an entry can be found without
    // knowing its neighbours.
    EXPECT_TRUE(info == DefectivePixelInfo(3, 4, 0));
    EXPECT_FALSE(info == DefectivePixelInfo(4, 3, 0x0001F1EF));
    const DefectivePixelInfo none;
    EXPECT_EQ(0, none.GetRow());
    EXPECT_EQ(0, none.GetColumn());
    EXPECT_EQ(0u, none.GetNBData());

    EXPECT_TRUE(PixelCoords(1, 2) == PixelCoords(1, 2));
    EXPECT_FALSE(PixelCoords(1, 2) == PixelCoords(2, 1));

    const CameraInfo defaults;
    EXPECT_EQ("Unknown", defaults.modelName);
    EXPECT_EQ("Unknown", defaults.serialNumber);
    // The default type is the one the encoder throws on, so the sensor type has to be set before
    // encoding.
    EXPECT_EQ("Unknown", defaults.sensorType);
    EXPECT_EQ(0, defaults.sensorWidth);
    EXPECT_EQ(0, defaults.sensorHeight);
    EXPECT_EQ(0u, defaults.maxDefects);

    const DpcHeader emptyHeader;
    EXPECT_TRUE(std::all_of(emptyHeader.GetBytes().begin(), emptyHeader.GetBytes().end(),
                            [](std::uint8_t byte) { return byte == 0xFF; }));
}

TEST(NeighborByteEncodingTest, ClearEmptiesBothLists)
{
    NeighborByteEncoding encoder(camera("Mono", 1000));
    encoder.Initialize(camera("Mono", 1000), row(1, {1, 2}));
    ASSERT_TRUE(encoder.Generate1DNbEncodingFromDefectList());
    // Clear drops the input as well as the encoded entries. That is why encoding again returns
    // false, as it does for an empty list.
    encoder.Clear();
    EXPECT_EQ(-1, encoder.GetNumberOfDefects());
    DefectivePixelInfo info;
    EXPECT_FALSE(encoder.GetDpcInfoAt(0, info));
    EXPECT_FALSE(encoder.Generate1DNbEncodingFromDefectList());
}
