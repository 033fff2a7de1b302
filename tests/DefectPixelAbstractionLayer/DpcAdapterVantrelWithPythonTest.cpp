/*
 * Tests the Vantrel flash-file adapter against a fake camera that records commands, packets and
 * register writes. A typical test takes the camera from the fixture, which fills its user and
 * factory files, makes an adapter on it, calls the adapter, and then looks at the fake's stored
 * bytes and command list. Expected files are built here byte by byte, so the adapter's encoder is
 * not compared with itself. Adapters made through the fixture get a wait function that only
 * records its period, so polls can be counted without time passing. Faults and file contents must
 * be in the fake before the adapter call they are meant to affect.
 */
#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterManager.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterVantrelWithPython.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "QRVTools/src/Exception.h"
#include "tests/DefectPixelAbstractionLayer/FakeVantrelCamera.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace QRV::DPC;
using TarvelloTest::FakeVantrelCamera;
using Bytes = std::vector<std::uint8_t>;
using Packets = std::vector<FakeVantrelCamera::Packet>;
using std::chrono::milliseconds;

namespace {

// Taken from the adapter's own constant, so the word the fake accepts and the adapter's default
// agree unless a test passes another one. Tests compare this and the three words below with the
// fake's command list, in sending order.
constexpr std::uint32_t PRIVILEGE = VantrelWithPython::FCMD_SET_FLASH_FILE_PRIVILEGE_LEVEL;
constexpr std::uint32_t ERASE = 5;
constexpr std::uint32_t START_UPLOAD = 2;
constexpr std::uint32_t CLEAR_ERROR = 6;
// Status words of a flash file. Tests store them in the fake together with the file's bytes, or
// compare them with the status left behind by a call.
constexpr std::uint32_t VALID = 0xFFFFF800;
constexpr std::uint32_t ERASED = 0xFFFFFFFE;
constexpr std::uint32_t INVALID = 0xFFFFFC00;
constexpr std::uint32_t PROCESSING_ERROR = 0xFFFFF000;

// One defect as neighbourFile writes it: two bytes for the column, two for the row and four for
// the mask. A coordinate above 65535 has no representation here.
struct Record
{
    std::uint16_t column;
    std::uint16_t row;
    std::uint16_t mask;
};

// Writes the lowest byte first: 4096 (0x1000) with width 4 becomes 00 10 00 00. Nothing checks the
// range, so the caller must have sized the buffer to at least position + width.
void putLittle(Bytes& bytes, std::size_t position, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
    {
        bytes[position + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A neighbour-byte defect file written out from its layout: 4096-byte header, 8-byte records.
Bytes neighbourFile(std::int32_t width, std::int32_t height, const std::vector<Record>& records)
{
    // The buffer starts as all 0xFF because the header bytes behind the seven words, 28 to 4095,
    // are expected to keep that value.
    Bytes bytes(4096 + 8 * records.size(), 0xFF);
    // The order is the layout: the record count lands at byte 12, the record size at 16, the
    // sensor width at 20 and the height at 24. The leading -1 turns into four 0xFF bytes.
    const std::int32_t words[] = {-1, 1, 4096, static_cast<std::int32_t>(records.size()), 8, width, height};
    for (std::size_t i = 0; i < 7; ++i)
    {
        putLittle(bytes, 4 * i, static_cast<std::uint32_t>(words[i]), 4);
    }
    std::size_t position = 4096;
    for (const Record& record : records)
    {
        putLittle(bytes, position, record.column, 2);
        putLittle(bytes, position + 2, record.row, 2);
        // Only the low nine mask bits come from the record, and the four bits of 0xF000 are set in
        // each one. Mask 0x1EF gives 0xF1EF, stored as EF F1 00 00.
        putLittle(bytes, position + 4, (record.mask & 0x1FFu) | 0xF000u, 4);
        position += 8;
    }
    return bytes;
}

// Gives bytes 3, 10, 17 and so on, wrapping from 255 at index 36 to 6 at index 37. The sequence
// repeats after 256 bytes, which does not divide the 500-byte packets, so swapped packets would
// change the result.
Bytes pattern(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
    {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return bytes;
}

SensorDefectList pixels(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& xy)
{
    SensorDefectList defects;
    for (const auto& point : xy)
    {
        defects.push_back(boost::make_shared<PixelDefect>(point.first, point.second));
    }
    return defects;
}

// Pixels on every other column, so that each keeps usable neighbours.
SensorDefectList spreadPixels(std::size_t count, std::uint32_t width)
{
    SensorDefectList defects;
    for (std::size_t i = 0; i < count; ++i)
    {
        // With an even width the columns stay even on each row. At width 64, index 31 gives column
        // 62 of row 0, index 32 column 0 of row 1, and index 480 column 0 of row 15.
        const auto x = static_cast<std::uint32_t>((2 * i) % width);
        const auto y = static_cast<std::uint32_t>((2 * i) / width);
        defects.push_back(boost::make_shared<PixelDefect>(x, y));
    }
    return defects;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> coordinatesOf(const SensorDefectList& defects)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> result;
    for (const SensorDefectPtr& defect : defects)
    {
        const auto pixel = boost::dynamic_pointer_cast<PixelDefect>(defect);
        // A non-fatal check, since the fatal gtest assertions cannot be used in a function that
        // returns a value. The null test below then keeps a defect of another kind from being
        // dereferenced.
        EXPECT_TRUE(pixel);
        if (pixel)
        {
            result.emplace_back(pixel->getX(), pixel->getY());
        }
    }
    return result;
}

// Turns the expected exception into its message, so one comparison checks both that the call
// failed and why. Exceptions of other types pass through and fail the test in gtest.
template <typename Action>
std::string failureOf(Action action)
{
    try
    {
        action();
    }
    catch (const QRV::System::Exception& exception)
    {
        return exception.GetMessage();
    }
    // This text matches none of the expected messages, so a call that wrongly succeeds shows up as
    // a mismatch.
    return "<no failure>";
}

// Holds the camera, the two reference files and the recorded waits. Each test gets a fresh object
// from gtest, and tests that loop over cases call useCamera again when a case must start from a
// new fake.
class VantrelAdapterTest : public ::testing::Test
{
protected:
    // The member initialisers have already run here, so storedFile and factoryFile are complete
    // when useCamera copies them into the fake.
    VantrelAdapterTest()
    {
        useCamera("Mono", 64, 48);
    }

    // Replaces the camera and puts both files back in place, both with status VALID. Faults,
    // recorded commands and packets belong to the fake, so they start anew. An adapter made
    // earlier was given the former camera, so make a new one after this call.
    void useCamera(const std::string& sensorType, std::int64_t width, std::int64_t height,
                   std::uint32_t acceptedPrivilege = PRIVILEGE)
    {
        fake = new FakeVantrelCamera(sensorType, width, height, acceptedPrivilege);
        // The shared pointer takes ownership and the raw pointer stays only for access to the
        // fake's own methods. Both must change together, or the raw one would point to a camera
        // that may be gone.
        camera = boost::shared_ptr<CameraAbstraction>(fake);
        fake->setFlashFile(FakeVantrelCamera::UserFile, storedFile, VALID);
        fake->setFlashFile(FakeVantrelCamera::FactoryFile, factoryFile, VALID);
    }

    DpcAdapterVantrelWithPython::Settings settings()
    {
        DpcAdapterVantrelWithPython::Settings result;
        // Records the period instead of sleeping, so a 60-second time limit can be tested at once.
        // The lambda holds the fixture's address, so the adapter must not outlive the test.
        result.wait = [this](milliseconds period) { waits.push_back(period); };
        return result;
    }

    boost::shared_ptr<DpcAdapterVantrelWithPython> makeAdapter()
    {
        return makeAdapter(settings());
    }

    boost::shared_ptr<DpcAdapterVantrelWithPython> makeAdapter(const DpcAdapterVantrelWithPython::Settings& chosen)
    {
        return boost::make_shared<DpcAdapterVantrelWithPython>(camera, chosen);
    }

    // Checks the status as well as the bytes, because an erase or a failed upload would show there
    // too. Use it only while the user file is still meant to be storedFile.
    void expectUserFileUntouched() const
    {
        EXPECT_EQ(fake->flashFileData(FakeVantrelCamera::UserFile), storedFile);
        EXPECT_EQ(fake->flashFileStatus(FakeVantrelCamera::UserFile), VALID);
    }

    // Differs from factoryFile in its records and its length, so a test can tell which of the two
    // the user file holds after a restore.
    const Bytes storedFile = neighbourFile(64, 48, {{30, 7, 0x1EF}});
    const Bytes factoryFile = neighbourFile(64, 48, {{1, 0, 0x1F7}, {40, 12, 0x1EF}});
    // Not an owner: camera below deletes the object.
    FakeVantrelCamera* fake = nullptr;
    boost::shared_ptr<CameraAbstraction> camera;
    std::vector<milliseconds> waits;
    // An object of the test's own, not one from the adapter. Passing it to the adapter's methods
    // shows that they accept a set they did not hand out.
    boost::shared_ptr<CorrectionSet> set = boost::make_shared<CorrectionSet>("Defect Pixel List");
};

} // namespace

TEST_F(VantrelAdapterTest, OffersOneSetSwitchedByDefectMaskEnable)
{
    const auto adapter = makeAdapter();
    EXPECT_EQ(adapter->GetSensorWidth(), 64);
    EXPECT_EQ(adapter->GetSensorHeight(), 48);
    const CorrectionSetList sets = adapter->GetAvailableCorrectionSets();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->getName(), "Defect Pixel List");
    // Shared pointers compare by address, so the adapter has to hand out the same set object on
    // each call, not an equal copy.
    EXPECT_EQ(adapter->GetAvailableCorrectionSets()[0], sets[0]);
    EXPECT_EQ(adapter->GetAvailableCorrectionSetsWithMetadata(), sets);
    EXPECT_EQ(adapter->GetDefaultCorrectionSet(), sets[0]);
    EXPECT_EQ(adapter->GetAvailableDefectTypes(), SensorDefectTypeList{SensorDefectType::Pixel});
    EXPECT_TRUE(adapter->IsCorrectionSetReadable(set));
    EXPECT_TRUE(adapter->IsCorrectionSetWritable(set));
    EXPECT_TRUE(adapter->IsCorrectionSetAvailable(set));
    EXPECT_TRUE(adapter->IsRestoreFactorySettingsAvailable(set));

    // Checked before the switch is set, so that the later true result must come from the call and
    // from the camera's DefectMaskEnable feature.
    EXPECT_FALSE(adapter->IsCorrectionSetEnabled(set));
    adapter->SetCorrectionSetEnabled(set, true);
    EXPECT_TRUE(fake->booleanValue("DefectMaskEnable"));
    EXPECT_TRUE(adapter->IsCorrectionSetEnabled(set));
}

TEST_F(VantrelAdapterTest, CreatorMakesTheAdapterAndFailingReadsPreventIt)
{
    // No settings are passed here, so the recording wait is not in place. The test therefore keeps
    // to calls that need no polling.
    const boost::shared_ptr<DpcAdapter> adapter = vantrelWithPython(camera);
    ASSERT_TRUE(adapter);
    EXPECT_EQ(adapter->GetAvailableCorrectionSets()[0]->getName(), "Defect Pixel List");

    // Without the sensor width no adapter can be built: the exception comes out of the
    // construction itself rather than out of a later read or write.
    fake->removeFeature("SensorWidth");
    EXPECT_EQ(failureOf([this] { makeAdapter(); }), "Could not get feature \"SensorWidth\".");
}

TEST_F(VantrelAdapterTest, CameraInfoTakesNamesWhenOffered)
{
    CameraInfo info = VantrelWithPython::initializeCameraInfo(camera);
    EXPECT_EQ(info.modelName, "Vantrel P-1300");
    EXPECT_EQ(info.serialNumber, "VT0042");
    EXPECT_EQ(info.sensorType, "Mono");
    EXPECT_EQ(info.sensorWidth, 64);
    EXPECT_EQ(info.sensorHeight, 48);

    // Model name and serial number are optional and fall back to "Unknown". The sensor type,
    // removed further down, is required and its absence is an error.
    fake->removeFeature("DeviceModelName");
    fake->removeFeature("DeviceSerialNumber");
    info = VantrelWithPython::initializeCameraInfo(camera);
    EXPECT_EQ(info.modelName, "Unknown");
    EXPECT_EQ(info.serialNumber, "Unknown");

    fake->removeFeature("SensorType");
    EXPECT_EQ(failureOf([this] { VantrelWithPython::initializeCameraInfo(camera); }),
              "Could not get feature \"SensorType\".");
}

TEST_F(VantrelAdapterTest, MaximumFileSizeGivesRoomForDefects)
{
    useCamera("Mono", 2048, 48);
    const struct
    {
        // The counts follow (size - 4352) / 8, rounded down: 4096 header bytes, 256 more bytes
        // kept back, then 8 per defect. 8192 leaves 3840 bytes, so 480 defects, and 4360 leaves 8
        // bytes, so one. Sizes below 4352 must give zero and not wrap round to a huge count.
        std::uint32_t maxFileSize;
        std::size_t maxDefects;
    } cases[] = {{8192, 480}, {4360, 1}, {4359, 0}, {4352, 0}, {4096, 0}, {100, 0}, {0, 0}};
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.maxFileSize);
        fake->setMaxFileSize(entry.maxFileSize);
        const auto adapter = makeAdapter();
        // Tests both sides of the limit. With a limit of zero the first call passes an empty list,
        // which must still count as fitting.
        EXPECT_TRUE(adapter->IsSpaceSufficient(set, spreadPixels(entry.maxDefects, 2048)));
        EXPECT_FALSE(adapter->IsSpaceSufficient(set, spreadPixels(entry.maxDefects + 1, 2048)));
    }
}

TEST_F(VantrelAdapterTest, TooManyDefectsAreRefusedBeforeTheFileIsTouched)
{
    const auto adapter = makeAdapter();
    const SensorDefectList defects = spreadPixels(481, 64);
    // Makes sure the list is valid, so that the refusal below can only be about its size.
    ASSERT_TRUE(adapter->IsCorrectionSetValid(set, defects));
    EXPECT_EQ(failureOf([&] { adapter->WriteCorrectionSet(set, defects); }),
              "Not enough flash memory for the given CorrectionSet!");
    expectUserFileUntouched();
    EXPECT_TRUE(fake->commands().empty());

    adapter->WriteCorrectionSet(set, spreadPixels(480, 64));
    // The largest list that fits: 480 records and a header as large as 512 records give 7936
    // bytes.
    EXPECT_EQ(fake->flashFileData(FakeVantrelCamera::UserFile).size(), (480u + 512u) * 8u);
}

TEST_F(VantrelAdapterTest, WriteStoresTheNeighbourByteFileThroughEraseAndUpload)
{
    // The sensor type alone changes the mask. For Mono every bit but bit 4 is set, while Bayer
    // keeps only bits 0, 2, 6 and 8.
    const struct
    {
        const char* sensorType;
        std::uint16_t mask;
    } cases[] = {{"Mono", 0x1EF}, {"Bayer", 0x145}};
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.sensorType);
        useCamera(entry.sensorType, 64, 48);
        waits.clear();
        const auto adapter = makeAdapter();
        adapter->WriteCorrectionSet(set, pixels({{10, 3}, {20, 5}}));

