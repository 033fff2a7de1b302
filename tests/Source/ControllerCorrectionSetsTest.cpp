#include "ControllerOpsTestSupport.h"

#include "Source/CorrectionSetData.h"
#include "Source/DefectInfo.h"
#include "Source/TreeModel.h"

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

#include <algorithm>
#include <functional>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using ControllerTest::SelectedCameraFixture;
using QRV::DPC::SensorDefectType;

namespace {

using DefectList = std::vector<boost::shared_ptr<QRV::DPC::SensorDefect>>;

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
    return QRV::DPC::SensorBounds::describe(boost::shared_ptr<QRV::DPC::SensorDefect>(boost::shared_ptr<Defect>(defect)));
}

struct Family
{
    const char* label;
    CameraKind kind;
    std::vector<std::string> sets;
    std::vector<bool> writable;
    std::vector<int> codes;
    std::string factorySet;
    std::string targetSet;
    std::string defaultSet;
    bool setsDefault; // the family can change its default set
};

void PrintTo(const Family& family, std::ostream* out)
{
    *out << family.label;
}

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

CameraProfile FamilyProfile(CameraKind kind, const std::string& id)
{
    for (CameraSettings settings : DefaultCameraSettings())
    {
        if (settings.kind != kind)
            continue;
        settings.id = id;
        settings.width = 128;
        settings.height = 96;
        CameraProfile profile = MakeCamera(settings);
        profile.SetFeature(FeatureProfile::Float("AcquisitionFrameRate", 200.0, 1.0, 500.0));
        return profile;
    }
    ADD_FAILURE() << "no camera of that kind in the default set";
    return CameraProfile();
}

class CorrectionSetsTest : public SelectedCameraFixture
{
protected:
    void TearDown() override
    {
        qDeleteAll(records);
        records.clear();
        SelectedCameraFixture::TearDown();
    }

    std::vector<std::string> ListedNames()
    {
        qDeleteAll(records);
        records.clear();
        controller->GetCorrectionSets(&records);
        std::vector<std::string> names;
        for (CorrectionSetData* record : records)
            names.push_back(record->getName());
        return names;
    }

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
        succeeded = true;
        return controller->WriteCorrectionSet(set, metadata, &model, &succeeded);
    }

    // Calls of the camera's SDK log from the first of the operation on, as "target:feature.operation".
    std::vector<std::string> Road()
    {
        std::vector<std::string> road;
        for (const CallRecord& call : GetCallLog())
        {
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

    QList<CorrectionSetData*> records;
};

class FamilyCorrectionSetsTest : public CorrectionSetsTest, public ::testing::WithParamInterface<Family>
{
protected:
    void SetUp() override
    {
        CorrectionSetsTest::SetUp();
        Open(FamilyProfile(GetParam().kind, "FAMILY"));
    }
};

TEST_P(FamilyCorrectionSetsTest, ListingGivesEverySetWithItsFlagsAndTheSensorSize)
{
    EXPECT_EQ(0, controller->getSensorWidth());
    EXPECT_EQ(GetParam().sets, ListedNames());
    EXPECT_EQ(128, controller->getSensorWidth());
    EXPECT_EQ(96, controller->getSensorHeight());
    for (std::size_t i = 0; i < GetParam().sets.size(); ++i)
        EXPECT_EQ(GetParam().writable[i], records[int(i)]->IsWritable()) << GetParam().sets[i];
    EXPECT_TRUE(controller->IfCameraSupportDpc());
    std::vector<int> codes{42};
    controller->GetAvaiableDefects(codes);
    std::vector<int> expected{42};
    expected.insert(expected.end(), GetParam().codes.begin(), GetParam().codes.end());
    EXPECT_EQ(expected, codes);
    EXPECT_TRUE(log->Of("ErrorSignal").isEmpty()) << log->Entries().join("\n").toStdString();
}

TEST_P(FamilyCorrectionSetsTest, UploadRoadPausesTheStreamWritesAndReadsBack)
{
    controller->StartStopAcquisition();
    ASSERT_TRUE(controller->GetIfStreaming());
    TreeModel model;
    model.addDefectItem(5, 6, 1, 1, DefectCodes::SINGLE_PIXEL, 0);
    model.addDefectItem(-1, -1, -1, -1, DefectCodes::CLUSTER, 0);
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
    const auto isCorrectionCall = [](const std::string& call) {
        return call.rfind("camera:", 0) != 0 && call.rfind("Acquisition", 0) != 0 && call.rfind("Width", 0) != 0 &&
               call.rfind("Height", 0) != 0 && call.rfind("PixelFormat", 0) != 0 && call.rfind("Gamma", 0) != 0 &&
               call.rfind("Gain", 0) != 0 && call.rfind("Exposure", 0) != 0 && call.rfind("BlackLevel", 0) != 0 &&
               call.rfind("GVSP", 0) != 0;
    };
    const auto firstCorrection = std::find_if(road.begin(), road.end(), isCorrectionCall);
    const auto lastCorrection = std::find_if(road.rbegin(), road.rend(), isCorrectionCall).base();
    EXPECT_LT(stop - road.begin(), firstCorrection - road.begin()) << "the stream stops before the camera work";
    EXPECT_GE(start - road.begin(), lastCorrection - road.begin()) << "and starts again after it";

    bool read = false;
    EXPECT_EQ(Describe(readBack), Describe(controller->ReadCorrectionSet(QString::fromStdString(GetParam().targetSet),
                                                                         nullptr, &read)));
    EXPECT_TRUE(read);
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
    std::vector<std::string> described = Describe(readBack);
    std::sort(described.begin(), described.end());
    std::vector<std::string> expected = {Describe(new QRV::DPC::PixelDefect(0, 7)),
                                         Describe(new QRV::DPC::PixelDefect(9, 0))};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, described);

    TreeModel listed;
    listed.setupModelData(readBack, controller->getSensorWidth(), controller->getSensorHeight());
    std::vector<std::pair<int, int>> pixels;
    for (const DefectInfo& entry : listed.getDefectList())
        pixels.emplace_back(entry.x, entry.y);
    std::sort(pixels.begin(), pixels.end());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 7}, {9, 0}}), pixels);
}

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
        const bool listed = std::find(GetParam().sets.begin(), GetParam().sets.end(), name) != GetParam().sets.end();
        EXPECT_EQ(QStringList({listed ? "ErrorSignal(Factory set can't be overwritten!)"
                                      : "ErrorSignal(Correction set \"" + QString::fromStdString(name) +
                                            "\" was not found in the camera)"}),
                  log->Take());
    }
    if (GetParam().factorySet != GetParam().targetSet && GetParam().factorySet != "Factory" &&
        GetParam().factorySet != "Preset")
    {
        EXPECT_TRUE(Write(GetParam().factorySet, model, succeeded).empty());
        EXPECT_FALSE(succeeded);
        EXPECT_EQ(QStringList({"ErrorSignal(Correction set is not writable)"}), log->Take());
    }
    ListedNames();
    EXPECT_FALSE(Record(GetParam().factorySet)->IsEmpty()) << "the factory list is still there";
}

