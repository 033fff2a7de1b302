/*
 * Tests two camera profiles whose firmware hides sensor defects listed in a table in device
 * memory. A test adds a camera, reads or writes the table through the camera's memory access, and
 * hands a synthetic frame to the device's CorrectFrame, so no image acquisition is involved.
 * Defects are painted in a brightness that the background never reaches, which shows whether a
 * pixel was replaced. One profile counts its records itself up to an end marker, while the other
 * trusts a count written by the host. Masking takes place only while the matching enable feature
 * is on.
 */
#include "tests/support/VirtualSystemTest.h"

#include <LmrApi/Profiles/ColumnMaskingProfile.h>
#include <LmrApi/Profiles/DefectMaskingTableProfile.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using namespace LmrApi::Virtual::Profiles;

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Above the highest background value of 149, so neither a background pixel nor the mean of two can
// equal it.
const std::uint8_t bright = 250;

// A smooth background, so that a neighbour mean differs from the bright defect value.
std::uint8_t Background(std::uint32_t x, std::uint32_t y)
{
    // Values run from 30 to 149 and wrap along the way. At (5, 99) the sum is 708, which gives 108
    // + 30 = 138, while (5, 101) gives 722 and thus 32. Their mean is 85, but the background at
    // (5, 100) is 145, so a correct mean is told apart from a restored original there.
    return static_cast<std::uint8_t>(30 + (3 * x + 7 * y) % 120);
}

std::uint8_t Mean(std::uint8_t a, std::uint8_t b)
{
    // The operands are widened to int before the addition, so 138 + 132 does not overflow, and an
    // odd sum rounds down.
    return static_cast<std::uint8_t>((a + b) / 2);
}

// An 8-bit image stored row after row without padding, filled with the background on construction.
struct Mono8Frame
{
    Mono8Frame(std::uint32_t width, std::uint32_t height) : width(width), height(height), pixels(width * height)
    {
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                At(x, y) = Background(x, y);
    }

    std::uint8_t& At(std::uint32_t x, std::uint32_t y) { return pixels[y * width + x]; }

    // Paints a rectangle of defects. Nothing is clipped, so the rectangle must lie inside the
    // frame; a column past the width would land in the next row.
    void Brighten(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h)
    {
        for (std::uint32_t row = y; row < y + h; ++row)
            for (std::uint32_t column = x; column < x + w; ++column)
                At(column, row) = bright;
    }

    std::uint32_t width;
    std::uint32_t height;
    Bytes pixels;
};

// Table words are big-endian in camera memory: 640 is 0x0280 and becomes the bytes 02 80.
Bytes Be(std::initializer_list<std::uint16_t> words)
{
    Bytes bytes;
    for (std::uint16_t word : words)
    {
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        bytes.push_back(static_cast<std::uint8_t>(word));
    }
    return bytes;
}

class GigEMaskingProfilesTest : public TestSupport::VirtualSystemTest
{
protected:
    // Keeps both views of the same camera: the client side for features and memory, and the device
    // for calling CorrectFrame directly. A second call replaces both.
    void Add(const CameraProfile& profile)
    {
        camera = AddOpenCamera(profile);
        device = GetDevice(profile.id);
    }

    // The requested size is part of what is tested, since a read that reaches one byte beyond a
    // mapped area must fail. Pass the expected error for such reads.
    Bytes Read(std::uint64_t address, std::size_t size, LmrErrorType expected = LmrErrorSuccess)
    {
        Bytes bytes(size);
        EXPECT_EQ(expected, camera->ReadMemory(address, bytes)) << std::hex << address;
        return bytes;
    }

    std::uint32_t Register(std::uint64_t address)
    {
        const Bytes bytes = Read(address, 4);
        // Joins four big-endian bytes, so 00 00 00 80 gives 128.
        return static_cast<std::uint32_t>(bytes[0] << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3]);
    }

    std::string Text(const std::string& name)
    {
        std::string value;
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, name)->GetValue(value)) << name;
        return value;
    }

    // A nonzero shortBy reports a smaller buffer than the frame needs, without changing the frame
    // itself.
    void Correct(Mono8Frame& frame, LmrPixelFormatType format = LmrPixelFormatMono8, std::size_t shortBy = 0)
    {
        device->CorrectFrame(frame.pixels.data(), frame.pixels.size() - shortBy, frame.width, frame.height, format);
    }

    CameraPtr camera;
    DevicePtr device;
};

}

