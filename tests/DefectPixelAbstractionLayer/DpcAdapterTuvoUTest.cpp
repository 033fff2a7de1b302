/*
 * Runs DpcAdapterTuvoU against a fake camera and checks three things: what the adapter returns or
 * throws, what ends up in the camera's features and files, and the ordered log of camera calls.
 * The helpers at the top build the expected logs and file bytes. The fixture sets up a camera with
 * "Factory" selected, and tests change that camera before they call adapter(), which constructs
 * the adapter and clears the log. Defect files and modes are kept per selected set, so much of the
 * checking is about which set is selected during an operation and which one afterwards.
 */
#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterTuvoU.h"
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

const std::string FILE_NAME = "DefectPixelCorrection";
// Expected at the start of each logged operation, even if an earlier operation has already moved
// the selector there.
const std::string SELECTOR_TO_DPC = "SetFeatureEnumValue:CorrectionSelector=DefectPixelCorrection";
// Tail of the message of an injected failure. Both tests that append it inject
// LmrErrorTransportLayer, so another error code would need another text.
const std::string INJECTED = " (Error code: -13)";

const std::string READS_SELECTION = "GetFeatureEnumValue:CorrectionSetSelector";

std::string selects(const std::string& name)
{
    return "SetFeatureEnumValue:CorrectionSetSelector=" + name;
}

// The calls of an operation on a set while "Factory" is selected: the selection is read, the set
// selected for the work and the factory set selected again.
std::vector<std::string> onSelected(const std::string& name, const std::vector<std::string>& work)
{
    // For example, onSelected("User", {"GetFiles"}) gives five entries: the correction selector,
    // the read of the selection, the switch to "User", "GetFiles" and the switch back to
    // "Factory".
    std::vector<std::string> calls = {SELECTOR_TO_DPC, READS_SELECTION, selects(name)};
    calls.insert(calls.end(), work.begin(), work.end());
    // The set to return to is fixed, so this helper only fits operations that start with "Factory"
    // selected.
    calls.push_back(selects("Factory"));
    return calls;
}

CorrectionSetPtr set(const std::string& name)
{
    // Each call makes a new object, so the adapter receives sets it has never listed and has to go
    // by their names.
    return boost::make_shared<CorrectionSet>(name);
}

// Pixel (5, 10), the run 20..24 of row 10 and pixel (3, 40) on a 100 x 64 sensor.
SensorDefectList exampleDefects()
{
    return {pixel(5, 10), pixelRow(20, 10, 5), pixel(3, 40)};
}

Bytes exampleInfoBlock()
{
    // Both expected files carry this block directly after their first 12 bytes.
    Bytes info = repeated(0, 10);
    append(info, repeated(2, 6));
    return info;
}

Bytes exampleFileNone()
{
    // Expected for exampleDefects() when the camera lists no mirroring feature. The whole file is
    // 58 bytes long, the number the space and erase tests depend on; changing the example means
    // changing those texts too.
    Bytes file = {0x02, 0x00, 0x04, 0x00, 0x3A, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x20, 0x00};
    append(file, exampleInfoBlock());
    append(file, words({0x800A, 0x0005, 0x4014, 0x4018, 0x8028, 0x0003, 0xC000}));
    return file;
}

Bytes exampleFileX()
{
    // Expected for the same defects when the camera lists ReverseX. It differs from
    // exampleFileNone() in the fifth byte and in a second group of seven words that follows the
    // first.
    Bytes file = {0x02, 0x00, 0x04, 0x00, 0x48, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x20, 0x00};
    append(file, exampleInfoBlock());
    append(file, words({0x800A, 0x0005, 0x4014, 0x4018, 0x8028, 0x0003, 0xC000}));
    append(file, words({0x800A, 0x005E, 0x404F, 0x404B, 0x8028, 0x0060, 0xC000}));
    return file;
}

