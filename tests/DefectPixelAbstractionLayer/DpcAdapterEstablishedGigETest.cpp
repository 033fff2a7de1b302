/*
 * Checks the GigE defect table adapter byte by byte against FakeCamera, which holds features,
 * registers and memory and logs the accesses. Register 0x19100 gives the maximum number of
 * records, 0x19104 the current number, and the records start at 0x19300. The adapter reads
 * features and the maximum while it is built, so tests prepare the fake first, then call
 * makeAdapter, and clear the logs after that to see just the operation under test. The current
 * count comes from storeTable, from a direct register write or, in one test, from a write hook.
 */
#include "FakeCamera.h"

#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterEstablishedGigE.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"

#include "QRVTools/src/FeatureHelperException.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

using namespace QRV::DPC;
using TarvelloTest::FakeCamera;

namespace {

const std::int32_t Width = 640;
const std::int32_t Height = 480;
const std::uint64_t TableAddress = 0x19300;
// Equals record(0xFFFF, 0xFFFF, 0, 0), which cannot be mistaken for a defect because it has no
// area.
const std::vector<std::uint8_t> EndMarker = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
// Closes a packet that has a successor. It differs from the end marker in the last four bytes, and
// the next packet overwrites it.
const std::vector<std::uint8_t> PacketTrailer(8, 0xFF);

// Eight bytes, big-endian: record(300, 2, 1, 1) gives 01 2C 00 02 00 01 00 01.
std::vector<std::uint8_t> record(std::uint16_t x, std::uint16_t y, std::uint16_t width, std::uint16_t height)
{
    return {static_cast<std::uint8_t>(x >> 8),     static_cast<std::uint8_t>(x),
            static_cast<std::uint8_t>(y >> 8),     static_cast<std::uint8_t>(y),
            static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width),
            static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height)};
}

// The first vector is taken by value, so the caller's copy stays as it was and calls can be
// nested.
std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Pixel i of the test lists sits at (i, 2 i + 1).
SensorDefectList pixels(std::size_t count)
{
    SensorDefectList defects;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        defects.push_back(boost::make_shared<PixelDefect>(i, 2 * i + 1));
    }
    return defects;
}

// The bytes the adapter should produce for pixels(), from index first on. pixelRecords(31, 1) is
// pixel (31, 63): 00 1F 00 3F 00 01 00 01. The formula must stay the same in both functions.
std::vector<std::uint8_t> pixelRecords(std::size_t first, std::size_t count)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = first; i < first + count; ++i)
    {
        bytes = concat(bytes, record(static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(2 * i + 1), 1, 1));
    }
    return bytes;
}

// Returns a fixed text when nothing was thrown, so a missing exception appears as a readable
// mismatch. Exceptions of unrelated types pass through and fail the test.
std::string messageOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const QRV::System::Exception& error)
    {
        return error.GetMessage();
    }
    return "no exception";
}

class EstablishedGigETest : public ::testing::Test
{
protected:
    EstablishedGigETest()
        : fake(new FakeCamera)
        , camera(fake)
    {
        fake->addIntegerFeature("SensorWidth", Width);
        fake->addIntegerFeature("SensorHeight", Height);
        fake->addBooleanFeature("DefectMaskEnable", false);
        // Covers two 32-bit registers, the maximum at 0x19100 and the count at 0x19104.
        fake->mapMemory(0x19100, 8);
        fake->setRegister(0x19100, 100);
        // Room for 100 records and the end marker, 808 bytes.
        fake->mapMemory(TableAddress, 100 * 8 + 8);
    }

    // Call it after the features and the maximum are in place: the constructor reads them and
    // throws when one is unusable.
    boost::shared_ptr<DpcAdapterEstablishedGigE> makeAdapter(
        const SensorDefectTypeList& kinds = {SensorDefectType::Pixel})
    {
        return boost::shared_ptr<DpcAdapterEstablishedGigE>(new DpcAdapterEstablishedGigE(camera, kinds));
    }

    // Puts a table into the memory without the adapter. count must match the records, because
    // reading goes by the register and not by the marker.
    void storeTable(const std::vector<std::uint8_t>& records, std::uint32_t count)
    {
        fake->poke(TableAddress, concat(records, EndMarker));
        fake->setRegister(0x19104, count);
    }