TEST_F(GigEMaskingProfilesTest, MaskingTableCameraStartsWithFiveRecordsAndTheEndMarker)
{
    Add(MakeDefectMaskingTableProfile());
    EXPECT_EQ("Keldo", Text("DeviceFamilyName"));
    EXPECT_EQ("Keldo G-311", Text("DeviceModelName"));
    // 0x19100 holds the capacity and 0x19104 the number of records in use.
    EXPECT_EQ(128u, Register(0x19100));
    EXPECT_EQ(5u, Register(0x19104));
    // Each record is four words: x, y, width and height. Five records take 40 bytes, and the
    // 8-byte end marker brings the read to 48.
    Bytes expected = Be({10, 20, 1, 1, 0, 100, 640, 1, 200, 0, 1, 480, 300, 150, 5, 1, 400, 300, 3, 2});
    expected.insert(expected.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(expected, Read(0x19300, 48));
}

TEST_F(GigEMaskingProfilesTest, MaskingTableMemoryOutsideTheRegistersAndTheTableFails)
{
    DefectMaskingTableOptions options;
    options.maxEntries = 10;
    Add(MakeDefectMaskingTableProfile(options));
    Read(0x19108, 4, LmrErrorInvalidAccess);
    // Starts in the gap before the table and runs into it, so a partly mapped range fails as well.
    Read(0x192FC, 8, LmrErrorInvalidAccess);
    // Ten records of 8 bytes and room for the end marker make 88 readable bytes; the 89th is
    // outside.
    Read(0x19300, 88);
    Read(0x19300, 89, LmrErrorInvalidAccess);
    Read(0x190FC, 4, LmrErrorInvalidAccess);
    // Both registers refuse writes from the host, and the capacity read below is still the
    // configured 10.
    EXPECT_EQ(LmrErrorInvalidAccess, camera->WriteMemory(0x19100, Be({0, 200})));
    EXPECT_EQ(LmrErrorInvalidAccess, camera->WriteMemory(0x19104, Be({0, 1})));
    EXPECT_EQ(10u, Register(0x19100));
}

TEST_F(GigEMaskingProfilesTest, MaskingTableFirmwareRecountsTheRecordsAfterEveryWrite)
{
    Add(MakeDefectMaskingTableProfile());
    Bytes twoRecords = Be({1, 2, 1, 1, 3, 4, 1, 1});
    twoRecords.insert(twoRecords.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00});
    ASSERT_EQ(LmrErrorSuccess, camera->WriteMemory(0x19300, twoRecords));
    EXPECT_EQ(2u, Register(0x19104));

    // A full packet ends in FF bytes until the next packet overwrites them.
    Bytes packet;
    // 31 records fill 248 bytes, and 8 bytes of FF complete a packet of 256. The first four FF
    // bytes are enough to end the count at 31.
    for (std::uint16_t i = 0; i < 31; ++i)
    {
        const Bytes record = Be({i, 7, 1, 1});
        packet.insert(packet.end(), record.begin(), record.end());
    }
    packet.insert(packet.end(), 8, 0xFF);
    ASSERT_EQ(LmrErrorSuccess, camera->WriteMemory(0x19300, packet));
    EXPECT_EQ(31u, Register(0x19104));
    Bytes last = Be({31, 7, 1, 1});
    last.insert(last.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00});
    // 0x193F8 is 0x19300 + 248, the place of those FF bytes. Record 31 replaces them, and a new
    // marker follows, so the count becomes 32.
    ASSERT_EQ(LmrErrorSuccess, camera->WriteMemory(0x193F8, last));
    EXPECT_EQ(32u, Register(0x19104));

    // A marker in the first slot ends the count at once, even though older records still follow it
    // in memory.
    ASSERT_EQ(LmrErrorSuccess, camera->WriteMemory(0x19300, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    EXPECT_EQ(0u, Register(0x19104));
}

TEST_F(GigEMaskingProfilesTest, MaskingTableCountIsRecountedWhenTheCameraComesBack)
{
    Add(MakeDefectMaskingTableProfile());
    Bytes oneRecord = Be({1, 2, 1, 1});
    oneRecord.insert(oneRecord.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00});
    ASSERT_EQ(LmrErrorSuccess, camera->WriteMemory(0x19300, oneRecord));
    // Both references are dropped before the restart, so the test holds on to nothing from the old
    // system.
    camera.reset();
    device.reset();
    RestartSystem();
    // The profile has the same id and would start with five records by default. Reading 1 shows
    // that the written table was kept and counted again.
    Add(MakeDefectMaskingTableProfile());
    EXPECT_EQ(1u, Register(0x19104));
    EXPECT_EQ(oneRecord, Read(0x19300, 16));
}

