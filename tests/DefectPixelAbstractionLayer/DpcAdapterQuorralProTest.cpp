/*
 * Pins down what the Quorral Pro adapter asks of its camera and which bytes it stores, using a
 * fake camera and fake files that share one call log. The fixture builds the files first and the
 * adapter last, then empties the log, so a test sees only the calls of the operation it runs.
 * Tests compare that log with exact call texts, and they cause failures by naming the start of a
 * call text. Most expectations on file sizes rest on one sum: 156 bytes for a file without pixels
 * plus 4 bytes per pixel.
 */
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/DpcAdapterQuorralPro.h"
#include "DefectPixelAbstractionLayer/Source/QuorralPro.h"
#include "tests/DefectPixelAbstractionLayer/DpcFileTestSupport.h"
#include "tests/DefectPixelAbstractionLayer/FakeQuorralCamera.h"
#include "tests/DefectPixelAbstractionLayer/QuorralGffBytes.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace QRV::DPC;
using DpcFileTest::Bytes;
using DpcFileTest::describe;
using DpcFileTest::errorOf;
using DpcFileTest::pixel;
using QuorralFake::FakeQuorralCamera;
using QuorralFake::FakeQuorralFile;
using Calls = std::vector<std::string>;

namespace {

// Roomy enough for every file these tests store by default; the space test lowers the limit on the
// file object itself.
constexpr std::uint64_t FILE_SIZE_MAX = 4096;

// The pairs are row and column, so {2, 4} is read back as P(4,2). Two pixels give 156 + 4 * 2 =
// 164 bytes, and the integer 10000 stands for a gain of 1.0.
Bytes factoryFile()
{
    return QuorralGff::dpcFile(QuorralGff::dataSet({{2, 4}, {9, 1}}), 64, 100, 25.0f, 10000, 20000.0f);
}

// Twenty pixels make the file longer than the 200 bytes of metadata head.
Bytes userFileWithMetadata()
{
    // The size is 156 + 4 * 20 = 236 bytes, so a read limited to the head can be told from a read
    // of the whole file.
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
    for (std::uint16_t row = 0; row < 20; ++row)
    {
        // The last pair is row 19 and column 57, inside the sensor of 64 rows and 100 columns.
        pairs.emplace_back(row, static_cast<std::uint16_t>(row * 3));
    }
    return QuorralGff::dpcFile(QuorralGff::dataSet(pairs), 64, 100, 30.5f, 15000, 8000.0f);
}

// Starts each test with a filled factory set, an empty user set, a filled user set and one file
// that is no correction set.
class QuorralProAdapterTest : public ::testing::Test
{
protected:
    // The order of the AddFile calls is the order in which the camera lists the files. UserSet1
    // stands between the DPC files, so a listing has to filter it out and not merely cut the list
    // short.
    QuorralProAdapterTest()
        : camera(boost::make_shared<FakeQuorralCamera>())
        , dpc000(camera->AddFile("DPC_000", factoryFile(), FILE_SIZE_MAX))
        , user1(camera->AddFile("DPC_User_1", {}, FILE_SIZE_MAX))
        , userSet(camera->AddFile("UserSet1", {1, 2, 3}, FILE_SIZE_MAX))
        , user2(camera->AddFile("DPC_User_2", userFileWithMetadata(), FILE_SIZE_MAX))
    {
    }

    // Construction makes calls of its own; clearing the log here keeps them out of what the tests
    // compare.
    boost::shared_ptr<DpcAdapterQuorralPro> makeAdapter()
    {
        boost::shared_ptr<DpcAdapterQuorralPro> adapter(new DpcAdapterQuorralPro(camera));
        camera->log->clear();
        return adapter;
    }

    // The named set of a fresh plain listing; the log starts empty afterwards.
    CorrectionSetPtr listed(const std::string& name)
    {
        // This goes through the shared adapter, so it also makes the plain listing the cached
        // kind. As it empties the log, calls made before it can no longer be checked.
        for (const CorrectionSetPtr& set : adapter->GetAvailableCorrectionSets())
        {
            if (set->getName() == name)
            {
                camera->log->clear();
                return set;
            }
        }
        ADD_FAILURE() << name << " is not listed";
        return boost::make_shared<CorrectionSet>(name);
    }

    Calls calls() const { return camera->log->calls(); }
    Calls callsOf(const std::string& prefix) const { return camera->log->callsStartingWith(prefix); }

