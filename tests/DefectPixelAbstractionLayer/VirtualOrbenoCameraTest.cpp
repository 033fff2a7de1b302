/*
 * Exercises DpcAdapterOrbeno on a virtual camera with a small 100 x 64 sensor and two sets, the
 * fixed Preset and the writable User. Tests act through the adapter and then check the camera
 * itself: its set files, its selector features and the frames its firmware corrects. Together they
 * cover reading and writing, refusals that must leave the camera unchanged, and the link from an
 * uploaded list to the pixels that get corrected. Fault injection and the SDK call log show where
 * an operation stops.
 */
#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterOrbeno.h"
#include "DpcFileTestSupport.h"
#include "VirtualCameraSupport.h"

#include <LmrApi/Profiles/OrbenoProfile.h>

#include <gtest/gtest.h>

using namespace QRV::DPC;
using namespace DpcFileTest;
using namespace VirtualCameraTesting;
using LmrApi::Virtual::Fault;
using LmrApi::Virtual::FaultMode;
using LmrApi::Virtual::Profiles::MakeOrbenoProfile;
using LmrApi::Virtual::Profiles::OrbenoOptions;

namespace {

const std::uint32_t WIDTH = 100;
const std::uint32_t HEIGHT = 64;

// Gives each test the same sensor and factory list, with the reverse features as the variable
// part. A factory entry is x, y and width: width 1 reads back as a single pixel, width 4 as a
// pixel row.
OrbenoOptions smallCamera(bool reverseX = false, bool reverseY = false)
{
    OrbenoOptions options;
    options.sensorWidth = WIDTH;
    options.sensorHeight = HEIGHT;
    options.reverseX = reverseX;
    options.reverseY = reverseY;
    options.factoryDefects = {{7, 3, 1}, {40, 12, 1}, {60, 50, 4}};
    return options;
}

class VirtualOrbenoTest : public VirtualCameraTest
{
protected:
    DpcAdapterPtr adapterFor(const OrbenoOptions& options)
    {
        camera = open(MakeOrbenoProfile(options));
        return DpcAdapterPtr(new DpcAdapterOrbeno(camera));
    }