class TuvoUAdapterTest : public ::testing::Test
{
protected:
    TuvoUAdapterTest()
        : fake(boost::make_shared<FakeFileCamera>())
    {
        fake->addIntegerFeature("SensorWidth", 100);
        fake->addIntegerFeature("SensorHeight", 64);
        // Starts on the other entry, so the adapter's switch to DefectPixelCorrection really
        // changes something here. The cameras that some tests build themselves offer that one
        // entry only.
        fake->addEnumFeature("CorrectionSelector", {"DefectPixelCorrection", "FixedPatternNoiseCorrection"},
                             "FixedPatternNoiseCorrection");
        fake->addEnumFeature("CorrectionSetSelector", {"Factory", "User"}, "Factory");
        fake->addEnumFeature("CorrectionSetDefault", {"Factory", "User"}, "Factory");
        // The last argument ties the mode to the selected set, so "Factory" and "User" can be on
        // or off independently of each other.
        fake->addEnumFeature("CorrectionMode", {"Off", "On"}, "Off", "CorrectionSetSelector");
        fake->addFile("UserSetData", Bytes(8, 1), true, 1024);
        // Also kept per set: one file name, but separate content for "Factory" and "User".
        fake->addFile(FILE_NAME, Bytes(), true, 4096, "CorrectionSetSelector");
        // Only "Factory" gets content. "User" stays empty, which the tests for empty files and
        // refused writes rely on.
        fake->setFileContent(FILE_NAME, exampleFileNone(), "Factory");
    }

    DpcAdapterPtr adapter()
    {
        // Features have to be added to the fake before this point, because the adapter asks for
        // the available features only while it is constructed.
        DpcAdapterPtr made(new DpcAdapterTuvoU(fake));
        // Drops the calls made by the constructor, so that expected logs begin with the operation
        // under test.
        fake->clearLog();
        return made;
    }

    bool logHas(const std::string& prefix) const
    {
        const std::vector<std::string>& calls = fake->calls();
        // Matches the start of a call, so "Open:" finds an open of any file in any mode. A call
        // shorter than the prefix compares unequal and is no match.
        return std::any_of(calls.begin(), calls.end(),
                           [&prefix](const std::string& call) { return call.compare(0, prefix.size(), prefix) == 0; });
    }

    // Shared with every adapter a test makes, so two adapters see the same selection, modes and
    // files.
    boost::shared_ptr<FakeFileCamera> fake;
};

TEST_F(TuvoUAdapterTest, WritesTheUserSetWhileTheFactorySetKeepsItsOwnList)
{
    DpcAdapterPtr tuvo = adapter();
    // The last defect starts at x 0 and is 100 wide, the full width of the sensor. It therefore
    // reads back below as the row R(33) and not as a pixel row.
    tuvo->WriteCorrectionSet(set("User"), {pixel(7, 2), row(20), pixelRow(0, 33, 100)});
    // The maximum size is asked for before the file is opened, so a list that is too large can be
    // refused while the old content is still intact.
    EXPECT_EQ(onSelected("User", {"GetFiles", "GetSizeMax:" + FILE_NAME, "Open:" + FILE_NAME + ":Write",
                                  "Write:" + FILE_NAME, "Close:" + FILE_NAME}),
              fake->calls());
    EXPECT_EQ(exampleFileNone(), fake->fileContent(FILE_NAME, "Factory"));

    EXPECT_EQ("P(7,2) R(20) R(33) ", describe(tuvo->ReadCorrectionSet(set("User"))));
    EXPECT_EQ("P(5,10) PR(20,10,5) P(3,40) ", describe(tuvo->ReadCorrectionSet(set("Factory"))));
    EXPECT_EQ("Factory", fake->enumValue("CorrectionSetSelector"));
}

TEST_F(TuvoUAdapterTest, TheWorkedExampleIsWrittenByteForByte)
{
    DpcAdapterPtr tuvo = adapter();
    tuvo->WriteCorrectionSet(set("User"), exampleDefects());
    // Comparing bytes pins the file format itself. Writing and reading back would also succeed if
    // encoder and decoder shared the same mistake.
    EXPECT_EQ(exampleFileNone(), fake->fileContent(FILE_NAME, "User"));
}