    // Opening, reading, writing, deleting and closing of one file, without the size questions.
    Calls transfersOf(const std::string& file) const
    {
        Calls transfers;
        // The dot belongs to the prefix, so a file whose name merely begins with the same text
        // does not match.
        for (const std::string& call : callsOf(file + "."))
        {
            if (call.find(".GetSize") == std::string::npos && call.find(".GetName") == std::string::npos)
            {
                transfers.push_back(call);
            }
        }
        return transfers;
    }

    // Members are initialised in the order of their declaration. The camera comes first because
    // the files are added to it, and the adapter comes last because makeAdapter() needs the
    // finished camera.
    boost::shared_ptr<FakeQuorralCamera> camera;
    boost::shared_ptr<FakeQuorralFile> dpc000;
    boost::shared_ptr<FakeQuorralFile> user1;
    boost::shared_ptr<FakeQuorralFile> userSet;
    boost::shared_ptr<FakeQuorralFile> user2;
    boost::shared_ptr<DpcAdapterQuorralPro> adapter = makeAdapter();
};

std::vector<std::string> namesOf(const CorrectionSetList& sets)
{
    std::vector<std::string> names;
    for (const CorrectionSetPtr& set : sets)
    {
        names.push_back(set->getName());
    }
    return names;
}

} // namespace

// Every operation takes the set choice over from the camera before it does anything else.
TEST_F(QuorralProAdapterTest, ConstructionReadsTheSensorAndSwitchesAutomaticChoiceOff)
{
    // Starting from "On" shows that the "Off" found at the end was written by the constructor.
    camera->setEnumValue("DPCDatasetAuto", "On");
    camera->log->clear();
    DpcAdapterQuorralPro fresh(camera);
    EXPECT_EQ((Calls{"GetFeatureIntegerValue(SensorWidth)", "GetFeatureIntegerValue(SensorHeight)",
                     "SetFeatureEnumValue(DPCDatasetAuto,Off)"}),
              calls());
    EXPECT_EQ(100, fresh.GetSensorWidth());
    EXPECT_EQ(64, fresh.GetSensorHeight());
    EXPECT_EQ("Off", camera->enumValue("DPCDatasetAuto"));
}

TEST_F(QuorralProAdapterTest, ConstructionFailurePassesUnchanged)
{
    // Faults match the start of the logged call text, so leaving out the value makes a write of
    // any value fail.
    camera->log->failOnPrefix("SetFeatureEnumValue(DPCDatasetAuto", LmrErrorInvalidAccess);
    try
    {
        DpcAdapterQuorralPro fresh(camera);
        FAIL() << "construction succeeded";
    }
    catch (const QRV::FeatureHelper::Exception& e)
    {
        // The exception keeps its type, error code and message; construction puts no text of its
        // own around it.
        EXPECT_EQ(LmrErrorInvalidAccess, e.GetError());
        EXPECT_EQ("Fake failure of SetFeatureEnumValue(DPCDatasetAuto,Off).", e.GetMessage());
    }
}

// "On" without the new id would apply whichever set was selected before.
TEST_F(QuorralProAdapterTest, EnablingThatFailsPutsTheModeBack)
{
    const CorrectionSetPtr set = listed("DPC_User_1");
    // The first fault strikes before anything has changed. The second strikes when the mode is
    // already "On", so the adapter has to write back the mode it read beforehand.
    for (const std::string fault : {"SetFeatureEnumValue(DPCMode,On", "SetFeatureIntegerValue(DPCDatasetFileId"})
    {
        SCOPED_TRACE(fault);
        camera->log->clear();
        // Without this, the fault of the first round would still stop the second one at the mode
        // write, before the id is reached.
        camera->log->clearFaults();
        camera->log->failOnPrefix(fault, LmrErrorInvalidAccess);
        const std::string error = errorOf([&] { adapter->SetCorrectionSetEnabled(set, true); });
        const std::string expected = "Could not set value of Correction mode for Correction Set DPC_User_1.\n"
                                     "Fake failure of " + fault;
        // Only the beginning is compared, because the fault text is cut off before the remaining
        // arguments and the error code.
        EXPECT_EQ(0u, error.find(expected)) << error;
        EXPECT_EQ("Off", camera->enumValue("DPCMode"));
        EXPECT_EQ(0x2000, camera->integerValue("DPCDatasetFileId"));
        EXPECT_EQ(Calls{}, callsOf("SetFeatureEnumValue(DPCDatasetAuto")) << "enabling leaves the choice to the adapter";
    }
}

