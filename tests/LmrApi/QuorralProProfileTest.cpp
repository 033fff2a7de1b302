/*
 * Tests a camera profile that keeps its pixel correction datasets in camera files and applies one
 * of them to frames. The first tests rebuild the factory file byte by byte and check descriptions
 * and deletion through the file features. The later ones build small frames in several pixel
 * formats, pass them to the device's CorrectFrame and compare whole frames. DPCMode switches the
 * correction, and either DPCDatasetAuto or DPCDatasetFileId decides which dataset is used.
 */
#include "tests/support/VirtualSystemTest.h"

#include <LmrApi/Profiles/QuorralProProfile.h>

#include <cstring>
#include <string>
#include <vector>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using namespace LmrApi::Virtual::Profiles;

namespace
{

using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

Bytes Le32(std::uint32_t value)
{
    // Lowest byte first, whatever the byte order of the machine running the test: 480 is 0x01E0
    // and becomes E0 01 00 00.
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

Bytes Float32(float value)
{
    std::uint32_t bits = 0;
    // Copies the bit pattern through memcpy, since converting the float to an integer would change
    // its value and a pointer cast would break the aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    return Le32(bits);
}

// A block is its tag, the payload length and the payload. The length leaves out the 8 header
// bytes, and a payload may itself consist of blocks, as in IF01 below.
Bytes Block(const std::string& tag, const Bytes& payload)
{
    Bytes bytes(tag.begin(), tag.end());
    Append(bytes, Le32(static_cast<std::uint32_t>(payload.size())));
    Append(bytes, payload);
    return bytes;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes bytes;
    for (const Bytes& part : parts)
        Append(bytes, part);
    return bytes;
}

class QuorralProProfileTest : public TestSupport::VirtualSystemTest
{
protected:
    void Add(const QuorralProOptions& options = QuorralProOptions())
    {
        camera = AddOpenCamera(MakeQuorralProProfile(options));
        device = GetDevice(options.id);
    }

    // The two overloads separate text from numbers. The ASSERT inside ends just this helper, so a
    // test continues after a failed Set.
    void Set(const std::string& name, const std::string& value)
    {
        ASSERT_EQ(LmrErrorSuccess, Feature(camera, name)->SetValue(value.c_str())) << name;
    }

    void Set(const std::string& name, std::int64_t value)
    {
        ASSERT_EQ(LmrErrorSuccess, Feature(camera, name)->SetValue(value)) << name;
    }

    std::string Text(const std::string& name)
    {
        std::string value;
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, name)->GetValue(value)) << name;
        return value;
    }

    // Returns the status text. The command itself must succeed, so this helper does not suit
    // operations that the camera blocks at the command.
    std::string Execute(const std::string& file, const std::string& operation)
    {
        Set("FileSelector", file);
        Set("FileOperationSelector", operation);
        EXPECT_EQ(LmrErrorSuccess, Feature(camera, "FileOperationExecute")->RunCommand());
        return Text("FileOperationStatus");
    }

    // Reads the stored file from the device directly, with no Open or Read operation and without
    // touching the selectors.
    Bytes Content(const std::string& file)
    {
        Bytes content;
        EXPECT_EQ(LmrErrorSuccess, device->Files().GetContent(file, content));
        return content;
    }

    CameraPtr camera;
    DevicePtr device;
};

}

TEST_F(QuorralProProfileTest, FactoryFileHoldsTheFactoryPixelsRowFirstWithItsConditions)
{
    Add();
    const Bytes set = Concat({Le32(0x000A4014), Le32(0x012C40C8), Le32(0x027F41DF), Le32(0xC000C000)});
    const Bytes expected = Concat(
        {Block("PTY1", {'D', 'P', 'C', '1'}), Block("FCO1", {0, 0, 0, 0, 0, 0, 0, 2}), Block("DCT1", Le32(3)),
         Block("DFMT", Le32(17)),
         Block("IF01", Concat({Block("INDX", Le32(0)),
                               Block("DSET", Concat({Le32(0), Le32(12), Le32(0), Le32(480), Le32(640), Le32(0), Le32(0)})),
                               Block("TMP1", Float32(25.0f)), Block("AGAN", Le32(10000)),
                               Block("EXP1", Float32(10000.0f))})),
         Block("PDA1", set)});
    // The blocks add up to 12 + 16 + 12 + 12 + 92 + 24 = 168 bytes. Checking the size first gives
    // a clearer failure than a long byte comparison.
    ASSERT_EQ(168u, expected.size());
    EXPECT_EQ(expected, Content("DPC_000"));
    EXPECT_TRUE(Content("DPC_User_1").empty());
    // 152 is the factory size without its four 32-bit set words; this file has three such words.
    EXPECT_EQ(152u + 4 * 3, Content("DPC_User_2").size());
    EXPECT_EQ("Quorral Pro", Text("DeviceFamilyName"));
    EXPECT_EQ("On", Text("DPCDatasetAuto"));
    EXPECT_EQ("Off", Text("DPCMode"));
}