TEST_F(TuvoUAdapterTest, ACameraThatMirrorsXGetsTheMirroredXWordsReadOnceAtConstruction)
{
    fake->addPlainFeature("ReverseX");
    // Constructed directly and not through adapter(), which would clear the log and with it the
    // GetAvailableFeatures call counted next.
    DpcAdapterPtr made(new DpcAdapterTuvoU(fake));
    EXPECT_EQ(1u, fake->callCount("GetAvailableFeatures"));
    made->WriteCorrectionSet(set("User"), exampleDefects());
    made->IsSpaceSufficient(set("User"), exampleDefects());
    // Still 1 after a write and a space check: both use what the constructor found out.
    EXPECT_EQ(1u, fake->callCount("GetAvailableFeatures"));
    EXPECT_EQ(exampleFileX(), fake->fileContent(FILE_NAME, "User"));
    // Although the file now holds two groups of words, reading gives each defect once and at its
    // unmirrored position.
    EXPECT_EQ("P(5,10) PR(20,10,5) P(3,40) ", describe(made->ReadCorrectionSet(set("User"))));
}

TEST_F(TuvoUAdapterTest, ACameraThatMirrorsOnlyYIsBuiltButCannotEncode)
{
    fake->addPlainFeature("ReverseY");
    DpcAdapterPtr tuvo = adapter();
    // The constructor accepts the camera, so operations that need no encoding stay usable. The
    // error only appears once a list has to be encoded, which the space check does as well.
    EXPECT_EQ("Allowed capabilities are: Non, X, XY!",
              errorOf([&] { tuvo->WriteCorrectionSet(set("User"), exampleDefects()); }));
    EXPECT_EQ("Allowed capabilities are: Non, X, XY!",
              errorOf([&] { tuvo->IsSpaceSufficient(set("User"), exampleDefects()); }));
    EXPECT_FALSE(logHas("Open:"));
}

TEST_F(TuvoUAdapterTest, TheSpaceLimitAllowsExactlyTheMaximumAndNamesBothNumbersWhenExceeded)
{
    struct Case
    {
        // Tried at 58, 59 and 57, that is at the encoded size, one above and one below, so a
        // comparison that is off by one fails in one of the cases.
        std::uint64_t sizeMax;
        bool fits;
    };
    // The worked example encodes to 58 bytes.
    for (const Case& c : {Case{58, true}, Case{59, true}, Case{57, false}})
    {
        // Each case needs its own camera because the maximum size is fixed when the file is added.
        auto camera = boost::make_shared<FakeFileCamera>();
        camera->addIntegerFeature("SensorWidth", 100);
        camera->addIntegerFeature("SensorHeight", 64);
        camera->addEnumFeature("CorrectionSelector", {"DefectPixelCorrection"}, "DefectPixelCorrection");
        camera->addEnumFeature("CorrectionSetSelector", {"Factory", "User"}, "Factory");
        // Added without a selector, so this file has a single content for all sets and is read
        // back below without a set name.
        camera->addFile(FILE_NAME, Bytes(), true, c.sizeMax);
        DpcAdapterTuvoU tuvo(camera);
        EXPECT_EQ(c.fits, tuvo.IsSpaceSufficient(set("User"), exampleDefects())) << c.sizeMax;
        const std::string error = errorOf([&] { tuvo.WriteCorrectionSet(set("User"), exampleDefects()); });
        if (c.fits)
        {
            // errorOf gives an empty text when the operation does not throw.
            EXPECT_EQ("", error);
            EXPECT_EQ(exampleFileNone(), camera->fileContent(FILE_NAME));
        }
        else
        {
            EXPECT_EQ("Space is not sufficient: Max filesize: 57; Size of Defects: 58", error);
            // The refusal has to come before the open for writing, since opening can already
            // truncate the file.
            EXPECT_EQ(0u, camera->callCount("Open:" + FILE_NAME + ":Write"));
            EXPECT_TRUE(camera->fileContent(FILE_NAME).empty());
        }
    }
}

TEST_F(TuvoUAdapterTest, AListWithAnUnsupportedKindIsRefusedBeforeAnyFileAccess)
{
    DpcAdapterPtr tuvo = adapter();
    for (const SensorDefectPtr& odd : SensorDefectList{boost::make_shared<ClusterDefect>(1, 1, 2, 2),
                                                         boost::make_shared<ColumnDefect>(4)})
    {
        fake->clearLog();
        // The first defect is a supported pixel: one unsupported entry is enough to refuse the
        // whole list, and nothing is written in part.
        EXPECT_EQ("The given CorrectionSet Data is not valid!",
                  errorOf([&] { tuvo->WriteCorrectionSet(set("User"), {pixel(1, 1), odd}); }));
        // With no work between the two switches, not even GetFiles is reached. The selection is
        // still moved to "User" and put back although the operation throws.
        EXPECT_EQ(onSelected("User", {}), fake->calls());
        EXPECT_FALSE(tuvo->IsCorrectionSetValid(set("User"), {odd}));
    }
    EXPECT_TRUE(fake->fileContent(FILE_NAME, "User").empty());
}