TEST_F(QuorralProAdapterTest, ListsTheDpcFilesInCameraOrderWithoutReadingThem)
{
    const CorrectionSetList sets = adapter->GetAvailableCorrectionSets();
    EXPECT_EQ((std::vector<std::string>{"DPC_000", "DPC_User_1", "DPC_User_2"}), namesOf(sets));
    // One question to the selector is all a plain listing costs. Writability and dataset ids are
    // then answered from the set, and metadata stays empty.
    EXPECT_EQ((Calls{"GetFeatureEnumValues(FileSelector)"}), calls());
    ASSERT_EQ(3u, sets.size());
    EXPECT_FALSE(adapter->IsCorrectionSetWritable(sets[0]));
    EXPECT_TRUE(adapter->IsCorrectionSetWritable(sets[1]));
    EXPECT_TRUE(adapter->IsCorrectionSetWritable(sets[2]));
    EXPECT_EQ(0x2000, adapter->GetDatasetFileId(sets[0]));
    EXPECT_EQ(0x2801, adapter->GetDatasetFileId(sets[1]));
    EXPECT_EQ(0x2802, adapter->GetDatasetFileId(sets[2]));
    for (const CorrectionSetPtr& set : sets)
    {
        EXPECT_EQ(0u, set->getMetadataSize()) << set->getName();
    }

    const CorrectionSetList again = adapter->GetAvailableCorrectionSets();
    EXPECT_EQ(1u, callsOf("GetFeatureEnumValues").size()) << "the second listing comes from the cache";
    // The lists hold shared pointers, so equality means that both listings return the same set
    // objects.
    EXPECT_EQ(sets, again);
}

TEST_F(QuorralProAdapterTest, ListingWithMetadataReadsTheHeadOfEachSetFile)
{
    const CorrectionSetList sets = adapter->GetAvailableCorrectionSetsWithMetadata();
    ASSERT_EQ((std::vector<std::string>{"DPC_000", "DPC_User_1", "DPC_User_2"}), namesOf(sets));
    // The stored gain is divided by 10000: 10000 gives 1.0 here, and 15000 gives 1.5 for
    // DPC_User_2.
    EXPECT_EQ((std::map<std::string, double>{{"ExposureTime", 20000.0}, {"Gain", 1.0}, {"Temperature", 25.0}}),
              sets[0]->getAllMetadata());
    EXPECT_EQ(0u, sets[1]->getMetadataSize());
    EXPECT_EQ((std::map<std::string, double>{{"ExposureTime", 8000.0}, {"Gain", 1.5}, {"Temperature", 30.5}}),
              sets[2]->getAllMetadata());

    // The head is read with a limit of 200 bytes. The factory file has only 164, so the request
    // shrinks to that; DPC_User_2 has 236 and is read up to the limit.
    EXPECT_EQ((Calls{"DPC_000.Open(Read)", "DPC_000.Read(164)", "DPC_000.Close()"}), transfersOf("DPC_000"));
    EXPECT_EQ(Calls{}, transfersOf("DPC_User_1")) << "an empty file is not opened";
    EXPECT_EQ((Calls{"DPC_User_2.Open(Read)", "DPC_User_2.Read(200)", "DPC_User_2.Close()"}),
              transfersOf("DPC_User_2"));
    EXPECT_EQ(Calls{}, callsOf("UserSet1"));
}

TEST_F(QuorralProAdapterTest, EachKindOfListingIsBuiltOnceAndTheLastKindIsCached)
{
    const CorrectionSetList plain = adapter->GetAvailableCorrectionSets();
    const CorrectionSetList withMetadata = adapter->GetAvailableCorrectionSetsWithMetadata();
    EXPECT_EQ(namesOf(plain), namesOf(withMetadata));
    EXPECT_EQ(0u, plain[0]->getMetadataSize());
    EXPECT_EQ(3u, withMetadata[0]->getMetadataSize());
    // The two kinds do not share objects, so metadata never appears on sets that were handed out
    // by the plain listing.
    EXPECT_NE(plain[0], withMetadata[0]);

    // A caller that changes a set from the cached listing changes it for later callers of the same
    // adapter too.
    withMetadata[1]->setMetadata("Gain", 4.0);
    const CorrectionSetList cached = adapter->GetAvailableCorrectionSetsWithMetadata();
    EXPECT_EQ(4.0, cached[1]->getMetadata("Gain").value_or(0.0)) << "the cache shares its set objects";
    // Three listings cost two questions: one for each kind, and none for the repeated kind.
    EXPECT_EQ(2u, callsOf("GetFeatureEnumValues").size());
}