TEST_F(GigEMaskingProfilesTest, MaskingTableFirmwareMasksEachKindWhileEnabled)
{
    Add(MakeDefectMaskingTableProfile());
    Mono8Frame frame(640, 480);
    // Paints the defects from the same default table that the camera starts with, so image and
    // table agree.
    for (const DefectMaskRecord& r : DefaultDefectMaskTable(640, 480))
        frame.Brighten(r.x, r.y, r.width, r.height);
    const Mono8Frame raw = frame;
    Correct(frame);
    EXPECT_EQ(raw.pixels, frame.pixels) << "masking is off";

    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "DefectMaskEnable")->SetValue(true));
    Correct(frame);
    EXPECT_EQ(Mean(Background(9, 20), Background(11, 20)), frame.At(10, 20)) << "pixel";
    EXPECT_EQ(Mean(Background(5, 99), Background(5, 101)), frame.At(5, 100)) << "row, from the rows around it";
    EXPECT_EQ(Mean(Background(199, 7), Background(201, 7)), frame.At(200, 7)) << "column";
    // Across a run of defects the mean uses the first good pixel on either side: the record covers
    // x 300 to 304, so columns 299 and 305 count. They hold 57 and 75, which gives 66.
    EXPECT_EQ(Mean(Background(299, 150), Background(305, 150)), frame.At(302, 150)) << "pixel row";
    EXPECT_EQ(Mean(Background(399, 301), Background(403, 301)), frame.At(401, 301)) << "cluster";
    EXPECT_EQ(Background(0, 0), frame.At(0, 0));
    EXPECT_EQ(Background(11, 20), frame.At(11, 20));
    // The sweep includes the crossing at (200, 100), where the row's upper and lower neighbours
    // belong to the bright column.
    for (std::uint32_t y = 0; y < frame.height; ++y)
        for (std::uint32_t x = 0; x < frame.width; ++x)
            ASSERT_NE(bright, frame.At(x, y)) << x << "," << y;
}

TEST_F(GigEMaskingProfilesTest, MaskingTableEnumerationFormsSwitchMaskingByTheirOnEntry)
{
    const struct
    {
        DefectMaskEnableForm form;
        std::vector<std::string> entries;
    } cases[] = {{DefectMaskEnableForm::OffOn, {"Off", "On"}},
                 {DefectMaskEnableForm::DisabledEnabled, {"Disabled", "Enabled"}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.entries[1]);
        DefectMaskingTableOptions options;
        options.enableForm = c.form;
        // Both cameras live in the same test, so each needs an id of its own.
        options.id = "DEV_" + c.entries[1];
        options.table = std::vector<DefectMaskRecord>{{4, 3, 1, 1}};
        Add(MakeDefectMaskingTableProfile(options));
        EnumEntryVector entries;
        ASSERT_EQ(LmrErrorSuccess, Feature(camera, "DefectMaskEnable")->GetEntries(entries));
        ASSERT_EQ(2u, entries.size());
        // The first entry is the initial value, so masking starts switched off.
        EXPECT_EQ(c.entries[0], Text("DefectMaskEnable"));

        Mono8Frame frame(16, 8);
        frame.Brighten(4, 3, 1, 1);
        Correct(frame);
        EXPECT_EQ(bright, frame.At(4, 3));
        ASSERT_EQ(LmrErrorSuccess, Feature(camera, "DefectMaskEnable")->SetValue(c.entries[1].c_str()));
        Correct(frame);
        EXPECT_EQ(Mean(Background(3, 3), Background(5, 3)), frame.At(4, 3));
    }
}

TEST_F(GigEMaskingProfilesTest, MaskingAtTheSensorEdgeUsesTheOneNeighbourAndSixteenBitPixels)
{
    DefectMaskingTableOptions options;
    options.maskingEnabled = true;
    // The first record has no left neighbour and the second has no row above it.
    options.table = std::vector<DefectMaskRecord>{{0, 2, 1, 1}, {0, 0, 16, 1}};
    options.sensorWidth = 16;
    options.sensorHeight = 8;
    Add(MakeDefectMaskingTableProfile(options));
    Mono8Frame frame(16, 8);
    frame.Brighten(0, 2, 1, 1);
    frame.Brighten(0, 0, 16, 1);
    Correct(frame);
    EXPECT_EQ(Background(1, 2), frame.At(0, 2));
    EXPECT_EQ(Background(9, 1), frame.At(9, 0)) << "a whole first row takes the row below";

    // Mono12 is carried in 16-bit little-endian words.
    Bytes words(2 * 16 * 8, 0);
    // Byte 2 * (2 * 16 + 1) is the low byte of pixel (1, 2), which gets 0x0134. Its left neighbour
    // (0, 2) is the defect with 0x0FFF and must end up with the same 0x0134.
    words[2 * (2 * 16 + 1)] = 0x34;
    words[2 * (2 * 16 + 1) + 1] = 0x01;
    words[2 * (2 * 16)] = 0xFF;
    words[2 * (2 * 16) + 1] = 0x0F;
    device->CorrectFrame(words.data(), words.size(), 16, 8, LmrPixelFormatMono12);
    EXPECT_EQ(0x34, words[2 * (2 * 16)]);
    EXPECT_EQ(0x01, words[2 * (2 * 16) + 1]);

    Mono8Frame untouched(16, 8);
    untouched.Brighten(0, 2, 1, 1);
    const Mono8Frame raw = untouched;
    Correct(untouched, LmrPixelFormatMono8, 1);
    EXPECT_EQ(raw.pixels, untouched.pixels) << "a buffer shorter than the frame is left alone";
    Correct(untouched, LmrPixelFormatMono12Packed);
    EXPECT_EQ(raw.pixels, untouched.pixels) << "packed pixels are not masked";
}