TEST_F(TuvoUAdapterTest, DefectsOutsideTheSensorAreRefusedBeforeTheFileIsOpened)
{
    DpcAdapterPtr tuvo = adapter();
    // 65541 is 65536 + 5. Cut down to 16 bits it would become x 5, a valid column, so the range
    // has to be checked on the full value.
    EXPECT_EQ("The pixel defect at x 65541, y 10 lies outside the sensor of 100 x 64 pixels.",
              errorOf([&] { tuvo->WriteCorrectionSet(set("User"), {pixel(65541, 10)}); }));
    // The run starts on the last column, 99, and its second pixel would be at x 100. The check
    // must therefore cover the end of a run and not only its start.
    EXPECT_EQ("The pixel row defect at x 99, y 1 with a width of 2 lies outside the sensor of 100 x 64 pixels.",
              errorOf([&] { tuvo->IsSpaceSufficient(set("User"), {pixelRow(99, 1, 2)}); }));
    EXPECT_FALSE(logHas("Open:"));
}

TEST_F(TuvoUAdapterTest, EveryOperationUsesTheTuvoUNamesOnly)
{
    // Features and files of the Orbeno family that a Tuvo U adapter must never reach.
    fake->addEnumFeature("CorrectionSet", {"Factory", "User"}, "Factory");
    fake->addFile("DefectPixelCorrectionUser", Bytes(), true, 4096);
    fake->addFile("DefectPixelCorrectionFactory", Bytes(), true, 4096);
    DpcAdapterPtr tuvo = adapter();
    CorrectionSetPtr user = set("User");
    const CorrectionSetList sets = tuvo->GetAvailableCorrectionSets();
    ASSERT_EQ(2u, sets.size());
    EXPECT_EQ("Factory", sets[0]->getName());
    EXPECT_EQ("User", sets[1]->getName());
    EXPECT_EQ(2u, tuvo->GetAvailableCorrectionSetsWithMetadata().size());
    EXPECT_EQ("Factory", tuvo->GetDefaultCorrectionSet()->getName());
    tuvo->SetDefaultCorrectionSet(user);
    // Has to come before the enabled check below, and it leaves "User" selected for the operations
    // that follow.
    tuvo->SetCorrectionSetEnabled(user, true);
    EXPECT_TRUE(tuvo->IsCorrectionSetEnabled(user));
    EXPECT_TRUE(tuvo->IsCorrectionSetWritable(user));
    EXPECT_TRUE(tuvo->IsCorrectionSetAvailable(user));
    EXPECT_TRUE(tuvo->IsSpaceSufficient(user, exampleDefects()));
    tuvo->WriteCorrectionSet(user, exampleDefects());
    // Reads the three example defects back, so it must stay between the write and the erase.
    EXPECT_EQ(3u, tuvo->ReadCorrectionSet(user).size());
    tuvo->EraseCorrectionSet(user);

    for (const std::string& call : fake->calls())
    {
        // The equals sign keeps this from matching the allowed calls on CorrectionSetSelector and
        // CorrectionSetDefault.
        EXPECT_EQ(std::string::npos, call.find(":CorrectionSet=")) << call;
        // Compared as a whole call, because the same text is also the beginning of the allowed
        // "GetFeatureEnumValue:CorrectionSetSelector".
        EXPECT_NE("GetFeatureEnumValue:CorrectionSet", call);
        EXPECT_NE("GetFeatureEnumValues:CorrectionSet", call);
        EXPECT_EQ(std::string::npos, call.find("DefectPixelCorrectionUser")) << call;
        EXPECT_EQ(std::string::npos, call.find("DefectPixelCorrectionFactory")) << call;
    }
    EXPECT_EQ("User", fake->enumValue("CorrectionSetDefault"));
    EXPECT_TRUE(fake->fileContent("DefectPixelCorrectionUser").empty());
}

