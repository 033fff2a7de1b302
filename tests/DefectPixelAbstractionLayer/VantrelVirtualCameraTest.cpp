/*
 * Runs DpcAdapterVantrelWithPython against a virtual camera and checks both what the adapter
 * reports and what the camera holds. A test fills in VantrelOptions, adapterFor() opens a camera
 * from them, and the adapter reaches that device through LmrCamera. Results come back through the
 * adapter as coordinates, or straight from the device by its id as raw bytes, so a write is also
 * judged without the adapter's own reading. Expected failures are compared by their message text.
 */
#include "DefectPixelAbstractionLayer/Source/DpcAdapterVantrelWithPython.h"
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "QRVTools/src/Exception.h"
#include "tests/support/VirtualSystemTest.h"

#include <LmrApi/Profiles/VantrelProfile.h>
#include <LmrApi/Virtual/Device.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

using namespace QRV::DPC;
using LmrApi::Virtual::Profiles::MakeVantrelDefectFile;
using LmrApi::Virtual::Profiles::MakeVantrelProfile;
using LmrApi::Virtual::Profiles::VantrelDefect;
using LmrApi::Virtual::Profiles::VantrelOptions;
using Bytes = std::vector<std::uint8_t>;
using Pixels = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

namespace {

const std::string USER_FILE = "UserDefectFlashFile";

// Turns an expected exception into its message so that a test can compare text. An exception of
// another type is not caught here and fails the test through gtest, while a normal return gives a
// marker that matches none of the expected messages.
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
    return "<no failure>";
}

Pixels coordinatesOf(const SensorDefectList& defects)
{
    Pixels result;
    for (const SensorDefectPtr& defect : defects)
    {
        const auto pixel = boost::dynamic_pointer_cast<PixelDefect>(defect);
        // A defect of another kind is reported as a failure but does not end the loop; the null
        // check below then keeps the failed cast from being dereferenced.
        EXPECT_TRUE(pixel);
        if (pixel)
        {
            result.emplace_back(pixel->getX(), pixel->getY());
        }
    }
    return result;
}

SensorDefectList pixels(const Pixels& xy)
{
    SensorDefectList defects;
    for (const auto& point : xy)
    {
        defects.push_back(boost::make_shared<PixelDefect>(point.first, point.second));
    }
    return defects;
}

// Holds what the adapter works on: the camera, the correction set and the wait counter. The
// adapter's wait hook points back to this object, so an adapter must not outlive the fixture; the
// tests keep theirs in local variables.
class VantrelVirtualCameraTest : public TestSupport::VirtualSystemTest
{
protected:
    boost::shared_ptr<DpcAdapterVantrelWithPython> adapterFor(const VantrelOptions& options)
    {
        // Each call replaces the camera members, so they refer to the camera opened last. An
        // earlier adapter was given its own shared pointer to its camera.
        sdkCamera = AddOpenCamera(MakeVantrelProfile(options));
        camera = boost::shared_ptr<CameraAbstraction>(new LmrCamera(sdkCamera));
        DpcAdapterVantrelWithPython::Settings settings;
        // Waits requested through this hook return at once and are just counted, which keeps the
        // polling tests fast and lets a test check the number of waits.
        settings.wait = [this](std::chrono::milliseconds) { ++waits; };
        return boost::make_shared<DpcAdapterVantrelWithPython>(camera, settings);
    }

    Bytes userFile(const VantrelOptions& options) const
    {
        Bytes content;
        // Reads the device directly by id, past the adapter. EXPECT is used because ASSERT returns
        // without a value and would not compile in a function that returns one.
        EXPECT_EQ(LmrErrorSuccess, LmrApi::Virtual::GetDevice(options.id)->Files().GetContent(USER_FILE, content));
        return content;
    }

    LmrApi::CameraPtr sdkCamera;
    boost::shared_ptr<CameraAbstraction> camera;
    boost::shared_ptr<CorrectionSet> set = boost::make_shared<CorrectionSet>("Defect Pixel List");
    unsigned waits = 0;
};

} // namespace