        EXPECT_EQ(fake->flashFileData(FakeVantrelCamera::UserFile),
                  neighbourFile(64, 48, {{10, 3, entry.mask}, {20, 5, entry.mask}}));
        EXPECT_EQ(fake->flashFileStatus(FakeVantrelCamera::UserFile), VALID);
        // The privilege word goes out twice, once before the erase and once before the upload. One
        // grant for the whole write would not match this list.
        EXPECT_EQ(fake->commands(), (std::vector<std::uint32_t>{PRIVILEGE, ERASE, PRIVILEGE, START_UPLOAD}));
        // Two polls for the erase and two for the upload, each after the default period of 1000
        // ms.
        EXPECT_EQ(waits, std::vector<milliseconds>(4, milliseconds(1000)));
        EXPECT_EQ(coordinatesOf(adapter->ReadCorrectionSet(set)),
                  (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{10, 3}, {20, 5}}));
    }
}

// A status of ERASED lets the write skip the erase together with its privilege word, so only the
// upload pair of commands is left.
TEST_F(VantrelAdapterTest, AnErasedFileIsNotErasedAgain)
{
    fake->setFlashFile(FakeVantrelCamera::UserFile, {}, ERASED);
    makeAdapter()->WriteCorrectionSet(set, pixels({{10, 3}}));
    EXPECT_EQ(fake->commands(), (std::vector<std::uint32_t>{PRIVILEGE, START_UPLOAD}));
    EXPECT_EQ(fake->flashFileData(FakeVantrelCamera::UserFile), neighbourFile(64, 48, {{10, 3, 0x1EF}}));
}