TEST_F(TuvoUAdapterTest, EnablingAndTheEnabledCheckWorkOnTheSelectedSet)
{
    DpcAdapterPtr tuvo = adapter();
    // Leaves the mode of "Factory" on, so the check further down can show that a mode of "On"
    // alone does not make a set count as enabled.
    tuvo->SetCorrectionSetEnabled(set("Factory"), true);
    fake->clearLog();
    tuvo->SetCorrectionSetEnabled(set("User"), true);
    // Unlike the other operations, enabling neither reads the old selection nor returns to it: the
    // enabled set stays selected.
    EXPECT_EQ((std::vector<std::string>{SELECTOR_TO_DPC, selects("User"), "SetFeatureEnumValue:CorrectionMode=On"}),
              fake->calls());
    EXPECT_EQ("On", fake->enumValueFor("CorrectionMode", "User"));
    EXPECT_EQ("On", fake->enumValueFor("CorrectionMode", "Factory"));

    // A set that is not selected is not what the camera corrects with, whatever its own mode; asking
    // must not select it.
    fake->clearLog();
    EXPECT_FALSE(tuvo->IsCorrectionSetEnabled(set("Factory")));
    // The answer is settled by comparing the selection, so the mode of the unselected set is not
    // read.
    EXPECT_EQ((std::vector<std::string>{SELECTOR_TO_DPC, READS_SELECTION}), fake->calls());
    EXPECT_TRUE(tuvo->IsCorrectionSetEnabled(set("User")));

    // Switching off a set that is not selected leaves the selected one correcting.
    tuvo->SetCorrectionSetEnabled(set("Factory"), false);
    // Switching off does return to the earlier selection. Otherwise disabling "Factory" would also
    // stop the correction with "User".
    EXPECT_EQ("User", fake->enumValue("CorrectionSetSelector"));
    EXPECT_EQ("Off", fake->enumValueFor("CorrectionMode", "Factory"));
    EXPECT_TRUE(tuvo->IsCorrectionSetEnabled(set("User")));

    fake->clearLog();
    tuvo->SetCorrectionSetEnabled(set("User"), false);
    // The set is already selected, so there is no switch to it and none back.
    EXPECT_EQ((std::vector<std::string>{SELECTOR_TO_DPC, READS_SELECTION, "SetFeatureEnumValue:CorrectionMode=Off"}),
              fake->calls());
    EXPECT_FALSE(tuvo->IsCorrectionSetEnabled(set("User")));
}

TEST_F(TuvoUAdapterTest, EverySetIsWritableAndAvailableWhateverTheEnumerationSays)
{
    fake->setEntryAvailable("CorrectionSetSelector", "User", false);
    DpcAdapterPtr tuvo = adapter();
    // "User" is marked unavailable and "Unknown" is no entry of the selector at all, yet both get
    // the same answer as "Factory".
    for (const std::string& name : std::vector<std::string>{"User", "Factory", "Unknown"})
    {
        EXPECT_TRUE(tuvo->IsCorrectionSetWritable(set(name))) << name;
        EXPECT_TRUE(tuvo->IsCorrectionSetAvailable(set(name))) << name;
    }
    // The answers come without a single camera call, so they cannot fail on a camera error.
    EXPECT_TRUE(fake->calls().empty());
}

TEST_F(TuvoUAdapterTest, TheControllersListingOnlyReadsTheSelection)
{
    DpcAdapterPtr tuvo = adapter();
    // Neither size query adds an entry to the expected log, so both must be answered without
    // asking the camera again.
    tuvo->GetSensorWidth();
    tuvo->GetSensorHeight();
    std::vector<std::string> expected = {SELECTOR_TO_DPC, "GetFeatureEnumValues:CorrectionSetSelector"};
    for (const CorrectionSetPtr& listed : tuvo->GetAvailableCorrectionSetsWithMetadata())
    {
        tuvo->IsCorrectionSetWritable(listed);
        tuvo->IsCorrectionSetAvailable(listed);
        tuvo->IsCorrectionSetReadable(listed);
        tuvo->IsCorrectionSetEnabled(listed);
        tuvo->IsRestoreFactorySettingsAvailable(listed);
        // Of the five queries only the enabled check reaches the camera. The log has 7 entries in
        // total: 2 for the listing, 3 for "Factory" and 2 for "User".
        expected.push_back(SELECTOR_TO_DPC);
        expected.push_back(READS_SELECTION);
        if (listed->getName() == "Factory")
        {
            // The mode is read only for the selected set; for "User" the check ends after reading
            // the selection.
            expected.push_back("GetFeatureEnumValue:CorrectionMode");
        }
    }
    EXPECT_EQ(expected, fake->calls());
    EXPECT_EQ("Factory", fake->enumValue("CorrectionSetSelector"));
}

