/*
 * Drives the Quorral Pro adapter through LmrCamera against a virtual camera, so results are judged
 * by file contents, feature values and corrected frames. A test first calls AddQuorral, which
 * fills the members that the other helpers use, and then takes adapters from Adapter(). Building
 * an adapter already writes to the camera, because it turns DPCDatasetAuto off. What an operation
 * leaves behind is checked through a further adapter, which has no listing cached yet, or directly
 * on the virtual device.
 */
#include "DefectPixelAbstractionLayer/Source/DpcAdapterQuorralPro.h"
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"
#include "tests/DefectPixelAbstractionLayer/DpcFileTestSupport.h"
#include "tests/DefectPixelAbstractionLayer/QuorralGffBytes.h"
#include "tests/support/VirtualSystemTest.h"

#include <LmrApi/Profiles/QuorralProProfile.h>
#include <LmrApi/Virtual/TestControl.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <map>
#include <string>
#include <vector>

using namespace QRV::DPC;
using DpcFileTest::Bytes;
using DpcFileTest::describe;
using DpcFileTest::pixel;
using LmrApi::Virtual::Profiles::MakeQuorralProProfile;
using LmrApi::Virtual::Profiles::QuorralProOptions;

namespace {

// The camera members are filled only by AddQuorral, so a test has to call it before it uses any
// other helper except Find.
class QuorralProCameraTest : public TestSupport::VirtualSystemTest
{
protected:
    void AddQuorral(const QuorralProOptions& options = QuorralProOptions())
    {
        // The device is looked up by options.id, so the camera with that id has to be added first.
        // A second call within one test replaces all three members with those of the new camera.
        sdkCamera = AddOpenCamera(MakeQuorralProProfile(options));
        device = LmrApi::Virtual::GetDevice(options.id);
        camera = boost::shared_ptr<CameraAbstraction>(new LmrCamera(sdkCamera));
    }

    // A fresh adapter, as the controller takes for each operation.
    DpcAdapterPtr Adapter() { return DpcAdapterPtr(new DpcAdapterQuorralPro(camera)); }

    // A missing name fails the test but still yields a set object, so callers can dereference the
    // result without a null check.
    static CorrectionSetPtr Find(const CorrectionSetList& sets, const std::string& name)
    {
        for (const CorrectionSetPtr& set : sets)
        {
            if (set->getName() == name)
            {
                return set;
            }
        }
        ADD_FAILURE() << name << " is not listed";
        return boost::make_shared<CorrectionSet>(name);
    }

    // EXPECT is used here and in the next two helpers because ASSERT returns without a value,
    // which does not compile in a function that returns one.
    std::string Text(const std::string& name)
    {
        std::string value;
        EXPECT_EQ(LmrErrorSuccess, Feature(sdkCamera, name)->GetValue(value)) << name;
        return value;
    }

    // The start value of -1 differs from every dataset id that the tests expect.
    std::int64_t Integer(const std::string& name)
    {
        std::int64_t value = -1;
        EXPECT_EQ(LmrErrorSuccess, Feature(sdkCamera, name)->GetValue(value)) << name;
        return value;
    }

    // Takes the bytes from the device and not through the adapter, so a mistake in the adapter's
    // reading cannot hide one in its writing.
    Bytes Content(const std::string& file)
    {
        Bytes content;
        EXPECT_EQ(LmrErrorSuccess, device->Files().GetContent(file, content));
        return content;
    }

    LmrApi::CameraPtr sdkCamera;
    LmrApi::Virtual::DevicePtr device;
    boost::shared_ptr<CameraAbstraction> camera;
};

// UTF-8 bytes of the degree sign, and below of the micro sign, written as escapes so that the
// encoding of the source does not matter.
const std::string DEGREE = "\xC2\xB0";
const std::string MICRO = "\xC2\xB5";

} // namespace

