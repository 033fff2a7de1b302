/*
 * Exercises DpcAdapterOrbeno against a fake camera that keeps features and files in memory and
 * logs each call. The fixture prepares the camera, adapter() builds the adapter on it and empties
 * the log, and a test then runs operations and compares three things: the result, the exact order
 * of camera calls, and the stored file bytes. Correction lists travel as files named after their
 * set, while enabling, listing and the default set go through enum features. Expected files are
 * assembled independently by orbenoFile, so the encoder is not compared with itself.
 */
#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterOrbeno.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DpcFileTestSupport.h"
#include "FakeFileCamera.h"

#include "QRVTools/src/FeatureHelperException.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace QRV::DPC;
using namespace DpcFileTest;
using TarvelloTest::FakeFileCamera;

namespace {

// A file is found by joining DefectPixelCorrection and the name of the set, so the set "User"
// lives in this file.
const std::string USER_FILE = "DefectPixelCorrectionUser";
const std::string PRESET_FILE = "DefectPixelCorrectionPreset";
const std::string SELECTOR_TO_DPC = "SetFeatureEnumValue:CorrectionSelector=DefectPixelCorrection";
// Ending of the message of a fault injected with LmrErrorTransportLayer; the wrapping tests append
// it to build the whole expected text.
const std::string INJECTED = " (Error code: -13)";

// The Orbeno file of a 100 x 64 sensor with one data set (capability None), from its block tables.
Bytes orbenoFile(const Bytes& set)
{
    // The block lengths are fixed except where the set size enters. IF01 spans 72 bytes, which are
    // INDX (12), DSET (36), TMP1 (12) and EXP1 (12), each counted with its 8-byte head. A block
    // added inside it would have to raise that number.
    Bytes file = {'P', 'T', 'Y', '1', 4, 0, 0, 0, 'D', 'P', 'C', '0',
                  'F', 'C', 'O', '1', 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2,
                  'D', 'C', 'T', '1', 4, 0, 0, 0, 2, 0, 0, 0,
                  'D', 'F', 'M', 'T', 4, 0, 0, 0, 16, 0, 0, 0,
                  'I', 'F', '0', '1', 72, 0, 0, 0, 'I', 'N', 'D', 'X', 4, 0, 0, 0, 0, 0, 0, 0,
                  'D', 'S', 'E', 'T', 28, 0, 0, 0, 0, 0, 0, 0};
    // The size of the set appears twice, here inside DSET and again as the length of PDA1, and
    // both must agree. Everything before the set takes 140 bytes.
    append(file, le32(static_cast<std::uint32_t>(set.size())));
    append(file, {0, 0, 0, 0, 64, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    append(file, {'T', 'M', 'P', '1', 4, 0, 0, 0, 0x00, 0x00, 0xA0, 0x41});
    append(file, {'E', 'X', 'P', '1', 4, 0, 0, 0, 0x00, 0x00, 0x7A, 0x44});
    append(file, {'P', 'D', 'A', '1'});
    append(file, le32(static_cast<std::uint32_t>(set.size())));
    append(file, set);
    return file;
}

// Pixel (5, 10), the run 20..24 of row 10 and pixel (3, 40).
SensorDefectList exampleDefects()
{
    return {pixel(5, 10), pixelRow(20, 10, 5), pixel(3, 40)};
}

Bytes exampleFile()
{
    // Sixteen 16-bit words come before the list, ten zeros and six fours. Four is the position of
    // 0x8028 in the list below, the word at which row 40 begins.
    Bytes set = repeated(0, 10);
    append(set, repeated(4, 6));
    // Row 10 opens with 0x800A, followed by 0x0005 for the single pixel and 0x4014 and 0x4018 for
    // the first and last pixel of the run, 20 and 24. Row 40 is 0x8028 with pixel 0x0003, and
    // 0xC000 ends the list. With the sixteen leading words the set takes 46 bytes, so the file has
    // 140 + 46 = 186.
    append(set, words({0x800A, 0x0005, 0x4014, 0x4018, 0x8028, 0x0003, 0xC000}));
    return orbenoFile(set);
}

// A list without defects still has its sixteen leading words and the end word: 34 bytes, which
// gives a file of 140 + 34 = 174.
Bytes emptyListFile()
{
    Bytes set = repeated(0, 16);
    append(set, words({0xC000}));
    return orbenoFile(set);
}

// Makes a new object on each call, so the tests rely on sets being recognised by name and not by
// pointer.
CorrectionSetPtr set(const std::string& name)
{
    return boost::make_shared<CorrectionSet>(name);
}

// Shared starting point: a 100 x 64 sensor without reversal features, a read-only Preset that
// already holds the example list, and a writable User set whose file is empty.
class OrbenoAdapterTest : public ::testing::Test
{
protected:
    OrbenoAdapterTest()
        : fake(boost::make_shared<FakeFileCamera>())
    {
        fake->addIntegerFeature("SensorWidth", 100);
        fake->addIntegerFeature("SensorHeight", 64);
        // Starts on the other correction so that the adapter's switch to DefectPixelCorrection
        // becomes visible in the feature value.
        fake->addEnumFeature("CorrectionSelector", {"DefectPixelCorrection", "FixedPatternNoiseCorrection"},
                             "FixedPatternNoiseCorrection");
        fake->addEnumFeature("CorrectionSet", {"Preset", "User"}, "Preset");
        fake->addEnumFeature("CorrectionSetDefault", {"Preset", "User"}, "Preset");
        // The last argument ties the mode to the selected CorrectionSet, so each set keeps its own
        // value, which enumValueFor reads back.
        fake->addEnumFeature("CorrectionMode", {"Off", "On"}, "Off", "CorrectionSet");
        // The last two arguments are whether the file is writable and its maximum size. This file
        // belongs to no correction set; it makes sure that the adapter has to pick by name.
        fake->addFile("UserSetData", Bytes(8, 1), true, 1024);
        fake->addFile(PRESET_FILE, exampleFile(), false, 4096);
        fake->addFile(USER_FILE, Bytes(), true, 4096);
    }

    // The constructor reads the sensor size, so the log is cleared afterwards and each test sees
    // only the calls of its own operations. Faults injected before this call stay active.
    DpcAdapterPtr adapter()
    {
        DpcAdapterPtr made(new DpcAdapterOrbeno(fake));
        fake->clearLog();
        return made;
    }

    // Compares beginnings only: "Open:" finds an opening of any file in any mode, while a longer
    // prefix narrows it to one file and one mode.
    bool logHas(const std::string& prefix) const
    {
        const std::vector<std::string>& calls = fake->calls();
        return std::any_of(calls.begin(), calls.end(),
                           [&prefix](const std::string& call) { return call.compare(0, prefix.size(), prefix) == 0; });
    }

    boost::shared_ptr<FakeFileCamera> fake;
};

// The order of the features does not matter, and names must match exactly: neither "reverseX" nor
// "ReverseXY" counts. A failed listing must throw, because an answer of None would make a mirrored
// camera look like a plain one.
TEST(OrbenoReverseCapability, FollowsTheReverseFeaturesOfTheCameraAndFailsWhenTheListFails)
{
    struct Case
    {
        std::vector<std::string> features;
        bool listFails;
        ReverseCapability expected;
    };
    const std::vector<Case> cases = {
        {{"ReverseX", "ReverseY"}, false, ReverseCapability::XY}, {{"ReverseY", "ReverseX"}, false, ReverseCapability::XY},
        {{"ReverseX"}, false, ReverseCapability::X},              {{"ReverseY"}, false, ReverseCapability::Y},
        {{}, false, ReverseCapability::None},                     {{"reverseX", "ReverseXY"}, false, ReverseCapability::None}};
    for (const Case& c : cases)
    {
        auto fake = boost::make_shared<FakeFileCamera>();
        fake->addIntegerFeature("SensorWidth", 100);
        for (const std::string& name : c.features)
        {
            fake->addPlainFeature(name);
        }
        EXPECT_EQ(c.expected, getReverseCapability(fake)) << ::testing::PrintToString(c.features);
    }

    auto failing = boost::make_shared<FakeFileCamera>();
    failing->addPlainFeature("ReverseX");
    failing->addPlainFeature("ReverseY");
    failing->failOperation("GetAvailableFeatures", LmrErrorTransportLayer);
    // rfind with position 0 can match only at the very start, so the result 0 means that the
    // message begins with this text.
    EXPECT_EQ(0u, errorOf([&] { getReverseCapability(failing); })
                      .rfind("Could not read the camera's features to find its orientation: ", 0));
}

// Comparing whole vectors pins the order as well as the members.
TEST(OrbenoSupportedKinds, ArePixelRowAndPixelRowInThisOrder)
{
    EXPECT_EQ((std::vector<SensorDefectType>{SensorDefectType::Pixel, SensorDefectType::Row, SensorDefectType::PixelRow}),
              initializeSupportedSensorDefectTypes());
}

TEST_F(OrbenoAdapterTest, ConstructionReadsTheSensorSizeAndPassesAFailedReadUnchanged)
{
    DpcAdapterPtr made(new DpcAdapterOrbeno(fake));
    EXPECT_EQ(100, made->GetSensorWidth());
    EXPECT_EQ(64, made->GetSensorHeight());
    EXPECT_EQ((std::vector<std::string>{"GetFeatureIntegerValue:SensorWidth", "GetFeatureIntegerValue:SensorHeight"}),
              fake->calls());

    // Width is read first and succeeds; the height read then fails. The exception must keep its
    // type and code, without the wrapping that the feature operations add.
    fake->failOperation("GetFeatureIntegerValue:SensorHeight", LmrErrorTimeout);
    try
    {
        DpcAdapterOrbeno failing(fake);
        FAIL() << "the constructor returned";
    }
    catch (const QRV::FeatureHelper::Exception& e)
    {
        EXPECT_EQ(LmrErrorTimeout, e.GetError());
    }
}

TEST_F(OrbenoAdapterTest, WritesTheUserSetAsAnOrbenoFileAndReadsItBack)
{
    DpcAdapterPtr orbeno = adapter();
    orbeno->WriteCorrectionSet(set("User"), exampleDefects());

    // The bytes must equal the independently assembled file, and Preset must be untouched.
    EXPECT_EQ(exampleFile(), fake->fileContent(USER_FILE));
    EXPECT_EQ(exampleFile(), fake->fileContent(PRESET_FILE));
    // Each step can refuse before the file is opened: the set is looked up and asked whether it is
    // writable, its file is looked up again, and the features are listed to find the reversal
    // capability. Only then does the write begin.
    EXPECT_EQ((std::vector<std::string>{"GetFiles", "IsWritable:" + USER_FILE, "GetFiles", "GetAvailableFeatures",
                                        "Open:" + USER_FILE + ":Write", "Write:" + USER_FILE, "Close:" + USER_FILE}),
              fake->calls());

    fake->clearLog();
    EXPECT_EQ("P(5,10) PR(20,10,5) P(3,40) ", describe(orbeno->ReadCorrectionSet(set("User"))));
    // Reading opens the file twice, first to ask for the size and then to fetch the data.
    EXPECT_EQ((std::vector<std::string>{"GetFiles", "Open:" + USER_FILE + ":Read", "GetSize:" + USER_FILE,
                                        "Close:" + USER_FILE, "Open:" + USER_FILE + ":Read", "Read:" + USER_FILE,
                                        "Close:" + USER_FILE}),
              fake->calls());
}

// A kind the file cannot hold is refused by name before the file is opened, never left out unreported.
TEST_F(OrbenoAdapterTest, WritingRefusesKindsTheFileCannotHoldAndHandsRunsAndRowsToTheFile)
{
    DpcAdapterPtr orbeno = adapter();
    // The last run starts at x 0 and is 100 pixels wide, which is the whole row of this sensor, so
    // it comes back as the row defect R(5). The list also comes back ordered by row: 2, 3, 5, 63.
    const SensorDefectList stored = {pixel(1, 2), pixelRow(10, 3, 4), row(63), pixelRow(0, 5, 100)};
    for (const SensorDefectPtr& other : {SensorDefectPtr(boost::make_shared<ColumnDefect>(7)),
                                         SensorDefectPtr(boost::make_shared<PixelColumnDefect>(4, 4, 2)),
                                         SensorDefectPtr(boost::make_shared<ClusterDefect>(20, 20, 2, 2))})
    {
        SensorDefectList defects = stored;
        // The unsupported defect goes in after a supported one, so looking at the first element
        // alone would not find it.
        defects.insert(defects.begin() + 1, other);
        const std::vector<std::uint8_t> before = fake->fileContent(USER_FILE);
        try
        {
            orbeno->WriteCorrectionSet(set("User"), defects);
            ADD_FAILURE() << "written: " << describe({other});
        }
        catch (const QRV::System::Exception& error)
        {
            EXPECT_NE(std::string::npos, error.GetMessage().find("is of a kind this camera cannot store."))
                << error.GetMessage();
        }
        EXPECT_EQ(before, fake->fileContent(USER_FILE));
        // The validity check and the write must agree on which kinds are supported.
        EXPECT_FALSE(orbeno->IsCorrectionSetValid(set("User"), defects));
    }
    orbeno->WriteCorrectionSet(set("User"), stored);
    EXPECT_EQ("P(1,2) PR(10,3,4) R(5) R(63) ", describe(orbeno->ReadCorrectionSet(set("User"))));
}

// The file then holds one set for each orientation. The size follows from the single-set file: 52
// bytes of leading blocks, 80 for each set's description, 8 for the head of the data and 46 for
// each set, so 52 + 4 * 80 + 8 + 4 * 46 = 564, against 186 with one set.
TEST_F(OrbenoAdapterTest, ACameraWithBothReversalsGetsFourSetsAndStillReadsTheNormalOne)
{
    fake->addPlainFeature("ReverseX");
    fake->addPlainFeature("ReverseY");
    DpcAdapterPtr orbeno = adapter();
    orbeno->WriteCorrectionSet(set("User"), exampleDefects());
    EXPECT_EQ(564u, fake->fileContent(USER_FILE).size());
    EXPECT_EQ("P(5,10) PR(20,10,5) P(3,40) ", describe(orbeno->ReadCorrectionSet(set("User"))));
}

// Encoding needs a capability of None, X or XY, so both the write and the space check throw for Y
// alone. Reading does not depend on the capability and still returns the list.
TEST_F(OrbenoAdapterTest, ACameraThatMirrorsOnlyYCannotWriteOrCheckSpaceButCanRead)
{
    fake->addPlainFeature("ReverseY");
    fake->setFileContent(USER_FILE, exampleFile());
    DpcAdapterPtr orbeno = adapter();
    EXPECT_EQ("Allowed capabilities are: Non, X, XY!",
              errorOf([&] { orbeno->WriteCorrectionSet(set("User"), exampleDefects()); }));
    EXPECT_EQ("Allowed capabilities are: Non, X, XY!",
              errorOf([&] { orbeno->IsSpaceSufficient(set("User"), exampleDefects()); }));
    EXPECT_FALSE(logHas("Open:" + USER_FILE + ":Write"));
    EXPECT_EQ("P(5,10) PR(20,10,5) P(3,40) ", describe(orbeno->ReadCorrectionSet(set("User"))));
}

// Writing and erasing share the same refusal, and both give up before the file is opened, so the
// factory list stays as it was.
TEST_F(OrbenoAdapterTest, ThePresetIsReadOnlyAndReadsItsFactoryList)
{
    DpcAdapterPtr orbeno = adapter();
    EXPECT_FALSE(orbeno->IsCorrectionSetWritable(set("Preset")));
    EXPECT_TRUE(orbeno->IsCorrectionSetWritable(set("User")));
    EXPECT_EQ("The given correction set cannot be overwritten",
              errorOf([&] { orbeno->WriteCorrectionSet(set("Preset"), {pixel(1, 1)}); }));
    CorrectionSetPtr preset = set("Preset");
    EXPECT_EQ("The given correction set cannot be overwritten", errorOf([&] { orbeno->EraseCorrectionSet(preset); }));
    EXPECT_FALSE(logHas("Open:"));
    EXPECT_EQ(exampleFile(), fake->fileContent(PRESET_FILE));
    EXPECT_EQ("P(5,10) PR(20,10,5) P(3,40) ", describe(orbeno->ReadCorrectionSet(set("Preset"))));
}

// A size of 0 ends the read after the first open and close. It counts as a list without defects,
// not as a damaged file.
TEST_F(OrbenoAdapterTest, AnEmptySetFileReadsAsAnEmptyListAfterOneSizeQuestion)
{
    DpcAdapterPtr orbeno = adapter();
    EXPECT_TRUE(orbeno->ReadCorrectionSet(set("User")).empty());
    EXPECT_EQ((std::vector<std::string>{"GetFiles", "Open:" + USER_FILE + ":Read", "GetSize:" + USER_FILE,
                                        "Close:" + USER_FILE}),
              fake->calls());
}

// Erasing does not cut the file to zero bytes; it writes a complete file of 174 bytes whose list
// holds only the end word.
TEST_F(OrbenoAdapterTest, ErasingRewritesTheSetFileAsAnEmptyList)
{
    fake->setFileContent(USER_FILE, exampleFile());
    DpcAdapterPtr orbeno = adapter();
    CorrectionSetPtr user = set("User");
    orbeno->EraseCorrectionSet(user);
    EXPECT_EQ(emptyListFile(), fake->fileContent(USER_FILE));
    EXPECT_EQ(174u, fake->fileContent(USER_FILE).size());
    EXPECT_TRUE(orbeno->ReadCorrectionSet(user).empty());
}

// The texts depend on the operation: the writable check and the read give the common part of the
// file name, while the space check gives the name of the set.
TEST_F(OrbenoAdapterTest, AMissingSetFileFailsWithTheTextOfEachOperation)
{
    fake->addEnumFeature("CorrectionSetExtra", {"Missing"}, "Missing");
    DpcAdapterPtr orbeno = adapter();
    const CorrectionSetPtr missing = set("Missing");
    EXPECT_EQ("Could not get file DefectPixelCorrection", errorOf([&] { orbeno->IsCorrectionSetWritable(missing); }));
    EXPECT_EQ("Could not get file DefectPixelCorrection", errorOf([&] { orbeno->ReadCorrectionSet(missing); }));
    EXPECT_EQ("Could not get file for correction set Missing",
              errorOf([&] { orbeno->IsSpaceSufficient(missing, {pixel(1, 1)}); }));
    // The write asks whether the set is writable first, which already needs the file.
    EXPECT_EQ("Could not get file DefectPixelCorrection",
              errorOf([&] { orbeno->WriteCorrectionSet(missing, {pixel(1, 1)}); }));
    EXPECT_FALSE(logHas("Open:"));
}

TEST_F(OrbenoAdapterTest, EnablingAndDisablingSelectsTheSetAndSetsItsMode)
{
    DpcAdapterPtr orbeno = adapter();
    orbeno->SetCorrectionSetEnabled(set("User"), true);
    // The order matters: the selector chooses the kind of correction, CorrectionSet chooses the
    // set, and CorrectionMode then applies to the set that is selected. Writing the mode first
    // would change Preset.
    EXPECT_EQ((std::vector<std::string>{SELECTOR_TO_DPC, "SetFeatureEnumValue:CorrectionSet=User",
                                        "SetFeatureEnumValue:CorrectionMode=On"}),
              fake->calls());
    EXPECT_EQ("On", fake->enumValueFor("CorrectionMode", "User"));
    EXPECT_EQ("Off", fake->enumValueFor("CorrectionMode", "Preset"));
    EXPECT_TRUE(orbeno->IsCorrectionSetEnabled(set("User")));
    // Enabled means that the set is the selected one and its mode is On, so Preset is not enabled
    // while User is selected.
    EXPECT_FALSE(orbeno->IsCorrectionSetEnabled(set("Preset")));

    orbeno->SetCorrectionSetEnabled(set("User"), false);
    EXPECT_EQ("Off", fake->enumValueFor("CorrectionMode", "User"));
    EXPECT_FALSE(orbeno->IsCorrectionSetEnabled(set("User")));
}

// The check reads the selected set and the mode and changes neither, so asking about one set
// cannot switch the camera to it.
TEST_F(OrbenoAdapterTest, TheEnabledCheckSelectsNothingAndFailsWhenAReadFails)
{
    fake->setFileContent(USER_FILE, Bytes());
    DpcAdapterPtr orbeno = adapter();
    orbeno->SetCorrectionSetEnabled(set("User"), true);
    fake->clearLog();
    EXPECT_TRUE(orbeno->IsCorrectionSetEnabled(set("User")));
    EXPECT_EQ((std::vector<std::string>{"GetFeatureEnumValue:CorrectionSet", "GetFeatureEnumValue:CorrectionMode"}),
              fake->calls());

    for (const std::string& failing :
         std::vector<std::string>{"GetFeatureEnumValue:CorrectionSet", "GetFeatureEnumValue:CorrectionMode"})
    {
        // This camera has no CorrectionSelector, which shows that the check does not touch it.
        // Each of the two reads fails in turn, and both must lead to the same opening text.
        auto broken = boost::make_shared<FakeFileCamera>();
        broken->addIntegerFeature("SensorWidth", 100);
        broken->addIntegerFeature("SensorHeight", 64);
        broken->addEnumFeature("CorrectionSet", {"User"}, "User");
        broken->addEnumFeature("CorrectionMode", {"Off", "On"}, "On");
        broken->failOperation(failing, LmrErrorTransportLayer);
        DpcAdapterOrbeno brokenAdapter(broken);
        EXPECT_EQ(0u, errorOf([&] { brokenAdapter.IsCorrectionSetEnabled(set("User")); })
                          .rfind("Could not get the correction state of Correction Set User.\n", 0))
            << failing;
    }
}

TEST_F(OrbenoAdapterTest, ListsTheSetsInTheCamerasOrderAfterTheSelectorStep)
{
    // An unavailable entry is still listed and still counts as readable; only
    // IsCorrectionSetAvailable tells it apart.
    fake->setEntryAvailable("CorrectionSet", "Preset", false);
    DpcAdapterPtr orbeno = adapter();
    const CorrectionSetList sets = orbeno->GetAvailableCorrectionSetsWithMetadata();
    ASSERT_EQ(2u, sets.size());
    EXPECT_EQ("Preset", sets[0]->getName());
    EXPECT_EQ("User", sets[1]->getName());
    EXPECT_EQ(0u, sets[0]->getMetadataSize());
    EXPECT_EQ((std::vector<std::string>{SELECTOR_TO_DPC, "GetFeatureEnumValues:CorrectionSet"}), fake->calls());
    EXPECT_EQ("DefectPixelCorrection", fake->enumValue("CorrectionSelector"));

    EXPECT_FALSE(orbeno->IsCorrectionSetAvailable(sets[0]));
    EXPECT_TRUE(orbeno->IsCorrectionSetAvailable(sets[1]));
    EXPECT_TRUE(orbeno->IsCorrectionSetReadable(sets[0]));
}

// Pins the cost and the side effects of a full listing: two calls to get the sets and six for each
// set, 14 for two sets. The sensor size, IsCorrectionSetReadable and the restore question cause no
// camera call.
TEST_F(OrbenoAdapterTest, TheControllersListingReadsEachSetWithoutSelectingIt)
{
    DpcAdapterPtr orbeno = adapter();
    orbeno->GetSensorWidth();
    orbeno->GetSensorHeight();
    std::vector<std::string> expected = {SELECTOR_TO_DPC, "GetFeatureEnumValues:CorrectionSet"};
    for (const CorrectionSetPtr& listed : orbeno->GetAvailableCorrectionSetsWithMetadata())
    {
        const std::string name = listed->getName();
        orbeno->IsCorrectionSetWritable(listed);
        orbeno->IsCorrectionSetAvailable(listed);
        orbeno->IsCorrectionSetReadable(listed);
        orbeno->IsCorrectionSetEnabled(listed);
        orbeno->IsRestoreFactorySettingsAvailable(listed);
        // In order: two calls from the writable check, two from the availability check and two
        // from the enabled check. The mode is read for User as well, although Preset is the
        // selected set.
        const std::vector<std::string> perSet = {"GetFiles",
                                                 "IsWritable:DefectPixelCorrection" + name,
                                                 SELECTOR_TO_DPC,
                                                 "IsEnumEntryAvailable:CorrectionSet=" + name,
                                                 "GetFeatureEnumValue:CorrectionSet",
                                                 "GetFeatureEnumValue:CorrectionMode"};
        expected.insert(expected.end(), perSet.begin(), perSet.end());
    }
    EXPECT_EQ(expected, fake->calls());
    // The listing must leave the selected set as it found it.
    EXPECT_EQ("Preset", fake->enumValue("CorrectionSet"));
}

TEST_F(OrbenoAdapterTest, SetsOfOneAdapterNameTheSameCameraSetToAnother)
{
    DpcAdapterPtr first = adapter();
    DpcAdapterPtr second = adapter();
    const CorrectionSetList firstSets = first->GetAvailableCorrectionSets();
    const CorrectionSetList secondSets = second->GetAvailableCorrectionSets();
    ASSERT_EQ(2u, firstSets.size());
    ASSERT_EQ(2u, secondSets.size());
    // Each adapter creates its own set objects; only the names are equal, and that is enough for
    // either adapter to use the other's sets.
    EXPECT_NE(firstSets[1], secondSets[1]);
    EXPECT_EQ(firstSets[1]->getName(), secondSets[1]->getName());

    second->WriteCorrectionSet(firstSets[1], exampleDefects());
    EXPECT_EQ("P(5,10) PR(20,10,5) P(3,40) ", describe(first->ReadCorrectionSet(secondSets[1])));
    first->SetCorrectionSetEnabled(secondSets[1], true);
    EXPECT_TRUE(second->IsCorrectionSetEnabled(firstSets[1]));
}

TEST_F(OrbenoAdapterTest, GetsAndSetsTheDefaultSet)
{
    DpcAdapterPtr orbeno = adapter();
    EXPECT_EQ("Preset", orbeno->GetDefaultCorrectionSet()->getName());
    EXPECT_EQ((std::vector<std::string>{SELECTOR_TO_DPC, "GetFeatureEnumValue:CorrectionSetDefault"}), fake->calls());

    fake->clearLog();
    orbeno->SetDefaultCorrectionSet(set("User"));
    EXPECT_EQ("User", fake->enumValue("CorrectionSetDefault"));
    // The setter fetches the allowed values before it writes, which is how it can refuse an
    // unknown name without changing the camera.
    EXPECT_EQ((std::vector<std::string>{SELECTOR_TO_DPC, "GetFeatureEnumValues:CorrectionSetDefault",
                                        "SetFeatureEnumValue:CorrectionSetDefault=User"}),
              fake->calls());
    EXPECT_EQ("User", orbeno->GetDefaultCorrectionSet()->getName());
}

TEST_F(OrbenoAdapterTest, AnUnknownDefaultSetIsRefusedWithItsNameAndNothingIsWritten)
{
    DpcAdapterPtr orbeno = adapter();
    // Names are compared exactly: a missing letter, a lower-case letter or a trailing blank is
    // enough to be refused.
    for (const std::string& name : std::vector<std::string>{"Usr", "user", "User "})
    {
        EXPECT_EQ("The given CorrectionSet " + name + " is not valid for CorrectionSetDefault",
                  errorOf([&] { orbeno->SetDefaultCorrectionSet(set(name)); }));
    }
    EXPECT_EQ("Preset", fake->enumValue("CorrectionSetDefault"));
    EXPECT_FALSE(logHas("SetFeatureEnumValue:CorrectionSetDefault"));
}

TEST_F(OrbenoAdapterTest, TheSpaceCheckNeedsTheEncodedFileToStayBelowTheMaximum)
{
    struct Case
    {
        std::uint64_t sizeMax;
        bool sufficient;
    };
    // The worked example encodes to 186 bytes.
    for (const Case& c : {Case{185, false}, Case{186, false}, Case{187, true}, Case{0, false}})
    {
        auto camera = boost::make_shared<FakeFileCamera>();
        camera->addIntegerFeature("SensorWidth", 100);
        camera->addIntegerFeature("SensorHeight", 64);
        camera->addFile(USER_FILE, Bytes(), true, c.sizeMax);
        DpcAdapterOrbeno orbeno(camera);
        EXPECT_EQ(c.sufficient, orbeno.IsSpaceSufficient(set("User"), exampleDefects())) << c.sizeMax;
        // The size comes from encoding the list in memory, so nothing is opened for writing.
        EXPECT_EQ(0u, camera->callCount("Open:" + USER_FILE + ":Write"));
    }
}

TEST_F(OrbenoAdapterTest, AFailedSelectorStepIsWrappedWithTheSdkCode)
{
    fake->failOperation("SetFeatureEnumValue:CorrectionSelector", LmrErrorTransportLayer);
    DpcAdapterPtr orbeno = adapter();
    const std::string expected =
        "Could not set CorrectionSelector: Injected failure of SetFeatureEnumValue:CorrectionSelector." + INJECTED;
    // These operations begin with the selector step. The log must hold that call alone, so a
    // failure there stops the operation before it reads or changes a set.
    const std::vector<std::function<void()>> operations = {
        [&] { orbeno->GetAvailableCorrectionSets(); },
        [&] { orbeno->GetDefaultCorrectionSet(); },
        [&] { orbeno->SetDefaultCorrectionSet(set("User")); },
        [&] { orbeno->SetCorrectionSetEnabled(set("User"), true); },
        [&] { orbeno->IsCorrectionSetAvailable(set("User")); }};
    for (std::size_t i = 0; i < operations.size(); ++i)
    {
        fake->clearLog();
        EXPECT_EQ(expected, errorOf(operations[i])) << i;
        EXPECT_EQ((std::vector<std::string>{SELECTOR_TO_DPC}), fake->calls()) << i;
    }
}

TEST_F(OrbenoAdapterTest, FailedFeatureAccessesAreWrappedWithTheirTexts)
{
    struct Case
    {
        std::string fault;
        std::function<void(DpcAdapter&)> operation;
        std::string prefix;
    };
    const std::vector<Case> cases = {
        {"GetFeatureEnumValues:CorrectionSet", [](DpcAdapter& a) { a.GetAvailableCorrectionSets(); },
         "Could not get enum values of CorrectionSetSelect : "},
        {"GetFeatureEnumValue:CorrectionSetDefault", [](DpcAdapter& a) { a.GetDefaultCorrectionSet(); },
         "Could not get enum value of CorrectionSetDefault: "},
        {"GetFeatureEnumValues:CorrectionSetDefault", [](DpcAdapter& a) { a.SetDefaultCorrectionSet(set("User")); },
         "Could not get enum values of CorrectionSetDefault: "},
        {"SetFeatureEnumValue:CorrectionSetDefault", [](DpcAdapter& a) { a.SetDefaultCorrectionSet(set("User")); },
         "Could not set value of CorrectionSetDefault: "},
        {"SetFeatureEnumValue:CorrectionSet", [](DpcAdapter& a) { a.SetCorrectionSetEnabled(set("User"), true); },
         "Could not set CorrectionSetSelector for CorrectionSetUser.\n"},
        {"SetFeatureEnumValue:CorrectionMode", [](DpcAdapter& a) { a.SetCorrectionSetEnabled(set("User"), false); },
         "Could not set value of Correction mode for Correction Set User.\n"}};
    // A new camera for each case keeps one fault from hiding another. The selector works here, so
    // each operation gets as far as the call that is meant to fail.
    for (const Case& c : cases)
    {
        auto camera = boost::make_shared<FakeFileCamera>();
        camera->addIntegerFeature("SensorWidth", 100);
        camera->addIntegerFeature("SensorHeight", 64);
        camera->addEnumFeature("CorrectionSelector", {"DefectPixelCorrection"}, "DefectPixelCorrection");
        camera->addEnumFeature("CorrectionSet", {"Preset", "User"}, "Preset");
        camera->addEnumFeature("CorrectionSetDefault", {"Preset", "User"}, "Preset");
        camera->addEnumFeature("CorrectionMode", {"Off", "On"}, "Off");
        camera->failOperation(c.fault, LmrErrorTransportLayer);
        DpcAdapterOrbeno orbeno(camera);
        // The whole message is compared: the adapter's own text, then the text of the camera error
        // with its code.
        EXPECT_EQ(c.prefix + "Injected failure of " + c.fault + "." + INJECTED, errorOf([&] { c.operation(orbeno); }));
    }
}

TEST_F(OrbenoAdapterTest, OnlyListsOfSupportedKindsAreValid)
{
    struct Case
    {
        SensorDefectList defects;
        bool valid;
    };
    // One unsupported kind makes the whole list invalid, wherever it stands, and an empty list is
    // valid.
    const std::vector<Case> cases = {
        {{}, true},
        {{pixel(1, 1), row(2), pixelRow(1, 3, 4)}, true},
        {{pixel(1, 1), boost::make_shared<ColumnDefect>(3)}, false},
        {{boost::make_shared<PixelColumnDefect>(1, 1, 3), pixel(1, 1)}, false},
        {{boost::make_shared<ClusterDefect>(1, 1, 2, 2)}, false}};
    DpcAdapterPtr orbeno = adapter();
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        EXPECT_EQ(cases[i].valid, orbeno->IsCorrectionSetValid(set("User"), cases[i].defects)) << i;
    }
    // Validity is decided from the kinds alone, without asking the camera.
    EXPECT_TRUE(fake->calls().empty());
}

TEST_F(OrbenoAdapterTest, DefectsOutsideTheSensorAreRefusedBeforeTheFileIsOpened)
{
    struct Case
    {
        SensorDefectPtr defect;
        std::string error;
    };
    // The large values guard against narrowing and overflow: 65541 is 65536 + 5 and would become
    // column 5 in 16 bits, row 65539 would become 3, and 4294967295 + 2 wraps to 1 in 32 bits. A
    // run at x 95 with width 6 ends one pixel beyond the last column, 99.
    const std::vector<Case> cases = {
        {pixel(100, 0), "The pixel defect at x 100, y 0 lies outside the sensor of 100 x 64 pixels."},
        {pixel(65541, 10), "The pixel defect at x 65541, y 10 lies outside the sensor of 100 x 64 pixels."},
        {pixel(5, 65600), "The pixel defect at x 5, y 65600 lies outside the sensor of 100 x 64 pixels."},
        {pixelRow(95, 3, 6),
         "The pixel row defect at x 95, y 3 with a width of 6 lies outside the sensor of 100 x 64 pixels."},
        {pixelRow(4294967295u, 3, 2),
         "The pixel row defect at x 4294967295, y 3 with a width of 2 lies outside the sensor of 100 x 64 pixels."},
        {pixelRow(5, 3, 0), "The pixel row defect at x 5, y 3 has no pixels."},
        {row(64), "The row defect at y 64 lies outside the sensor of 100 x 64 pixels."},
        {row(65536 + 3), "The row defect at y 65539 lies outside the sensor of 100 x 64 pixels."}};
    fake->setFileContent(USER_FILE, exampleFile());
    DpcAdapterPtr orbeno = adapter();
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.error, errorOf([&] { orbeno->WriteCorrectionSet(set("User"), {pixel(1, 1), c.defect}); }));
        EXPECT_EQ(c.error, errorOf([&] { orbeno->IsSpaceSufficient(set("User"), {c.defect}); }));
    }
    EXPECT_FALSE(logHas("Open:"));
    EXPECT_EQ(exampleFile(), fake->fileContent(USER_FILE));