TEST_F(QuorralProAdapterTest, ListingFailuresCarryTheListingText)
{
    // Adds a selector entry with no file behind it, which matters only once the listing tries to
    // read the heads.
    camera->addEnumEntry("FileSelector", "DPC_User_3");
    EXPECT_EQ(4u, adapter->GetAvailableCorrectionSets().size()) << "the plain listing reads no file";
    EXPECT_EQ("Could not get enum values of CorrectionSetSelect : Could not get file DPC_User_3",
              errorOf([&] { adapter->GetAvailableCorrectionSetsWithMetadata(); }));

    // Removing the entry lets the next listing get as far as the read failure. The listing that
    // failed was not cached, so the adapter tries again.
    camera->removeEnumEntry("FileSelector", "DPC_User_3");
    camera->log->failOnPrefix("DPC_User_2.Read", LmrErrorTimeout);
    EXPECT_EQ("Could not get enum values of CorrectionSetSelect : Fake failure of DPC_User_2.Read(200). (Error code: -12)",
              errorOf([&] { adapter->GetAvailableCorrectionSetsWithMetadata(); }));
    EXPECT_EQ("DPC_User_2.Close()", callsOf("DPC_User_2.").back()) << "a failed read still closes the file";

    // The plain listing made at the start of this test no longer answers here. After the failed
    // metadata listings the adapter asks the camera again and meets the fault.
    camera->log->failOnPrefix("GetFeatureEnumValues(FileSelector", LmrErrorTransportLayer);
    EXPECT_EQ("Could not get enum values of CorrectionSetSelect : Fake failure of GetFeatureEnumValues(FileSelector). "
              "(Error code: -13)",
              errorOf([&] { adapter->GetAvailableCorrectionSets(); }));
}

TEST_F(QuorralProAdapterTest, WritesTheSortedPixelsWithMetadataAndTheDescription)
{
    const CorrectionSetPtr set = listed("DPC_User_1");
    set->setMetadata("Gain", 2.5);
    set->setMetadata("Temperature", 35.0);
    set->setMetadata("ExposureTime", 4999.6);

    // The pixels are passed out of order on purpose; the file must hold them by row and then by
    // column.
    adapter->WriteCorrectionSet(set, {pixel(5, 3), pixel(2, 3), pixel(7, 1)});

    using DpcFileTest::le32;
    using QuorralGff::block;
    // The file is spelled out block by block and not built with dpcFile, so the layout is checked
    // without relying on that helper. The 64 and 100 in DSET are the sensor height and width,
    // height first.
    const Bytes expected = QuorralGff::concat(
        {block("PTY1", QuorralGff::text("DPC1")), block("FCO1", {0, 0, 0, 0, 0, 0, 0, 2}), block("DCT1", le32(3)),
         block("DFMT", le32(17)),
         block("IF01", QuorralGff::concat({block("INDX", le32(0)),
                                           block("DSET", QuorralGff::concat({le32(0), le32(12), le32(0), le32(64),
                                                                             le32(100), le32(0), le32(0)})),
                                           block("TMP1", QuorralGff::f32(35.0f)), block("AGAN", le32(25000)),
                                           block("EXP1", QuorralGff::f32(4999.6f))})),
         block("PDA1", DpcFileTest::words({0x4001, 7, 0x4003, 2, 0x4003, 5, 0xC000, 0xC000}))});
    ASSERT_EQ(168u, expected.size());
    EXPECT_EQ(expected, user1->content);

    const std::string description = "Gain 2.5, 35.0 " + QuorralPro::DEGREESIGN + "C, 5000 " + QuorralPro::MICROSIGN + "S";
    // The literal is split before the C because a hex escape takes in every hex digit that
    // follows, and C is one. S is not, so the micro sign needs no split.
    EXPECT_EQ("Gain 2.5, 35.0 \xC2\xB0" "C, 5000 \xC2\xB5S", description);
    EXPECT_EQ((Calls{"DPC_User_1.Open(Write)", "DPC_User_1.Write(168)", "DPC_User_1.Close()"}),
              transfersOf("DPC_User_1"));
    const Calls all = calls();
    // Guards the iterator arithmetic below, which would step before the beginning of a shorter
    // list.
    ASSERT_LE(4u, all.size());
    // The description is the last thing written, after the file is closed. The execute command
    // acts on whatever is selected at that moment, so the file, the text and the operation all
    // have to be set before it.
    EXPECT_EQ((Calls{"SetFeatureEnumValue(FileSelector,DPC_User_1)",
                     "SetFeatureStringValue(FileDescriptionBuffer," + description + ")",
                     "SetFeatureEnumValue(FileOperationSelector,WriteDescription)",
                     "RunFeatureCommand(FileOperationExecute)"}),
              Calls(all.end() - 4, all.end()));
    EXPECT_EQ(description, camera->stringValue("FileDescriptionBuffer"));

    EXPECT_EQ("P(7,1) P(2,3) P(5,3) ", describe(adapter->ReadCorrectionSet(set)));
}

