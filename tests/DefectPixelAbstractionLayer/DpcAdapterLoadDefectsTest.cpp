/*
 * Checks the column masking adapter in isolation, with a fake camera that holds features and
 * memory, logs calls and can be told to fail. A test prepares the fake, builds the adapter, calls
 * it and then inspects either the returned defects or the logged traffic. Writing turns defects
 * into six-byte records placed behind a count, and reading takes the count first and turns that
 * many records back into defects. Many checks sit on the edges of those rules: 64 records, the
 * last sensor row and column, and the limits of 16-bit values.
 */
#include "FakeCamera.h"

#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterLoadDefects.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"

#include "QRVTools/src/FeatureHelperException.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <functional>

using namespace QRV::DPC;
using TarvelloTest::FakeCamera;

namespace {

// With 480 rows the last row is 479, which appears in record bytes as 0x01, 0xDF.
const std::int32_t Width = 640;
const std::int32_t Height = 480;
const std::uint64_t CountAddress = 0x19104;
// The records start right behind the four-byte count: 0x19104 + 4.
const std::uint64_t TableAddress = 0x19108;

SensorDefectPtr pixel(std::uint32_t x, std::uint32_t y)
{
    return boost::make_shared<PixelDefect>(x, y);
}

// The last row is y + height - 1, so run(11, 30, 5) ends at row 34.
SensorDefectPtr run(std::uint32_t x, std::uint32_t y, std::uint32_t height)
{
    return boost::make_shared<PixelColumnDefect>(x, y, height);
}

SensorDefectPtr column(std::uint32_t x)
{
    return boost::make_shared<ColumnDefect>(x);
}

// Returns the text of the exception, so that a test can compare it. An action that does not throw
// yields a text that matches no expected message, and an exception of an unrelated type passes
// through and fails the test.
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

// Sets up a camera that the adapter accepts: sensor size, the column feature switched off, and
// mapped memory for a full table. The adapter is not built here, so a test can still add, remove
// or break features that its constructor looks at.
class LoadDefectsTest : public ::testing::Test
{
protected:
    LoadDefectsTest()
        : fake(new FakeCamera)
        , camera(fake)
    {
        fake->addIntegerFeature("SensorWidth", Width);
        fake->addIntegerFeature("SensorHeight", Height);
        fake->addBooleanFeature("DefectMaskColumnEnable", false);
        // The count register and 64 records of 6 bytes.
        fake->mapMemory(CountAddress, 388);
    }

    boost::shared_ptr<DpcAdapterLoadDefects> makeAdapter()
    {
        return boost::shared_ptr<DpcAdapterLoadDefects>(new DpcAdapterLoadDefects(camera));
    }

    // Plain pointer for preparing and inspecting the fake; the shared pointer below owns it. The
    // order of the two members matters, because members are initialised in declaration order and
    // camera is built from fake.
    FakeCamera* fake;
    boost::shared_ptr<CameraAbstraction> camera;
    // Built by the tests and not taken from an adapter; its name is the one the adapter gives to
    // its own set.
    CorrectionSetPtr set = boost::make_shared<CorrectionSet>("ColumnMaskingTable");
};

} // namespace

TEST_F(LoadDefectsTest, FixedAnswersOfTheOneTable)
{
    auto adapter = makeAdapter();
    EXPECT_EQ(Width, adapter->GetSensorWidth());
    EXPECT_EQ(Height, adapter->GetSensorHeight());
    const auto sets = adapter->GetAvailableCorrectionSets();
    ASSERT_EQ(1u, sets.size());
    EXPECT_EQ("ColumnMaskingTable", sets[0]->getName());
    EXPECT_EQ(sets[0], adapter->GetDefaultCorrectionSet());
    EXPECT_EQ(sets, adapter->GetAvailableCorrectionSetsWithMetadata());
    // Rows are absent: a record holds one column and a range of rows, so a row defect cannot be
    // stored.
    const SensorDefectTypeList kinds = {SensorDefectType::Pixel, SensorDefectType::PixelColumn,
                                        SensorDefectType::Column};
    EXPECT_EQ(kinds, adapter->GetAvailableDefectTypes());
    EXPECT_TRUE(adapter->IsCorrectionSetReadable(set));
    EXPECT_TRUE(adapter->IsCorrectionSetWritable(set));
    EXPECT_TRUE(adapter->IsCorrectionSetAvailable(set));
    EXPECT_FALSE(adapter->IsRestoreFactorySettingsAvailable(set));
    EXPECT_EQ("RestoreFactorySettings is not supported!", messageOf([&] { adapter->RestoreFactorySettings(set); }));
    EXPECT_EQ("Erase is not supported!", messageOf([&] { adapter->EraseCorrectionSet(set); }));
}