TEST_F(TuvoUAdapterTest, SetsOfOneAdapterNameTheSameCameraSetToAnother)
{
    DpcAdapterPtr first = adapter();
    DpcAdapterPtr second = adapter();
    const CorrectionSetList firstSets = first->GetAvailableCorrectionSets();
    const CorrectionSetList secondSets = second->GetAvailableCorrectionSets();
    ASSERT_EQ(2u, firstSets.size());
    ASSERT_EQ(2u, secondSets.size());
    // The two adapters hand out different objects for the same set, so comparing pointers would
    // break the exchange below. Only the name connects them.
    EXPECT_NE(firstSets[1], secondSets[1]);
    EXPECT_EQ(firstSets[1]->getName(), secondSets[1]->getName());

    second->WriteCorrectionSet(firstSets[1], exampleDefects());
    EXPECT_EQ("P(5,10) PR(20,10,5) P(3,40) ", describe(first->ReadCorrectionSet(secondSets[1])));
    first->SetCorrectionSetEnabled(secondSets[1], true);
    // The second adapter sees what the first one enabled, because it reads the state from the
    // camera and keeps no copy of its own.
    EXPECT_TRUE(second->IsCorrectionSetEnabled(firstSets[1]));
    EXPECT_FALSE(second->IsCorrectionSetEnabled(firstSets[0]));
}

TEST_F(TuvoUAdapterTest, AnUnreadableModeFailsTheEnabledCheckWithTheSetName)
{
    DpcAdapterPtr tuvo = adapter();
    // Selects "User". Without this the enabled check would return false before it reads the mode,
    // and the injected failure would never be met.
    tuvo->SetCorrectionSetEnabled(set("User"), true);
    fake->failOperation("GetFeatureEnumValue:CorrectionMode", LmrErrorTransportLayer);
    EXPECT_EQ("Could not get value of CorrectionMode for CorrectionSet User.\n"
              "Injected failure of GetFeatureEnumValue:CorrectionMode." + INJECTED,
              errorOf([&] { tuvo->IsCorrectionSetEnabled(set("User")); }));
    EXPECT_EQ("User", fake->enumValue("CorrectionSetSelector"));
}