TEST_F(QuorralProAdapterTest, WriteWithoutMetadataUsesTheDefaults)
{
    adapter->WriteCorrectionSet(listed("DPC_User_2"), {pixel(1, 2)});
    // With no metadata on the set, the file gets 20.0 degrees, a gain of 0 and an exposure time of
    // 10000. The pair is row and column, so pixel(1, 2) becomes {2, 1}.
    EXPECT_EQ(QuorralGff::dpcFile(QuorralGff::dataSet({{2, 1}}), 64, 100, 20.0f, 0, 10000.0f), user2->content);
    EXPECT_EQ("Gain 0.0, 20.0 \xC2\xB0" "C, 10000 \xC2\xB5S", camera->stringValue("FileDescriptionBuffer"));
    // The selectors stay where the last operation put them; the adapter does not restore earlier
    // values.
    EXPECT_EQ("DPC_User_2", camera->enumValue("FileSelector"));
    EXPECT_EQ("WriteDescription", camera->enumValue("FileOperationSelector"));
}

TEST_F(QuorralProAdapterTest, WritingAnEmptyListDeletesTheFileAndLeavesTheDescription)
{
    // A text placed beforehand shows that the buffer is not even overwritten with an empty
    // description.
    camera->setStringValue("FileDescriptionBuffer", "kept");
    adapter->WriteCorrectionSet(listed("DPC_User_2"), {});
    EXPECT_TRUE(user2->content.empty());
    EXPECT_EQ((Calls{"DPC_User_2.Delete()"}), transfersOf("DPC_User_2"));
    EXPECT_EQ(Calls{}, callsOf("SetFeature"));
    EXPECT_EQ(Calls{}, callsOf("RunFeatureCommand"));
    EXPECT_EQ("kept", camera->stringValue("FileDescriptionBuffer"));
}

TEST_F(QuorralProAdapterTest, RefusedWritesTouchNoFile)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One refused upload: the name and gain of the set, the defects, and a part of the error text.
    struct Case
    {
        std::string set;
        double gain;
        SensorDefectList defects;
        std::string error;
    };
    // An unknown set is refused even with an empty list, since there is no file to delete. Defect
    // positions count from 0, so the second entry is position 1. A gain of 1e300 is positive but,
    // multiplied by 10000, exceeds the 32-bit field of the file.
    const std::vector<Case> cases = {
        {"DPC_000", 1.0, {pixel(1, 1)}, "The given correction set cannot be overwritten"},
        {"DPC_User_3", 1.0, {pixel(1, 1)}, "Could not get file for correction set DPC_User_3"},
        {"DPC_User_3", 1.0, {}, "Could not get file for correction set DPC_User_3"},
        {"DPC_User_1", 1.0, {pixel(1, 1), boost::make_shared<ColumnDefect>(4)},
         "The defect at position 1 of the list is not a pixel defect."},
        {"DPC_User_1", -1.0, {pixel(1, 1)}, "gain"},
        {"DPC_User_1", nan, {pixel(1, 1)}, "gain"},
        {"DPC_User_1", 1e300, {pixel(1, 1)}, "Gain"},
    };
    for (const Case& c : cases)
    {
        camera->log->clear();
        // The set is made by hand and not taken from a listing, so the adapter has to find its
        // file by name.
        const CorrectionSetPtr set = boost::make_shared<CorrectionSet>(c.set);
        set->setMetadata("Gain", c.gain);
        const std::string error = errorOf([&] { adapter->WriteCorrectionSet(set, c.defects); });
        EXPECT_NE(std::string::npos, error.find(c.error)) << c.set << " " << c.gain << ": " << error;
        // All checks come before the first file call, so a refused upload leaves the previous
        // content in place.
        EXPECT_EQ(Calls{}, callsOf("DPC_")) << c.set << " " << c.gain;
        EXPECT_EQ(Calls{}, callsOf("Set")) << c.set << " " << c.gain;
    }
    EXPECT_TRUE(user1->content.empty());
}

TEST_F(QuorralProAdapterTest, FailedFileWritePassesUnchangedAndClosesTheFile)
{
    camera->log->failOnPrefix("DPC_User_1.Write", LmrErrorInvalidValue);
    try
    {
        // The list holds one pixel, hence the 156 + 4 = 160 bytes in the expected write call.
        adapter->WriteCorrectionSet(listed("DPC_User_1"), {pixel(1, 1)});
        FAIL() << "the write succeeded";
    }
    catch (const QRV::FeatureHelper::Exception& e)
    {
        EXPECT_EQ(LmrErrorInvalidValue, e.GetError());
    }
    EXPECT_EQ((Calls{"DPC_User_1.Open(Write)", "DPC_User_1.Write(160)", "DPC_User_1.Close()"}),
              transfersOf("DPC_User_1"));
    // The description is skipped after a failed write, so it cannot announce data that was not
    // stored.
    EXPECT_EQ(Calls{}, callsOf("SetFeature"));
}