TEST_F(QuorralProCameraTest, ListsTheSetFilesWithTheMetadataOfTheirHeads)
{
    AddQuorral();
    const DpcAdapterPtr adapter = Adapter();
    EXPECT_EQ("Off", Text("DPCDatasetAuto")) << "a new adapter takes the set choice over";

    const CorrectionSetList sets = adapter->GetAvailableCorrectionSetsWithMetadata();
    ASSERT_EQ(3u, sets.size());
    EXPECT_EQ("DPC_000", sets[0]->getName());
    EXPECT_EQ("DPC_User_1", sets[1]->getName());
    EXPECT_EQ("DPC_User_2", sets[2]->getName());
    // The factory set can only be read, while both user sets accept uploads.
    EXPECT_EQ((std::vector<bool>{false, true, true}),
              (std::vector<bool>{adapter->IsCorrectionSetWritable(sets[0]), adapter->IsCorrectionSetWritable(sets[1]),
                                 adapter->IsCorrectionSetWritable(sets[2])}));
    EXPECT_EQ((std::map<std::string, double>{{"ExposureTime", 10000.0}, {"Gain", 1.0}, {"Temperature", 25.0}}),
              sets[0]->getAllMetadata());
    EXPECT_EQ(0u, sets[1]->getMetadataSize());
    EXPECT_EQ((std::map<std::string, double>{{"ExposureTime", 20000.0}, {"Gain", 2.0}, {"Temperature", 30.0}}),
              sets[2]->getAllMetadata());

    // Readable and available differ: DPC_User_1 can be selected on the camera, but it holds no
    // content yet, so it has neither pixels nor metadata.
    EXPECT_TRUE(adapter->IsCorrectionSetReadable(sets[0]));
    EXPECT_FALSE(adapter->IsCorrectionSetReadable(sets[1]));
    EXPECT_TRUE(adapter->IsCorrectionSetAvailable(sets[1]));
    EXPECT_EQ("P(10,20) P(300,200) P(639,479) ", describe(adapter->ReadCorrectionSet(sets[0])));

    const boost::shared_ptr<DpcAdapterQuorralPro> concrete(new DpcAdapterQuorralPro(camera));
    // The id is a base plus the number that ends the name: 0x2000 + 0 for the factory set, 0x2800
    // + 1 for the first user set.
    EXPECT_EQ(0x2000, concrete->GetDatasetFileId(sets[0]));
    EXPECT_EQ(0x2801, concrete->GetDatasetFileId(sets[1]));
}

TEST_F(QuorralProCameraTest, UploadStoresTheSortedPairsAndTheDescription)
{
    AddQuorral();
    const DpcAdapterPtr adapter = Adapter();
    const CorrectionSetPtr set = Find(adapter->GetAvailableCorrectionSets(), "DPC_User_1");
    // Metadata set on the object travels with the upload, into the file as well as into the
    // description text.
    set->setMetadata("Gain", 2.5);
    set->setMetadata("Temperature", 35.0);
    set->setMetadata("ExposureTime", 4999.6);
    const SensorDefectList defects = {pixel(5, 3), pixel(2, 3), pixel(7, 1)};
    ASSERT_TRUE(adapter->IsSpaceSufficient(set, defects));
    ASSERT_TRUE(adapter->IsCorrectionSetValid(set, defects));
    adapter->WriteCorrectionSet(set, defects);

    // Each pixel takes two words, 0x4000 plus the row and then the column. Sorting goes by row
    // first, so pixel(7, 1) comes before pixel(2, 3) and pixel(5, 3). Two words of 0xC000 end the
    // list.
    const Bytes pairs = DpcFileTest::words({0x4001, 7, 0x4003, 2, 0x4003, 5, 0xC000, 0xC000});
    // The gain is stored as an integer in steps of 1/10000, so 2.5 becomes 25000. The exposure
    // time stays 4999.6 in the file and is rounded to 5000 only in the description.
    EXPECT_EQ(QuorralGff::dpcFile(pairs, 480, 640, 35.0f, 25000, 4999.6f), Content("DPC_User_1"));
    EXPECT_EQ("Gain 2.5, 35.0 " + DEGREE + "C, 5000 " + MICRO + "S",
              LmrApi::Virtual::Profiles::GetQuorralProFileDescription(*device, "DPC_User_1"));
    EXPECT_EQ("Success", Text("FileOperationStatus"));

    const DpcAdapterPtr next = Adapter();
    const CorrectionSetPtr reread = Find(next->GetAvailableCorrectionSetsWithMetadata(), "DPC_User_1");
    EXPECT_EQ("P(7,1) P(2,3) P(5,3) ", describe(next->ReadCorrectionSet(reread)));
    EXPECT_EQ(2.5, reread->getMetadata("Gain").value_or(0.0));
    EXPECT_EQ(35.0, reread->getMetadata("Temperature").value_or(0.0));
    // The file keeps the exposure time as a 32-bit float. 4999.6 has no exact binary form, so the
    // value read back equals the original only after both are narrowed to float. 2.5 and 35.0
    // survive exactly.
    EXPECT_EQ(4999.6f, static_cast<float>(reread->getMetadata("ExposureTime").value_or(0.0)));
}

