/*
 * Drives the controller's correction set operations (listing, uploading, reading, toggling,
 * choosing a default set) against virtual cameras and checks return values, the signal log and the
 * recorded SDK calls. Fixture helpers own the listed records, wrap the upload and flatten the SDK
 * call log into text. One group of tests runs once per camera family from a table of expectations;
 * the others open a single camera, or convert list records to sensor defects without opening one.
 * Defects are compared as text or, where the stored kind may differ, as sets of covered pixels.
 */
#include "ControllerOpsTestSupport.h"

#include "Source/CorrectionSetData.h"
#include "Source/DefectInfo.h"
#include "Source/LoadFromXmlImpl.h"
#include "Source/SaveAsXmlImpl.h"
#include "Source/TreeModel.h"

#include "DefectListTestSupport.h"

#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"
#include "DefectPixelAbstractionLayer/Source/SensorBounds.h"
#include "QRVTools/src/Exception.h"

#include <LmrApi/Virtual/DefaultCameras.h>
#include <LmrApi/Virtual/VirtualCameras.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <set>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using ControllerTest::SelectedCameraFixture;
using QRV::DPC::SensorDefectType;

namespace {

using DefectList = std::vector<boost::shared_ptr<QRV::DPC::SensorDefect>>;

// Turns a list into one text per defect in the same order, so two lists can be compared by content
// with EXPECT_EQ instead of by pointer. Tests that don't care about order sort the texts first.
std::vector<std::string> Describe(const DefectList& defects)
{
    std::vector<std::string> texts;
    for (const auto& defect : defects)
        texts.push_back(QRV::DPC::SensorBounds::describe(defect));
    return texts;
}

// Made from the concrete type, as the correction layer requires.
template <typename Defect>
std::string Describe(Defect* defect)
{
    // Takes ownership of the raw pointer, so callers can pass a new object inline; it is freed
    // when the temporary pointers die. The inner shared_ptr is built as the concrete type, so its
    // deleter knows the real class even after conversion to the base.
    return QRV::DPC::SensorBounds::describe(boost::shared_ptr<QRV::DPC::SensorDefect>(boost::shared_ptr<Defect>(defect)));
}

// One row of expectations per camera family. The parameterized tests read everything that differs
// between families from here, so a new family needs a row in Families() and no new test code.
struct Family
{
    // Becomes the suffix of the generated test name, so it must be unique and made of characters
    // googletest accepts there.
    const char* label;
    CameraKind kind;
    // In the order the controller lists them; the listing test compares the whole vector, and the
    // default set test picks the last entry.
    std::vector<std::string> sets;
    // Parallel to sets: entry i is the expected writable flag of sets[i], so both vectors must
    // have the same length.
    std::vector<bool> writable;
    // Defect codes in the order GetAvaiableDefects appends them.
    std::vector<int> codes;
    // The set whose content must survive refused uploads, and the source of the list in the file
    // round trip. It equals targetSet on the two masking families, which have just one table.
    std::string factorySet;
    // The set the tests upload to, so it must be writable.
    std::string targetSet;
    // What GetDefaultCorrectionSet returns before a test has changed it.
    std::string defaultSet;
    bool setsDefault; // the family can change its default set
};

// googletest finds this overload by argument-dependent lookup when it prints a parameter; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const Family& family, std::ostream* out)
{
    *out << family.label;
}

// Builds the table by value on each call. In every row sets and writable line up: for QuorralPro,
// DPC_000 is read-only while DPC_User_1 and DPC_User_2 are writable.
std::vector<Family> Families()
{
    return {
        {"Orbeno", CameraKind::Orbeno, {"Preset", "User"}, {false, true}, {0, 5, 2}, "Preset", "User", "Preset", true},
        // The family calls its factory set writable; the upload refuses it by name, so it is listed as not writable.
        {"TuvoU", CameraKind::TuvoU, {"Factory", "User"}, {false, true}, {0, 5, 2}, "Factory", "User", "Factory", true},
        {"QuorralPro", CameraKind::QuorralPro, {"DPC_000", "DPC_User_1", "DPC_User_2"}, {false, true, true}, {0},
         "DPC_000", "DPC_User_1", "", false},
        {"DefectMaskingGigE", CameraKind::DefectMaskingGigE, {"DefectMaskingTable"}, {true}, {0},
         "DefectMaskingTable", "DefectMaskingTable", "DefectMaskingTable", true},
        {"ColumnMaskingGigE", CameraKind::ColumnMaskingGigE, {"ColumnMaskingTable"}, {true}, {0, 1, 4},
         "ColumnMaskingTable", "ColumnMaskingTable", "ColumnMaskingTable", true},
    };
}

// The cameras made here have a sensor of 128 x 96 pixels, as the listing test checks. The literal
// 128 and 96 in later tests rely on that size and must change with it.
CameraProfile FamilyProfile(CameraKind kind, const std::string& id)
{
    CameraProfile profile = ControllerTest::SmallFamilyCamera(kind, id);
    profile.SetFeature(FeatureProfile::Float("AcquisitionFrameRate", 200.0, 1.0, 500.0));
    return profile;
}

// Shared base of the family tests and the single-camera tests. It keeps the records of the latest
// listing, which ListedNames() replaces and Record() searches, so a test must list before it looks
// up a record.
class CorrectionSetsTest : public SelectedCameraFixture
{
protected:
    // The records are deleted while the controller's fixture is still up, and the base is torn
    // down last.
    void TearDown() override
    {
        // qDeleteAll deletes the objects but leaves the dangling pointers in the list, so clear()
        // has to follow.
        qDeleteAll(records);
        records.clear();
        SelectedCameraFixture::TearDown();
    }

    // Each call deletes the previous records before asking for new ones, so a pointer obtained
    // from Record() is invalid after the next listing. Copy out any value that must be compared
    // across listings.
    std::vector<std::string> ListedNames()
    {
        qDeleteAll(records);
        records.clear();
        // The controller fills the list with objects that this fixture then owns and deletes.
        controller->GetCorrectionSets(&records);
        std::vector<std::string> names;
        for (CorrectionSetData* record : records)
            names.push_back(record->getName());
        return names;
    }