TEST_F(QuorralProProfileTest, WriteDescriptionStoresTheDescriptionOfTheSelectedFile)
{
    Add();
    Set("FileDescriptionBuffer", "Gain 1.0");
    EXPECT_EQ("Success", Execute("DPC_User_1", "WriteDescription"));
    EXPECT_EQ("Gain 1.0", GetQuorralProFileDescription(*device, "DPC_User_1"));
    EXPECT_EQ("", GetQuorralProFileDescription(*device, "DPC_User_2"));

    // The buffer is one feature shared by all files. Changing it and writing the description of
    // another file must leave the first description as it was.
    Set("FileDescriptionBuffer", "other");
    EXPECT_EQ("Success", Execute("DPC_User_2", "WriteDescription"));
    EXPECT_EQ("Gain 1.0", GetQuorralProFileDescription(*device, "DPC_User_1"));
    EXPECT_EQ("other", GetQuorralProFileDescription(*device, "DPC_User_2"));
    EXPECT_TRUE(Content("DPC_User_1").empty()) << "the description is not file content";
}

TEST_F(QuorralProProfileTest, DeleteEmptiesAUserFileAndKeepsItsEntry)
{
    Add();
    EXPECT_EQ("Success", Execute("DPC_User_2", "Delete"));
    EXPECT_TRUE(Content("DPC_User_2").empty());
    EnumEntryVector entries;
    ASSERT_EQ(LmrErrorSuccess, Feature(camera, "FileSelector")->GetEntries(entries));
    std::vector<std::string> names;
    for (const EnumEntry& entry : entries)
    {
        std::string name;
        entry.GetName(name);
        names.push_back(name);
    }
    EXPECT_EQ((std::vector<std::string>{"DPC_000", "DPC_User_1", "DPC_User_2", "UserSet1"}), names);

    // Done by hand because Execute expects the command to succeed, and here it must be refused.
    Set("FileSelector", "DPC_000");
    Set("FileOperationSelector", "Delete");
    EXPECT_NE(LmrErrorSuccess, Feature(camera, "FileOperationExecute")->RunCommand()) << "the factory file stays";
    EXPECT_EQ(168u, Content("DPC_000").size());
}

namespace
{

struct FrameCase
{
    const char* name;
    LmrPixelFormatType format;
    // Distance to the nearest pixel of the same colour in a row: 1 for mono formats, 2 for Bayer
    // formats, where colours alternate.
    std::uint32_t step;
};

constexpr std::uint32_t frameWidth = 16;
constexpr std::uint32_t frameHeight = 4;

std::uint32_t Background(std::uint32_t x, std::uint32_t y)
{
    // Runs from 100 to 163, so it fits every format used here. It is linear in x, so the mean of
    // two pixels equally far to the left and right is exactly the value between them.
    return 100 + 4 * x + y;
}

std::uint32_t Bits(LmrPixelFormatType format)
{
    // Bits 16 to 23 of a pixel format value give the space one pixel takes, so Mono12 yields 16
    // and Mono12Packed yields 12.
    return (static_cast<std::uint32_t>(format) >> 16) & 0xFF;
}

struct PixelValue
{
    QuorralProPixel pixel;
    std::uint32_t value;
};

// Above the background's 163 and still small enough for one byte, so the same value works in all
// formats.
const std::uint32_t bright = 250;

// The background with the given pixel values, in the format's layout.
Bytes MakeFrame(LmrPixelFormatType format, const std::vector<PixelValue>& changed)
{
    std::vector<std::uint32_t> values(frameWidth * frameHeight);
    for (std::uint32_t y = 0; y < frameHeight; ++y)
        for (std::uint32_t x = 0; x < frameWidth; ++x)
            values[y * frameWidth + x] = Background(x, y);
    for (const PixelValue& change : changed)
        values[change.pixel.y * frameWidth + change.pixel.x] = change.value;
    Bytes bytes;
    const std::uint32_t bits = Bits(format);
    // Packed 12-bit pixels are written in pairs, so the pixel count must be even; 16 * 4 = 64 is.
    for (std::size_t i = 0; i < values.size(); i += bits == 12 ? 2 : 1)
    {
        // In the packed case, three bytes carry two pixels: the outer bytes hold the high 8 bits
        // of each, and the middle one holds both low halves. The pair 250 and 104 becomes 0F 8A
        // 06.
        if (bits == 8)
            bytes.push_back(static_cast<std::uint8_t>(values[i]));
        else if (bits == 16)
            Append(bytes, {static_cast<std::uint8_t>(values[i]), static_cast<std::uint8_t>(values[i] >> 8)});
        else
            Append(bytes, {static_cast<std::uint8_t>(values[i] >> 4),
                           static_cast<std::uint8_t>((values[i] & 0x0F) | (values[i + 1] & 0x0F) << 4),
                           static_cast<std::uint8_t>(values[i + 1] >> 4)});
    }
    return bytes;
}

}