TEST_F(QuorralProCameraTest, UploadingAnEmptyListDeletesTheFileAndKeepsTheSet)
{
    AddQuorral();
    const DpcAdapterPtr adapter = Adapter();
    // The set itself remains listed afterwards, because a listing follows the file selector
    // entries and not the file contents.
    adapter->WriteCorrectionSet(Find(adapter->GetAvailableCorrectionSets(), "DPC_User_2"), {});
    EXPECT_TRUE(Content("DPC_User_2").empty());
    EXPECT_EQ("", LmrApi::Virtual::Profiles::GetQuorralProFileDescription(*device, "DPC_User_2"));

    const DpcAdapterPtr next = Adapter();
    const CorrectionSetPtr set = Find(next->GetAvailableCorrectionSetsWithMetadata(), "DPC_User_2");
    EXPECT_FALSE(next->IsCorrectionSetReadable(set));
    EXPECT_EQ(0u, set->getMetadataSize());
    EXPECT_TRUE(next->ReadCorrectionSet(set).empty());
}

TEST_F(QuorralProCameraTest, EnableAndDisableKeepTheDatasetId)
{
    AddQuorral();
    const DpcAdapterPtr adapter = Adapter();
    const CorrectionSetPtr set = Find(adapter->GetAvailableCorrectionSets(), "DPC_User_2");
    adapter->SetCorrectionSetEnabled(set, true);
    EXPECT_EQ("On", Text("DPCMode"));
    EXPECT_EQ(0x2802, Integer("DPCDatasetFileId"));

    // The enabled state is read from the camera, so an adapter that did not do the switching
    // reports it too.
    const DpcAdapterPtr next = Adapter();
    EXPECT_TRUE(next->IsCorrectionSetEnabled(Find(next->GetAvailableCorrectionSets(), "DPC_User_2")));
    EXPECT_FALSE(next->IsCorrectionSetEnabled(Find(next->GetAvailableCorrectionSets(), "DPC_000")));

    next->SetCorrectionSetEnabled(Find(next->GetAvailableCorrectionSets(), "DPC_User_2"), false);
    EXPECT_EQ("Off", Text("DPCMode"));
    // Switching off changes the mode alone; the id still names DPC_User_2, and so an id by itself
    // does not mean that a set is enabled.
    EXPECT_EQ(0x2802, Integer("DPCDatasetFileId"));
    EXPECT_FALSE(Adapter()->IsCorrectionSetEnabled(set));
}

TEST_F(QuorralProCameraTest, SpaceIsTheFileCapacityIncludingTheEndMarker)
{
    QuorralProOptions options;
    // A file without pixels takes 156 bytes, its end marker included, and each pixel adds 4. This
    // capacity of 168 bytes holds exactly three pixels; a fourth would need 172.
    options.fileCapacity = 156 + 4 * 3;
    AddQuorral(options);
    const DpcAdapterPtr adapter = Adapter();
    const CorrectionSetPtr set = Find(adapter->GetAvailableCorrectionSets(), "DPC_User_1");
    const SensorDefectList three = {pixel(1, 1), pixel(2, 2), pixel(3, 3)};
    EXPECT_TRUE(adapter->IsSpaceSufficient(set, three));
    EXPECT_FALSE(adapter->IsSpaceSufficient(set, {pixel(1, 1), pixel(2, 2), pixel(3, 3), pixel(4, 4)}));
    adapter->WriteCorrectionSet(set, three);
    EXPECT_EQ(156u + 4 * 3, Content("DPC_User_1").size());
}

TEST_F(QuorralProCameraTest, CorrectionOnRemovesTheUploadedDefectsFromFrames)
{
    QuorralProOptions options;
    options.sensorWidth = 8;
    options.sensorHeight = 4;
    AddQuorral(options);
    const DpcAdapterPtr adapter = Adapter();
    const CorrectionSetPtr set = Find(adapter->GetAvailableCorrectionSets(), "DPC_User_1");
    adapter->WriteCorrectionSet(set, {pixel(3, 1), pixel(6, 2)});

    // Every pixel has the value 40, so a defect repaired from its good neighbours gets exactly 40
    // back.
    const Bytes clean(8 * 4, 40);
    Bytes defective = clean;
    // The index is row * width + column: pixel(3, 1) is byte 11 and pixel(6, 2) is byte 22.
    defective[1 * 8 + 3] = 255;
    defective[2 * 8 + 6] = 255;

    Bytes frame = defective;
    device->CorrectFrame(frame.data(), frame.size(), 8, 4, LmrPixelFormatMono8);
    EXPECT_EQ(defective, frame) << "correction is still off";

    adapter->SetCorrectionSetEnabled(set, true);
    // The frame still holds both defects from the first call, so the same buffer serves again.
    device->CorrectFrame(frame.data(), frame.size(), 8, 4, LmrPixelFormatMono8);
    EXPECT_EQ(clean, frame);
}