    std::vector<FakeCamera::MemoryAccess> tableReads() const
    {
        std::vector<FakeCamera::MemoryAccess> reads;
        for (const auto& read : fake->memoryReads())
        {
            // Leaves out reads below the table, so that only pieces of the table are compared.
            if (read.address >= TableAddress)
            {
                reads.push_back(read);
            }
        }
        return reads;
    }

    FakeCamera* fake;
    boost::shared_ptr<CameraAbstraction> camera;
    // Made by the test and not taken from the adapter; it has the same name as the one set the
    // adapter offers.
    CorrectionSetPtr set = boost::make_shared<CorrectionSet>("DefectMaskingTable");
};

// The kinds that can be written. Runs of pixels are missing because the adapter has no space units
// for them.
const SensorDefectTypeList TableKinds = {SensorDefectType::Pixel, SensorDefectType::Row, SensorDefectType::Column,
                                         SensorDefectType::Cluster};

} // namespace

TEST(EstablishedGigERecordTest, RecordsAreClassifiedByTheirRectangle)
{
    struct Case
    {
        std::int32_t x, y, width, height;
        SensorDefectPtr expected;
    };
    // Height 1 at the full width of 640 is a row, width 1 at the full height of 480 a column.
    // Shorter strips are runs of pixels, 1 x 1 is a pixel, and anything wider and higher than 1 is
    // a cluster.
    const std::vector<Case> cases = {
        {3, 4, 1, 1, boost::make_shared<PixelDefect>(3, 4)},
        {0, 5, Width, 1, boost::make_shared<RowDefect>(5)},
        {7, 0, 1, Height, boost::make_shared<ColumnDefect>(7)},
        {3, 4, 5, 1, boost::make_shared<PixelRowDefect>(3, 4, 5)},
        {3, 4, 1, 6, boost::make_shared<PixelColumnDefect>(3, 4, 6)},
        {3, 4, 2, 2, boost::make_shared<ClusterDefect>(3, 4, 2, 2)},
        {3, 4, 3, 5, boost::make_shared<ClusterDefect>(3, 4, 3, 5)},
        // A row record is recognised by its width alone.
        {2, 9, Width, 1, boost::make_shared<RowDefect>(9)},
    };
    for (const Case& c : cases)
    {
        const SensorDefectPtr defect = toSensorDefect(c.x, c.y, c.width, c.height, Width, Height);
        // Stops the test here on a null result, which the comparison below would dereference.
        ASSERT_TRUE(defect) << c.x << "," << c.y << "," << c.width << "," << c.height;
        EXPECT_TRUE(*defect == *c.expected) << c.x << "," << c.y << "," << c.width << "," << c.height;
    }
}