    // Looks only in the latest listing and returns null when the name is not there. It does not
    // query the camera, so a flag read through it is as old as that listing.
    CorrectionSetData* Record(const std::string& name)
    {
        for (CorrectionSetData* record : records)
            if (record->getName() == name)
                return record;
        return nullptr;
    }

    DefectList Write(const std::string& set, TreeModel& model, bool& succeeded,
                     const std::map<std::string, double>& metadata = {})
    {
        // Preset to true, whatever the caller had in the variable, so a failed upload is noticed
        // only if the controller itself sets the flag to false. The initial value of the flag in
        // the calling tests therefore has no influence.
        succeeded = true;
        return controller->WriteCorrectionSet(set, metadata, &model, &succeeded);
    }

    // Calls of the camera's SDK log from the first of the operation on, as "target:feature.operation".
    std::vector<std::string> Road()
    {
        // Gives entries such as "camera:StopContinuousImageAcquisition",
        // "FileAccessBuffer.SetValue" or "memory:WriteMemory", in call order. The log has to be
        // emptied with ClearCallLog() right before the operation under test, or earlier calls show
        // up as well.
        std::vector<std::string> road;
        for (const CallRecord& call : GetCallLog())
        {
            // The log can hold calls for other cameras; they would disturb the checks of order.
            if (call.cameraId != cameraId)
                continue;
            if (call.target == CallTarget::Camera)
                road.push_back("camera:" + call.operation);
            else if (call.target == CallTarget::Feature)
                road.push_back(call.feature + "." + call.operation);
            else if (call.target == CallTarget::Memory)
                road.push_back("memory:" + call.operation);
        }
        return road;
    }

    // Owned by the fixture, holding the result of the latest ListedNames() call.
    QList<CorrectionSetData*> records;
};

// WithParamInterface adds the parameter to a fixture that already derives from the googletest base
// class, so the helpers of CorrectionSetsTest stay usable here.
class FamilyCorrectionSetsTest : public CorrectionSetsTest, public ::testing::WithParamInterface<Family>
{
protected:
    // The base has to be set up first, because Open() works with what it prepares. Each family
    // test therefore starts with its camera already open.
    void SetUp() override
    {
        CorrectionSetsTest::SetUp();
        Open(FamilyProfile(GetParam().kind, "FAMILY"));
    }
};

TEST_P(FamilyCorrectionSetsTest, ListingGivesEverySetWithItsFlagsAndTheSensorSize)
{
    // The controller has no sensor size until the first listing, which makes the width go from 0
    // to 128. The order of this check and the ListedNames() call below it matters.
    EXPECT_EQ(0, controller->getSensorWidth());
    EXPECT_EQ(GetParam().sets, ListedNames());
    EXPECT_EQ(128, controller->getSensorWidth());
    EXPECT_EQ(96, controller->getSensorHeight());
    // ListedNames() built its names by walking records, so index i means the same set in sets,
    // writable and records.
    for (std::size_t i = 0; i < GetParam().sets.size(); ++i)
        EXPECT_EQ(GetParam().writable[i], records[int(i)]->IsWritable()) << GetParam().sets[i];
    EXPECT_TRUE(controller->IfCameraSupportDpc());
    // The 42 is a marker put in beforehand: the controller must append to the vector and not
    // replace it. For Orbeno the result is 42, 0, 5, 2.
    std::vector<int> codes{42};
    controller->GetAvaiableDefects(codes);
    std::vector<int> expected{42};
    expected.insert(expected.end(), GetParam().codes.begin(), GetParam().codes.end());
    EXPECT_EQ(expected, codes);
    EXPECT_TRUE(log->Of("ErrorSignal").isEmpty()) << log->Entries().join("\n").toStdString();
}

TEST_P(FamilyCorrectionSetsTest, UploadRoadPausesTheStreamWritesAndReadsBack)
{
    // Streaming starts before the log is cleared, so this start can't be mistaken for the restart
    // after the upload.
    controller->StartStopAcquisition();
    ASSERT_TRUE(controller->GetIfStreaming());
    TreeModel model;
    model.addDefectItem(5, 6, 1, 1, DefectCodes::SINGLE_PIXEL, 0);
    ClearCallLog();
    bool succeeded = false;
    const DefectList readBack = Write(GetParam().targetSet, model, succeeded, {{"Gain", 1.5}});
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(log->Of("ErrorSignal").isEmpty()) << log->Entries().join("\n").toStdString();
    EXPECT_EQ(std::vector<std::string>({Describe(new QRV::DPC::PixelDefect(5, 6))}), Describe(readBack));
    EXPECT_TRUE(controller->GetIfStreaming());

    const std::vector<std::string> road = Road();
    const auto stop = std::find(road.begin(), road.end(), "camera:StopContinuousImageAcquisition");
    const auto start = std::find(road.begin(), road.end(), "camera:StartContinuousImageAcquisition");
    ASSERT_NE(road.end(), stop);
    ASSERT_NE(road.end(), start);
    // rfind(prefix, 0) can match only at position 0, so each test asks whether the call starts
    // with that prefix. Stream control and ordinary image settings are left out: "Width.GetValue"
    // does not count, "FileAccessBuffer.SetValue" does.
    const auto isCorrectionCall = [](const std::string& call) {
        return call.rfind("camera:", 0) != 0 && call.rfind("Acquisition", 0) != 0 && call.rfind("Width", 0) != 0 &&
               call.rfind("Height", 0) != 0 && call.rfind("PixelFormat", 0) != 0 && call.rfind("Gamma", 0) != 0 &&
               call.rfind("Gain", 0) != 0 && call.rfind("Exposure", 0) != 0 && call.rfind("BlackLevel", 0) != 0 &&
               call.rfind("GVSP", 0) != 0;
    };
    const auto firstCorrection = std::find_if(road.begin(), road.end(), isCorrectionCall);
    // base() of a reverse iterator points one past the element found. With the last correction
    // call at index 4 this is index 5, which is why a restart at index 5 satisfies the >= below.
    const auto lastCorrection = std::find_if(road.rbegin(), road.rend(), isCorrectionCall).base();
    EXPECT_LT(stop - road.begin(), firstCorrection - road.begin()) << "the stream stops before the camera work";
    EXPECT_GE(start - road.begin(), lastCorrection - road.begin()) << "and starts again after it";

    // Reads the set again on its own and compares it with what the upload returned, so the
    // returned list can't be just an echo of the input.
    bool read = false;
    EXPECT_EQ(Describe(readBack), Describe(controller->ReadCorrectionSet(QString::fromStdString(GetParam().targetSet),
                                                                         nullptr, &read)));
    EXPECT_TRUE(read);
    // The call toggles, so this one stops the stream that the test started.
    controller->StartStopAcquisition();
}

// The first column and the first row are sensor pixels like any other, on the way in and on the way back.
TEST_P(FamilyCorrectionSetsTest, PixelsInTheFirstColumnAndRowAreStoredAndListed)
{
    TreeModel model;
    model.addDefectItem(0, 7, 1, 1, DefectCodes::SINGLE_PIXEL, 0);
    model.addDefectItem(9, 0, 1, 1, DefectCodes::SINGLE_PIXEL, 0);
    bool succeeded = false;
    const DefectList readBack = Write(GetParam().targetSet, model, succeeded);
    ASSERT_TRUE(succeeded) << log->Entries().join("\n").toStdString();
    // Both sides are sorted because the order in which the camera returns the two pixels is not
    // part of this test.
    std::vector<std::string> described = Describe(readBack);
    std::sort(described.begin(), described.end());
    std::vector<std::string> expected = {Describe(new QRV::DPC::PixelDefect(0, 7)),
                                         Describe(new QRV::DPC::PixelDefect(9, 0))};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, described);