TEST_F(VantrelVirtualCameraTest, ReadsTheUserFileOfTheCamera)
{
    const VantrelOptions options;
    const auto adapter = adapterFor(options);
    EXPECT_EQ(adapter->GetSensorWidth(), 1280);
    EXPECT_EQ(adapter->GetSensorHeight(), 1024);
    EXPECT_TRUE(adapter->CameraSupportsFlashFileAccess());
    EXPECT_EQ(coordinatesOf(adapter->ReadCorrectionSet(set)), (Pixels{{100, 200}, {640, 512}, {1001, 20}}));
    // The limit is 480 entries: 480 fit and 481 do not. The list repeats one pixel, so the check
    // counts entries and does not merge duplicates.
    EXPECT_TRUE(adapter->IsSpaceSufficient(set, SensorDefectList(480, boost::make_shared<PixelDefect>(1, 1))));
    EXPECT_FALSE(adapter->IsSpaceSufficient(set, SensorDefectList(481, boost::make_shared<PixelDefect>(1, 1))));
}

TEST_F(VantrelVirtualCameraTest, WrittenListIsStoredReadBackAndKeptOverARestart)
{
    // Mono and Bayer cameras get separate ids because both live in the same virtual system. The
    // mono id is needed again after the restart to find the stored list.
    for (const bool bayer : {false, true})
    {
        SCOPED_TRACE(bayer);
        VantrelOptions options;
        options.bayer = bayer;
        options.id = bayer ? "DEV_VANTREL_BAYER" : "DEV_VANTREL_MONO";
        const auto adapter = adapterFor(options);
        // The counter belongs to the fixture and runs on across cameras, so it is cleared to count
        // the waits of this one write.
        waits = 0;
        adapter->WriteCorrectionSet(set, pixels({{10, 3}, {12, 3}, {500, 700}}));
        // Comparing the whole file with an independently built one also covers the parts of the
        // format that a read through the adapter would not show.
        EXPECT_EQ(userFile(options), MakeVantrelDefectFile(options, {{10, 3}, {12, 3}, {500, 700}}));
        EXPECT_EQ(waits, 4u);
        EXPECT_EQ(coordinatesOf(adapter->ReadCorrectionSet(set)), (Pixels{{10, 3}, {12, 3}, {500, 700}}));
    }

    // The profile opened next carries the default options and not the written list, so reading the
    // three written pixels shows that they came from the camera's storage.
    RestartSystem();
    VantrelOptions options;
    options.id = "DEV_VANTREL_MONO";
    EXPECT_EQ(coordinatesOf(adapterFor(options)->ReadCorrectionSet(set)), (Pixels{{10, 3}, {12, 3}, {500, 700}}));
}

TEST_F(VantrelVirtualCameraTest, FirmwareFaultsReachTheOperator)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; each one
        // switches on a single fault.
        void (*inject)(LmrApi::Virtual::Profiles::VantrelFaults&);
        const char* text;
    };
    const Case cases[] = {
        {"erase error", [](LmrApi::Virtual::Profiles::VantrelFaults& f) { f.eraseError = true; },
         "Failed to handle error status"},
        {"processing error", [](LmrApi::Virtual::Profiles::VantrelFaults& f) { f.processingError = true; },
         "Upload failed."},
        {"read-back mismatch", [](LmrApi::Virtual::Profiles::VantrelFaults& f) { f.corruptStore = true; },
         "DPC data downloaded does not match the correction data saved! "},
        {"packet offset", [](LmrApi::Virtual::Profiles::VantrelFaults& f) { f.wrongDownloadOffset = true; },
         "Could not read data packet."},
        {"stuck erase", [](LmrApi::Virtual::Profiles::VantrelFaults& f) { f.stuckErasing = true; },
         "The flash file erase did not finish within 60000 ms."},
    };
    int index = 0;
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        VantrelOptions options;
        // A new id for each case gives each fault a device of its own, so neither a fault nor a
        // stored file carries over to the next case.
        options.id = "DEV_VANTREL_FAULT" + std::to_string(index++);
        entry.inject(options.faults);
        const auto adapter = adapterFor(options);
        EXPECT_EQ(failureOf([&] { adapter->WriteCorrectionSet(set, pixels({{10, 3}})); }), entry.text);
    }
}