    // The outermost positions are still accepted: column 99, row 63, and a run with 95 + 5 = 100.
    // On reading, the row defect comes before the pixel in the same row, and the pixel is kept
    // although the row covers it.
    orbeno->WriteCorrectionSet(set("User"), {pixel(99, 63), pixelRow(95, 3, 5), row(63)});
    EXPECT_EQ("PR(95,3,5) R(63) P(99,63) ", describe(orbeno->ReadCorrectionSet(set("User"))));
}

TEST_F(OrbenoAdapterTest, RestoringTheFactorySettingsIsNotOffered)
{
    DpcAdapterPtr orbeno = adapter();
    EXPECT_FALSE(orbeno->IsRestoreFactorySettingsAvailable(set("Preset")));
    EXPECT_FALSE(orbeno->IsRestoreFactorySettingsAvailable(set("User")));
    EXPECT_EQ("RestoreFactorySettings is not available for Orbeno Cameras",
              errorOf([&] { orbeno->RestoreFactorySettings(set("User")); }));
    // Both the question and the refusal are answered without a camera call.
    EXPECT_TRUE(fake->calls().empty());
}

TEST_F(OrbenoAdapterTest, AFailingFileWriteIsPassedOnWithItsCodeAndTheFileIsClosed)
{
    fake->failOperation("Write:" + USER_FILE, LmrErrorTimeout);
    DpcAdapterPtr orbeno = adapter();
    try
    {
        orbeno->WriteCorrectionSet(set("User"), exampleDefects());
        FAIL() << "the write returned";
    }
    catch (const QRV::FeatureHelper::Exception& e)
    {
        // The camera's exception arrives with its type and code intact, not wrapped as in the
        // feature operations.
        EXPECT_EQ(LmrErrorTimeout, e.GetError());
    }
    // Close must be the last call even though the write threw; otherwise the file would stay open
    // on the camera.
    EXPECT_EQ("Close:" + USER_FILE, fake->calls().back());
}

} // namespace