TEST_F(QuorralProAdapterTest, ReadsPixelsFromTheWholeFile)
{
    EXPECT_EQ("P(4,2) P(1,9) ", describe(adapter->ReadCorrectionSet(listed("DPC_000"))));
    // A size of 0 asks for the whole file. The 20 pixels found in DPC_User_2 confirm it, as they
    // reach beyond the 200 bytes read for a listing.
    EXPECT_EQ((Calls{"DPC_000.Open(Read)", "DPC_000.Read(0)", "DPC_000.Close()"}), transfersOf("DPC_000"));
    EXPECT_EQ(20u, adapter->ReadCorrectionSet(listed("DPC_User_2")).size());

    // An empty file counts as a set without defects and is not opened.
    EXPECT_TRUE(adapter->ReadCorrectionSet(listed("DPC_User_1")).empty());
    EXPECT_EQ(Calls{}, transfersOf("DPC_User_1"));

    EXPECT_TRUE(adapter->IsCorrectionSetReadable(listed("DPC_000")));
    EXPECT_FALSE(adapter->IsCorrectionSetReadable(listed("DPC_User_1")));
    // A missing file is an error, unlike an empty one, which simply makes the set unreadable.
    const auto missing = boost::make_shared<CorrectionSet>("DPC_User_3");
    EXPECT_EQ("Could not get file DPC_User_3", errorOf([&] { adapter->IsCorrectionSetReadable(missing); }));
    EXPECT_EQ("Could not get file DPC_User_3", errorOf([&] { adapter->ReadCorrectionSet(missing); }));
}

TEST_F(QuorralProAdapterTest, EnableSelectsTheDatasetAndDisableKeepsIt)
{
    const CorrectionSetPtr set = listed("DPC_User_2");
    adapter->SetCorrectionSetEnabled(set, true);
    // The current mode is read first so that it can be put back if a later step fails. The id is
    // logged in decimal: 10242 is 0x2802.
    EXPECT_EQ((Calls{"GetFeatureEnumValue(DPCMode)", "SetFeatureEnumValue(DPCMode,On)",
                     "SetFeatureIntegerValue(DPCDatasetFileId,10242)"}),
              calls());
    EXPECT_TRUE(adapter->IsCorrectionSetEnabled(set));
    EXPECT_FALSE(adapter->IsCorrectionSetEnabled(listed("DPC_User_1")));

    camera->log->clear();
    adapter->SetCorrectionSetEnabled(set, false);
    // Switching off is a single write; it needs neither the old mode nor the id.
    EXPECT_EQ((Calls{"SetFeatureEnumValue(DPCMode,Off)"}), calls());
    EXPECT_EQ(0x2802, camera->integerValue("DPCDatasetFileId"));
    EXPECT_EQ("Off", camera->enumValue("DPCDatasetAuto")) << "neither switch touches the automatic choice";
    EXPECT_FALSE(adapter->IsCorrectionSetEnabled(set));
}

TEST_F(QuorralProAdapterTest, EnabledNeedsTheIdTheModeOnAndTheAutomaticChoiceOff)
{
    const CorrectionSetPtr set = listed("DPC_User_1");
    // The checks run in the order id, mode, automatic choice, and the first that fails ends them.
    // Here the mode is right and only the id belongs to another set.
    camera->setIntegerValue("DPCDatasetFileId", 0x2802);
    camera->setEnumValue("DPCMode", "On");
    EXPECT_FALSE(adapter->IsCorrectionSetEnabled(set));
    EXPECT_EQ((Calls{"GetFeatureIntegerValue(DPCDatasetFileId)"}), calls()) << "another set's id ends the check";

    camera->setIntegerValue("DPCDatasetFileId", 0x2801);
    // Id and mode now match, yet with the automatic choice on the camera may correct with a
    // different set, so the answer has to be no.
    camera->setEnumValue("DPCDatasetAuto", "On");
    EXPECT_FALSE(adapter->IsCorrectionSetEnabled(set));
    camera->setEnumValue("DPCDatasetAuto", "Off");
    EXPECT_TRUE(adapter->IsCorrectionSetEnabled(set));

    camera->setEnumValue("DPCMode", "Off");
    camera->log->clear();
    EXPECT_FALSE(adapter->IsCorrectionSetEnabled(set));
    // With the mode off, the question about the automatic choice is no longer asked.
    EXPECT_EQ(Calls{}, callsOf("GetFeatureEnumValue(DPCDatasetAuto"));
}