TEST_P(FamilyCorrectionSetsTest, CorrectionToggleReturnsToItsStateAfterTwoCalls)
{
    const std::string set = GetParam().targetSet;
    ListedNames();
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
        controller->SetDefaultCorrectionSet(GetParam().sets.back());
        EXPECT_EQ(GetParam().sets.back(), controller->GetDefaultCorrectionSet());
    }
    else
    {
        EXPECT_THROW(controller->SetDefaultCorrectionSet(GetParam().targetSet), QRV::System::Exception);
    }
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
            ClearFaults();
            Fault fault;
            fault.target = target;
            fault.cameraId = cameraId;
            fault.mode = FaultMode::OnNthCall;
            fault.nthCall = unsigned(n);
            fault.code = LmrErrorInternalFault;
            InjectFault(fault);
            log->Take();
            const DefectList result = Write(GetParam().targetSet, model, succeeded);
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
    EXPECT_GT(failures, 0);
}

// On this family the selected set is the one the camera corrects with: listing, reading or uploading
// another set must not switch the correction over to it.
TEST_F(CorrectionSetsTest, ListingReadingAndUploadingKeepTheTuvoUCorrectionOnTheSetThatIsOn)
{
    Open(FamilyProfile(CameraKind::TuvoU, "TUVO"));
    TreeModel model;
    model.addDefectItem(5, 6, 1, 1, DefectCodes::SINGLE_PIXEL, 0);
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
        controller->SetDpcState("Factory", true);
        ASSERT_EQ("Factory", TextValue("CorrectionSetSelector"));
        ASSERT_EQ("On", TextValue("CorrectionMode"));
        step.second();
        EXPECT_EQ("Factory", TextValue("CorrectionSetSelector"));
        EXPECT_EQ("On", TextValue("CorrectionMode"));
        ListedNames();
        EXPECT_TRUE(Record("Factory")->GetIfDpcOn());
        EXPECT_FALSE(Record("User")->GetIfDpcOn());
    }
    EXPECT_EQ(QStringList({"Factory"}), controller->GetEnabledCorrectionSets());
    EXPECT_TRUE(log->Of("ErrorSignal").isEmpty()) << log->Entries().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyCorrectionSetsTest, ::testing::ValuesIn(Families()),
                         [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.label); });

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
    EXPECT_EQ(6, log->Entries().count("ErrorSignal(Camera or DPC is not supported)"))
        << log->Entries().join("\n").toStdString();
}