TEST_F(GigEMaskingProfilesTest, ColumnMaskingCameraMapsTheCountAndSixtyFourRecords)
{
    Add(MakeColumnMaskingProfile());
    EXPECT_EQ("Tuvo", Text("DeviceFamilyName"));
    EXPECT_EQ("Tuvo G-157", Text("DeviceModelName"));
    // The count is a 32-bit value, and each record after it is three words: column, first row and
    // last row. Three records make 4 + 18 = 22 bytes.
    Bytes expected{0, 0, 0, 3};
    const Bytes records = Be({10, 20, 20, 11, 30, 34, 40, 0, 479});
    expected.insert(expected.end(), records.begin(), records.end());
    EXPECT_EQ(expected, Read(0x19104, 22));
    // 64 records of 6 bytes plus the count make 388 bytes, so the mapped area ends just before
    // 0x19288.
    Read(0x19104, 388);
    Read(0x19104, 389, LmrErrorInvalidAccess);
    Read(0x19288, 4, LmrErrorInvalidAccess);
    Read(0x19100, 4, LmrErrorInvalidAccess);
    EXPECT_EQ(LmrErrorSuccess, camera->WriteMemory(0x19104, Bytes{0, 0, 0, 1}));
    EXPECT_EQ(1u, Register(0x19104)) << "the count is the host's to write";
}

TEST_F(GigEMaskingProfilesTest, ColumnMaskingFirmwareMasksTheCountedRecordsWhileEnabled)
{
    Add(MakeColumnMaskingProfile());
    Mono8Frame frame(640, 480);
    frame.Brighten(10, 20, 1, 1);
    // Rows 30 to 34, matching a record whose last row is included. Row 35 is checked below to stay
    // as it was.
    frame.Brighten(11, 30, 1, 5);
    frame.Brighten(40, 0, 1, 480);
    const Mono8Frame raw = frame;
    Correct(frame);
    EXPECT_EQ(raw.pixels, frame.pixels) << "masking is off";

    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "DefectMaskColumnEnable")->SetValue(true));
    // The third record stays in memory, but a count of 2 keeps the firmware from using it until
    // the count is raised again.
    ASSERT_EQ(LmrErrorSuccess, camera->WriteMemory(0x19104, Bytes{0, 0, 0, 2}));
    Correct(frame);
    EXPECT_EQ(Mean(Background(9, 20), Background(11, 20)), frame.At(10, 20));
    EXPECT_EQ(Mean(Background(10, 34), Background(12, 34)), frame.At(11, 34));
    EXPECT_EQ(Background(11, 35), frame.At(11, 35));
    EXPECT_EQ(bright, frame.At(40, 0)) << "the third record is not counted";

    ASSERT_EQ(LmrErrorSuccess, camera->WriteMemory(0x19104, Bytes{0, 0, 0, 3}));
    Correct(frame);
    EXPECT_EQ(Mean(Background(39, 0), Background(41, 0)), frame.At(40, 0));
    EXPECT_EQ(Mean(Background(39, 479), Background(41, 479)), frame.At(40, 479));
}

TEST_F(GigEMaskingProfilesTest, ColumnMaskingFollowsItsEnableFeatureAndSkipsReversedRecords)
{
    ColumnMaskingOptions options;
    options.columnEnableFeature = false;
    options.maskEnableFeature = true;
    options.sensorWidth = 16;
    options.sensorHeight = 8;
    // The first record runs from row 5 to row 2 and is skipped, while the one after it must still
    // be applied.
    options.table = std::vector<ColumnMaskRecord>{{3, 5, 2}, {6, 1, 1}};
    Add(MakeColumnMaskingProfile(options));
    FeaturePtr missing;
    EXPECT_EQ(LmrErrorNotFound, camera->GetFeatureByName("DefectMaskColumnEnable", missing));
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "DefectMaskEnable")->SetValue(true));
    Mono8Frame frame(16, 8);
    frame.Brighten(3, 2, 1, 4);
    frame.Brighten(6, 1, 1, 1);
    Correct(frame);
    EXPECT_EQ(Mean(Background(5, 1), Background(7, 1)), frame.At(6, 1));
    EXPECT_EQ(bright, frame.At(3, 3)) << "a record whose last row is above its first masks nothing";
}