// A list is valid when each defect lies on the sensor and no two defects in adjacent columns share
// a row. Order does not matter, and neither do defects in the same column, even the same pixel
// twice.
TEST_F(LoadDefectsTest, ValidityRefusesNeighbouringColumnsWithOverlappingRows)
{
    struct Case
    {
        const char* name;
        SensorDefectList defects;
        bool valid;
    };
    // The run at column 11 covers rows 30 to 34, so a pixel at (10, 34) clashes and one at (10,
    // 35) does not. A run from row 475 may have 5 rows (last 479) but not 6. The 16-bit cases use
    // values that would wrap into the sensor if cut down too early: column 65541 would become 5,
    // and last row 65539 would become 3.
    const std::vector<Case> cases = {
        {"empty list", {}, true},
        {"neighbour pixels in one row", {pixel(10, 20), pixel(11, 20)}, false},
        {"neighbour order reversed", {pixel(11, 20), pixel(10, 20)}, false},
        {"one column apart", {pixel(10, 20), pixel(12, 20)}, true},
        {"same column", {pixel(10, 20), pixel(10, 21)}, true},
        {"same pixel twice", {pixel(10, 20), pixel(10, 20)}, true},
        {"run touching its neighbour's row", {run(11, 30, 5), pixel(10, 34)}, false},
        {"run ending above its neighbour", {run(11, 30, 5), pixel(10, 35)}, true},
        {"run starting below its neighbour", {run(11, 30, 5), pixel(12, 29)}, true},
        {"column next to a pixel", {column(40), pixel(41, 0)}, false},
        {"columns two apart", {column(40), column(42)}, true},
        {"pixel at the sensor width", {pixel(Width, 0)}, false},
        {"pixel at the last column", {pixel(Width - 1, Height - 1)}, true},
        {"pixel at the sensor height", {pixel(0, Height)}, false},
        {"run ending at the sensor height", {run(5, Height - 5, 6)}, false},
        {"run ending at the last row", {run(5, Height - 5, 5)}, true},
        {"run without rows", {run(5, 0, 0)}, false},
        {"run beyond the 16-bit rows", {run(5, 65530, 10)}, false},
        {"column beyond the sensor", {column(Width)}, false},
        {"pixel beyond the 16-bit columns", {pixel(65536 + 5, 1)}, false},
        {"pixel then row", {pixel(1, 1), boost::make_shared<RowDefect>(3)}, false},
        {"row then pixel", {boost::make_shared<RowDefect>(3), pixel(1, 1)}, false},
        {"worked example", {pixel(10, 20), run(11, 30, 5), column(40)}, true},
    };
    auto adapter = makeAdapter();
    for (const Case& c : cases)
    {
        // Starts as the wrong answer, so a call that throws cannot pass the comparison below.
        bool valid = !c.valid;
        // An unsupported kind such as a row must give false here, although converting it to a
        // record throws.
        EXPECT_NO_THROW(valid = adapter->IsCorrectionSetValid(set, c.defects)) << c.name;
        EXPECT_EQ(c.valid, valid) << c.name;
    }
}

TEST_F(LoadDefectsTest, RecordsOfEachKind)
{
    auto adapter = makeAdapter();
    // The outputs start at 1, a value that none of the expected records contains, so an output
    // left unset by the first conversion shows up.
    std::uint16_t x = 1;
    std::uint16_t first = 1;
    std::uint16_t last = 1;
    adapter->convert2_x_yStart_yStop(pixel(10, 20), x, first, last);
    EXPECT_EQ((std::vector<std::uint16_t>{10, 20, 20}), (std::vector<std::uint16_t>{x, first, last}));
    adapter->convert2_x_yStart_yStop(run(11, 30, 5), x, first, last);
    EXPECT_EQ((std::vector<std::uint16_t>{11, 30, 34}), (std::vector<std::uint16_t>{x, first, last}));
    // A column defect carries no rows itself; they come from the sensor height, 0 to 480 - 1.
    adapter->convert2_x_yStart_yStop(column(40), x, first, last);
    EXPECT_EQ((std::vector<std::uint16_t>{40, 0, 479}), (std::vector<std::uint16_t>{x, first, last}));
    EXPECT_EQ("Unsupported Sensor Defect!", messageOf([&] {
                  adapter->convert2_x_yStart_yStop(boost::make_shared<RowDefect>(3), x, first, last);
              }));
}