// Each case breaks one stage of the write and pins the message, the status left behind and the
// exact commands. An error reported by the firmware ends with CLEAR_ERROR, whereas a read-back
// mismatch sends none, since the file's status is VALID.
TEST_F(VantrelAdapterTest, FirmwareErrorsFailTheWriteAndAreCleared)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*inject)(FakeVantrelCamera::Faults&);
        const char* text;
        std::uint32_t statusAfter;
        std::vector<std::uint32_t> commands;
    };
    const Case cases[] = {
        {"erase error", [](FakeVantrelCamera::Faults& f) { f.eraseError = true; }, "Failed to handle error status",
         INVALID, {PRIVILEGE, ERASE, CLEAR_ERROR}},
        {"processing error", [](FakeVantrelCamera::Faults& f) { f.processingError = true; }, "Upload failed.", INVALID,
         {PRIVILEGE, ERASE, PRIVILEGE, START_UPLOAD, CLEAR_ERROR}},
        {"read-back mismatch", [](FakeVantrelCamera::Faults& f) { f.corruptStore = true; },
         "DPC data downloaded does not match the correction data saved! ", VALID,
         {PRIVILEGE, ERASE, PRIVILEGE, START_UPLOAD}},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        useCamera("Mono", 64, 48);
        // The fault goes into the new fake of this pass, so it must come after useCamera, which
        // would otherwise discard it.
        entry.inject(fake->faults());
        const auto adapter = makeAdapter();
        EXPECT_EQ(failureOf([&] { adapter->WriteCorrectionSet(set, pixels({{10, 3}})); }), entry.text);
        EXPECT_EQ(fake->flashFileStatus(FakeVantrelCamera::UserFile), entry.statusAfter);
        EXPECT_EQ(fake->commands(), entry.commands);
    }
}