TEST_F(TuvoUAdapterTest, FailedFeatureAccessesAreWrappedWithTheirTexts)
{
    struct Case
    {
        // Used twice: as the operation that is made to fail and as the name inside the expected
        // message.
        std::string fault;
        std::function<void(DpcAdapter&)> operation;
        // The adapter's own text in front of the camera's message. It is compared literally,
        // including its spelling, spaces and line breaks.
        std::string prefix;
        // A failing selector also fails putting the selection back, which is told after the failure.
        std::string restore = std::string();
    };
    // Each operation has to reach its fault. Setting the default set appears twice because it
    // reads the enum values before it writes, so either step can fail.
    const std::vector<Case> cases = {
        {"SetFeatureEnumValue:CorrectionSelector", [](DpcAdapter& a) { a.ReadCorrectionSet(set("User")); },
         "Could not set CorrectionSelector: "},
        {"SetFeatureEnumValue:CorrectionSetSelector", [](DpcAdapter& a) { a.ReadCorrectionSet(set("User")); },
         "Could not set CorrectionSetSelector for CorrectionSetUser.\n",
         "\nCould not set CorrectionSetSelector back to Factory: Injected failure of "
         "SetFeatureEnumValue:CorrectionSetSelector." + INJECTED},
        {"GetFeatureEnumValue:CorrectionSetSelector", [](DpcAdapter& a) { a.ReadCorrectionSet(set("User")); },
         "Could not get value of CorrectionSetSelector: "},
        {"GetFeatureEnumValue:CorrectionSetSelector", [](DpcAdapter& a) { a.IsCorrectionSetEnabled(set("User")); },
         "Could not get value of CorrectionSetSelector: "},
        {"GetFeatureEnumValues:CorrectionSetSelector", [](DpcAdapter& a) { a.GetAvailableCorrectionSets(); },
         "Could not get enum values of CorrectionSetSelect: "},
        {"GetFeatureEnumValue:CorrectionSetDefault", [](DpcAdapter& a) { a.GetDefaultCorrectionSet(); },
         "Could not get value of CorrectionSetDefault: "},
        {"GetFeatureEnumValues:CorrectionSetDefault", [](DpcAdapter& a) { a.SetDefaultCorrectionSet(set("User")); },
         "Could not get enum values of CorrectionSetDefault: "},
        {"SetFeatureEnumValue:CorrectionSetDefault", [](DpcAdapter& a) { a.SetDefaultCorrectionSet(set("User")); },
         "Could not set value of CorrectionSetDefault: "},
        {"SetFeatureEnumValue:CorrectionMode", [](DpcAdapter& a) { a.SetCorrectionSetEnabled(set("User"), true); },
         "Could not set value of CorrectionMode for CorrectionSet User.\n"}};
    for (const Case& c : cases)
    {
        auto camera = boost::make_shared<FakeFileCamera>();
        camera->addIntegerFeature("SensorWidth", 100);
        camera->addIntegerFeature("SensorHeight", 64);
        camera->addEnumFeature("CorrectionSelector", {"DefectPixelCorrection"}, "DefectPixelCorrection");
        camera->addEnumFeature("CorrectionSetSelector", {"Factory", "User"}, "Factory");
        camera->addEnumFeature("CorrectionSetDefault", {"Factory", "User"}, "Factory");
        camera->addEnumFeature("CorrectionMode", {"Off", "On"}, "Off");
        camera->addFile(FILE_NAME, Bytes(), true, 4096);
        // Set before the adapter is constructed, so the constructor must get by without any of the
        // operations in the table.
        camera->failOperation(c.fault, LmrErrorTransportLayer);
        DpcAdapterTuvoU tuvo(camera);
        // For the last case this gives the prefix with the set name, a line break, "Injected
        // failure of SetFeatureEnumValue:CorrectionMode." and the error code, with nothing after
        // it since restore is empty.
        EXPECT_EQ(c.prefix + "Injected failure of " + c.fault + "." + INJECTED + c.restore,
                  errorOf([&] { c.operation(tuvo); }));
    }
}

TEST_F(TuvoUAdapterTest, AnUnknownDefaultSetIsRefusedWithoutItsNameAndNothingIsWritten)
{
    DpcAdapterPtr tuvo = adapter();
    EXPECT_EQ("The given CorrectionSet is not valid for CorrectionSetDefault",
              errorOf([&] { tuvo->SetDefaultCorrectionSet(set("Preset")); }));
    EXPECT_EQ("Factory", fake->enumValue("CorrectionSetDefault"));
    // The name is checked against the enum values first, so the camera never receives the unknown
    // entry.
    EXPECT_FALSE(logHas("SetFeatureEnumValue:CorrectionSetDefault"));
}

TEST_F(TuvoUAdapterTest, ErasingEmptiesTheSelectedSetOnTheCamera)
{
    fake->setFileContent(FILE_NAME, exampleFileNone(), "User");
    DpcAdapterPtr tuvo = adapter();
    CorrectionSetPtr user = set("User");
    tuvo->EraseCorrectionSet(user);
    EXPECT_TRUE(fake->fileContent(FILE_NAME, "User").empty());
    EXPECT_EQ(exampleFileNone(), fake->fileContent(FILE_NAME, "Factory"));
    // The size is asked for twice: before the open, to see whether there is anything to erase, and
    // after the close, to confirm that the file is empty.
    EXPECT_EQ(onSelected("User", {"GetFiles", "GetSize:" + FILE_NAME, "Open:" + FILE_NAME + ":Write",
                                  "Write:" + FILE_NAME, "Close:" + FILE_NAME, "GetSize:" + FILE_NAME}),
              fake->calls());
    EXPECT_TRUE(tuvo->ReadCorrectionSet(user).empty());

    fake->clearLog();
    tuvo->EraseCorrectionSet(user);
    // The second erase finds an empty file and leaves it unopened.
    EXPECT_FALSE(logHas("Open:"));
}