    // Second half of the way back: the defects are turned into list entries again, where a
    // coordinate of 0 must not be taken for a missing value.
    TreeModel listed;
    listed.setupModelData(readBack, controller->getSensorWidth(), controller->getSensorHeight());
    std::vector<std::pair<int, int>> pixels;
    for (const DefectInfo& entry : listed.getDefectList())
        pixels.emplace_back(entry.x, entry.y);
    std::sort(pixels.begin(), pixels.end());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 7}, {9, 0}}), pixels);
}

// Tries both reserved names on every family and expects one of two messages, depending on whether
// the family lists that name. It also checks that no write call was made and that the factory list
// is still filled afterwards.
TEST_P(FamilyCorrectionSetsTest, FactorySetsAreRefusedByNameBeforeAnyOtherQuestion)
{
    TreeModel model;
    model.addDefectItem(5, 6, 1, 1, DefectCodes::SINGLE_PIXEL, 0);
    bool succeeded = true;
    // "Factory" and "Preset" are refused by name, even where the family calls its set writable; a family
    // without such a set does not know the name.
    for (const std::string& name : {std::string("Factory"), std::string("Preset")})
    {
        SCOPED_TRACE(name);
        ClearCallLog();
        EXPECT_TRUE(Write(name, model, succeeded).empty());
        EXPECT_FALSE(succeeded);
        const std::vector<std::string> road = Road();
        for (const char* write : {"FileAccessBuffer.SetValue", "memory:WriteMemory", "FileOpenMode.SetValue"})
            EXPECT_EQ(road.end(), std::find(road.begin(), road.end(), write)) << "nothing reaches the camera";
        // On Orbeno "Preset" is listed and gets the factory message, while "Factory" is unknown
        // there and gets the not-found message. On TuvoU it is the other way round.
        const bool listed = std::find(GetParam().sets.begin(), GetParam().sets.end(), name) != GetParam().sets.end();
        // Take() is compared with a list of exactly one entry, so a second message or any other
        // signal from the refused upload fails the test too.
        EXPECT_EQ(QStringList({listed ? "ErrorSignal(Factory set can't be overwritten!)"
                                      : "ErrorSignal(Correction set \"" + QString::fromStdString(name) +
                                            "\" was not found in the camera)"}),
                  log->Take());
    }
    // True for QuorralPro alone: DPC_000 differs from the target set and from both reserved names,
    // so it is refused through its writable flag and with another message. The masking families
    // drop out because their factory set is the target.
    if (GetParam().factorySet != GetParam().targetSet && GetParam().factorySet != "Factory" &&
        GetParam().factorySet != "Preset")
    {
        EXPECT_TRUE(Write(GetParam().factorySet, model, succeeded).empty());
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(QStringList({"ErrorSignal(Correction set is not writable)"}), log->Take());
    }
    // Record() needs a fresh listing, since the emptiness flag must describe the camera after the
    // refusals.
    ListedNames();
    EXPECT_FALSE(Record(GetParam().factorySet)->IsEmpty()) << "the factory list is still there";
}

// SetDpcOnOff takes no state, it flips the current one. The test doesn't assume the initial state
// of a family; it remembers it and expects the opposite after one call and the same after two.
TEST_P(FamilyCorrectionSetsTest, CorrectionToggleReturnsToItsStateAfterTwoCalls)
{
    const std::string set = GetParam().targetSet;
    ListedNames();
    // Kept as a plain bool, because the record it comes from is deleted by the next ListedNames().
    const bool before = Record(set)->GetIfDpcOn();
    controller->SetDpcOnOff(QString::fromStdString(set));
    ListedNames();
    EXPECT_NE(before, Record(set)->GetIfDpcOn());
    controller->SetDpcOnOff(QString::fromStdString(set));
    ListedNames();
    EXPECT_EQ(before, Record(set)->GetIfDpcOn());
    EXPECT_TRUE(log->Of("ErrorSignal").isEmpty()) << log->Entries().join("\n").toStdString();
}