TEST(EstablishedGigERecordTest, RecordsWithoutAreaAreRefused)
{
    // One zero side is enough for a refusal, whatever the other side is.
    const std::vector<std::vector<std::int32_t>> cases = {{3, 4, 0, 1}, {3, 4, 1, 0}, {3, 4, 0, 0}, {3, 4, 0, 5},
                                                          {3, 4, 7, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ("Could not identify sensor defect type",
                  messageOf([&c] { toSensorDefect(c[0], c[1], c[2], c[3], Width, Height); }))
            << c[2] << " x " << c[3];
    }
}

TEST_F(EstablishedGigETest, FixedAnswersOfTheOneTable)
{
    auto adapter = makeAdapter();
    EXPECT_EQ(Width, adapter->GetSensorWidth());
    EXPECT_EQ(Height, adapter->GetSensorHeight());
    const auto sets = adapter->GetAvailableCorrectionSets();
    ASSERT_EQ(1u, sets.size());
    EXPECT_EQ("DefectMaskingTable", sets[0]->getName());
    // Compares pointers: the default set is the very object from the list, not an equal copy.
    EXPECT_EQ(sets[0], adapter->GetDefaultCorrectionSet());
    EXPECT_EQ(sets, adapter->GetAvailableCorrectionSetsWithMetadata());
    EXPECT_EQ(SensorDefectTypeList{SensorDefectType::Pixel}, adapter->GetAvailableDefectTypes());
    EXPECT_TRUE(adapter->IsCorrectionSetReadable(set));
    EXPECT_TRUE(adapter->IsCorrectionSetWritable(set));
    EXPECT_TRUE(adapter->IsCorrectionSetAvailable(set));
    EXPECT_FALSE(adapter->IsRestoreFactorySettingsAvailable(set));
    EXPECT_EQ("RestoreFactorySettings is not supported!", messageOf([&] { adapter->RestoreFactorySettings(set); }));
    fake->clearLogs();
    // There is just one table to choose, so this must return without a single camera call.
    adapter->SetDefaultCorrectionSet(set);
    EXPECT_TRUE(fake->calls().empty());
}

TEST_F(EstablishedGigETest, ReadsTheTableInTableOrder)
{
    // Mixes the kinds and positions so that any sorting by the adapter would change the result.
    storeTable(concat(concat(record(0, 5, Width, 1), record(7, 0, 1, Height)),
                      concat(record(3, 4, 1, 1), record(3, 4, 2, 2))),
               4);
    const SensorDefectList defects = makeAdapter()->ReadCorrectionSet(set);
    ASSERT_EQ(4u, defects.size());
    EXPECT_TRUE(*defects[0] == RowDefect(5));
    EXPECT_TRUE(*defects[1] == ColumnDefect(7));
    EXPECT_TRUE(*defects[2] == PixelDefect(3, 4));
    EXPECT_TRUE(*defects[3] == ClusterDefect(3, 4, 2, 2));
}

TEST_F(EstablishedGigETest, ReadsInPiecesOf256Bytes)
{
    struct Case
    {
        std::uint32_t entries;
        std::vector<std::pair<std::uint64_t, std::size_t>> pieces;
    };
    // Pieces are cut at 256 bytes with no regard to the packets used for writing. 40 records are
    // 320 bytes, read as 256 and 64; 100 records are 800 bytes, read as three times 256 and a rest
    // of 32.
    const std::vector<Case> cases = {
        {1, {{0x19300, 8}}},
        {32, {{0x19300, 256}}},
        {40, {{0x19300, 256}, {0x19400, 64}}},
        {100, {{0x19300, 256}, {0x19400, 256}, {0x19500, 256}, {0x19600, 32}}},
    };
    for (const Case& c : cases)
    {
        storeTable(pixelRecords(0, c.entries), c.entries);
        auto adapter = makeAdapter();
        fake->clearLogs();
        const SensorDefectList defects = adapter->ReadCorrectionSet(set);
        ASSERT_EQ(c.entries, defects.size());
        // The last pixel has index entries - 1: for 40 entries that is (39, 79).
        EXPECT_TRUE(*defects.back() == PixelDefect(c.entries - 1, 2 * c.entries - 1));
        const auto reads = tableReads();
        ASSERT_EQ(c.pieces.size(), reads.size()) << c.entries;
        for (std::size_t i = 0; i < reads.size(); ++i)
        {
            EXPECT_EQ(c.pieces[i].first, reads[i].address) << c.entries << " piece " << i;
            EXPECT_EQ(c.pieces[i].second, reads[i].bytes.size()) << c.entries << " piece " << i;
        }
    }
}

TEST_F(EstablishedGigETest, AnEmptyTableIsNotRead)
{
    storeTable({}, 0);
    // Built before the logs are cleared, so calls of the constructor are not counted.
    auto adapter = makeAdapter();
    fake->clearLogs();
    EXPECT_TRUE(adapter->ReadCorrectionSet(set).empty());
    // A count of zero answers the question by itself; a read of length zero is not sent either.
    EXPECT_EQ(0u, fake->callCount("ReadMemory"));
}

TEST_F(EstablishedGigETest, ACountAboveTheMaximumIsRefusedBeforeReadingMemory)
{
    storeTable(pixelRecords(0, 100), 100);
    // The largest possible count; the table size must not be computed from it and requested.
    fake->setRegister(0x19104, 0xFFFFFFFF);
    auto adapter = makeAdapter();
    fake->clearLogs();
    EXPECT_EQ("The camera reports 4294967295 defect table entries, more than the maximum of 100.",
              messageOf([&] { adapter->ReadCorrectionSet(set); }));
    EXPECT_EQ(0u, fake->callCount("ReadMemory"));

    // Checks both sides of the limit: 101 is refused, 100 is read completely.
    fake->setRegister(0x19104, 101);
    EXPECT_THROW(adapter->ReadCorrectionSet(set), QRV::System::Exception);
    fake->setRegister(0x19104, 100);
    EXPECT_EQ(100u, adapter->ReadCorrectionSet(set).size());
}

TEST_F(EstablishedGigETest, ARecordWithoutAreaFailsTheWholeRead)
{
    // The first record is valid, yet no partial list is returned. The message counts from 1, so
    // the bad one is record 2.
    storeTable(concat(record(1, 1, 1, 1), record(3, 4, 0, 1)), 2);
    auto adapter = makeAdapter();
    EXPECT_EQ("Defect masking table record 2 (x 3, y 4, width 0, height 1) has no pixels.",
              messageOf([&] { adapter->ReadCorrectionSet(set); }));
}

TEST_F(EstablishedGigETest, WritesPacketsOf248RecordBytesWithTrailers)
{
    // firstRecord and records select the part of the list a packet carries; last decides between
    // end marker and trailer.
    struct Packet
    {
        std::uint64_t address;
        std::size_t firstRecord;
        std::size_t records;
        bool last;
    };
    struct Case
    {
        std::size_t pixels;
        std::vector<Packet> packets;
    };
    // A packet has at most 31 records, 248 bytes, plus 8 closing bytes. The next one starts 248
    // bytes further on, at 0x193F8, and so replaces the trailer. 31 records still fit one packet,
    // 32 need two, and 63 need a third at 0x194F0.
    const std::vector<Case> cases = {
        {0, {{0x19300, 0, 0, true}}},
        {1, {{0x19300, 0, 1, true}}},
        {31, {{0x19300, 0, 31, true}}},
        {32, {{0x19300, 0, 31, false}, {0x193F8, 31, 1, true}}},
        {40, {{0x19300, 0, 31, false}, {0x193F8, 31, 9, true}}},
        {62, {{0x19300, 0, 31, false}, {0x193F8, 31, 31, true}}},
        {63, {{0x19300, 0, 31, false}, {0x193F8, 31, 31, false}, {0x194F0, 62, 1, true}}},
    };
    for (const Case& c : cases)
    {
        auto adapter = makeAdapter();
        fake->clearLogs();
        adapter->WriteCorrectionSet(set, pixels(c.pixels));
        const auto& writes = fake->memoryWrites();
        ASSERT_EQ(c.packets.size(), writes.size()) << c.pixels << " pixels";
        for (std::size_t i = 0; i < writes.size(); ++i)
        {
            const Packet& packet = c.packets[i];
            const auto expected =
                concat(pixelRecords(packet.firstRecord, packet.records), packet.last ? EndMarker : PacketTrailer);
            EXPECT_EQ(packet.address, writes[i].address) << c.pixels << " pixels, packet " << i;
            EXPECT_EQ(expected, writes[i].bytes) << c.pixels << " pixels, packet " << i;
        }
        // Seen as a whole, the memory has no trailer left between the records, just one end marker
        // behind the last.
        EXPECT_EQ(concat(pixelRecords(0, c.pixels), EndMarker), fake->peek(TableAddress, 8 * c.pixels + 8))
            << c.pixels << " pixels";
        // The adapter leaves the count register alone; updating it is the camera's task.
        EXPECT_EQ(0u, fake->callCount("WriteRegisterLumraLegacy"));
    }
}

TEST_F(EstablishedGigETest, EncodesEveryTableKindAsItsRectangle)
{
    const SensorDefectList defects = {
        boost::make_shared<RowDefect>(5),
        boost::make_shared<ColumnDefect>(7),
        boost::make_shared<PixelDefect>(300, 2),
        boost::make_shared<ClusterDefect>(std::vector<PixelDefect>{{10, 20}, {12, 21}, {11, 22}}),
    };
    auto adapter = makeAdapter(TableKinds);
    adapter->WriteCorrectionSet(set, defects);
    // Four records and the end marker are 40 bytes and go out in a single packet.
    ASSERT_EQ(1u, fake->memoryWrites().size());
    const std::vector<std::uint8_t> expected = {
        0x00, 0x00, 0x00, 0x05, 0x02, 0x80, 0x00, 0x01, // row 5: (0, 5, 640, 1)
        0x00, 0x07, 0x00, 0x00, 0x00, 0x01, 0x01, 0xE0, // column 7: (7, 0, 1, 480)
        0x01, 0x2C, 0x00, 0x02, 0x00, 0x01, 0x00, 0x01, // pixel (300, 2)
        0x00, 0x0A, 0x00, 0x14, 0x00, 0x03, 0x00, 0x03, // cluster box (10, 20, 3, 3)
        0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,
    };
    EXPECT_EQ(expected, fake->memoryWrites()[0].bytes);
}

TEST_F(EstablishedGigETest, AnEmptyClusterIsRefusedBeforeWriting)
{
    auto adapter = makeAdapter(TableKinds);
    // The valid pixel comes first, so the test would notice if records were sent before the whole
    // list was encoded.
    const SensorDefectList defects = {boost::make_shared<PixelDefect>(1, 1),
                                      boost::make_shared<ClusterDefect>(std::vector<PixelDefect>{})};
    fake->clearLogs();
    EXPECT_EQ("The cluster defect has no pixels.",
              messageOf([&] { adapter->WriteCorrectionSet(set, defects); }));
    EXPECT_TRUE(fake->memoryWrites().empty());
}

TEST_F(EstablishedGigETest, CoordinatesBeyondSixteenBitsAreRefused)
{
    auto adapter = makeAdapter();
    fake->clearLogs();
    // Cut to 16 bits, 70000 would become 4464 and mask a different pixel.
    EXPECT_THROW(adapter->WriteCorrectionSet(set, {boost::make_shared<PixelDefect>(70000, 1)}),
                 QRV::System::Exception);
    EXPECT_TRUE(fake->memoryWrites().empty());
}

// With a maximum of 100 there are 400 units. The limits tested here fit 4 units for a pixel, 6 for
// a row and 8 for a cluster.
TEST_F(EstablishedGigETest, SpaceCountsUnitsAgainstFourTimesTheMaximum)
{
    auto adapter = makeAdapter(TableKinds);
    EXPECT_TRUE(adapter->IsSpaceSufficient(set, pixels(100)));
    EXPECT_FALSE(adapter->IsSpaceSufficient(set, pixels(101)));
    SensorDefectList rows;
    // 67 rows need 402 units and are too many; the 66 left after pop_back need 396.
    for (std::uint32_t y = 0; y < 67; ++y)
    {
        rows.push_back(boost::make_shared<RowDefect>(y));
    }
    EXPECT_FALSE(adapter->IsSpaceSufficient(set, rows));
    rows.pop_back();
    EXPECT_TRUE(adapter->IsSpaceSufficient(set, rows));
    // The same cluster object 50 times: entries are counted even when they are duplicates. They
    // fill the 400 units exactly, so one more column is too much.
    SensorDefectList mixed(50, boost::make_shared<ClusterDefect>(1, 1, 2, 2));
    EXPECT_TRUE(adapter->IsSpaceSufficient(set, mixed));
    mixed.push_back(boost::make_shared<ColumnDefect>(3));
    EXPECT_FALSE(adapter->IsSpaceSufficient(set, mixed));
    EXPECT_TRUE(adapter->IsSpaceSufficient(set, {}));
}

TEST_F(EstablishedGigETest, TheCapacityDoesNotWrapInThirtyTwoBits)
{
    // Four times 0x40000000 is 2 to the power of 32, which is 0 in 32 bits; then not even one
    // pixel would fit.
    fake->setRegister(0x19100, 0x40000000);
    EXPECT_TRUE(makeAdapter()->IsSpaceSufficient(set, pixels(1)));
}

TEST_F(EstablishedGigETest, RunsOfPixelsHaveNoSpaceUnits)
{
    // The kinds are permitted here, so the refusal comes from the space calculation and not from
    // the check of kinds. Reading can return such runs, but they cannot be written back.
    auto adapter = makeAdapter({SensorDefectType::Pixel, SensorDefectType::PixelRow, SensorDefectType::PixelColumn});
    // Both elements are converted to the base pointer, since a braced list in a loop needs one
    // common type.
    for (const SensorDefectPtr& run : {SensorDefectPtr(boost::make_shared<PixelRowDefect>(1, 1, 3)),
                                       SensorDefectPtr(boost::make_shared<PixelColumnDefect>(1, 1, 3))})
    {
        EXPECT_EQ("Unsupported Defect Type (PixelRow or PixelColumn)!",
                  messageOf([&] { adapter->IsSpaceSufficient(set, {run}); }));
        fake->clearLogs();
        EXPECT_EQ("Unsupported Defect Type (PixelRow or PixelColumn)!",
                  messageOf([&] { adapter->WriteCorrectionSet(set, {run}); }));
        EXPECT_TRUE(fake->memoryWrites().empty());
    }
}

TEST_F(EstablishedGigETest, RefusedListsLeaveTheCameraUntouched)
{
    auto adapter = makeAdapter();
    EXPECT_TRUE(adapter->IsCorrectionSetValid(set, {}));
    EXPECT_TRUE(adapter->IsCorrectionSetValid(set, pixels(3)));
    // One entry of a kind that was not permitted makes the whole list invalid.
    const SensorDefectList withRow = {boost::make_shared<PixelDefect>(1, 1), boost::make_shared<RowDefect>(2)};
    EXPECT_FALSE(adapter->IsCorrectionSetValid(set, withRow));
    fake->clearLogs();
    EXPECT_EQ("Given CorrectionSet is invalid!", messageOf([&] { adapter->WriteCorrectionSet(set, withRow); }));
    // These are valid pixels, so this case gets past the check of kinds and fails on the space.
    EXPECT_EQ("Space is not sufficient!", messageOf([&] { adapter->WriteCorrectionSet(set, pixels(101)); }));
    EXPECT_TRUE(fake->memoryWrites().empty());
}

TEST_F(EstablishedGigETest, AFailedPacketLeavesTheEarlierOnesAndPassesTheCameraError)
{
    auto adapter = makeAdapter();
    // The 1 lets one write succeed before the failure. 40 pixels make two packets, 31 and 9
    // records, so it hits the second.
    fake->failOperation("WriteMemory", LmrErrorTimeout, 1);
    fake->clearLogs();
    try
    {
        adapter->WriteCorrectionSet(set, pixels(40));
        FAIL() << "the second packet must fail";
    }
    catch (const QRV::FeatureHelper::Exception& error)
    {
        // The camera's own error code and message must arrive unchanged.
        EXPECT_EQ(LmrErrorTimeout, error.GetError());
        EXPECT_EQ("Injected failure of WriteMemory.", error.GetMessage());
    }
    // Nothing is rolled back: the first packet stays, closed by its trailer and without an end
    // marker.
    ASSERT_EQ(1u, fake->memoryWrites().size());
    EXPECT_EQ(concat(pixelRecords(0, 31), PacketTrailer), fake->peek(TableAddress, 256));
}

TEST_F(EstablishedGigETest, EraseWritesTheEndMarkerAtTheTable)
{
    storeTable(pixelRecords(0, 3), 3);
    auto adapter = makeAdapter();
    fake->clearLogs();
    adapter->EraseCorrectionSet(set);
    // Eight bytes in one write are enough. The records behind them stay in memory but come after
    // the marker.
    ASSERT_EQ(1u, fake->memoryWrites().size());
    EXPECT_EQ(TableAddress, fake->memoryWrites()[0].address);
    EXPECT_EQ(EndMarker, fake->memoryWrites()[0].bytes);
}

TEST_F(EstablishedGigETest, WrittenTablesReadBackThroughTheFirmwareCount)
{
    // The firmware counts the records up to the end marker after every write.
    fake->setWriteHook([](FakeCamera& cam, std::uint64_t, const std::vector<std::uint8_t>&) {
        std::uint32_t count = 0;
        // The limit of 100 keeps peek inside the mapped memory. After the first of two packets the
        // count runs on past the trailer, which is not the marker; it is right again once the last
        // packet is written.
        while (count < 100 && cam.peek(TableAddress + 8 * count, 8) != EndMarker)
        {
            ++count;
        }
        cam.setRegister(0x19104, count);
    });
    auto adapter = makeAdapter(TableKinds);
    const SensorDefectList defects = {boost::make_shared<RowDefect>(5), boost::make_shared<ColumnDefect>(7),
                                      boost::make_shared<PixelDefect>(3, 4),
                                      boost::make_shared<ClusterDefect>(10, 20, 3, 3)};
    adapter->WriteCorrectionSet(set, defects);
    const SensorDefectList back = adapter->ReadCorrectionSet(set);
    ASSERT_EQ(defects.size(), back.size());
    for (std::size_t i = 0; i < defects.size(); ++i)
    {
        EXPECT_TRUE(*back[i] == *defects[i]) << i;
    }
    // 62 pixels fill two packets completely, so the marker is found only after the second one.
    adapter->WriteCorrectionSet(set, pixels(62));
    EXPECT_EQ(62u, adapter->ReadCorrectionSet(set).size());
    adapter->WriteCorrectionSet(set, {});
    EXPECT_TRUE(adapter->ReadCorrectionSet(set).empty());
}

TEST_F(EstablishedGigETest, TheEnableFeatureAsBooleanOrEitherEnumeration)
{
    struct Case
    {
        // No entries stands for the boolean form of the feature.
        std::vector<std::string> entries;
        std::string off;
        std::string on;
    };
    const std::vector<Case> cases = {{{}, "", ""}, {{"Off", "On"}, "Off", "On"}, {{"Disabled", "Enabled"}, "Disabled", "Enabled"}};
    for (const Case& c : cases)
    {
        if (c.entries.empty())
        {
            fake->addBooleanFeature("DefectMaskEnable", false);
        }
        else
        {
            fake->addEnumFeature("DefectMaskEnable", c.entries, c.off);
        }
        // A new adapter for each form, because the constructor settles which one the camera has.
        auto adapter = makeAdapter();
        EXPECT_FALSE(adapter->IsCorrectionSetEnabled(set)) << c.on;
        adapter->SetCorrectionSetEnabled(set, true);
        EXPECT_TRUE(adapter->IsCorrectionSetEnabled(set)) << c.on;
        if (c.entries.empty())
        {
            EXPECT_TRUE(fake->booleanValue("DefectMaskEnable"));
        }
        else
        {
            EXPECT_EQ(c.on, fake->enumValue("DefectMaskEnable"));
        }
        adapter->SetCorrectionSetEnabled(set, false);
        EXPECT_FALSE(adapter->IsCorrectionSetEnabled(set)) << c.on;
        if (!c.entries.empty())
        {
            EXPECT_EQ(c.off, fake->enumValue("DefectMaskEnable"));
        }
    }
}

TEST_F(EstablishedGigETest, OnlyTheOnEntryCountsAsEnabled)
{
    fake->addEnumFeature("DefectMaskEnable", {"Disabled", "Enabled"}, "Disabled");
    // Must be built while the feature has two entries; with the third one the constructor would
    // refuse it.
    auto adapter = makeAdapter();
    // Another application may leave an entry this camera reports but did not list.
    fake->addEnumFeature("DefectMaskEnable", {"Disabled", "Enabled", "Auto"}, "Auto");
    EXPECT_FALSE(adapter->IsCorrectionSetEnabled(set));
}

TEST_F(EstablishedGigETest, MalformedEnumerationsAreRefused)
{
    struct Case
    {
        std::vector<std::string> entries;
        std::string message;
    };
    // Covers too many and too few entries, the wrong order, a mix of the two pairs and wrong case.
    const std::vector<Case> cases = {
        {{"Off", "On", "Auto"}, "Invalid enum value count for feature\"DefectMaskEnable\"."},
        {{"On"}, "Invalid enum value count for feature\"DefectMaskEnable\"."},
        {{"On", "Off"}, "Invalid enum values for feature\"DefectMaskEnable\"."},
        {{"Off", "Enabled"}, "Invalid enum values for feature\"DefectMaskEnable\"."},
        {{"off", "on"}, "Invalid enum values for feature\"DefectMaskEnable\"."},
    };
    for (const Case& c : cases)
    {
        // The first entry serves as the current value, so a case needs at least one entry.
        fake->addEnumFeature("DefectMaskEnable", c.entries, c.entries[0]);
        EXPECT_EQ(c.message, messageOf([this] { makeAdapter(); })) << c.entries.size();
    }
}

TEST_F(EstablishedGigETest, ConstructionPassesCameraErrorsOn)
{
    fake->removeFeature("DefectMaskEnable");
    try
    {
        makeAdapter();
        FAIL() << "a camera without the enable feature has no adapter";
    }
    catch (const QRV::FeatureHelper::Exception& error)
    {
        EXPECT_EQ("Could not get feature \"DefectMaskEnable\".", error.GetMessage());
        EXPECT_EQ(LmrErrorNotFound, error.GetError());
    }
    // Puts the feature back, so that the next failure can come only from reading the register.
    fake->addBooleanFeature("DefectMaskEnable", false);
    fake->failOperation("ReadRegisterLumraLegacy", LmrErrorTimeout);
    EXPECT_THROW(makeAdapter(), QRV::FeatureHelper::Exception);
    fake->clearFaults();
    // The constructor does not read the current value: building still succeeds, and the error
    // appears when the state is asked for.
    fake->failOperation("GetFeatureBooleanValue:DefectMaskEnable", LmrErrorDeviceNotOpen);
    auto adapter = makeAdapter();
    EXPECT_THROW(adapter->IsCorrectionSetEnabled(set), QRV::FeatureHelper::Exception);
}