TEST_F(CorrectionSetsTest, ChecksAndNullArgumentsDoNothing)
{
    Open(FamilyProfile(CameraKind::Orbeno, "ORB"));
    controller->StartStopAcquisition();
    ClearCallLog();
    controller->GetCorrectionSets(nullptr);
    const std::vector<std::string> road = Road();
    EXPECT_EQ(road.end(), std::find(road.begin(), road.end(), "camera:StopContinuousImageAcquisition"))
        << "not even a pause";
    ClearCallLog();
    EXPECT_EQ(std::vector<std::string>({"Preset", "User"}), ListedNames());
    const std::vector<std::string> listing = Road();
    const auto stop = std::find(listing.begin(), listing.end(), "camera:StopContinuousImageAcquisition");
    EXPECT_NE(listing.end(), stop) << "the listing pauses the stream";
    EXPECT_NE(listing.end(), std::find(stop, listing.end(), "camera:StartContinuousImageAcquisition"));
    EXPECT_TRUE(controller->GetIfStreaming());
    bool succeeded = true;
    controller->WriteCorrectionSet("User", {}, nullptr, &succeeded);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(QStringList({"ErrorSignal(There is no defect list to write)"}), log->Of("ErrorSignal"));
    EXPECT_TRUE(controller->GetIfStreaming());
    controller->StartStopAcquisition();

    controller->SetNewIndex(-1, QString());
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
    model.addDefectItem(200, 6, 1, 1, DefectCodes::SINGLE_PIXEL, 0);
    bool succeeded = true;
    EXPECT_TRUE(Write("DPC_User_1", model, succeeded).empty()) << "outside the 128 x 96 sensor";
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(QStringList({"ErrorSignal(Not enough memory in the camera)"}), log->Take());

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
    EXPECT_TRUE(errors.first().startsWith("ErrorSignal(Error with saving pixels\n")) << errors.first().toStdString();
    EXPECT_EQ(Describe(controller->ReadCorrectionSet("DPC_User_2", nullptr)), Describe(readBack))
        << "what the camera holds after the failed write";
}

TEST_F(CorrectionSetsTest, RecordsBecomeSensorDefectsByKindInTheAdaptersOrder)
{
    Create();
    const QVector<DefectInfo> records = {
        DefectInfo(0, 5, 640, 1, DefectCodes::ROW, 0, -1),         DefectInfo(1, 2, 1, 1, DefectCodes::SINGLE_PIXEL, 0, -1),
        DefectInfo(0, 3, 4, 1, DefectCodes::PIXEL_ROW, 0, -1),     DefectInfo(7, 1, 1, 3, DefectCodes::PIXEL_COLUMN, 0, -1),
        DefectInfo(-1, -1, -1, -1, -1, -1, -1),                    DefectInfo(-4, 2, 1, 1, DefectCodes::SINGLE_PIXEL, 0, -1),
        DefectInfo(2, -3, 5, 1, DefectCodes::PIXEL_ROW, 0, -1)};
    const std::vector<SensorDefectType> kinds = {SensorDefectType::Pixel, SensorDefectType::Row,
                                                 SensorDefectType::PixelRow, SensorDefectType::Cluster};
    const DefectList defects = controller->SetNewSensorDefects(kinds, records);
    EXPECT_EQ(std::vector<std::string>({Describe(new QRV::DPC::PixelDefect(1, 2)), Describe(new QRV::DPC::RowDefect(5)),
                                        Describe(new QRV::DPC::PixelRowDefect(0, 3, 4))}),
              Describe(defects))
        << "the pixel column kind is not listed; negative fields are skipped";
    EXPECT_EQ(defects.size(), defects.capacity());
}

TEST_F(CorrectionSetsTest, WideRunsBecomeOneDefectPerColumnOrRowTheyCover)
{
    Create();
    const QVector<DefectInfo> records = {DefectInfo(10, 5, 3, 4, DefectCodes::PIXEL_COLUMN, 0, -1),
                                         DefectInfo(2, 7, 6, 2, DefectCodes::PIXEL_ROW, 0, -1),
                                         DefectInfo(20, 0, 2, 96, DefectCodes::COLUMN, 0, -1)};
    const DefectList defects = controller->SetNewSensorDefects(
        {SensorDefectType::PixelColumn, SensorDefectType::PixelRow, SensorDefectType::Column}, records);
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
    const DefectList readBack = Write("User", model, succeeded);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(std::vector<std::string>(
                  {Describe(new QRV::DPC::PixelRowDefect(2, 7, 6)), Describe(new QRV::DPC::PixelRowDefect(2, 8, 6))}),
              Describe(readBack));
}

} // namespace
