#include "ControllerOpsTestSupport.h"
#include "QStringPrinter.h"

#include "Source/DefectInfo.h"

#include "DefectPixelAbstractionLayer/Source/SensorDefectType.h"
#include "QRVTools/src/Exception.h"

#include <LmrApi/Virtual/DefaultCameras.h>
#include <LmrApi/Virtual/VirtualCameras.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <string>
#include <vector>

using namespace LmrApi;
using namespace LmrApi::Virtual;
using ControllerTest::SelectedCameraFixture;
using ControllerTest::SmallFamilyCamera;

namespace {

class CorrectionStateTest : public SelectedCameraFixture
{
protected:
    // Writes of this camera's features from the log's start, as "feature=value", leaving out the selector that
    // every correction operation of the family points at correction first, and the "Off" of the automatic set
    // choice that every adapter of the Quorral Pro family writes when it is made.
    std::vector<std::string> CorrectionWrites() const
    {
        std::vector<std::string> writes;
        for (const CallRecord& call : GetCallLog())
        {
            if (call.cameraId != cameraId)
                continue;
            if (call.target == CallTarget::Memory && call.operation == "WriteMemory")
                writes.push_back("memory");
            if (call.target == CallTarget::Feature && call.operation == "SetValue" &&
                call.feature != "CorrectionSelector" && !IsSetChoiceTakenOver(call))
                writes.push_back(call.feature + "=" + call.argument);
        }
        return writes;
    }