namespace {

// Once an upload has started, the file system reports a status that no upload passes through.
class UnavailableAfterUploadCamera : public FakeVantrelCamera
{
public:
    UnavailableAfterUploadCamera()
        : FakeVantrelCamera("Mono", 64, 48, PRIVILEGE)
    {
    }

    std::uint32_t ReadRegisterLumraLegacy(const std::uint64_t& address) override
    {
        // The base class's command list tells when the upload has begun. Until then the status
        // comes from the base class, so the erase before it runs normally.
        const std::vector<std::uint32_t> sent = commands();
        const bool started = std::find(sent.begin(), sent.end(), START_UPLOAD) != sent.end();
        if (address == FlashFileStatus && started)
        {
            return 0xE0000000;
        }
        return FakeVantrelCamera::ReadRegisterLumraLegacy(address);
    }
};

} // namespace

TEST_F(VantrelAdapterTest, UnexpectedStatusFailsTheUpload)
{
    // Bypasses useCamera because that always makes a plain fake. The user file has to be filled by
    // hand here, and the factory file is left out because the write does not need it.
    fake = new UnavailableAfterUploadCamera;
    camera = boost::shared_ptr<CameraAbstraction>(fake);
    fake->setFlashFile(FakeVantrelCamera::UserFile, storedFile, VALID);
    const auto adapter = makeAdapter();
    waits.clear();
    EXPECT_EQ(failureOf([&] { adapter->WriteCorrectionSet(set, pixels({{10, 3}})); }),
              "Flash Upload command failed. Flash File Status invalid.");
    EXPECT_EQ(fake->commands(), (std::vector<std::uint32_t>{PRIVILEGE, ERASE, PRIVILEGE, START_UPLOAD}));
    // Two polls of the erase, then one of the upload that ends it.
    EXPECT_EQ(waits.size(), 3u);
}

