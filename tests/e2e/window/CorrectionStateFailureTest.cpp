#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/AutomaticDetectorDialog.h"
#include "Source/CorrectionListWidget.h"
#include "Source/LoaderDialog.h"
#include "Source/RightPanel.h"

#include <LmrApi/Virtual/Device.h>
#include <LmrApi/Virtual/Fault.h>
#include <LmrApi/Virtual/FileStore.h>
#include <LmrApi/Virtual/TestControl.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

using namespace WindowRoad;

namespace {

using LmrApi::Virtual::CallRecord;
using LmrApi::Virtual::CallTarget;

// The correction state of a camera that fails to answer partway: what it did is told, and nothing is guessed.
class CorrectionStateFailureTest : public WindowRoadTest
{
protected:
    QString ActiveLabel() { return Access().CorrectionPanel()->findChild<QLabel*>("activeSetValueLabel")->text(); }

    std::string CameraEnum(const std::string& id, const char* feature)
    {
        std::string value;
        LmrApi::Virtual::GetDevice(id)->Features().GetEnum(feature, value);
        return value;
    }

    void ClickDpc(const std::string& set)
    {
        CorrectionListWidget* group = GroupOf(set);
        ASSERT_NE(group, nullptr) << set;
        ASSERT_EQ(Access().CorrectionPanel()->GetCurrentRow().toStdString(), set);
        QTest::mouseClick(group->GetDpcEnableButton(), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
    }

    // A fault on the camera's first feature call after its last write of the written feature, of the feature that
    // the condition picks, for a road that repeats the calls of the logged one.
    static LmrApi::Virtual::Fault FaultAfterWrite(const std::string& cameraId, const std::vector<CallRecord>& road,
                                                  const std::string& written,
                                                  const std::function<bool(const CallRecord&)>& picked)
    {
        const auto ours = [&](const CallRecord& call) {
            return call.cameraId == cameraId && call.target == CallTarget::Feature;
        };
        std::size_t write = road.size();
        for (std::size_t i = 0; i < road.size(); ++i)
            if (ours(road[i]) && road[i].feature == written && road[i].operation == "SetValue")
                write = i;
        EXPECT_LT(write, road.size()) << "no write of " << written;
        std::size_t next = write + 1;
        while (next < road.size() && !(ours(road[next]) && picked(road[next])))
            ++next;
        EXPECT_LT(next, road.size()) << "the road asks nothing after the write of " << written;
        if (write >= road.size() || next >= road.size())
            return {};
        unsigned nth = 0;
        for (std::size_t i = 0; i <= next; ++i)
            nth += ours(road[i]) && road[i].feature == road[next].feature && road[i].operation == road[next].operation;
        LmrApi::Virtual::Fault fault = LmrApi::Virtual::Fault::OnFeature(
            road[next].feature, road[next].operation, LmrErrorInternalFault, LmrApi::Virtual::FaultMode::OnNthCall, nth);
        fault.cameraId = cameraId;
        return fault;
    }

    AutomaticDetectorDialog* OpenDetection()
    {
        QTest::mouseClick(PanelButton("automaticDetectionButton"), Qt::LeftButton);
        AutomaticDetectorDialog* dialog = Access().DetectionDialog();
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }

    static void CloseDetection(AutomaticDetectorDialog* dialog)
    {
        QTest::mouseClick(dialog->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
    }
};

// The switch is written, and then the camera cannot tell its state: the failure is shown and the panel stays as
// the operator's click left it; it shows no "None" that the camera never said.
TEST_F(CorrectionStateFailureTest, PanelStaysAsItWasWhenTheStateCannotBeReadAfterASwitch)
{
    const CorrectionCamera tuvo = CameraNamed("TuvoU");
    PickCamera(tuvo.id);
    ChooseSet("Factory");
    LmrApi::Virtual::ClearCallLog();
    ClickDpc("Factory");
    ASSERT_EQ(CameraEnum(tuvo.id, "CorrectionMode"), "On");
    ASSERT_EQ(ActiveLabel(), "Factory");
    // The state read after the switch begins with the set selector.
    const LmrApi::Virtual::Fault fault = FaultAfterWrite(
        tuvo.id, LmrApi::Virtual::GetCallLog(), "CorrectionMode",
        [](const CallRecord& call) { return call.feature == "CorrectionSetSelector"; });
    ClickDpc("Factory");
    ASSERT_EQ(CameraEnum(tuvo.id, "CorrectionMode"), "Off");
    ASSERT_EQ(ActiveLabel(), "None");

    const int faultId = LmrApi::Virtual::InjectFault(fault);
    MessageRecorder messages;
    ClickDpc("Factory");
    LmrApi::Virtual::RemoveFault(faultId);
    Grab("state not read after the switch");
    EXPECT_EQ(CameraEnum(tuvo.id, "CorrectionMode"), "On") << "the switch itself was made";
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages().front().title, "Camera info");
    EXPECT_EQ(ActiveLabel(), "Factory");
    EXPECT_TRUE(GroupOf("Factory")->isDpcEnabled());
}

// The detection switches every set off; a switch-off that fails after it switched a set off names that set in
// the warning, beside the message of the failure, and the set is off on the camera; the panel shows the set as
// the camera holds it.
TEST_F(CorrectionStateFailureTest, DetectionWarningNamesTheSetSwitchedOffBeforeTheFailure)
{
    const CorrectionCamera quorral = CameraNamed("QuorralPro");
    const std::string set = quorral.targetSet; // the second of three sets: the third is asked after it
    // The set holds what the third one holds, so that the operator can switch it on in the panel.
    {
        const LmrApi::Virtual::DevicePtr device = LmrApi::Virtual::GetDevice(quorral.id);
        std::lock_guard<std::recursive_mutex> lock(device->Mutex());
        std::vector<std::uint8_t> content;
        ASSERT_EQ(device->Files().GetContent("DPC_User_2", content), LmrErrorSuccess);
        ASSERT_EQ(device->Files().SetContent(set, content), LmrErrorSuccess);
    }
    PickCamera(quorral.id);
    ChooseSet(set);
    const auto switchOn = [&] {
        Access().Controller()->SetDpcState(QString::fromStdString(set), true);
        ASSERT_EQ(CameraEnum(quorral.id, "DPCMode"), "On");
    };
    // Once, so that the camera's settings are read before the logged roads.
    CloseDetection(OpenDetection());
    switchOn();
    LmrApi::Virtual::ClearCallLog();
    AutomaticDetectorDialog* dialog = OpenDetection();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(CameraEnum(quorral.id, "DPCMode"), "Off");
    const QString expected = QString("Switch off Correction Set '%1'...").arg(QString::fromStdString(set));
    ASSERT_TRUE(dialog->findChild<QLabel*>("warningLabel")->text().startsWith(expected));
    // The next set's question begins with the dataset the camera corrects with.
    const LmrApi::Virtual::Fault fault = FaultAfterWrite(
        quorral.id, LmrApi::Virtual::GetCallLog(), "DPCMode",
        [](const CallRecord& call) { return call.feature == "DPCDatasetFileId"; });
    CloseDetection(dialog);

    // Through the panel this time, so that the panel shows the set on before the detection.
    ClickDpc(set);
    ASSERT_EQ(CameraEnum(quorral.id, "DPCMode"), "On");
    ASSERT_TRUE(GroupOf(set)->isDpcEnabled());
    ASSERT_EQ(ActiveLabel().toStdString(), set);
    const int faultId = LmrApi::Virtual::InjectFault(fault);
    MessageRecorder messages;
    dialog = OpenDetection();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !messages.Messages().empty(); }));
    LmrApi::Virtual::RemoveFault(faultId);
    Grab("switch-off failed partway", dialog);
    EXPECT_EQ(messages.Messages().front().title, "Camera info");
    const QString warning = dialog->findChild<QLabel*>("warningLabel")->text();
    EXPECT_TRUE(warning.startsWith(expected)) << warning.toStdString();
    EXPECT_EQ(CameraEnum(quorral.id, "DPCMode"), "Off");
    const bool cameraCorrects = CameraEnum(quorral.id, "DPCMode") == "On";
    EXPECT_EQ(GroupOf(set)->isDpcEnabled(), cameraCorrects);
    EXPECT_EQ(ActiveLabel().toStdString(), cameraCorrects ? set : "None");
    CloseDetection(dialog);
}

}