TEST_P(FamilyCorrectionSetsTest, RestoreAndDefaultSetOperations)
{
    controller->RestoreSetToDefault(QString::fromStdString(GetParam().targetSet));
    EXPECT_EQ(1, log->Of("ErrorSignal").size()) << "no family can restore a set";
    EXPECT_EQ(GetParam().defaultSet, controller->GetDefaultCorrectionSet());
    if (GetParam().setsDefault)
    {
        // On Orbeno and TuvoU this moves the default from the factory set to "User". The masking
        // families have one set, so there the same name is set again.
        controller->SetDefaultCorrectionSet(GetParam().sets.back());
        EXPECT_EQ(GetParam().sets.back(), controller->GetDefaultCorrectionSet());
    }
    else
    {
        EXPECT_THROW(controller->SetDefaultCorrectionSet(GetParam().targetSet), QRV::System::Exception);
    }
    // Written as try and catch instead of EXPECT_THROW so that the message can be compared as
    // well. ADD_FAILURE reports the case in which the call returns normally.
    try
    {
        controller->SetDefaultCorrectionSet("Nope");
        ADD_FAILURE() << "no exception";
    }
    catch (const QRV::System::Exception& error)
    {
        EXPECT_EQ("Couldn't set Correction Set \"Nope\" as default!", error.GetMessage());
    }
}

// The four operations that take a set name must each log the same message once. The upload at the
// end shows that the refused calls have not left the controller or the camera in a state that
// blocks real work.
TEST_P(FamilyCorrectionSetsTest, ASetThatIsNotFoundIsReportedAndNeverUsed)
{
    TreeModel model;
    model.addDefectItem(5, 6, 1, 1, DefectCodes::SINGLE_PIXEL, 0);
    bool succeeded = true;
    EXPECT_TRUE(Write("Nope", model, succeeded).empty());
    EXPECT_FALSE(succeeded);
    bool read = true;
    EXPECT_TRUE(controller->ReadCorrectionSet("Nope", nullptr, &read).empty());
    EXPECT_FALSE(read);
    controller->SetDpcOnOff("Nope");
    controller->RestoreSetToDefault("Nope");
    const QString notFound = "ErrorSignal(Correction set \"Nope\" was not found in the camera)";
    EXPECT_EQ(QStringList({notFound, notFound, notFound, notFound}), log->Take());
    EXPECT_FALSE(Write(GetParam().targetSet, model, succeeded).empty()) << "the camera is still fine";
    EXPECT_TRUE(succeeded);
}

// Runs one clean upload to count its feature and memory calls, then repeats the upload once per
// counted call with a fault on exactly that call. With 50 feature calls and 3 memory calls that
// makes 53 faulty uploads. Each must end either in success with the right list and no error, or in
// a reported failure.
TEST_P(FamilyCorrectionSetsTest, AnSdkFailureAtAnyCallOfTheUploadNeverLooksLikeSuccess)
{
    TreeModel model;
    model.addDefectItem(7, 8, 1, 1, DefectCodes::SINGLE_PIXEL, 0);
    bool succeeded = false;
    ClearCallLog();
    Write(GetParam().targetSet, model, succeeded);
    ASSERT_TRUE(succeeded);
    std::size_t featureCalls = 0;
    std::size_t memoryCalls = 0;
    for (const CallRecord& call : GetCallLog())
    {
        if (call.cameraId != cameraId)
            continue;
        // The comparison adds 1 or 0, so each call is counted for the matching target only.
        featureCalls += call.target == CallTarget::Feature;
        memoryCalls += call.target == CallTarget::Memory;
    }
    const std::vector<std::string> expected = {Describe(new QRV::DPC::PixelDefect(7, 8))};
    int failures = 0;
    for (CallTarget target : {CallTarget::Feature, CallTarget::Memory})
    {
        const std::size_t calls = target == CallTarget::Feature ? featureCalls : memoryCalls;
        for (std::size_t n = 1; n <= calls; ++n)
        {
            SCOPED_TRACE((target == CallTarget::Feature ? "feature call " : "memory call ") + std::to_string(n));
            // Clearing before each round keeps exactly one fault active.
            ClearFaults();
            Fault fault;
            fault.target = target;
            fault.cameraId = cameraId;
            fault.mode = FaultMode::OnNthCall;
            // Counts from 1, as the loop does: n = 1 makes the first call of this target fail.
            fault.nthCall = unsigned(n);
            fault.code = LmrErrorInternalFault;
            InjectFault(fault);
            // Drops the messages of the rounds before, so the errors read below belong to this
            // upload.
            log->Take();
            const DefectList result = Write(GetParam().targetSet, model, succeeded);
            // The fault has to go before the check below, which reads the set from the camera
            // again and must not fail because of it.
            ClearFaults();
            const QStringList errors = log->Of("ErrorSignal");
            if (succeeded)
            {
                // A failure the family recovers from: then the list really is in the camera.
                EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
                EXPECT_EQ(expected, Describe(result));
                EXPECT_EQ(expected,
                          Describe(controller->ReadCorrectionSet(QString::fromStdString(GetParam().targetSet), nullptr)));
            }
            else
            {
                ++failures;
                EXPECT_FALSE(errors.isEmpty()) << "a failed upload must say so";
            }
        }
    }
    // Guards the test itself: if no injected fault ever led to a failed upload, the failure branch
    // would never have been exercised.
    EXPECT_GT(failures, 0);
}