// A file that never leaves its busy state must end the polling with an error. The number of waits
// is the time limit divided by the period: 60000 / 1000 = 60 and 5000 / 1000 = 5.
TEST_F(VantrelAdapterTest, PollingGivesUpAfterItsTimeLimit)
{
    struct Case
    {
        const char* name;
        void (*inject)(FakeVantrelCamera::Faults&);
        milliseconds timeout;
        const char* text;
        std::size_t waitsAfterCommand;
    };
    const Case cases[] = {
        {"erase", [](FakeVantrelCamera::Faults& f) { f.stuckErasing = true; }, milliseconds(60000),
         "The flash file erase did not finish within 60000 ms.", 60},
        {"upload", [](FakeVantrelCamera::Faults& f) { f.stuckProcessing = true; }, milliseconds(5000),
         "The flash file upload did not finish within 5000 ms.", 5},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        useCamera("Mono", 64, 48);
        // With one poll until done, the erase that comes before the stuck upload costs exactly one
        // wait.
        fake->setPollsUntilDone(1);
        waits.clear();
        entry.inject(fake->faults());
        DpcAdapterVantrelWithPython::Settings chosen = settings();
        chosen.pollTimeout = entry.timeout;
        const auto adapter = makeAdapter(chosen);
        EXPECT_EQ(failureOf([&] { adapter->WriteCorrectionSet(set, pixels({{10, 3}})); }), entry.text);
        // The name is turned into a std::string so that the text is compared and not the address.
        // The upload case expects 1 + 5 = 6 waits, the erase case 0 + 60.
        const std::size_t eraseWaits = entry.name == std::string("upload") ? 1 : 0;
        EXPECT_EQ(waits.size(), eraseWaits + entry.waitsAfterCommand);
    }
}

