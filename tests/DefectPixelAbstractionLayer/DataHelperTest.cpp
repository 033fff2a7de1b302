/*
 * Pins down the byte order and bounds checks of DataHelper, a byte buffer whose constructor flag
 * selects the order. With true, pushBack stores the most significant byte first, but reads take
 * the first byte as the least significant; false reverses both. Data written under one flag
 * therefore reads back correctly only through a helper with the other flag.
 */
#include "DefectPixelAbstractionLayer/Source/DataHelper.h"
#include "QRVTools/src/Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using QRV::DPC::DataHelper;
using Bytes = std::vector<std::uint8_t>;

TEST(DataHelperTest, WriteOrderTable)
{
    struct Case
    {
        bool msbFirst;
        unsigned bits;
        std::uint64_t value;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {false, 16, 0x1234, {0x34, 0x12}},
        {true, 16, 0x1234, {0x12, 0x34}},
        {false, 32, 0x31595450, {0x50, 0x54, 0x59, 0x31}},
        {true, 32, 0x31595450, {0x31, 0x59, 0x54, 0x50}},
        {false, 64, 0x0200000000000000ull, {0, 0, 0, 0, 0, 0, 0, 0x02}},
        {true, 64, 0x0102030405060708ull, {1, 2, 3, 4, 5, 6, 7, 8}},
        {false, 8, 0xAB, {0xAB}},
        {true, 8, 0xAB, {0xAB}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flag " << c.msbFirst << " bits " << c.bits);
        DataHelper buffer(c.msbFirst);
        switch (c.bits)
        {
        case 8: buffer.pushBack8(static_cast<std::uint8_t>(c.value)); break;
        case 16: buffer.pushBack16(static_cast<std::uint16_t>(c.value)); break;
        case 32: buffer.pushBack32(static_cast<std::uint32_t>(c.value)); break;
        // Stands for the 64-bit cases; another width added to the table needs its own branch.
        default: buffer.pushBack64(c.value); break;
        }
        EXPECT_EQ(c.expected, buffer.getData());
        EXPECT_EQ(c.expected.size(), buffer.getSize());
    }
}

TEST(DataHelperTest, ReadOrderIsOppositeOfWriteOrder)
{
    const Bytes bytes = {0x34, 0x12, 0x78, 0x56, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    DataHelper lsbReader(bytes, false);
    DataHelper msbReader(bytes, true);
    EXPECT_EQ(0x3412, lsbReader.read16(0));
    EXPECT_EQ(0x1234, msbReader.read16(0));
    EXPECT_EQ(0x34127856u, lsbReader.read32(0));
    EXPECT_EQ(0x56781234u, msbReader.read32(0));
    EXPECT_EQ(0x0102030405060708ull, lsbReader.read64(4));
    EXPECT_EQ(0x0807060504030201ull, msbReader.read64(4));
    EXPECT_EQ(0x78, lsbReader.read8(2));

    DataHelper writer(false);
    writer.pushBack32(0x31595450);
    // Written as 50 54 59 31: the opposite flag restores the value, the same flag yields
    // 0x50545931.
    EXPECT_EQ(0x31595450u, DataHelper(writer.getData(), true).read32(0));
    EXPECT_EQ(0x50545931u, DataHelper(writer.getData(), false).read32(0));
}

TEST(DataHelperTest, ReadsOutsideTheDataAreRefused)
{
    DataHelper buffer(Bytes{1, 2, 3, 4}, true);
    EXPECT_EQ(4, buffer.read8(3));
    EXPECT_THROW(buffer.read8(4), QRV::System::Exception);
    // Offset 3 is inside the four bytes, but the value would also need byte 4.
    EXPECT_THROW(buffer.read16(3), QRV::System::Exception);
    EXPECT_EQ(0x04030201u, buffer.read32(0));
    EXPECT_THROW(buffer.read32(1), QRV::System::Exception);
    EXPECT_THROW(buffer.read64(0), QRV::System::Exception);
    // Offset plus four wraps to 2 in 32 bits, which a check on that sum would accept.
    EXPECT_THROW(buffer.read32(0xFFFFFFFEu), QRV::System::Exception);
    EXPECT_THROW(DataHelper(true).read8(0), QRV::System::Exception);
}

TEST(DataHelperTest, GetDataIsACopyAndWriteChangesNothing)
{
    DataHelper buffer(false);
    buffer.append({9, 8, 7});
    const Bytes copy = buffer.getData();
    buffer.pushBack8(6);
    // The path cannot be opened on a usual system; the call must still return normally and leave
    // the four bytes as they are.
    buffer.write("/nonexistent/should-not-be-created");
    EXPECT_EQ((Bytes{9, 8, 7}), copy);
    EXPECT_EQ((Bytes{9, 8, 7, 6}), buffer.getData());
}