// On this family the selected set is the one the camera corrects with: listing, reading or uploading
// another set must not switch the correction over to it.
TEST_F(CorrectionSetsTest, ListingReadingAndUploadingKeepTheTuvoUCorrectionOnTheSetThatIsOn)
{
    Open(FamilyProfile(CameraKind::TuvoU, "TUVO"));
    TreeModel model;
    model.addDefectItem(5, 6, 1, 1, DefectCodes::SINGLE_PIXEL, 0);
    // Each step is a name for the trace and an action. The lambdas capture by reference, so they
    // work on the model and the controller of this test and must run before it ends.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"listing", [&] { ListedNames(); }},
        {"reading", [&] { controller->ReadCorrectionSet("User", nullptr); }},
        {"uploading",
         [&] {
             bool succeeded = false;
             Write("User", model, succeeded);
             EXPECT_TRUE(succeeded);
         }},
        {"asking which sets are on", [&] { controller->GetEnabledCorrectionSets(); }},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.first);
        // Set again for every step, so that a step which moves the selection can't affect the
        // result of the next one. The two assertions below confirm the starting point before the
        // action runs.
        controller->SetDpcState("Factory", true);
        ASSERT_EQ("Factory", TextValue("CorrectionSetSelector"));
        ASSERT_EQ("On", TextValue("CorrectionMode"));
        step.second();
        // The camera's own features are checked before ListedNames() is called, because the
        // listing is itself one of the operations under test and could change the selector.
        EXPECT_EQ("Factory", TextValue("CorrectionSetSelector"));
        EXPECT_EQ("On", TextValue("CorrectionMode"));
        ListedNames();
        EXPECT_TRUE(Record("Factory")->GetIfDpcOn());
        EXPECT_FALSE(Record("User")->GetIfDpcOn());
    }
    EXPECT_EQ(QStringList({"Factory"}), controller->GetEnabledCorrectionSets());
    EXPECT_TRUE(log->Of("ErrorSignal").isEmpty()) << log->Entries().join("\n").toStdString();
}

// The generated names combine the test name with the label, for example "/QuorralPro" at the end.
// googletest instantiates every TEST_P of the suite, so the one defined further down runs for all
// families too.
INSTANTIATE_TEST_SUITE_P(Families, FamilyCorrectionSetsTest, ::testing::ValuesIn(Families()),
                         [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.label); });

// Separates the operations that report from those that stay silent. Upload, read, toggle and
// restore log one message each; the listing, the codes and the default set calls answer with
// nothing or with an exception and leave the log empty.
TEST_F(CorrectionSetsTest, ACameraWithoutCorrectionIsToldAsUnsupported)
{
    Open(FamilyProfile(CameraKind::Plain, "PLAIN"));
    TreeModel model;
    bool succeeded = true;
    EXPECT_TRUE(Write("User", model, succeeded).empty());
    EXPECT_FALSE(succeeded);
    bool read = true;
    EXPECT_TRUE(controller->ReadCorrectionSet("User", nullptr, &read).empty());
    EXPECT_FALSE(read);
    controller->SetDpcOnOff("User");
    controller->RestoreSetToDefault("User");
    const QString unsupported = "ErrorSignal(Camera or DPC is not supported)";
    // Take() also empties the log, so the check at the end covers only the calls made after this
    // point.
    EXPECT_EQ(QStringList({unsupported, unsupported, unsupported, unsupported}), log->Take());
    EXPECT_TRUE(ListedNames().empty());
    std::vector<int> codes;
    controller->GetAvaiableDefects(codes);
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(controller->IfCameraSupportDpc());
    EXPECT_EQ("", controller->GetDefaultCorrectionSet());
    try
    {
        controller->SetDefaultCorrectionSet("User");
        ADD_FAILURE() << "no exception";
    }
    catch (const QRV::System::Exception& error)
    {
        EXPECT_EQ("Couldn't set Correction Set \"User\" as default!", error.GetMessage());
    }
    EXPECT_TRUE(log->Take().isEmpty()) << "listing, codes and the default pair say nothing";
}

TEST_F(CorrectionSetsTest, AnAcceptedCameraWithoutAnAdapterIsReportedNeverUsed)
{
    // Without these two features the camera still passes IfCameraSupportDpc(), yet no operation on
    // its sets works. This is the state between a supported and a plain camera.
    CameraProfile profile = FamilyProfile(CameraKind::DefectMaskingGigE, "NOMASK");
    profile.RemoveFeature("DefectMaskEnable");
    profile.RemoveFeature("DefectMaskColumnEnable");
    Open(profile);
    ASSERT_TRUE(controller->IfCameraSupportDpc());
    TreeModel model;
    model.addDefectItem(5, 6, 1, 1, DefectCodes::SINGLE_PIXEL, 0);
    bool succeeded = true;
    EXPECT_TRUE(Write("DefectMaskingTable", model, succeeded).empty());
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(controller->ReadCorrectionSet("DefectMaskingTable", nullptr).empty());
    controller->SetDpcOnOff("DefectMaskingTable");
    controller->RestoreSetToDefault("DefectMaskingTable");
    EXPECT_TRUE(ListedNames().empty());
    std::vector<int> codes;
    controller->GetAvaiableDefects(codes);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ("", controller->GetDefaultCorrectionSet());
    EXPECT_THROW(controller->SetDefaultCorrectionSet("DefectMaskingTable"), QRV::System::Exception);
    // Counts the message over the whole log, so the total of six is fixed here but not which call
    // logged which entry. A change that makes one of the operations silent, or report twice, shows
    // up as a different number.
    EXPECT_EQ(6, log->Entries().count("ErrorSignal(Camera or DPC is not supported)"))
        << log->Entries().join("\n").toStdString();
}

TEST_F(CorrectionSetsTest, ChecksAndNullArgumentsDoNothing)
{
    Open(FamilyProfile(CameraKind::Orbeno, "ORB"));
    controller->StartStopAcquisition();
    ClearCallLog();
    // A null list must be noticed before the stream is paused, so the SDK log must contain no stop
    // call at all.
    controller->GetCorrectionSets(nullptr);
    const std::vector<std::string> road = Road();
    EXPECT_EQ(road.end(), std::find(road.begin(), road.end(), "camera:StopContinuousImageAcquisition"))
        << "not even a pause";
    ClearCallLog();
    EXPECT_EQ(std::vector<std::string>({"Preset", "User"}), ListedNames());
    const std::vector<std::string> listing = Road();
    const auto stop = std::find(listing.begin(), listing.end(), "camera:StopContinuousImageAcquisition");
    EXPECT_NE(listing.end(), stop) << "the listing pauses the stream";
    // The search begins at the stop call, not at the start of the log, so it proves that the
    // restart comes after the pause.
    EXPECT_NE(listing.end(), std::find(stop, listing.end(), "camera:StartContinuousImageAcquisition"));
    EXPECT_TRUE(controller->GetIfStreaming());
    bool succeeded = true;
    // Calls the controller directly because Write() takes the model by reference and can't pass
    // null. The flag starts as true and must be cleared by the refusal.
    controller->WriteCorrectionSet("User", {}, nullptr, &succeeded);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(QStringList({"ErrorSignal(There is no defect list to write)"}), log->Of("ErrorSignal"));
    EXPECT_TRUE(controller->GetIfStreaming());
    controller->StartStopAcquisition();

    // From here on no camera is selected. The calls return empty results as before, but in
    // contrast to an unsupported camera they log no error; only setting the default still throws.
    controller->SetNewIndex(-1, QString());
    // Removes the messages of the steps above, so the last check covers only the calls without a
    // camera.
    log->Take();
    TreeModel model;
    EXPECT_TRUE(controller->WriteCorrectionSet("User", {}, &model, &succeeded).empty());
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(controller->ReadCorrectionSet("User", nullptr).empty());
    controller->SetDpcOnOff("User");
    controller->RestoreSetToDefault("User");
    EXPECT_TRUE(ListedNames().empty());
    EXPECT_FALSE(controller->IfCameraSupportDpc());
    EXPECT_EQ("", controller->GetDefaultCorrectionSet());
    EXPECT_THROW(controller->SetDefaultCorrectionSet("User"), QRV::System::Exception);
    EXPECT_TRUE(log->Of("ErrorSignal").isEmpty()) << "without a camera nothing is reported";
}