TEST_F(VantrelAdapterTest, PrivilegeCommandIsASettingOfTheAdapter)
{
    EXPECT_EQ(DpcAdapterVantrelWithPython::Settings().privilegeCommand, PRIVILEGE);
    EXPECT_EQ(DpcAdapterVantrelWithPython::Settings().pollPeriod, milliseconds(1000));

    // A word other than the default, given to both the fake and the settings, shows that the
    // adapter sends the configured word and not a fixed one.
    const std::uint32_t otherWord = 0x13572468;
    useCamera("Mono", 64, 48, otherWord);
    DpcAdapterVantrelWithPython::Settings chosen = settings();
    chosen.privilegeCommand = otherWord;
    makeAdapter(chosen)->WriteCorrectionSet(set, pixels({{10, 3}}));
    EXPECT_EQ(fake->commands(), (std::vector<std::uint32_t>{otherWord, ERASE, otherWord, START_UPLOAD}));
    EXPECT_EQ(fake->flashFileData(FakeVantrelCamera::UserFile), neighbourFile(64, 48, {{10, 3, 0x1EF}}));

    // Now only the fake expects the other word while the adapter uses its default. The erase is
    // not carried out, and the write must stop there with the old file still in place.
    useCamera("Mono", 64, 48, otherWord);
    EXPECT_EQ(failureOf([&] { makeAdapter()->WriteCorrectionSet(set, pixels({{10, 3}})); }),
              "Flash Erase command failed. Flash File Status invalid.");
    expectUserFileUntouched();
}

TEST_F(VantrelAdapterTest, PacketsCarryTheirBigEndianOffsets)
{
    // Packets carry at most 500 data bytes and the last one takes the rest: 1004 bytes are split
    // at offsets 0, 500 and 1000, with 4 bytes in the third packet. 1000 bytes must not produce an
    // empty third packet.
    const struct
    {
        std::size_t size;
        Packets packets;
    } cases[] = {{1000, {{0, 500}, {500, 500}}}, {1004, {{0, 500}, {500, 500}, {1000, 4}}}, {4, {{0, 4}}}};
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.size);
        useCamera("Mono", 64, 48);
        const auto adapter = makeAdapter();
        Bytes bytes = pattern(entry.size);
        adapter->UploadFlashFile(FakeVantrelCamera::UserFile, PRIVILEGE, bytes);
        EXPECT_EQ(fake->uploadPackets(), entry.packets);
        const auto raw = fake->rawUploadPackets();
        ASSERT_EQ(raw.size(), entry.packets.size());
        for (std::size_t i = 0; i < raw.size(); ++i)
        {
            const std::uint32_t offset = entry.packets[i].offset;
            // The first four bytes of a raw packet are its offset, highest byte first: 500 is 00
            // 00 01 F4 and 1000 is 00 00 03 E8. The two top bytes are zero because these files are
            // shorter than 65536 bytes.
            EXPECT_EQ(Bytes(raw[i].begin(), raw[i].begin() + 4),
                      (Bytes{0, 0, static_cast<std::uint8_t>(offset >> 8), static_cast<std::uint8_t>(offset)}));
        }
        EXPECT_EQ(fake->flashFileData(FakeVantrelCamera::UserFile), bytes);

        Bytes downloaded;
        EXPECT_TRUE(adapter->DownloadFlashFile(FakeVantrelCamera::UserFile, downloaded));
        EXPECT_EQ(downloaded, bytes);
        EXPECT_EQ(fake->downloadPackets(), entry.packets);
        std::size_t offsetWrites = 0;
        for (const auto& write : fake->registerWrites())
        {
            offsetWrites += write.address == FakeVantrelCamera::FlashFileReadOffset ? 1 : 0;
        }
        // The read offset is written once for the whole download, even when several packets
        // follow. The camera moves on by itself, and the adapter checks the offset in each packet.
        EXPECT_EQ(offsetWrites, 1u);
    }
}

TEST_F(VantrelAdapterTest, PacketWithTheWrongOffsetFailsTheRead)
{
    // The data arrives, but under an offset that does not belong to it. Accepting it would put
    // bytes in the wrong place of the file.
    fake->faults().wrongDownloadOffset = true;
    const auto adapter = makeAdapter();
    EXPECT_EQ(failureOf([&] { adapter->ReadCorrectionSet(set); }), "Could not read data packet.");
}