    static bool IsSetChoiceTakenOver(const CallRecord& call)
    {
        return call.feature == "DPCDatasetAuto" && call.argument == "0";
    }
};

struct NoChange
{
    const char* label;
    CameraKind kind;
    const char* onBefore; // the set switched on first, or empty
    const char* asked;
    bool on;
};

void PrintTo(const NoChange& c, std::ostream* out)
{
    *out << c.label;
}

class NoChangeTest : public CorrectionStateTest, public ::testing::WithParamInterface<NoChange>
{
};

// A switch to the state the set already has writes nothing: on a family where "off" selects the set first,
// a write would switch off the set that is on.
TEST_P(NoChangeTest, WritesNothingAndLeavesTheSetThatIsOn)
{
    const NoChange& c = GetParam();
    Open(SmallFamilyCamera(c.kind, "FAMILY"));
    if (*c.onBefore)
        controller->SetDpcState(c.onBefore, true);
    bool known = false;
    const QStringList before = controller->GetEnabledCorrectionSets(&known);
    ASSERT_TRUE(known);
    ASSERT_EQ(before, *c.onBefore ? QStringList{c.onBefore} : QStringList());
    ASSERT_EQ(before.contains(c.asked), c.on) << "the camera is already in the asked state";

    ClearCallLog();
    controller->SetDpcState(c.asked, c.on);
    EXPECT_EQ(CorrectionWrites(), std::vector<std::string>());
    EXPECT_EQ(controller->GetEnabledCorrectionSets(&known), before);
    EXPECT_TRUE(known);
    EXPECT_TRUE(log->Of("ErrorSignal").isEmpty()) << log->Entries().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Families, NoChangeTest,
    ::testing::Values(NoChange{"OrbenoOffWhileTheOtherIsOn", CameraKind::Orbeno, "User", "Preset", false},
                      NoChange{"OrbenoOnWhileOn", CameraKind::Orbeno, "User", "User", true},
                      NoChange{"OrbenoOffWhileNothingIsOn", CameraKind::Orbeno, "", "User", false},
                      NoChange{"TuvoUOffWhileTheOtherIsOn", CameraKind::TuvoU, "Factory", "User", false},
                      NoChange{"TuvoUOnWhileOn", CameraKind::TuvoU, "Factory", "Factory", true},
                      NoChange{"QuorralProOffWhileAnotherIsOn", CameraKind::QuorralPro, "DPC_User_1", "DPC_User_2",
                               false},
                      NoChange{"QuorralProOnWhileOn", CameraKind::QuorralPro, "DPC_User_1", "DPC_User_1", true},
                      NoChange{"MaskingTableOnWhileOn", CameraKind::DefectMaskingGigE, "DefectMaskingTable",
                               "DefectMaskingTable", true},
                      NoChange{"MaskingTableOffWhileOff", CameraKind::DefectMaskingGigE, "", "DefectMaskingTable",
                               false}),
    [](const ::testing::TestParamInfo<NoChange>& info) { return std::string(info.param.label); });

// A switch-off for the detection that fails after it switched a set off still names that set: it is off on the
// camera, and the operator is told so beside the failure.
TEST_F(CorrectionStateTest, ASwitchOffThatFailsPartwayNamesTheSetsItSwitchedOff)
{
    Open(SmallFamilyCamera(CameraKind::QuorralPro, "QUORRAL"));
    // The sets are visited in the camera's order; the second of three is on, so the third is asked after it.
    const std::string on = "DPC_User_1";
    controller->SetDpcState(QString::fromStdString(on), true);
    ClearCallLog();
    bool known = false;
    ASSERT_EQ(controller->SwitchOffCorrectionSets(&known), QStringList{QString::fromStdString(on)});
    ASSERT_TRUE(known);

    // Besides the automatic set choice's Off, which each adapter writes when it is made, the family writes
    // nothing else on this road: the first other write is the switch-off. The first feature call after it, and
    // how many calls of its kind the road made until then.
    const std::vector<CallRecord> calls = GetCallLog();
    std::size_t written = calls.size();
    for (std::size_t i = 0; i < calls.size() && written == calls.size(); ++i)
        if (calls[i].cameraId == cameraId && calls[i].target == CallTarget::Feature &&
            calls[i].operation == "SetValue" && !IsSetChoiceTakenOver(calls[i]))
            written = i;
    ASSERT_LT(written, calls.size());
    std::size_t next = written + 1;
    while (next < calls.size() && (calls[next].cameraId != cameraId || calls[next].target != CallTarget::Feature))
        ++next;
    ASSERT_LT(next, calls.size()) << "the road asks the camera again after the switch-off";
    unsigned nth = 0;
    for (std::size_t i = 0; i <= next; ++i)
        nth += calls[i].cameraId == cameraId && calls[i].target == CallTarget::Feature &&
               calls[i].feature == calls[next].feature && calls[i].operation == calls[next].operation;

    controller->SetDpcState(QString::fromStdString(on), true);
    ASSERT_EQ(controller->GetEnabledCorrectionSets(), QStringList{QString::fromStdString(on)});
    log->Take();
    Fault fault = Fault::OnFeature(calls[next].feature, calls[next].operation, LmrErrorInternalFault,
                                   FaultMode::OnNthCall, nth);
    fault.cameraId = cameraId;
    InjectFault(fault);
    EXPECT_EQ(controller->SwitchOffCorrectionSets(&known), QStringList{QString::fromStdString(on)});
    EXPECT_FALSE(known);
    ClearFaults();
    EXPECT_EQ(log->Of("ErrorSignal").size(), 1) << log->Entries().join("\n").toStdString();
    EXPECT_TRUE(controller->GetEnabledCorrectionSets(&known).isEmpty()) << "the set is off on the camera";
    EXPECT_TRUE(known);
}

// The refusals of a record that cannot reach the camera are given in the installed language.
TEST_F(CorrectionStateTest, RefusalsOfARecordAreTranslated)
{
    Create();
    QTranslator german;
    ASSERT_TRUE(german.load(":/translations/translations/german.qm"));
    ASSERT_TRUE(QCoreApplication::installTranslator(&german));
    const std::vector<QRV::DPC::SensorDefectType> kinds = {QRV::DPC::SensorDefectType::Pixel};
    std::vector<std::string> messages;
    for (const DefectInfo& record :
         {DefectInfo(2, -3, 5, 1, DefectCodes::PIXEL_ROW, 0, -1), DefectInfo(4, 5, 1, 1, 9, 0, -1)})
    {
        try
        {
            controller->SetNewSensorDefects(kinds, {record}, 128, 96);
        }
        catch (const QRV::System::Exception& error)
        {
            messages.push_back(error.GetMessage());
        }
    }
    QCoreApplication::removeTranslator(&german);
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Der Defekt (Pixelzeile) bei x 2, y -3 (5 x 1) liegt au\xc3\x9f"
                            "erhalb des Sensors von 128 x 96 pixels.",
                            "Der Defekt bei x 4, y 5 hat den unbekannten Code 9."}));
}

} // namespace