TEST_F(CorrectionSetsTest, SpaceAndValidityRefusalsAndAFailedWriteWithItsReadBack)
{
    Open(FamilyProfile(CameraKind::QuorralPro, "QP"));
    TreeModel model;
    // Valid x values run from 0 to 127, so 200 lies outside while y 6 is fine.
    model.addDefectItem(200, 6, 1, 1, DefectCodes::SINGLE_PIXEL, 0);
    bool succeeded = true;
    ClearCallLog();
    EXPECT_TRUE(Write("DPC_User_1", model, succeeded).empty()) << "outside the 128 x 96 sensor";
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(QStringList({"ErrorSignal(The pixel defect at x 200, y 6 lies outside the sensor of 128 x 96 pixels.)"}),
              log->Take())
        << "the refusal names the defect; there is memory enough";
    const std::vector<std::string> refused = Road();
    EXPECT_EQ(refused.end(), std::find(refused.begin(), refused.end(), "FileOperationExecute.RunCommand"))
        << "nothing is written before the refusal";

    TreeModel good;
    good.addDefectItem(3, 4, 1, 1, DefectCodes::SINGLE_PIXEL, 0);
    Write("DPC_User_2", good, succeeded);
    ASSERT_TRUE(succeeded);
    const std::vector<std::string> before =
        Describe(controller->ReadCorrectionSet("DPC_User_2", nullptr));
    // Only the transfer of the write itself moves data into the file buffer.
    InjectFault(Fault::OnFeature("FileAccessBuffer", "SetValue", LmrErrorInternalFault));
    TreeModel other;
    other.addDefectItem(9, 9, 1, 1, DefectCodes::SINGLE_PIXEL, 0);
    const DefectList readBack = Write("DPC_User_2", other, succeeded);
    EXPECT_FALSE(succeeded);
    const QStringList errors = log->Take();
    ASSERT_EQ(1, errors.size());
    // Only the beginning is compared; the text after the line break comes from the failed call and
    // is not fixed here.
    EXPECT_TRUE(errors.first().startsWith("ErrorSignal(Error with saving pixels\n")) << errors.first().toStdString();
    // After a failed write the returned list must be the camera's real content, not the list that
    // was meant to be written. The second read gives the value to compare with.
    EXPECT_EQ(Describe(controller->ReadCorrectionSet("DPC_User_2", nullptr)), Describe(readBack))
        << "what the camera holds after the failed write";
}

// Records of a kind the family stores keep their kind; the others go as the pixels they cover, with the
// single pixels, so the camera corrects the same pixels.
TEST_F(CorrectionSetsTest, RecordsBecomeSensorDefectsByKindInTheAdaptersOrder)
{
    // No camera is opened for the conversion tests: SetNewSensorDefects gets the kinds, the
    // records and the sensor size as arguments.
    Create();
    const QVector<DefectInfo> records = {
        DefectInfo(0, 5, 128, 1, DefectCodes::ROW, 0, -1),     DefectInfo(1, 2, 1, 1, DefectCodes::SINGLE_PIXEL, 0, -1),
        DefectInfo(0, 3, 4, 1, DefectCodes::PIXEL_ROW, 0, -1), DefectInfo(7, 1, 1, 3, DefectCodes::PIXEL_COLUMN, 0, -1),
        DefectInfo(20, 20, 2, 2, DefectCodes::CLUSTER, 0, -1), DefectInfo(3, 3, 1, 1, DefectCodes::SINGLE_PIXEL, 1, -1)};
    // The order counts: the result is grouped in this order, all pixels first, then rows, then
    // pixel rows, although the row is the first record.
    const std::vector<SensorDefectType> kinds = {SensorDefectType::Pixel, SensorDefectType::Row,
                                                 SensorDefectType::PixelRow, SensorDefectType::Cluster};
    const DefectList defects = controller->SetNewSensorDefects(kinds, records, 128, 96);
    const auto pixel = [](std::uint32_t x, std::uint32_t y) { return Describe(new QRV::DPC::PixelDefect(x, y)); };
    // Within the pixels the order of the records is kept, and a block is expanded column by
    // column: the 2 x 2 cluster at 20, 20 gives (20,20), (20,21), (21,20), (21,21). The pixel
    // (3,3) comes last because its record does.
    EXPECT_EQ(std::vector<std::string>({pixel(1, 2), pixel(7, 1), pixel(7, 2), pixel(7, 3), pixel(20, 20),
                                        pixel(20, 21), pixel(21, 20), pixel(21, 21), pixel(3, 3),
                                        Describe(new QRV::DPC::RowDefect(5)), Describe(new QRV::DPC::PixelRowDefect(0, 3, 4))}),
              Describe(defects))
        << "the pixel column and the band are not listed kinds, and a cluster is never stored as one";
    // The list may have no spare capacity: here exactly 11 entries, nine pixels, one row and one
    // pixel row.
    EXPECT_EQ(defects.size(), defects.capacity());

    const DefectList row = controller->SetNewSensorDefects({SensorDefectType::Pixel}, {records[0]}, 128, 96);
    EXPECT_EQ(128u, row.size()) << "a row on a family of pixels is every pixel of it";
}