TEST_F(TuvoUAdapterTest, AnEraseThatLeavesBytesBehindIsReportedAsAFailure)
{
    fake->setFileContent(FILE_NAME, exampleFileNone(), "User");
    // The fake now keeps the old bytes when the file is opened for writing, so the erase runs
    // through without an error from the camera and only the size read afterwards reveals the 58
    // bytes left.
    fake->setTruncateOnWriteOpen(FILE_NAME, false);
    DpcAdapterPtr tuvo = adapter();
    CorrectionSetPtr user = set("User");
    EXPECT_EQ("The correction set User could not be erased: its file still holds 58 bytes.",
              errorOf([&] { tuvo->EraseCorrectionSet(user); }));
}

TEST_F(TuvoUAdapterTest, AnEmptyFileIsReadWithoutOpeningIt)
{
    DpcAdapterPtr tuvo = adapter();
    EXPECT_TRUE(tuvo->ReadCorrectionSet(set("User")).empty());
    // A size of 0 already means an empty list. The log ends after GetSize, and the selection is
    // still put back.
    EXPECT_EQ(onSelected("User", {"GetFiles", "GetSize:" + FILE_NAME}), fake->calls());
}

TEST_F(TuvoUAdapterTest, ACameraWithoutTheFileFailsWithTheTextOfEachOperation)
{
    auto camera = boost::make_shared<FakeFileCamera>();
    camera->addIntegerFeature("SensorWidth", 100);
    camera->addIntegerFeature("SensorHeight", 64);
    camera->addEnumFeature("CorrectionSelector", {"DefectPixelCorrection"}, "DefectPixelCorrection");
    camera->addEnumFeature("CorrectionSetSelector", {"Factory", "User"}, "Factory");
    // A file with the name used by the other family is present, and the adapter must not fall back
    // to it.
    camera->addFile("DefectPixelCorrectionUser", Bytes(), true, 4096);
    DpcAdapterTuvoU tuvo(camera);
    CorrectionSetPtr user = set("User");
    // Reading names the missing file, while the other three operations name the set.
    EXPECT_EQ("Could not get file DefectPixelCorrection", errorOf([&] { tuvo.ReadCorrectionSet(user); }));
    EXPECT_EQ("Could not get file for CorrectionSet User", errorOf([&] { tuvo.WriteCorrectionSet(user, {}); }));
    EXPECT_EQ("Could not get file for CorrectionSet User", errorOf([&] { tuvo.IsSpaceSufficient(user, {}); }));
    EXPECT_EQ("Could not get file for CorrectionSet User", errorOf([&] { tuvo.EraseCorrectionSet(user); }));
    // Both still answer true without the file, so a caller learns of its absence only from the
    // operation itself.
    EXPECT_TRUE(tuvo.IsCorrectionSetWritable(user));
    EXPECT_TRUE(tuvo.IsCorrectionSetAvailable(user));
}

TEST_F(TuvoUAdapterTest, RestoringTheFactorySettingsIsNotOffered)
{
    DpcAdapterPtr tuvo = adapter();
    EXPECT_FALSE(tuvo->IsRestoreFactorySettingsAvailable(set("Factory")));
    EXPECT_EQ("RestoreFactorySettings is not supported by Tuvo-U",
              errorOf([&] { tuvo->RestoreFactorySettings(set("Factory")); }));
    // The vectors are compared element by element, so the order of the types counts too.
    EXPECT_EQ((std::vector<SensorDefectType>{SensorDefectType::Pixel, SensorDefectType::Row, SensorDefectType::PixelRow}),
              tuvo->GetAvailableDefectTypes());
    // Covers the three calls above: even the refused restore throws before it touches the camera.
    EXPECT_TRUE(fake->calls().empty());
}

} // namespace