// The records go out before the count. In the other order, a write that broke off in between would
// leave a count covering records that had not arrived.
TEST_F(LoadDefectsTest, WritesTheWorkedExampleAndThenItsCount)
{
    auto adapter = makeAdapter();
    fake->clearLogs();
    adapter->WriteCorrectionSet(set, {pixel(10, 20), run(11, 30, 5), column(40)});
    const auto& writes = fake->memoryWrites();
    ASSERT_EQ(2u, writes.size());
    EXPECT_EQ(TableAddress, writes[0].address);
    // Six bytes a record, high byte first: column, first row, last row. The pixel repeats its row
    // (20, 20), the run becomes 11, 30, 34 and the column 40, 0, 479.
    const std::vector<std::uint8_t> records = {0x00, 0x0A, 0x00, 0x14, 0x00, 0x14, 0x00, 0x0B, 0x00,
                                               0x1E, 0x00, 0x22, 0x00, 0x28, 0x00, 0x00, 0x01, 0xDF};
    EXPECT_EQ(records, writes[0].bytes);
    EXPECT_EQ(CountAddress, writes[1].address);
    EXPECT_EQ((std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x03}), writes[1].bytes);
}

TEST_F(LoadDefectsTest, ReadsWholeWordsAndClassifiesByRowCount)
{
    // Three records take 18 bytes, but the read is rounded up to whole four-byte words, so 20. The
    // trailing 0xAB, 0xCD belong to no record and must not influence the result.
    fake->poke(TableAddress, {0x00, 0x0A, 0x00, 0x14, 0x00, 0x14, 0x00, 0x0B, 0x00, 0x1E, 0x00, 0x22,
                              0x00, 0x28, 0x00, 0x00, 0x01, 0xDF, 0xAB, 0xCD});
    fake->setRegister(CountAddress, 3);
    auto adapter = makeAdapter();
    fake->clearLogs();
    const SensorDefectList defects = adapter->ReadCorrectionSet(set);
    ASSERT_EQ(1u, fake->callCount("ReadMemory"));
    const auto& table = fake->memoryReads().back();
    EXPECT_EQ(TableAddress, table.address);
    EXPECT_EQ(20u, table.bytes.size());
    ASSERT_EQ(3u, defects.size());
    // The kind follows from last - first + 1: 1 row is a pixel, 5 rows are a run, and 480 rows,
    // the sensor height, are a column.
    EXPECT_TRUE(*defects[0] == PixelDefect(10, 20));
    EXPECT_TRUE(*defects[1] == PixelColumnDefect(11, 30, 5));
    EXPECT_TRUE(*defects[2] == ColumnDefect(40));
}

TEST_F(LoadDefectsTest, ARecordSpanningTheSensorHeightIsAColumnWhateverItsFirstRow)
{
    // Column 7 from row 5 to row 484: 480 rows.
    fake->poke(TableAddress, {0x00, 0x07, 0x00, 0x05, 0x01, 0xE4, 0x00, 0x08, 0x00, 0x00, 0x01, 0xDE});
    fake->setRegister(CountAddress, 2);
    const SensorDefectList defects = makeAdapter()->ReadCorrectionSet(set);
    ASSERT_EQ(2u, defects.size());
    EXPECT_TRUE(*defects[0] == ColumnDefect(7));
    // Rows 0 to 478 are 479 rows, one short of the sensor height, so this stays a run although it
    // starts at the top.
    EXPECT_TRUE(*defects[1] == PixelColumnDefect(8, 0, 479));
}

TEST_F(LoadDefectsTest, ARecordEndingAboveItsStartIsRefused)
{
    // First row 16, last row 15: the row count would come out as 0, which fits no kind of defect.
    fake->poke(TableAddress, {0x00, 0x07, 0x00, 0x10, 0x00, 0x0F});
    fake->setRegister(CountAddress, 1);
    auto adapter = makeAdapter();
    EXPECT_EQ("Invalid column masking record in column 7: last row 15 is above first row 16.",
              messageOf([&] { adapter->ReadCorrectionSet(set); }));
}

TEST_F(LoadDefectsTest, ACountAboveTheTableIsRefusedBeforeReadingMemory)
{
    auto adapter = makeAdapter();
    // 65 is the smallest count refused. The largest 32-bit value times six bytes does not fit in
    // 32 bits, so the count itself has to be checked before a size is computed from it.
    for (std::uint32_t count : {65u, 0xFFFFFFFFu})
    {
        // The adapter already exists, so the count must be read anew on each call.
        fake->setRegister(CountAddress, count);
        fake->clearLogs();
        EXPECT_THROW(adapter->ReadCorrectionSet(set), QRV::System::Exception) << count;
        EXPECT_EQ(0u, fake->callCount("ReadMemory")) << count;
    }
    // The limit itself is still accepted.
    fake->setRegister(CountAddress, 64);
    EXPECT_EQ(64u, adapter->ReadCorrectionSet(set).size());
}