TEST_F(VantrelAdapterTest, DownloadRefusesFilesItCannotTake)
{
    struct Case
    {
        const char* name;
        Bytes data;
        std::uint32_t status;
        const char* text;
    };
    // The lengths isolate one check each: 1002 is no multiple of 4 but below the maximum, while
    // 8196 is a multiple of 4 and just 4 bytes above it.
    const Case cases[] = {
        {"not valid", storedFile, INVALID, "Flash status error"},
        {"odd length", pattern(1002), VALID, "fileSize no multiple of 4"},
        {"above maximum", pattern(8196), VALID,
         "The flash file length of 8196 bytes exceeds the maximum file size of 8192 bytes."},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        fake->setFlashFile(FakeVantrelCamera::UserFile, entry.data, entry.status);
        const auto adapter = makeAdapter();
        // Filled beforehand to show that a refused download leaves the caller's buffer as it was,
        // neither cleared nor partly overwritten.
        Bytes bytes{1, 2, 3};
        EXPECT_EQ(failureOf([&] { adapter->DownloadFlashFile(FakeVantrelCamera::UserFile, bytes); }), entry.text);
        EXPECT_EQ(bytes, (Bytes{1, 2, 3}));
    }
}

TEST_F(VantrelAdapterTest, ErrorStatusIsClearedBeforeADownload)
{
    // The file's bytes are fine and only its status reports an error, so the read has to clear
    // that status first. When the clearing fails, the read fails as well.
    fake->setFlashFile(FakeVantrelCamera::UserFile, storedFile, PROCESSING_ERROR);
    fake->faults().clearErrorWriteFails = true;
    const auto adapter = makeAdapter();
    EXPECT_EQ(failureOf([&] { adapter->ReadCorrectionSet(set); }), "Flash file error handling failed");

    fake->faults().clearErrorWriteFails = false;
    EXPECT_TRUE(adapter->HandleErrorStatus());
    // The list holds a single CLEAR_ERROR after both attempts.
    EXPECT_EQ(fake->commands(), std::vector<std::uint32_t>{CLEAR_ERROR});
}

// A valid file of zero bytes means no defects and is not an error when reading. Uploading zero
// bytes, in contrast, is refused.
TEST_F(VantrelAdapterTest, EmptyUserFileReadsAsEmptyList)
{
    fake->setFlashFile(FakeVantrelCamera::UserFile, {}, VALID);
    EXPECT_TRUE(makeAdapter()->ReadCorrectionSet(set).empty());
}

// The checks must come before the erase, because once the stored file is erased a refused upload
// would leave the camera without any defect list. The empty command list proves the order.
TEST_F(VantrelAdapterTest, UploadChecksTheFileBeforeErasingTheStoredOne)
{
    const struct
    {
        std::size_t size;
        const char* text;
    } cases[] = {{0, "Cannot upload empty file!"},
                 {1002, "File size is not multiple of 4."},
                 {8196, "File too big! File size exceeds 8192"}};
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.size);
        const auto adapter = makeAdapter();
        Bytes bytes = pattern(entry.size);
        EXPECT_EQ(failureOf([&] { adapter->UploadDefectivePixelList(bytes); }), entry.text);
        expectUserFileUntouched();
        EXPECT_TRUE(fake->commands().empty());
    }
}

// Both the inquiry bit and the file system are needed, and each case takes one away. The adapter
// can still be made, but reading and writing are refused, each with its own message, before any
// command goes out.
TEST_F(VantrelAdapterTest, CamerasWithoutFlashFilesAreRefused)
{
    const struct
    {
        bool inquiryBit;
        bool fileSystem;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.inquiryBit);
        fake->setFlashFileAccess(entry.inquiryBit, entry.fileSystem);
        const auto adapter = makeAdapter();
        EXPECT_FALSE(adapter->CameraSupportsFlashFileAccess());
        EXPECT_EQ(failureOf([&] { adapter->ReadCorrectionSet(set); }), "Camera does not support Flash file access!");
        EXPECT_EQ(failureOf([&] { adapter->WriteCorrectionSet(set, pixels({{10, 3}})); }),
                  "The camera does not support flash file access!");
        EXPECT_TRUE(fake->commands().empty());
    }
}

// The factory file is copied byte for byte over the user file and stays as it was. Erasing a set
// leads to the same result: the user file ends up as the factory list, not as an empty file.
TEST_F(VantrelAdapterTest, RestoreCopiesTheFactoryFile)
{
    const auto adapter = makeAdapter();
    adapter->RestoreFactorySettings(set);
    EXPECT_EQ(fake->flashFileData(FakeVantrelCamera::UserFile), factoryFile);
    EXPECT_EQ(fake->flashFileData(FakeVantrelCamera::FactoryFile), factoryFile);

    // Puts the old content back first, since otherwise the check after the erase would pass on the
    // bytes left by the restore.
    fake->setFlashFile(FakeVantrelCamera::UserFile, storedFile, VALID);
    boost::shared_ptr<CorrectionSet> erased = set;
    adapter->EraseCorrectionSet(erased);
    EXPECT_EQ(fake->flashFileData(FakeVantrelCamera::UserFile), factoryFile);
}