    // Kept in the fixture, so the camera handed to the adapter remains reachable for the whole
    // test.
    boost::shared_ptr<CameraAbstraction> camera;
};

TEST_F(VirtualOrbenoTest, TheFourVariantsGiveTheirReverseCapability)
{
    struct Case
    {
        bool x;
        bool y;
        ReverseCapability expected;
    };
    const std::vector<Case> cases = {{true, true, ReverseCapability::XY},
                                     {true, false, ReverseCapability::X},
                                     {false, true, ReverseCapability::Y},
                                     {false, false, ReverseCapability::None}};
    int number = 0;
    for (const Case& c : cases)
    {
        OrbenoOptions options = smallCamera(c.x, c.y);
        // All four cameras exist in one virtual system, so each needs its own id.
        options.id = "DEV_ORBENO_" + std::to_string(++number);
        EXPECT_EQ(c.expected, getReverseCapability(open(MakeOrbenoProfile(options)))) << c.x << c.y;
    }
}

TEST_F(VirtualOrbenoTest, ListsTheSetsAndReadsTheFactoryPreset)
{
    DpcAdapterPtr orbeno = adapterFor(smallCamera());
    EXPECT_EQ(100, orbeno->GetSensorWidth());
    EXPECT_EQ(64, orbeno->GetSensorHeight());
    const CorrectionSetList sets = orbeno->GetAvailableCorrectionSets();
    // ASSERT stops the test here if the count is wrong, since the lines below index into the list.
    ASSERT_EQ(2u, sets.size());
    EXPECT_EQ("Preset", sets[0]->getName());
    EXPECT_EQ("User", sets[1]->getName());
    EXPECT_TRUE(orbeno->IsCorrectionSetAvailable(sets[1]));
    EXPECT_FALSE(orbeno->IsCorrectionSetWritable(sets[0]));
    EXPECT_TRUE(orbeno->IsCorrectionSetWritable(sets[1]));
    EXPECT_EQ("P(7,3) P(40,12) PR(60,50,4) ", describe(orbeno->ReadCorrectionSet(sets[0])));
    EXPECT_TRUE(orbeno->ReadCorrectionSet(sets[1]).empty());
}

TEST_F(VirtualOrbenoTest, WritesTheUserSetAndReadsItBackWhileThePresetIsRefused)
{
    // Both reverse features are present, so the read-back also shows that whatever conversion the
    // write makes is undone by the read: the coordinates and the order come back as given.
    DpcAdapterPtr orbeno = adapterFor(smallCamera(true, true));
    const SensorDefectList defects = {pixel(5, 10), pixelRow(20, 10, 5), row(33), pixel(3, 40)};
    orbeno->WriteCorrectionSet(set("User"), defects);
    EXPECT_EQ("P(5,10) PR(20,10,5) R(33) P(3,40) ", describe(orbeno->ReadCorrectionSet(set("User"))));

    // A column would be left out of the file and stay uncorrected: it is refused and the set kept.
    SensorDefectList withColumn = defects;
    withColumn.push_back(boost::make_shared<ColumnDefect>(9));
    EXPECT_FALSE(orbeno->IsCorrectionSetValid(set("User"), withColumn));
    // Taken after the successful write, so the comparison below shows that the refused write left
    // that list in place byte for byte instead of clearing or partly replacing it.
    const std::vector<std::uint8_t> user = fileContent("DefectPixelCorrectionUser");
    EXPECT_EQ("The column defect at x 9 is of a kind this camera cannot store.",
              errorOf([&] { orbeno->WriteCorrectionSet(set("User"), withColumn); }));
    EXPECT_EQ(user, fileContent("DefectPixelCorrectionUser"));

    const std::vector<std::uint8_t> preset = fileContent("DefectPixelCorrectionPreset");
    EXPECT_EQ("The given correction set cannot be overwritten",
              errorOf([&] { orbeno->WriteCorrectionSet(set("Preset"), {pixel(1, 1)}); }));
    EXPECT_EQ(preset, fileContent("DefectPixelCorrectionPreset"));
}

TEST_F(VirtualOrbenoTest, EnablesAndDisablesTheUserSetKeepingTheModePerSet)
{
    DpcAdapterPtr orbeno = adapterFor(smallCamera());
    // Enabling has to make three settings: the selector names the defect correction, the set
    // becomes User and the mode goes on. Preset then counts as not enabled, even though the mode
    // is on for User.
    orbeno->SetCorrectionSetEnabled(set("User"), true);
    EXPECT_EQ("DefectPixelCorrection", enumValue("CorrectionSelector"));
    EXPECT_EQ("User", enumValue("CorrectionSet"));
    EXPECT_TRUE(orbeno->IsCorrectionSetEnabled(set("User")));
    EXPECT_FALSE(orbeno->IsCorrectionSetEnabled(set("Preset")));

    orbeno->SetCorrectionSetEnabled(set("Preset"), false);
    EXPECT_EQ("Off", enumValue("CorrectionMode"));
    // The two sets are put in opposite states, first Preset on with User off, then the reverse.
    // Each answer for User has to match the last switch made on User, whatever was done to Preset.
    orbeno->SetCorrectionSetEnabled(set("Preset"), true);
    orbeno->SetCorrectionSetEnabled(set("User"), false);
    EXPECT_FALSE(orbeno->IsCorrectionSetEnabled(set("User")));
    orbeno->SetCorrectionSetEnabled(set("Preset"), false);
    orbeno->SetCorrectionSetEnabled(set("User"), true);
    EXPECT_TRUE(orbeno->IsCorrectionSetEnabled(set("User")));
}

TEST_F(VirtualOrbenoTest, GetsAndSetsTheDefaultSetAndRefusesAnUnknownName)
{
    DpcAdapterPtr orbeno = adapterFor(smallCamera());
    EXPECT_EQ("Preset", orbeno->GetDefaultCorrectionSet()->getName());
    orbeno->SetDefaultCorrectionSet(set("User"));
    EXPECT_EQ("User", orbeno->GetDefaultCorrectionSet()->getName());

    // Drops the record of the valid change above. Without this, its SetValue call would still be
    // in the log and fail the loop below.
    LmrApi::Virtual::ClearCallLog();
    EXPECT_EQ("The given CorrectionSet Factory is not valid for CorrectionSetDefault",
              errorOf([&] { orbeno->SetDefaultCorrectionSet(set("Factory")); }));
    EXPECT_EQ("User", enumValue("CorrectionSetDefault"));
    // The unchanged value alone could also mean that the camera rejected the write. The log shows
    // that the adapter refused the name before trying to set it.
    for (const LmrApi::Virtual::CallRecord& call : LmrApi::Virtual::GetCallLog())
    {
        EXPECT_FALSE(call.feature == "CorrectionSetDefault" && call.operation == "SetValue");
    }
}

TEST_F(VirtualOrbenoTest, TheSpaceCheckNeedsTheFileToStayBelowTheCapacity)
{
    // Pixel (5, 10), the run 20..24 of row 10 and pixel (3, 40) encode to 186 bytes on this sensor.
    const SensorDefectList defects = {pixel(5, 10), pixelRow(20, 10, 5), pixel(3, 40)};
    struct Case
    {
        std::uint64_t capacity;
        bool sufficient;
    };
    int number = 0;
    // The encoded size must be strictly less than the capacity: 186 bytes do not fit into 186 but
    // do fit into 187.
    for (const Case& c : {Case{186, false}, Case{187, true}})
    {
        OrbenoOptions options = smallCamera();
        options.id = "DEV_ORBENO_SPACE_" + std::to_string(++number);
        options.setFileCapacity = c.capacity;
        DpcAdapterOrbeno orbeno(open(MakeOrbenoProfile(options)));
        EXPECT_EQ(c.sufficient, orbeno.IsSpaceSufficient(set("User"), defects)) << c.capacity;
    }
}

TEST_F(VirtualOrbenoTest, AFailedSelectorStepIsWrappedWithTheSdkCode)
{
    DpcAdapterPtr orbeno = adapterFor(smallCamera());
    // Choosing the correction type is the first step of enabling a set. With it failing each time,
    // the message must hold the adapter's step, the SDK text and the error code, and the steps
    // after it must not run.
    LmrApi::Virtual::InjectFault(
        Fault::OnFeature("CorrectionSelector", "SetValue", LmrErrorTransportLayer, FaultMode::Always));
    EXPECT_EQ("Could not set CorrectionSelector: Could not set enum value \"DefectPixelCorrection\" of feature "
              "\"CorrectionSelector\". (Error code: -13)",
              errorOf([&] { orbeno->SetCorrectionSetEnabled(set("User"), true); }));
    // Still the initial set, so the adapter stopped before it selected User.
    EXPECT_EQ("Preset", enumValue("CorrectionSet"));
}

TEST_F(VirtualOrbenoTest, TheFirmwareCorrectsTheUploadedDefectsOnlyWhileCorrectionIsOn)
{
    DpcAdapterPtr orbeno = adapterFor(smallCamera(true, true));
    // The same defects in two forms: runs that light the frame, and the list uploaded to the
    // camera. They must be kept in step, with row 33 written as a run over the full width.
    const std::vector<PixelRun> defects = {{5, 10, 1}, {20, 10, 5}, {3, 40, 1}, {0, 33, WIDTH}};
    orbeno->WriteCorrectionSet(set("User"), {pixel(5, 10), pixelRow(20, 10, 5), pixel(3, 40), row(33)});
    const std::vector<std::uint8_t> frame = litFrame(WIDTH, HEIGHT, 50, defects);

    // Uploading a list does not switch the correction on, so the frame comes back unchanged until
    // the set is enabled.
    EXPECT_EQ(frame, corrected(frame, WIDTH, HEIGHT));
    orbeno->SetCorrectionSetEnabled(set("User"), true);
    EXPECT_TRUE(litPixels(corrected(frame, WIDTH, HEIGHT), 50).empty());

    orbeno->SetCorrectionSetEnabled(set("User"), false);
    EXPECT_EQ(frame, corrected(frame, WIDTH, HEIGHT));
}

TEST_F(VirtualOrbenoTest, TheFirmwareFollowsTheActiveSetAndAnErasedList)
{
    DpcAdapterPtr orbeno = adapterFor(smallCamera());
    orbeno->WriteCorrectionSet(set("User"), {pixel(90, 60)});
    // Lights one defect of each set, so the pixel that stays lit tells which list was used. Under
    // Preset it is index 60 * 100 + 90 = 6090; under User it is 3 * 100 + 7 = 307.
    const std::vector<std::uint8_t> frame = litFrame(WIDTH, HEIGHT, 50, {{7, 3, 1}, {90, 60, 1}});
    orbeno->SetCorrectionSetEnabled(set("Preset"), true);
    EXPECT_EQ((std::vector<std::size_t>{60 * WIDTH + 90}), litPixels(corrected(frame, WIDTH, HEIGHT), 50));

    orbeno->SetCorrectionSetEnabled(set("User"), true);
    EXPECT_EQ((std::vector<std::size_t>{3 * WIDTH + 7}), litPixels(corrected(frame, WIDTH, HEIGHT), 50));

    CorrectionSetPtr user = set("User");
    orbeno->EraseCorrectionSet(user);
    // An erased set still has a file: 174 bytes without any defect, 12 fewer than the three-defect
    // list in the space test. User is still enabled here, so the unchanged frame comes from the
    // empty list and not from a switched-off correction.
    EXPECT_EQ(174u, fileContent("DefectPixelCorrectionUser").size());
    EXPECT_EQ(frame, corrected(frame, WIDTH, HEIGHT));
}

} // namespace