TEST_F(VantrelVirtualCameraTest, RestoreBringsBackTheFactoryList)
{
    VantrelOptions options;
    // The user list starts out different from the factory list. Otherwise a restore that did
    // nothing would still read back the expected pixels.
    options.userDefects = {{7, 7}};
    const auto adapter = adapterFor(options);
    adapter->RestoreFactorySettings(set);
    EXPECT_EQ(coordinatesOf(adapter->ReadCorrectionSet(set)), (Pixels{{100, 200}, {640, 512}, {1001, 20}}));
}

TEST_F(VantrelVirtualCameraTest, EmptyFactoryFileIsRefusedAndTheUserListStays)
{
    VantrelOptions options;
    options.factoryEmpty = true;
    options.userDefects = {{7, 7}};
    const auto adapter = adapterFor(options);
    // The bytes are saved before the attempt, because the refusal has to come before the user file
    // is erased: a later one would lose the list (7,7).
    const Bytes before = userFile(options);
    EXPECT_EQ(failureOf([&] { adapter->RestoreFactorySettings(set); }), "Cannot upload empty file!");
    EXPECT_EQ(userFile(options), before);
    EXPECT_EQ(coordinatesOf(adapter->ReadCorrectionSet(set)), (Pixels{{7, 7}}));
}

TEST_F(VantrelVirtualCameraTest, WrongPrivilegeWordLeavesTheUserFile)
{
    VantrelOptions options;
    // Set on the camera's side alone while the adapter keeps its default settings, so the two
    // disagree and the erase is refused. With the erase refused, nothing may be uploaded either,
    // which the byte comparison checks.
    options.privilegeCommand = 0x11223344;
    const auto adapter = adapterFor(options);
    const Bytes before = userFile(options);
    EXPECT_EQ(failureOf([&] { adapter->WriteCorrectionSet(set, pixels({{10, 3}})); }),
              "Flash Erase command failed. Flash File Status invalid.");
    EXPECT_EQ(userFile(options), before);
}

TEST_F(VantrelVirtualCameraTest, CameraWithoutFlashFilesIsRefused)
{
    VantrelOptions options;
    options.flashFileAccess = false;
    // Building the adapter succeeds even for such a camera. The lack of file access shows in the
    // query and as an exception once a read is tried.
    const auto adapter = adapterFor(options);
    EXPECT_FALSE(adapter->CameraSupportsFlashFileAccess());
    EXPECT_EQ(failureOf([&] { adapter->ReadCorrectionSet(set); }), "Camera does not support Flash file access!");
}

TEST_F(VantrelVirtualCameraTest, FirmwareCorrectsTheUserPixelsWhileDefectMaskEnableIsOn)
{
    VantrelOptions options;
    options.width = 16;
    options.height = 4;
    options.userDefects = {{5, 1}};
    const auto adapter = adapterFor(options);
    // Row 1 starts at byte 16 and rises by 10 per pixel up to 150, which fits a byte; the other
    // rows are 0. The defect at x 5 is set to 255 where the ramp would have 50, between neighbours
    // of 40 and 60.
    const auto frame = [] {
        Bytes bytes(16 * 4, 0);
        for (std::size_t x = 0; x < 16; ++x)
        {
            bytes[16 + x] = static_cast<std::uint8_t>(10 * x);
        }
        bytes[16 + 5] = 255;
        return bytes;
    };
    const auto device = LmrApi::Virtual::GetDevice(options.id);

    adapter->SetCorrectionSetEnabled(set, true);
    Bytes corrected = frame();
    device->CorrectFrame(corrected.data(), corrected.size(), 16, 4, LmrPixelFormatMono8);
    EXPECT_EQ(corrected[16 + 5], 50);
    // Putting the defect value back makes the frame equal to the input again if the correction
    // changed no other byte, so one comparison covers the remaining 63 pixels.
    corrected[16 + 5] = 255;
    EXPECT_EQ(corrected, frame());

    adapter->SetCorrectionSetEnabled(set, false);
    EXPECT_FALSE(adapter->IsCorrectionSetEnabled(set));
    Bytes untouched = frame();
    device->CorrectFrame(untouched.data(), untouched.size(), 16, 4, LmrPixelFormatMono8);
    EXPECT_EQ(untouched, frame());
}