// The length check of the upload also protects a restore: with nothing to copy, it fails before
// the user file is erased.
TEST_F(VantrelAdapterTest, RestoreFromAnEmptyFactoryFileKeepsTheUserFile)
{
    fake->setFlashFile(FakeVantrelCamera::FactoryFile, {}, VALID);
    const auto adapter = makeAdapter();
    EXPECT_EQ(failureOf([&] { adapter->RestoreFactorySettings(set); }), "Cannot upload empty file!");
    expectUserFileUntouched();
    EXPECT_TRUE(fake->commands().empty());
}

TEST_F(VantrelAdapterTest, OnlyCorrectablePixelsOnTheSensorAreValid)
{
    const auto adapter = makeAdapter();
    // Nine neighbouring pixels, columns 20 to 28 of row 4. Each of them lies on the sensor, so the
    // refusal is about the run as a whole.
    SensorDefectList nineInARow;
    for (std::uint32_t x = 20; x < 29; ++x)
    {
        nineInARow.push_back(boost::make_shared<PixelDefect>(x, 4));
    }
    // Pixels (0, 0) and (63, 47) are the outermost valid ones, column 64 and row 48 the first
    // outside. Column 65546 is 65536 + 10 and would become column 10 in a 16-bit field, so the
    // range must be checked before the value is narrowed. One defect of another kind is enough to
    // refuse a list, even beside a valid pixel.
    const struct
    {
        const char* name;
        SensorDefectList defects;
        bool valid;
    } cases[] = {
        {"pixels", pixels({{0, 0}, {63, 47}, {10, 3}}), true},
        {"empty", {}, false},
        {"pixel row", {boost::make_shared<PixelDefect>(1, 1), boost::make_shared<PixelRowDefect>(2, 2, 3)}, false},
        {"pixel column", {boost::make_shared<PixelColumnDefect>(2, 2, 3)}, false},
        {"cluster", {boost::make_shared<ClusterDefect>(2, 2, 2, 2)}, false},
        {"nine in a row", nineInARow, false},
        {"column past the width", pixels({{64, 3}}), false},
        {"row past the height", pixels({{10, 48}}), false},
        {"beyond 16-bit coordinates", pixels({{65546, 3}}), false},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(adapter->IsCorrectionSetValid(set, entry.defects), entry.valid);
        if (!entry.valid)
        {
            EXPECT_EQ(failureOf([&] { adapter->WriteCorrectionSet(set, entry.defects); }),
                      "The given CorrectionSet is invalid!");
        }
    }
    // Stands behind the loop because all cases share one camera, so no refused write may have left
    // a trace.
    EXPECT_TRUE(fake->commands().empty());
    expectUserFileUntouched();
}

// The pixel (3, 3) is well inside both sensors, so the outcome depends on the camera: a width of 8
// makes the list invalid, while an unknown sensor type raises an exception instead of returning
// false.
TEST_F(VantrelAdapterTest, SensorShapeDecidesValidity)
{
    useCamera("Mono", 8, 48);
    EXPECT_FALSE(makeAdapter()->IsCorrectionSetValid(set, pixels({{3, 3}})));

    useCamera("BayerRG", 64, 48);
    EXPECT_EQ(failureOf([&] { makeAdapter()->IsCorrectionSetValid(set, pixels({{3, 3}})); }),
              "Unknown Sensor Type!");
}

// The encoder skips defects that are not pixels, whereas IsCorrectionSetValid refuses a list
// containing them. A direct caller therefore gets a shorter file and no error.
TEST_F(VantrelAdapterTest, BinaryFilePassesOverOtherKinds)
{
    const auto adapter = makeAdapter();
    CameraInfo info = VantrelWithPython::initializeCameraInfo(camera);
    const SensorDefectList defects{boost::make_shared<PixelDefect>(10, 3),
                                   boost::make_shared<PixelRowDefect>(2, 2, 3)};
    EXPECT_EQ(adapter->CreateBinaryDefectFile(defects, info), neighbourFile(64, 48, {{10, 3, 0x1EF}}));

    // With no pixel to encode there is no file, and the call fails rather than returning a bare
    // header. A pixel outside the sensor fails too, so the encoder checks coordinates itself.
    EXPECT_EQ(failureOf([&] { adapter->CreateBinaryDefectFile({}, info); }),
              "Generate1DNbEncodingFromDefectImage() failed");
    EXPECT_EQ(failureOf([&] { adapter->CreateBinaryDefectFile(pixels({{64, 3}}), info); }),
              "ValidateDefectivePixelCoordinates() failed");
}