// A record that cannot reach the camera as listed is refused by name, never dropped.
TEST_F(CorrectionSetsTest, RecordsOffTheSensorOrOfNoKindAreRefusedByName)
{
    Create();
    const std::vector<SensorDefectType> kinds = {SensorDefectType::Pixel, SensorDefectType::Row};
    // Each case pairs a bad record with the exact message. A width of 2147483647 from x 3 would
    // overflow a 32-bit int if start and width were simply added. The 4 x 4 cluster from 126, 10
    // ends at 126 + 4 - 1 = 129 and 10 + 4 - 1 = 13. Row 96 is one past the last row, 95.
    const std::vector<std::pair<DefectInfo, std::string>> cases = {
        {DefectInfo(-4, 2, 1, 1, DefectCodes::SINGLE_PIXEL, 0, -1),
         "The pixel defect at x -4, y 2 (1 x 1) lies outside the sensor of 128 x 96 pixels."},
        {DefectInfo(2, -3, 5, 1, DefectCodes::PIXEL_ROW, 0, -1),
         "The pixel row defect at x 2, y -3 (5 x 1) lies outside the sensor of 128 x 96 pixels."},
        {DefectInfo(0, 96, 128, 1, DefectCodes::ROW, 0, -1), "The row defect at y 96 lies outside the sensor of 128 x 96 pixels."},
        {DefectInfo(3, 0, 2147483647, 96, DefectCodes::COLUMN, 0, -1),
         "The column defect at x 3, y 0 (2147483647 x 96) lies outside the sensor of 128 x 96 pixels."},
        {DefectInfo(126, 10, 4, 4, DefectCodes::CLUSTER, 0, -1),
         "The cluster defect of 16 pixels from x 126, y 10 to x 129, y 13 lies outside the sensor of 128 x 96 pixels."},
        {DefectInfo(), "The defect at x -1, y -1 has the unknown code -1."}};
    for (const auto& c : cases)
    {
        try
        {
            // A valid record comes first, so the test also shows that one bad record refuses the
            // whole list instead of returning the good part.
            controller->SetNewSensorDefects(kinds, {DefectInfo(1, 1, 1, 1, DefectCodes::SINGLE_PIXEL, 0, -1), c.first},
                                            128, 96);
            ADD_FAILURE() << "accepted: " << c.second;
        }
        catch (const QRV::System::Exception& error)
        {
            EXPECT_EQ(c.second, error.GetMessage());
        }
    }
}

// A record can be several columns or rows wide, but a sensor defect describes a single one. The 3
// x 4 pixel column at x 10 becomes three defects at x 10, 11 and 12, each starting at y 5 with
// length 4; the other two records split into two each.
TEST_F(CorrectionSetsTest, WideRunsBecomeOneDefectPerColumnOrRowTheyCover)
{
    Create();
    const QVector<DefectInfo> records = {DefectInfo(10, 5, 3, 4, DefectCodes::PIXEL_COLUMN, 0, -1),
                                         DefectInfo(2, 7, 6, 2, DefectCodes::PIXEL_ROW, 0, -1),
                                         DefectInfo(20, 0, 2, 96, DefectCodes::COLUMN, 0, -1)};
    const DefectList defects = controller->SetNewSensorDefects(
        {SensorDefectType::PixelColumn, SensorDefectType::PixelRow, SensorDefectType::Column}, records, 128, 96);
    EXPECT_EQ(std::vector<std::string>(
                  {Describe(new QRV::DPC::PixelColumnDefect(10, 5, 4)), Describe(new QRV::DPC::PixelColumnDefect(11, 5, 4)),
                   Describe(new QRV::DPC::PixelColumnDefect(12, 5, 4)), Describe(new QRV::DPC::PixelRowDefect(2, 7, 6)),
                   Describe(new QRV::DPC::PixelRowDefect(2, 8, 6)), Describe(new QRV::DPC::ColumnDefect(20)),
                   Describe(new QRV::DPC::ColumnDefect(21))}),
              Describe(defects));
}

TEST_F(CorrectionSetsTest, AWidePixelRunOnTheCameraComesBackAsOneRunPerRow)
{
    Open(FamilyProfile(CameraKind::Orbeno, "WIDE"));
    TreeModel model;
    model.addDefectItem(2, 7, 6, 2, DefectCodes::PIXEL_ROW, 0);
    bool succeeded = false;
    // Same split as above, but through a real upload: the 6 x 2 run at y 7 is read back as two
    // runs of six pixels, at y 7 and y 8.
    const DefectList readBack = Write("User", model, succeeded);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(std::vector<std::string>(
                  {Describe(new QRV::DPC::PixelRowDefect(2, 7, 6)), Describe(new QRV::DPC::PixelRowDefect(2, 8, 6))}),
              Describe(readBack));
}

// What the camera holds, compared by the sensor pixels it covers.
std::set<CoveredPixel> Stored(AsynchronousCameraController& controller, const std::string& set)
{
    // The result is a set, so order, duplicates and the kind of defect don't matter, only which
    // pixels are covered. The size is fixed at 128 x 96, so this works only for cameras of that
    // size.
    return coveredPixels(controller.ReadCorrectionSet(QString::fromStdString(set), nullptr), 128, 96);
}