// With the automatic choice on, the camera corrects with a set that no question could name. The adapter takes
// the choice over, and from then on the set reported on is exactly the set whose defects vanish from the
// frames, so switching it off brings every defect back. A question writes nothing else.
TEST_F(QuorralProCameraTest, QueriesTakeTheSetChoiceOverAndReportTheSetThatCorrects)
{
    // Each case needs its own id, because both cameras are added within one test and the device is
    // found by id.
    struct Case
    {
        const char* id;
        std::int64_t selected;
        std::string reportedOn;
    };
    for (const Case& c : {Case{"DEV_QP_FACTORY", 0x2000, "DPC_000"}, Case{"DEV_QP_USER", 0x2802, "DPC_User_2"}})
    {
        SCOPED_TRACE(c.reportedOn);
        QuorralProOptions options;
        options.id = c.id;
        options.sensorWidth = 8;
        options.sensorHeight = 4;
        options.factorySet.pixels = {{1, 1}};
        options.userSet.pixels = {{2, 2}};
        AddQuorral(options);
        // The starting state is set through the SDK before any adapter exists, since building one
        // would already turn the automatic choice off.
        ASSERT_EQ("On", Text("DPCDatasetAuto"));
        ASSERT_EQ(LmrErrorSuccess, Feature(sdkCamera, "DPCMode")->SetValue(std::string("On")));
        ASSERT_EQ(LmrErrorSuccess, Feature(sdkCamera, "DPCDatasetFileId")->SetValue(c.selected));
        const Bytes clean(8 * 4, 40);
        // Each frame carries only the defect of the set it is named after, so corrected() tells
        // whether that very set is being applied.
        std::map<std::string, Bytes> defective = {{"DPC_000", clean}, {"DPC_User_2", clean}};
        defective["DPC_000"][1 * 8 + 1] = 255;
        defective["DPC_User_2"][2 * 8 + 2] = 255;
        const auto corrected = [&](const std::string& set) {
            Bytes frame = defective[set];
            device->CorrectFrame(frame.data(), frame.size(), 8, 4, LmrPixelFormatMono8);
            return frame == clean;
        };
        ASSERT_TRUE(corrected("DPC_000")) << "the automatic choice corrects with the factory set";

        // Drops the setup calls above; their writes to DPCMode and DPCDatasetFileId would
        // otherwise fail the check on DPC writes below.
        LmrApi::Virtual::ClearCallLog();
        std::vector<std::string> reportedOn;
        for (const CorrectionSetPtr& set : Adapter()->GetAvailableCorrectionSetsWithMetadata())
        {
            const DpcAdapterPtr adapter = Adapter();
            if (adapter->IsCorrectionSetEnabled(set))
                reportedOn.push_back(set->getName());
            adapter->ReadCorrectionSet(set);
            adapter->IsCorrectionSetReadable(set);
        }
        EXPECT_EQ(std::vector<std::string>{c.reportedOn}, reportedOn);
        EXPECT_EQ("Off", Text("DPCDatasetAuto"));
        EXPECT_EQ("On", Text("DPCMode"));
        EXPECT_EQ(c.selected, Integer("DPCDatasetFileId"));
        for (const std::string& set : {std::string("DPC_000"), std::string("DPC_User_2")})
            EXPECT_EQ(set == c.reportedOn, corrected(set)) << set;
        int automaticChoiceWrites = 0;
        int fileOperations = 0;
        // The execute command does not carry its operation, so the last selected one is remembered
        // while the log is replayed in order.
        std::string operation;
        for (const LmrApi::Virtual::CallRecord& call : LmrApi::Virtual::GetCallLog())
        {
            if (call.feature == "FileOperationSelector" && call.operation == "SetValue")
                operation = call.argument;
            if (call.feature == "FileOperationExecute" && call.operation == "RunCommand")
            {
                ++fileOperations;
                EXPECT_TRUE(operation == "Open" || operation == "Read" || operation == "Close")
                    << "a question changes no file: " << operation;
            }
            if (call.operation != "SetValue")
                continue;
            if (call.feature == "DPCDatasetAuto")
                ++automaticChoiceWrites;
            // Writes to the file features pass, because a set cannot be read without them.
            EXPECT_FALSE(call.feature.compare(0, 3, "DPC") == 0 && call.feature != "DPCDatasetAuto")
                << call.feature << " := " << call.argument;
        }
        // Without these two counts the loop would also pass on an empty log.
        EXPECT_GT(automaticChoiceWrites, 0);
        EXPECT_GT(fileOperations, 0) << "the sets were read";

        const DpcAdapterPtr adapter = Adapter();
        adapter->SetCorrectionSetEnabled(Find(adapter->GetAvailableCorrectionSets(), c.reportedOn), false);
        EXPECT_FALSE(corrected("DPC_000"));
        EXPECT_FALSE(corrected("DPC_User_2"));
    }
}
