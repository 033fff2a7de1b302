// Correction sets never leave the sensor: readers refuse damaged camera data, writers refuse
// off-sensor defects before anything reaches the camera. Every case runs on a virtual camera.
#include "DpcFileTestSupport.h"
#include "MaskingCameraSupport.h"

#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterEstablishedGigE.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterLoadDefects.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterOrbeno.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterQuorralPro.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterTuvoU.h"
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/SensorBounds.h"
#include "tests/support/VirtualSystemTest.h"

#include <LmrApi/Profiles/ColumnMaskingProfile.h>
#include <LmrApi/Profiles/DefectMaskingTableProfile.h>
#include <LmrApi/Profiles/OrbenoProfile.h>
#include <LmrApi/Profiles/QuorralProProfile.h>
#include <LmrApi/Profiles/TuvoUProfile.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace QRV::DPC;
using namespace DpcFileTest;
using LmrApi::Virtual::CameraProfile;
using LmrApi::Virtual::Profiles::ColumnMaskingOptions;
using LmrApi::Virtual::Profiles::ColumnMaskRecord;
using LmrApi::Virtual::Profiles::DefectMaskingTableOptions;
using LmrApi::Virtual::Profiles::DefectMaskRecord;
using LmrApi::Virtual::Profiles::OrbenoOptions;
using LmrApi::Virtual::Profiles::QuorralProOptions;
using LmrApi::Virtual::Profiles::TuvoUOptions;