// The masking table stores single pixels only: its own set, read and uploaded back unchanged, keeps the run
// and the cluster it held as their pixels.
TEST_F(CorrectionSetsTest, MaskingTableSetUploadedBackUnchangedKeepsEveryPixel)
{
    Open(FamilyProfile(CameraKind::DefectMaskingGigE, "MASK"));
    ListedNames();
    TreeModel model;
    model.setupModelData(controller->ReadCorrectionSet("DefectMaskingTable", nullptr), 128, 96);
    const std::set<CoveredPixel> before = coveredPixels(model.getDefectList());
    // The sum of 12 holds only if none of the defects overlap, since a set counts a shared pixel
    // once.
    ASSERT_EQ(5u + 3u + 4u, before.size()) << "five pixels, a run of three and a 2 x 2 cluster";

    bool succeeded = false;
    const DefectList readBack = Write("DefectMaskingTable", model, succeeded);
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(log->Of("ErrorSignal").isEmpty()) << log->Entries().join("\n").toStdString();
    EXPECT_EQ(before, coveredPixels(readBack, 128, 96));
    EXPECT_EQ(before, Stored(*controller, "DefectMaskingTable"));
}

// A Row listed from a file, uploaded to a pixel-only Quorral Pro whose files hold the given number of pixels.
class RowFromAFileTest : public CorrectionSetsTest
{
protected:
    // Opens the camera, writes the row to a file, loads it into the model, notes what the set
    // holds and only then uploads. The row needs 156 + 4 * 128 = 668 bytes, so a capacity for 200
    // pixels (956 bytes) is enough and one for 64 pixels (412 bytes) is not.
    DefectList Upload(std::uint64_t pixelCapacity, bool& succeeded)
    {
        LmrApi::Virtual::Profiles::QuorralProOptions options;
        options.id = "QPROW";
        options.sensorWidth = 128;
        options.sensorHeight = 96;
        // A file of no defects takes 156 bytes, each pixel 4 more.
        options.fileCapacity = 156 + 4 * pixelCapacity;
        Open(LmrApi::Virtual::Profiles::MakeQuorralProProfile(options));
        const QString file = folder.filePath("row.xml");
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so can't be
        // used in a function that returns a list.
        EXPECT_TRUE(SaveAsXmlImpl(file, {DefectInfo(0, 40, 128, 1, DefectCodes::ROW, 0, 0)}));
        QString problem;
        EXPECT_TRUE(LoadFromXmlImpl(file, &model, 128, 96, {DefectCodes::SINGLE_PIXEL}, &problem))
            << problem.toStdString();
        // Has to be read before the upload, as it is the reference for the test in which the set
        // must stay unchanged.
        before = Stored(*controller, "DPC_User_2");
        // Leaves only the messages of the upload itself for the caller to check.
        log->Take();
        return Write("DPC_User_2", model, succeeded);
    }

    QTemporaryDir folder;
    TreeModel model;
    // Pixels the target set held just before the upload; filled by Upload().
    std::set<CoveredPixel> before;
};

TEST_F(RowFromAFileTest, IsStoredAsItsPixelsWhenTheyFit)
{
    bool succeeded = false;
    const DefectList readBack = Upload(200, succeeded);
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(log->Of("ErrorSignal").isEmpty()) << log->Entries().join("\n").toStdString();
    // Compares covered pixels, so it holds whether the model lists the row as one entry or as
    // single pixels.
    EXPECT_EQ(coveredPixels(model.getDefectList()), coveredPixels(readBack, 128, 96));
    EXPECT_EQ(128u, Stored(*controller, "DPC_User_2").size());
}

TEST_F(RowFromAFileTest, IsRefusedForMemoryWhenItsPixelsDoNotFitAndTheSetIsUnchanged)
{
    bool succeeded = true;
    Upload(64, succeeded);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(QStringList({"ErrorSignal(Not enough memory in the camera)"}), log->Of("ErrorSignal"));
    // Makes the next comparison meaningful: two empty sets would be equal as well.
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(before, Stored(*controller, "DPC_User_2"));
}

// A band marked with the mouse is a kind Orbeno does not store: it goes to the camera as its 16 pixels.
TEST_F(CorrectionSetsTest, ABandOnOrbenoIsStoredAsItsPixels)
{
    Open(FamilyProfile(CameraKind::Orbeno, "BAND"));
    ListedNames();
    TreeModel model;
    model.addDefectItem(40, 60, 4, 4, DefectCodes::CLUSTER, 0);
    bool succeeded = false;
    Write("User", model, succeeded);
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(log->Of("ErrorSignal").isEmpty()) << log->Entries().join("\n").toStdString();
    EXPECT_EQ(coveredPixels(model.getDefectList()), Stored(*controller, "User"));
    // 4 x 4 = 16 pixels: the old content of the set is replaced by the upload and not added to.
    EXPECT_EQ(16u, Stored(*controller, "User").size());
}

// Every family's set read into the list, saved to a file, cleared, loaded back and uploaded: the camera
// holds the same pixels.
TEST_P(FamilyCorrectionSetsTest, ListSavedToAFileClearedLoadedAndUploadedKeepsEveryPixel)
{
    const Family& family = GetParam();
    ListedNames();
    std::vector<int> codes;
    controller->GetAvaiableDefects(codes);
    TreeModel model;
    // Starts from the factory set because it already holds defects, and uploads to the target set
    // below. On the masking families both are the same table.
    model.setupModelData(controller->ReadCorrectionSet(QString::fromStdString(family.factorySet), nullptr), 128, 96);
    const std::set<CoveredPixel> listed = coveredPixels(model.getDefectList());
    ASSERT_FALSE(listed.empty());

    QTemporaryDir folder;
    const QString file = folder.filePath("list.xml");
    ASSERT_TRUE(SaveAsXmlImpl(file, model.getDefectList()));
    // Emptied so that whatever the model holds afterwards can only have come from the file.
    model.clear();
    QString problem;
    // The codes of the opened family are passed along, so the file is loaded for the camera that
    // will receive the list.
    ASSERT_TRUE(LoadFromXmlImpl(file, &model, 128, 96, codes, &problem)) << problem.toStdString();
    EXPECT_EQ(listed, coveredPixels(model.getDefectList()));

    bool succeeded = false;
    Write(family.targetSet, model, succeeded);
    EXPECT_TRUE(succeeded);
    EXPECT_TRUE(log->Of("ErrorSignal").isEmpty()) << log->Entries().join("\n").toStdString();
    EXPECT_EQ(listed, Stored(*controller, family.targetSet));
}

} // namespace