TEST_F(QuorralProProfileTest, FramesLoseThePixelsOfTheSelectedDatasetWhileCorrectionIsOn)
{
    QuorralProOptions options;
    options.sensorWidth = frameWidth;
    options.sensorHeight = frameHeight;
    // The two sets share no pixel, so the result shows which of them was applied.
    options.factorySet.pixels = {{7, 1}};
    options.userSet.pixels = {{5, 2}, {0, 0}, {15, 3}};
    Add(options);

    const std::vector<FrameCase> cases = {{"Mono8", LmrPixelFormatMono8, 1},
                                          {"Mono12", LmrPixelFormatMono12, 1},
                                          {"Mono12Packed", LmrPixelFormatMono12Packed, 1},
                                          {"BayerRG8", LmrPixelFormatBayerRG8, 2},
                                          {"BayerGB12Packed", LmrPixelFormatBayerGB12Packed, 2}};
    const std::vector<PixelValue> defects = {{{7, 1}, bright}, {{5, 2}, bright}, {{0, 0}, bright}, {{15, 3}, bright}};
    for (const FrameCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The same camera serves all formats, and the previous round left the correction switched
        // on.
        Set("DPCMode", "Off");
        Bytes frame = MakeFrame(c.format, defects);
        device->CorrectFrame(frame.data(), frame.size(), frameWidth, frameHeight, c.format);
        EXPECT_EQ(MakeFrame(c.format, defects), frame) << "correction is off";

        Set("DPCMode", "On");
        Set("DPCDatasetAuto", "Off");
        Set("DPCDatasetFileId", 0x2802);
        device->CorrectFrame(frame.data(), frame.size(), frameWidth, frameHeight, c.format);
        // Inside a row a pixel takes the mean of its two neighbours of the same colour, at the edges the one.
        EXPECT_EQ(MakeFrame(c.format, {{{7, 1}, bright},
                                   {{0, 0}, Background(c.step, 0)},
                                   {{15, 3}, Background(frameWidth - 1 - c.step, 3)}}),
                  frame);

        Set("DPCDatasetAuto", "On");
        // Starts again from a frame with all defects, since the previous one has already been
        // corrected.
        frame = MakeFrame(c.format, defects);
        device->CorrectFrame(frame.data(), frame.size(), frameWidth, frameHeight, c.format);
        EXPECT_EQ(MakeFrame(c.format, {{{5, 2}, bright}, {{0, 0}, bright}, {{15, 3}, bright}}), frame)
            << "the automatic choice takes the factory set";
    }
}

TEST_F(QuorralProProfileTest, FramesWithoutAMatchingDatasetOrTooShortStayUnchanged)
{
    QuorralProOptions options;
    options.sensorWidth = frameWidth;
    options.sensorHeight = frameHeight;
    options.userSet.pixels = {{5, 2}};
    Add(options);
    Set("DPCMode", "On");
    Set("DPCDatasetAuto", "Off");
    const Bytes original = MakeFrame(LmrPixelFormatMono8, {{{5, 2}, bright}});

    Set("DPCDatasetFileId", 0x2803);
    Bytes frame = original;
    device->CorrectFrame(frame.data(), frame.size(), frameWidth, frameHeight, LmrPixelFormatMono8);
    EXPECT_EQ(original, frame) << "no file has that id";

    // The id is valid again, so the missing byte is the one reason left for the frame to stay
    // unchanged.
    Set("DPCDatasetFileId", 0x2802);
    frame = original;
    device->CorrectFrame(frame.data(), frame.size() - 1, frameWidth, frameHeight, LmrPixelFormatMono8);
    EXPECT_EQ(original, frame) << "a buffer shorter than the frame is left alone";
}