namespace {

// Size of the sensor in the profiles made without options; the error texts below spell it out as
// 640 x 480, so both must change together.
const std::uint32_t WIDTH = 640;
const std::uint32_t HEIGHT = 480;
// Start of the table that the tests compare as raw bytes: 129 * 8 = 1032 bytes from here. The
// column table below is compared over 4 + 64 * 6 = 388 bytes.
const std::uint64_t MASK_TABLE_ADDRESS = 0x19300;
const std::uint64_t COLUMN_TABLE_ADDRESS = 0x19104;

// Packs the first four characters into a number by copying their bytes, so the text must have at
// least four. On a little-endian host the first character lands in the low byte: "PTY1" becomes
// 0x31595450, which le32 then writes out as the same four characters.
std::uint32_t tagOf(const char* text)
{
    std::uint32_t value = 0;
    std::memcpy(&value, text, 4);
    return value;
}

// Gives the bit pattern of the float, not its rounded value: 20.0f becomes 0x41A00000. A cast
// would give 20 instead.
std::uint32_t floatWord(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// An Orbeno DPC file of one normal data set: the 16 index words (all 0) and the given data words.
using Words = std::vector<std::uint16_t>;

// Appends the words one at a time in list order. Each takes two bytes, so six data words give 12
// bytes.
Bytes bytesOf(const Words& data)
{
    Bytes bytes;
    for (std::uint16_t word : data)
    {
        append(bytes, words({word}));
    }
    return bytes;
}

// Builds the file in memory with a caller-chosen sensor size. The set is put together first
// because its byte size, index words included, is written in two places ahead of it: six data
// words give 32 + 12 = 44.
Bytes orbenoFile(const Words& data, std::uint32_t width, std::uint32_t height)
{
    Bytes set = repeated(0, 16);
    append(set, bytesOf(data));
    Bytes file;
    // Tags are followed by the byte length of their content, so adding or removing a value means
    // correcting the length before it. The 72 after IF01 covers four nested entries with their
    // tags and lengths: INDX 12, DSET 36, TMP1 12 and EXP1 12. Within DSET the height comes before
    // the width.
    for (std::uint32_t value : {tagOf("PTY1"), 4u, tagOf("DPC0"), tagOf("FCO1"), 8u, 0u, 0x02000000u, tagOf("DCT1"),
                                4u, 2u, tagOf("DFMT"), 4u, 16u, tagOf("IF01"), 72u, tagOf("INDX"), 4u, 0u,
                                tagOf("DSET"), 28u, 0u, static_cast<std::uint32_t>(set.size()), 0u, height, width, 0u,
                                0u, tagOf("TMP1"), 4u, floatWord(20.0f), tagOf("EXP1"), 4u, floatWord(1000.0f),
                                tagOf("PDA1"), static_cast<std::uint32_t>(set.size())})
    {
        append(file, le32(value));
    }
    append(file, set);
    return file;
}

// A Tuvo U DPC file of the normal set only: header, an info block of zeros and the data words.
Bytes tuvoFile(const Words& data)
{
    const Bytes set = bytesOf(data);
    Bytes file = words({2, 4});
    // Total file size: 12 bytes of header, 32 bytes of info block and the data. Six data words
    // give 44 + 12 = 56.
    append(file, le32(static_cast<std::uint32_t>(44 + set.size())));
    // The data size is stored in 16 bits, so this helper only suits sets below 65536 bytes; the
    // ones used here are a few words long.
    append(file, words({static_cast<std::uint16_t>(set.size()), 32}));
    append(file, repeated(0, 16));
    append(file, set);
    return file;
}

// Looks through the call log for a memory write or an executed file operation. An execute counts
// whatever the operation was, even a read. The log has to be cleared just before the call under
// test, or earlier traffic would be counted too.
bool reachedTheCamera()
{
    for (const LmrApi::Virtual::CallRecord& call : LmrApi::Virtual::GetCallLog())
    {
        if (call.operation == "WriteMemory" || (call.operation == "RunCommand" && call.feature == "FileOperationExecute"))
        {
            return true;
        }
    }
    return false;
}

// Holds the camera opened last, both as the SDK sees it and as the virtual device behind it. The
// tests drive an adapter through the first and inspect the stored bytes through the second, so the
// adapter's own reader is not needed to judge what was stored.
class SensorBoundsCameraTest : public TestSupport::VirtualSystemTest
{
public:
    // Replaces sdkCamera and device on each call. From then on fileContent and memory look at the
    // new camera, so a test that needs an earlier one must copy device before opening the next.
    boost::shared_ptr<CameraAbstraction> open(const CameraProfile& profile)
    {
        sdkCamera = AddOpenCamera(profile);
        device = LmrApi::Virtual::GetDevice(profile.id);
        return boost::shared_ptr<CameraAbstraction>(new LmrCamera(sdkCamera));
    }

    Bytes fileContent(const std::string& name)
    {
        Bytes content;
        // A failed read is recorded as a test failure but does not stop the test, and whatever
        // content holds is still returned.
        EXPECT_EQ(LmrErrorSuccess, device->Files().GetContent(name, content)) << name;
        return content;
    }

    // The buffer gets its length before the read, so size decides how much of the table is
    // compared.
    Bytes memory(std::uint64_t address, std::size_t size)
    {
        Bytes bytes(size);
        EXPECT_EQ(LmrErrorSuccess, device->Memory().Read(address, bytes));
        return bytes;
    }

    LmrApi::CameraPtr sdkCamera;
    LmrApi::Virtual::DevicePtr device;
};

using Camera = boost::shared_ptr<CameraAbstraction>;
using AdapterMaker = std::function<DpcAdapterPtr(const Camera&)>;

// One camera family: its camera, its adapter, the set written and what the camera stores of it.
struct Family
{
    std::string name;
    CameraProfile profile;
    // Builds a new adapter for the camera it is given. Tests call it again before reading back, so
    // the result cannot come from state kept by the adapter that wrote.
    AdapterMaker adapter;
    std::string set;
    // Reads through the fixture's current device, so the family's camera must be the one opened
    // last.
    std::function<Bytes(SensorBoundsCameraTest&)> stored;
};

// Kinds handed to the defect masking table adapter in the tests that write with it.
const SensorDefectTypeList MASKING_KINDS = {SensorDefectType::Pixel, SensorDefectType::Row, SensorDefectType::Column,
                                            SensorDefectType::Cluster};

std::vector<Family> families()
{
    return {
        {"Orbeno", LmrApi::Virtual::Profiles::MakeOrbenoProfile(),
         [](const Camera& camera) { return DpcAdapterPtr(new DpcAdapterOrbeno(camera)); }, "User",
         [](SensorBoundsCameraTest& test) { return test.fileContent("DefectPixelCorrectionUser"); }},
        {"Tuvo U", LmrApi::Virtual::Profiles::MakeTuvoUProfile(),
         [](const Camera& camera) { return DpcAdapterPtr(new DpcAdapterTuvoU(camera)); }, "User",
         [](SensorBoundsCameraTest& test) {
             // Two files are joined here, so a change to either the user storage or the correction
             // file shows up in one comparison.
             Bytes stored = test.fileContent("TuvoUSetStorageUser");
             append(stored, test.fileContent("DefectPixelCorrection"));
             return stored;
         }},
        {"Quorral Pro", LmrApi::Virtual::Profiles::MakeQuorralProProfile(),
         [](const Camera& camera) { return DpcAdapterPtr(new DpcAdapterQuorralPro(camera)); }, "DPC_User_2",
         [](SensorBoundsCameraTest& test) { return test.fileContent("DPC_User_2"); }},
        {"defect masking table", LmrApi::Virtual::Profiles::MakeDefectMaskingTableProfile(),
         [](const Camera& camera) { return DpcAdapterPtr(new DpcAdapterEstablishedGigE(camera, MASKING_KINDS)); },
         "DefectMaskingTable",
         [](SensorBoundsCameraTest& test) { return test.memory(MASK_TABLE_ADDRESS, 129 * 8); }},
        {"column masking table", LmrApi::Virtual::Profiles::MakeColumnMaskingProfile(),
         [](const Camera& camera) { return DpcAdapterPtr(new DpcAdapterLoadDefects(camera)); }, "ColumnMaskingTable",
         [](SensorBoundsCameraTest& test) { return test.memory(COLUMN_TABLE_ADDRESS, 4 + 64 * 6); }},
    };
}

} // namespace

// Runs each bad defect against each camera family. Three things must hold together: the validity
// check says no, the write fails with the exact text, and the camera sees neither a write nor
// changed content.
TEST_F(SensorBoundsCameraTest, EveryWriterRefusesADefectOffTheSensorBeforeTheCameraIsTouched)
{
    struct Case
    {
        const char* name;
        SensorDefectPtr defect;
        std::string error;
    };
    // The wrapping cases would look harmless after truncation: 16394 cut to 14 bits is 10, and
    // 65541 cut to 16 bits is 5. The bounds check must therefore see the full 32-bit coordinate,
    // before it is packed into the camera's format. The cluster spans x 0 to 640 and y 0 to 480,
    // which is 641 * 481 = 308321 pixels.
    const std::vector<Case> cases = {
        {"just past the right edge", pixel(WIDTH, 20),
         "The pixel defect at x 640, y 20 lies outside the sensor of 640 x 480 pixels."},
        {"just past the bottom", pixel(20, HEIGHT),
         "The pixel defect at x 20, y 480 lies outside the sensor of 640 x 480 pixels."},
        {"x that 14 bits wrap onto the sensor", pixel(16384 + 10, 20),
         "The pixel defect at x 16394, y 20 lies outside the sensor of 640 x 480 pixels."},
        {"x that 16 bits wrap onto the sensor", pixel(65536 + 5, 20),
         "The pixel defect at x 65541, y 20 lies outside the sensor of 640 x 480 pixels."},
        {"cluster larger than the sensor", boost::make_shared<ClusterDefect>(0, 0, WIDTH + 1, HEIGHT + 1),
         "The cluster defect of 308321 pixels from x 0, y 0 to x 640, y 480 lies outside the sensor of "
         "640 x 480 pixels."},
    };
    for (const Family& family : families())
    {
        SCOPED_TRACE(family.name);
        const DpcAdapterPtr adapter = family.adapter(open(family.profile));
        const CorrectionSetPtr set = boost::make_shared<CorrectionSet>(family.set);
        // Taken after opening and before any write attempt; all cases of the family are compared
        // with this one state.
        const Bytes before = family.stored(*this);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // The good pixel comes first, so a writer that checked defects while storing them
            // would already have sent something when it reached the bad one.
            const SensorDefectList defects = {pixel(1, 1), c.defect};
            EXPECT_FALSE(adapter->IsCorrectionSetValid(set, defects));
            // Cleared after the validity check, so that only calls made by WriteCorrectionSet are
            // judged.
            LmrApi::Virtual::ClearCallLog();
            EXPECT_EQ(c.error, MaskingCamera::messageOf([&] { adapter->WriteCorrectionSet(set, defects); }));
            EXPECT_FALSE(reachedTheCamera());
            EXPECT_EQ(before, family.stored(*this));
        }
    }
}