TEST_F(QuorralProAdapterTest, SwitchFailures)
{
    const CorrectionSetPtr set = listed("DPC_User_1");
    camera->log->failOnPrefix("SetFeatureIntegerValue(DPCDatasetFileId", LmrErrorInvalidValue);
    // Only failures while enabling get the text that names the set; 10241 is 0x2801. Failures
    // while disabling or asking pass on as the camera raised them, as the two checks below show.
    EXPECT_EQ("Could not set value of Correction mode for Correction Set DPC_User_1.\n"
              "Fake failure of SetFeatureIntegerValue(DPCDatasetFileId,10241). (Error code: -11)",
              errorOf([&] { adapter->SetCorrectionSetEnabled(set, true); }));

    camera->log->failOnPrefix("SetFeatureEnumValue(DPCMode,Off", LmrErrorInvalidAccess);
    EXPECT_THROW(adapter->SetCorrectionSetEnabled(set, false), QRV::FeatureHelper::Exception);

    camera->log->failOnPrefix("GetFeatureIntegerValue(DPCDatasetFileId", LmrErrorTimeout);
    EXPECT_THROW(adapter->IsCorrectionSetEnabled(set), QRV::FeatureHelper::Exception);
}

TEST_F(QuorralProAdapterTest, DatasetFileIdsFollowTheNumberAfterTheLastUnderscore)
{
    // Names with "User" count from 0x2800, the others from 0x2000. Text after the digits is
    // ignored, so 3abc gives 3. In the last name a blank follows the last underscore; it is
    // skipped and 12 gives 0x280C.
    const std::vector<std::pair<std::string, int>> cases = {
        {"DPC_000", 0x2000}, {"DPC_7", 0x2007},       {"DPC_User_1", 0x2801},
        {"DPC_User_3", 0x2803}, {"DPC_User_3abc", 0x2803}, {"DPC_User_x_ 12", 0x280C},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.second, adapter->GetDatasetFileId(boost::make_shared<CorrectionSet>(c.first))) << c.first;
    }
}

TEST_F(QuorralProAdapterTest, SetWithoutDatasetNumberIsNeverEnabledAndCannotBeEnabled)
{
    // With the mode on, a "not enabled" answer cannot come from the mode.
    camera->setEnumValue("DPCMode", "On");
    // The names have, in turn, a word after the last underscore, nothing, a letter, and a number
    // too large for a 32-bit integer.
    for (const std::string name : {"DPC_User", "DPC_User_", "DPC_User_x", "DPC_User_99999999999"})
    {
        const auto set = boost::make_shared<CorrectionSet>(name);
        EXPECT_THROW(adapter->GetDatasetFileId(set), QRV::System::Exception) << name;
        // The question answers no where GetDatasetFileId throws, so a listing with an oddly named
        // set can still be walked through.
        EXPECT_FALSE(adapter->IsCorrectionSetEnabled(set)) << name;

        camera->log->clear();
        // The id is worked out before the first camera call, so a bad name fails without even the
        // mode being read.
        const std::string error = errorOf([&] { adapter->SetCorrectionSetEnabled(set, true); });
        EXPECT_EQ("Could not set value of Correction mode for Correction Set " + name + ".\nThe name of correction set "
                      + name + " does not end in a dataset number.",
                  error);
        EXPECT_EQ(Calls{}, calls()) << "the camera is left as it was";
    }
}

TEST_F(QuorralProAdapterTest, SpaceCountsTheEndMarker)
{
    const CorrectionSetPtr set = listed("DPC_User_1");
    const SensorDefectList three = {pixel(1, 1), pixel(2, 2), pixel(3, 3)};
    // Each entry holds the file limit, the defects and the expected answer. Three pixels need 156
    // + 12 = 168 bytes, so 167 is one too few. An empty list still needs the 156 bytes of a file
    // without pixels.
    const std::vector<std::tuple<std::uint64_t, SensorDefectList, bool>> cases = {
        {156 + 4 * 3, three, true}, {155 + 4 * 3, three, false}, {156, {}, true}, {155, {}, false}, {0, {}, false},
    };
    for (const auto& c : cases)
    {
        user1->sizeMax = std::get<0>(c);
        EXPECT_EQ(std::get<2>(c), adapter->IsSpaceSufficient(set, std::get<1>(c))) << "maximum " << std::get<0>(c);
    }

    // Checks the estimate against a real upload: at the exact limit the stored file has just the
    // size that was computed.
    user1->sizeMax = 156 + 4 * 3;
    adapter->WriteCorrectionSet(set, three);
    EXPECT_EQ(156u + 4 * 3, user1->content.size()) << "a file that the check lets through fits";

    EXPECT_EQ("Could not get file for correction set DPC_User_3",
              errorOf([&] { adapter->IsSpaceSufficient(boost::make_shared<CorrectionSet>("DPC_User_3"), three); }));
}