TEST_F(LoadDefectsTest, AtMostSixtyFourDefects)
{
    SensorDefectList defects;
    for (std::uint32_t i = 0; i < 64; ++i)
    {
        // Even columns 0 to 126 leave a gap between the pixels; in one shared row, adjacent
        // columns would make the list invalid.
        defects.push_back(pixel(2 * i, 7));
    }
    auto adapter = makeAdapter();
    EXPECT_TRUE(adapter->IsSpaceSufficient(set, defects));
    adapter->WriteCorrectionSet(set, defects);
    EXPECT_EQ(64u, adapter->ReadCorrectionSet(set).size());

    // This pixel is valid and far from the others, so only the number of defects can be the reason
    // for refusal.
    defects.push_back(pixel(200, 300));
    EXPECT_FALSE(adapter->IsSpaceSufficient(set, defects));
    // Drops the earlier successful write from the log, so the final check shows that neither
    // refused list reached memory.
    fake->clearLogs();
    EXPECT_EQ("Cannot Write CorrectionSet: NOT ENOUGH SPACE!",
              messageOf([&] { adapter->WriteCorrectionSet(set, defects); }));
    EXPECT_EQ("Cannot Write CorrectionSet: NOT VALID!",
              messageOf([&] { adapter->WriteCorrectionSet(set, {pixel(10, 20), pixel(11, 20)}); }));
    EXPECT_TRUE(fake->memoryWrites().empty());
}

TEST_F(LoadDefectsTest, AShrinkingWriteReadsBackOnlyTheNewRecords)
{
    auto adapter = makeAdapter();
    adapter->WriteCorrectionSet(set, {pixel(10, 20), run(30, 30, 5), column(40)});
    // Only the count tells how many records are in use, so it must fall to 1 for the old run and
    // column to disappear.
    adapter->WriteCorrectionSet(set, {pixel(3, 4)});
    const SensorDefectList back = adapter->ReadCorrectionSet(set);
    ASSERT_EQ(1u, back.size());
    EXPECT_TRUE(*back[0] == PixelDefect(3, 4));

    adapter->WriteCorrectionSet(set, {});
    EXPECT_EQ(0u, fake->registerValue(CountAddress));
    EXPECT_TRUE(adapter->ReadCorrectionSet(set).empty());
}

TEST_F(LoadDefectsTest, TheColumnFeatureIsPreferred)
{
    // The fixture already has the column feature, so now both exist and the adapter has to choose.
    fake->addBooleanFeature("DefectMaskEnable", false);
    auto adapter = makeAdapter();
    adapter->SetCorrectionSetEnabled(set, true);
    EXPECT_TRUE(fake->booleanValue("DefectMaskColumnEnable"));
    EXPECT_FALSE(fake->booleanValue("DefectMaskEnable"));
    EXPECT_TRUE(adapter->IsCorrectionSetEnabled(set));
    adapter->SetCorrectionSetEnabled(set, false);
    EXPECT_FALSE(fake->booleanValue("DefectMaskColumnEnable"));
}

TEST_F(LoadDefectsTest, TheMaskFeatureServesWithoutTheColumnFeature)
{
    // Features must be changed before the adapter is built, since its constructor refuses a camera
    // that has neither.
    fake->removeFeature("DefectMaskColumnEnable");
    fake->addBooleanFeature("DefectMaskEnable", false);
    auto adapter = makeAdapter();
    adapter->SetCorrectionSetEnabled(set, true);
    EXPECT_TRUE(fake->booleanValue("DefectMaskEnable"));
    EXPECT_TRUE(adapter->IsCorrectionSetEnabled(set));
}

TEST_F(LoadDefectsTest, ACameraWithoutEitherFeatureIsRefused)
{
    fake->removeFeature("DefectMaskColumnEnable");
    EXPECT_EQ("Camera is not supported. Feature\"DefectMaskColumnEnable\" or \"DefectMaskEnable\" is missing.",
              messageOf([this] { makeAdapter(); }));
}

TEST_F(LoadDefectsTest, CameraErrorsPassThrough)
{
    // The part after the colon limits the fault to one feature. The constructor reads the sensor
    // height, so the error already surfaces there.
    fake->failOperation("GetFeatureIntegerValue:SensorHeight", LmrErrorTimeout);
    EXPECT_THROW(makeAdapter(), QRV::FeatureHelper::Exception);
    fake->clearFaults();
    auto adapter = makeAdapter();
    fake->failOperation("WriteMemory", LmrErrorInvalidAccess);
    // Caught by hand because the error code has to be compared as well as the type.
    try
    {
        adapter->WriteCorrectionSet(set, {pixel(1, 1)});
        FAIL() << "the write must fail";
    }
    catch (const QRV::FeatureHelper::Exception& error)
    {
        EXPECT_EQ(LmrErrorInvalidAccess, error.GetError());
    }
    // The count stays with the old table when the records did not arrive.
    EXPECT_EQ(0u, fake->callCount("WriteRegisterLumraLegacy"));
    fake->failOperation("GetFeatureBooleanValue", LmrErrorDeviceNotOpen);
    EXPECT_THROW(adapter->IsCorrectionSetEnabled(set), QRV::FeatureHelper::Exception);
}