// The counterpart of the refusal test: a bound that is one too strict would reject the pixel at x
// 639, y 479 here.
TEST_F(SensorBoundsCameraTest, EveryWriterStoresADefectOnTheLastColumnAndRowExactly)
{
    for (const Family& family : families())
    {
        SCOPED_TRACE(family.name);
        const Camera camera = open(family.profile);
        const CorrectionSetPtr set = boost::make_shared<CorrectionSet>(family.set);
        const SensorDefectList corner = {pixel(WIDTH - 1, HEIGHT - 1)};
        EXPECT_TRUE(family.adapter(camera)->IsCorrectionSetValid(set, corner));
        family.adapter(camera)->WriteCorrectionSet(set, corner);
        // Each step uses a new adapter on the same camera, so the defect read back has to come
        // from the camera.
        EXPECT_TRUE(MaskingCamera::sameDefects(corner, family.adapter(camera)->ReadCorrectionSet(set)));
    }
}

TEST_F(SensorBoundsCameraTest, EdgeDefectsOfEachKindAreValidAndReadBack)
{
    struct Case
    {
        const char* name;
        CameraProfile profile;
        AdapterMaker adapter;
        std::string set;
        SensorDefectList defects;
    };
    // The extents end exactly on the edge: the pixel row covers x 630 to 630 + 10 - 1 = 639, the
    // pixel column y 470 to 479, and the cluster x 638 to 639 and y 478 to 479. An end worked out
    // without the minus one would be refused.
    const std::vector<Case> cases = {
        {"Orbeno row and pixel row to the last column", LmrApi::Virtual::Profiles::MakeOrbenoProfile(),
         [](const Camera& camera) { return DpcAdapterPtr(new DpcAdapterOrbeno(camera)); }, "User",
         {boost::make_shared<RowDefect>(HEIGHT - 1), boost::make_shared<PixelRowDefect>(630, HEIGHT - 1, 10)}},
        {"masking table cluster in the corner and the last column",
         LmrApi::Virtual::Profiles::MakeDefectMaskingTableProfile(),
         [](const Camera& camera) { return DpcAdapterPtr(new DpcAdapterEstablishedGigE(camera, MASKING_KINDS)); },
         "DefectMaskingTable",
         {boost::make_shared<ClusterDefect>(WIDTH - 2, HEIGHT - 2, 2, 2), boost::make_shared<ColumnDefect>(WIDTH - 1)}},
        {"column masking pixel column to the last row", LmrApi::Virtual::Profiles::MakeColumnMaskingProfile(),
         [](const Camera& camera) { return DpcAdapterPtr(new DpcAdapterLoadDefects(camera)); }, "ColumnMaskingTable",
         {boost::make_shared<PixelColumnDefect>(WIDTH - 1, 470, 10)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Camera camera = open(c.profile);
        const CorrectionSetPtr set = boost::make_shared<CorrectionSet>(c.set);
        EXPECT_TRUE(c.adapter(camera)->IsCorrectionSetValid(set, c.defects));
        c.adapter(camera)->WriteCorrectionSet(set, c.defects);
        EXPECT_TRUE(MaskingCamera::sameDefects(c.defects, c.adapter(camera)->ReadCorrectionSet(set)));
    }
}

TEST_F(SensorBoundsCameraTest, OrbenoAndTuvoUReadersRefuseRunsAndPixelsOffTheSensor)
{
    struct Case
    {
        const char* name;
        Words words;
        std::string error;
    };
    // Each set starts with a good pixel, so a partly read set would show.
    const std::vector<Case> cases = {
        {"run end before its start", {0x8000, 0x0002, 0x8001, 0x4005, 0x4003, 0xC000},
         "The pixel run in row 1 from x 5 to x 3 ends before it starts. The file might be damaged."},
        {"run end one before its start", {0x8000, 0x0002, 0x8001, 0x4005, 0x4004, 0xC000},
         "The pixel run in row 1 from x 5 to x 4 ends before it starts. The file might be damaged."},
        {"run past the sensor's width", {0x8000, 0x0002, 0x8001, 0x405F, 0x4064, 0xC000},
         "The pixel run in row 1 from x 95 to x 100 lies outside the sensor of 100 x 64 pixels. The file might be "
         "damaged."},
        {"pixel past the sensor's width", {0x8000, 0x0002, 0x8001, 0x0064, 0xC000},
         "The pixel in row 1 at x 100 lies outside the sensor of 100 x 64 pixels. The file might be damaged."},
        {"row past the sensor's height", {0x8000, 0x0002, 0x8040, 0x0005, 0xC000},
         "The pixel in row 64 at x 5 lies outside the sensor of 100 x 64 pixels. The file might be damaged."},
        {"run in a row past the sensor's height", {0x8000, 0x0002, 0x8040, 0x4000, 0x4063, 0xC000},
         "The pixel run in row 64 from x 0 to x 99 lies outside the sensor of 100 x 64 pixels. The file might be "
         "damaged."},
    };
    OrbenoOptions orbeno;
    // The sensor size given here must match the 100 x 64 passed to orbenoFile and quoted in the
    // error texts.
    orbeno.sensorWidth = 100;
    orbeno.sensorHeight = 64;
    orbeno.factoryDefects = {{7, 3, 1}};
    const DpcAdapterPtr orbenoAdapter(new DpcAdapterOrbeno(open(LmrApi::Virtual::Profiles::MakeOrbenoProfile(orbeno))));
    // Copied now because opening the Tuvo U camera below makes the fixture's device point to that
    // one.
    const LmrApi::Virtual::DevicePtr orbenoDevice = device;
    TuvoUOptions tuvo;
    tuvo.sensorWidth = 100;
    tuvo.sensorHeight = 64;
    tuvo.factoryDefects = {{7, 3, 1}};
    const DpcAdapterPtr tuvoAdapter(new DpcAdapterTuvoU(open(LmrApi::Virtual::Profiles::MakeTuvoUProfile(tuvo))));
    const LmrApi::Virtual::DevicePtr tuvoDevice = device;
    const CorrectionSetPtr user = boost::make_shared<CorrectionSet>("User");

    // Puts the bytes straight into the camera's storage, reads them through the adapter and
    // compares the message. The storage must be unchanged afterwards, so a reader may neither
    // repair nor drop a damaged file.
    const auto check = [&](const Bytes& bytes, const LmrApi::Virtual::DevicePtr& camera, const std::string& storage,
                           const DpcAdapterPtr& adapter, const std::string& error) {
        // Leaves only this lambda on failure, not the test, so the remaining cases still run.
        ASSERT_EQ(LmrErrorSuccess, camera->Files().SetContent(storage, bytes));
        EXPECT_EQ(error, MaskingCamera::messageOf([&] { adapter->ReadCorrectionSet(user); }));
        Bytes after;
        camera->Files().GetContent(storage, after);
        EXPECT_EQ(bytes, after);
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The same words go into both file formats and must give the same message from both
        // readers.
        check(orbenoFile(c.words, 100, 64), orbenoDevice, "DefectPixelCorrectionUser", orbenoAdapter, c.error);
        check(tuvoFile(c.words), tuvoDevice, "TuvoUSetStorageUser", tuvoAdapter, c.error);
    }

    // The last pixel and a run to the last column still read back.
    const Words edge = {0x803F, 0x405A, 0x4063, 0x0063, 0xC000};
    // messageOf gives "no exception" when nothing is thrown, so this call checks that the read
    // succeeds; the next line reads again to look at the defects. Row 63 holds a run from x 90 to
    // x 99, which is 10 pixels, and a single pixel at x 99.
    check(orbenoFile(edge, 100, 64), orbenoDevice, "DefectPixelCorrectionUser", orbenoAdapter, "no exception");
    EXPECT_EQ("PR(90,63,10) P(99,63) ", describe(orbenoAdapter->ReadCorrectionSet(user)));
    check(tuvoFile(edge), tuvoDevice, "TuvoUSetStorageUser", tuvoAdapter, "no exception");
    EXPECT_EQ("PR(90,63,10) P(99,63) ", describe(tuvoAdapter->ReadCorrectionSet(user)));
}

TEST_F(SensorBoundsCameraTest, DefectMaskingTableReaderRefusesRecordsOffTheSensor)
{
    struct Case
    {
        const char* name;
        std::vector<DefectMaskRecord> table;
        std::string error;
    };
    const DefectMaskRecord good = {1, 1, 1, 1};
    // One such record covers 16,777,216 pixels and nine about 151 million. The expected message
    // names record 1, so the reader has to stop at the first one.
    const DefectMaskRecord huge = {0, 0, 4096, 4096};
    // A record holds x, y, width and height, and messages count records from 1. Starting with a
    // good record makes the bad one number 2, which shows that the position is reported and not a
    // constant. The last pixel is start + size - 1: 630 + 11 - 1 = 640 is just off the sensor, as
    // is 470 + 11 - 1 = 480. A zero size has no last pixel and gets its own message.
    const std::vector<Case> cases = {
        {"nine records of 4096 x 4096", std::vector<DefectMaskRecord>(9, huge),
         "Defect masking table record 1 (x 0, y 0, width 4096, height 4096) lies outside the sensor of 640 x 480 "
         "pixels."},
        {"rectangle past the right edge", {good, {630, 5, 11, 1}},
         "Defect masking table record 2 (x 630, y 5, width 11, height 1) lies outside the sensor of 640 x 480 "
         "pixels."},
        {"rectangle past the bottom", {good, {5, 470, 2, 11}},
         "Defect masking table record 2 (x 5, y 470, width 2, height 11) lies outside the sensor of 640 x 480 "
         "pixels."},
        {"pixel just right of the sensor", {good, {640, 0, 1, 1}},
         "Defect masking table record 2 (x 640, y 0, width 1, height 1) lies outside the sensor of 640 x 480 "
         "pixels."},
        {"zero width", {good, {3, 4, 0, 2}}, "Defect masking table record 2 (x 3, y 4, width 0, height 2) has no pixels."},
        {"zero height", {good, {3, 4, 2, 0}}, "Defect masking table record 2 (x 3, y 4, width 2, height 0) has no pixels."},
    };
    int number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DefectMaskingTableOptions options;
        // The fixture finds the virtual device by its id, so each camera opened in this loop needs
        // a different one.
        options.id = "DEV_MASKING_" + std::to_string(++number);
        options.table = c.table;
        const DpcAdapterPtr adapter(new DpcAdapterEstablishedGigE(
            open(LmrApi::Virtual::Profiles::MakeDefectMaskingTableProfile(options)), {SensorDefectType::Pixel}));
        const Bytes before = memory(MASK_TABLE_ADDRESS, 129 * 8);
        EXPECT_EQ(c.error, MaskingCamera::messageOf([&] { adapter->ReadCorrectionSet(adapter->GetDefaultCorrectionSet()); }));
        // A refused read must leave the table bytes as they were.
        EXPECT_EQ(before, memory(MASK_TABLE_ADDRESS, 129 * 8));
    }

    DefectMaskingTableOptions corner;
    // The record's shape decides the kind read back: 1 x 1 gives a pixel, 2 x 2 a cluster, and one
    // line over the full 640 columns a row. The adapter was given only the pixel kind, so that
    // list does not limit what is read.
    corner.table = std::vector<DefectMaskRecord>{{639, 479, 1, 1}, {638, 478, 2, 2}, {0, 479, WIDTH, 1}};
    const DpcAdapterPtr adapter(new DpcAdapterEstablishedGigE(
        open(LmrApi::Virtual::Profiles::MakeDefectMaskingTableProfile(corner)), {SensorDefectType::Pixel}));
    EXPECT_TRUE(MaskingCamera::sameDefects({pixel(639, 479), boost::make_shared<ClusterDefect>(638, 478, 2, 2),
                                            boost::make_shared<RowDefect>(479)},
                                           adapter->ReadCorrectionSet(adapter->GetDefaultCorrectionSet())));
}

TEST_F(SensorBoundsCameraTest, ColumnMaskingTableReaderRefusesRecordsOffTheSensor)
{
    struct Case
    {
        const char* name;
        ColumnMaskRecord bad;
        std::string error;
    };
    // A record holds the column, the first row and the last row. The last row is inclusive, so 480
    // is one too many where the rows run from 0 to 479, and rows 3 to 3 are a single pixel that
    // fails by its column alone.
    const std::vector<Case> cases = {
        {"column just right of the sensor", {640, 3, 3},
         "Invalid column masking record in column 640: rows 3 to 3 are not wholly on the sensor of 640 x 480 "
         "pixels."},
        {"rows past the bottom", {20, 470, 480},
         "Invalid column masking record in column 20: rows 470 to 480 are not wholly on the sensor of 640 x 480 "
         "pixels."},
    };
    int number = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ColumnMaskingOptions options;
        options.id = "DEV_COLUMNS_" + std::to_string(++number);
        // The good record comes first, so the reader meets the bad one after it has already
        // accepted a defect.
        options.table = std::vector<ColumnMaskRecord>{{1, 1, 1}, c.bad};
        const DpcAdapterPtr adapter(
            new DpcAdapterLoadDefects(open(LmrApi::Virtual::Profiles::MakeColumnMaskingProfile(options))));
        const Bytes before = memory(COLUMN_TABLE_ADDRESS, 4 + 64 * 6);
        EXPECT_EQ(c.error, MaskingCamera::messageOf([&] { adapter->ReadCorrectionSet(adapter->GetDefaultCorrectionSet()); }));
        EXPECT_EQ(before, memory(COLUMN_TABLE_ADDRESS, 4 + 64 * 6));
    }
}

TEST_F(SensorBoundsCameraTest, QuorralProReaderRefusesAPixelOffTheSensor)
{
    QuorralProOptions options;
    // The first pixel is fine and the second has x 700 on a sensor 640 wide. The read must fail as
    // a whole instead of returning just the good pixel.
    options.userSet.pixels = {{5, 5}, {700, 3}};
    const DpcAdapterPtr adapter(new DpcAdapterQuorralPro(open(LmrApi::Virtual::Profiles::MakeQuorralProProfile(options))));
    const Bytes before = fileContent("DPC_User_2");
    // The text has the same form as the one for refused writes, without a record number.
    EXPECT_EQ("The pixel defect at x 700, y 3 lies outside the sensor of 640 x 480 pixels.",
              MaskingCamera::messageOf(
                  [&] { adapter->ReadCorrectionSet(boost::make_shared<CorrectionSet>("DPC_User_2")); }));
    EXPECT_EQ(before, fileContent("DPC_User_2"));
}