TEST_F(QuorralProAdapterTest, OnlyPixelsAreValid)
{
    const CorrectionSetPtr set = listed("DPC_User_1");
    EXPECT_EQ(std::vector<SensorDefectType>{SensorDefectType::Pixel}, adapter->GetAvailableDefectTypes());
    EXPECT_TRUE(adapter->IsCorrectionSetValid(set, {}));
    EXPECT_TRUE(adapter->IsCorrectionSetValid(set, {pixel(1, 2), pixel(3, 4)}));
    // One entry of another kind makes the whole list invalid, and a null entry counts as invalid
    // instead of being dereferenced.
    EXPECT_FALSE(adapter->IsCorrectionSetValid(set, {pixel(1, 2), boost::make_shared<ColumnDefect>(4)}));
    EXPECT_FALSE(adapter->IsCorrectionSetValid(set, {pixel(1, 2), nullptr}));
}

TEST_F(QuorralProAdapterTest, FixedAnswersOfTheFamily)
{
    const CorrectionSetPtr set = listed("DPC_User_1");
    EXPECT_EQ("", adapter->GetDefaultCorrectionSet()->getName());
    EXPECT_EQ(0u, adapter->GetDefaultCorrectionSet()->getMetadataSize());
    // The default set is answered without asking the camera, and the refusals below leave the log
    // empty as well.
    EXPECT_EQ(Calls{}, calls());
    EXPECT_EQ("SetDefaultCorrectionSet not available on Quorral Pro",
              errorOf([&] { adapter->SetDefaultCorrectionSet(set); }));
    EXPECT_EQ("RestoreFactorySettings is not available for Quorral Pro Cameras",
              errorOf([&] { adapter->RestoreFactorySettings(set); }));
    // Callers can ask this first and so avoid the exception that RestoreFactorySettings raises.
    EXPECT_FALSE(adapter->IsRestoreFactorySettingsAvailable(set));
    EXPECT_EQ(Calls{}, calls());
}

TEST_F(QuorralProAdapterTest, AvailabilityIsTheFileSelectorEntry)
{
    // The entry stays in the selector and is only marked unavailable, so the listing below still
    // finds the set.
    camera->setEntryAvailable("FileSelector", "DPC_User_2", false);
    EXPECT_TRUE(adapter->IsCorrectionSetAvailable(listed("DPC_User_1")));
    EXPECT_EQ((Calls{"IsEnumEntryAvailable(FileSelector,DPC_User_1)"}), calls());
    EXPECT_FALSE(adapter->IsCorrectionSetAvailable(listed("DPC_User_2")));
    // A name that the selector does not know is simply unavailable; no exception is raised, unlike
    // in the file operations.
    EXPECT_FALSE(adapter->IsCorrectionSetAvailable(boost::make_shared<CorrectionSet>("DPC_User_3")));
}

TEST_F(QuorralProAdapterTest, EraseDeletesTheSetFile)
{
    CorrectionSetPtr set = listed("DPC_User_2");
    // Has the same effect on the file as uploading an empty list: it is deleted without being
    // opened.
    adapter->EraseCorrectionSet(set);
    EXPECT_TRUE(user2->content.empty());
    EXPECT_EQ((Calls{"DPC_User_2.Delete()"}), transfersOf("DPC_User_2"));

    CorrectionSetPtr missing = boost::make_shared<CorrectionSet>("DPC_User_3");
    EXPECT_EQ("Could not get file for correction set DPC_User_3", errorOf([&] { adapter->EraseCorrectionSet(missing); }));
}

TEST_F(QuorralProAdapterTest, MembersReadersAreTheFileReaders)
{
    // Both readers are static and work on plain bytes, so file content can be decoded without a
    // camera or an adapter.
    EXPECT_EQ("P(4,2) P(1,9) ", describe(DpcAdapterQuorralPro::getSensorDefectsListFromRawData(factoryFile())));
    EXPECT_EQ(3u, DpcAdapterQuorralPro::GetCorrectionSetMetadata(factoryFile()).size());
}
