#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/AutomaticDetectorDialog.h"
#include "Source/CorrectionListWidget.h"
#include "Source/LoaderDialog.h"
#include "Source/RightPanel.h"
#include "Source/SaveAsXmlImpl.h"
#include "Source/TreeModel.h"

#include "DefectPixelAbstractionLayer/Source/DpcAdapterManager.h"
#include "DefectPixelAbstractionLayer/Source/LmrCamera.h"
#include "QRVTools/src/Exception.h"

#include "tests/support/ModalDialogHelper.h"
#include "tests/Source/QStringPrinter.h"

#include <LmrApi/LmrSystem.h>
#include <LmrApi/Virtual/CameraSettings.h>
#include <LmrApi/Virtual/DefaultCameras.h>
#include <LmrApi/Virtual/Device.h>
#include <LmrApi/Virtual/Fault.h>
#include <LmrApi/Virtual/TestControl.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace WindowRoad;

namespace {

using Entry = std::tuple<int, int, int, int, int>;
using Names = std::vector<std::string>;

std::vector<Entry> Entries(const QVector<DefectInfo>& list)
{
    std::vector<Entry> entries;
    for (const DefectInfo& d : list)
        entries.emplace_back(d.x, d.y, d.width, d.height, d.type);
    return entries;
}

// What the operator sees of the correction-set panel's state, all in one value so that a road compares it whole.
struct PanelState
{
    QString selected;      // the set the panel would upload into
    QString header;        // the selected set's name over the list
    QString active;
    QString defaultSet;
    QStringList listed;    // the sets of both groups, preset group first
    std::vector<bool> indicators;
    std::vector<bool> radios;

    bool operator==(const PanelState& other) const
    {
        return std::tie(selected, header, active, defaultSet, listed, indicators, radios) ==
               std::tie(other.selected, other.header, other.active, other.defaultSet, other.listed, other.indicators,
                        other.radios);
    }
};

void PrintTo(const PanelState& s, std::ostream* out)
{
    *out << "selected " << s.selected.toStdString() << ", header '" << s.header.toStdString() << "', active "
         << s.active.toStdString() << ", default " << s.defaultSet.toStdString() << ", sets "
         << s.listed.join(",").toStdString() << ", indicators";
    for (bool on : s.indicators)
        *out << " " << on;
    *out << ", radios";
    for (bool on : s.radios)
        *out << " " << on;
}

class CorrectionPanelStateTest : public WindowRoadTest
{
protected:
    RightPanel* Panel() { return Access().CorrectionPanel(); }

    QString Label(const char* name)
    {
        auto* label = Panel()->findChild<QLabel*>(name);
        EXPECT_NE(label, nullptr) << name;
        return label ? label->text() : QString();
    }

    std::vector<CorrectionListWidget*> Groups()
    {
        return {Panel()->findChild<CorrectionListWidget*>("presetWidget"),
                Panel()->findChild<CorrectionListWidget*>("userWidget")};
    }

    PanelState State()
    {
        PanelState state{Panel()->GetCurrentRow(), Label("labelPixelListCorrectionSet"), Label("activeSetValueLabel"),
                         Label("defaultSetValueLabel"), {}, {}, {}};
        for (CorrectionListWidget* group : Groups())
        {
            for (int i = 0; i < group->GetComboBox()->count(); ++i)
                state.listed << group->GetComboBox()->itemData(i).toString();
            state.indicators.push_back(group->isDpcEnabled());
            state.radios.push_back(qobject_cast<QRadioButton*>(group->GetDefaultSetButton())->isChecked());
        }
        return state;
    }

    // The state of a freshly opened panel whose camera lists no set.
    static PanelState NothingListed()
    {
        return {"[No Set]", "", "None", "Not available", {}, {false, false}, {false, false}};
    }

    void Mark(int x, int y)
    {
        QPointF point(x, y);
        window->SetPressedPoint(point, 1, 1, 0);
    }

    // Marks the pixels and uploads them into the chosen set as the operator does, then chooses the set again
    // so that the panel offers its correction switch.
    void StoreMarks(const CorrectionCamera& camera, const std::vector<QPoint>& marks)
    {
        ChooseSet(camera.targetSet);
        for (const QPoint& p : marks)
            Mark(p.x(), p.y());
        const bool withMetadata = Access().Controller()->IsTemperatureControlAvailable();
        ModalDialogHelper dialogs(60000);
        dialogs.clickButton(withMetadata ? "buttonOK" : "confirmButton");
        if (camera.restartNote)
            dialogs.clickButton("exitButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return dialogs.handled() == (camera.restartNote ? 2 : 1); }, 60000));
        ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
        ChooseSet(camera.targetSet);
    }

    // The operator's click on the correction switch of the chosen set.
    void ClickDpc(const std::string& set)
    {
        CorrectionListWidget* group = GroupOf(set);
        ASSERT_NE(group, nullptr) << set;
        ASSERT_EQ(Panel()->GetCurrentRow().toStdString(), set);
        ASSERT_TRUE(group->GetDpcEnableButton()->isEnabled());
        QTest::mouseClick(group->GetDpcEnableButton(), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
    }

    AutomaticDetectorDialog* OpenDetection()
    {
        QTest::mouseClick(PanelButton("automaticDetectionButton"), Qt::LeftButton);
        AutomaticDetectorDialog* dialog = Access().DetectionDialog();
        EXPECT_TRUE(dialog && dialog->isVisible());
        return dialog;
    }

    static QString Warning(AutomaticDetectorDialog* dialog)
    {
        return dialog->findChild<QLabel*>("warningLabel")->text();
    }

    static void CloseDetection(AutomaticDetectorDialog* dialog)
    {
        QTest::mouseClick(dialog->findChild<QPushButton*>("exitButton"), Qt::LeftButton);
    }

    // Asks the camera past the application; a camera the application has closed is opened for the question.
    template <typename Result>
    static Result AskCamera(const std::string& id,
                            const std::function<Result(const boost::shared_ptr<QRV::DPC::DpcAdapter>&)>& ask)
    {
        LmrApi::CameraPtr camera;
        EXPECT_EQ(LmrApi::LmrSystem::GetInstance().GetCameraByID(id, camera), LmrErrorSuccess);
        if (!camera)
            return Result();
        const bool opened = camera->Open(LmrAccessModeFull) == LmrErrorSuccess;
        const boost::shared_ptr<QRV::DPC::CameraAbstraction> wrapper(new QRV::DPC::LmrCamera(camera));
        EXPECT_TRUE(QRV::DPC::DpcAdapterManager::IsCompatible(wrapper));
        const auto adapter = QRV::DPC::DpcAdapterManager::GetCompatibleDpcAdapter(wrapper);
        Result result = adapter ? ask(adapter) : Result();
        if (opened)
            camera->Close();
        return result;
    }

    // The sets on which the camera itself says it corrects.
    static Names SetsReportedOn(const std::string& id)
    {
        return AskCamera<Names>(id, [](const boost::shared_ptr<QRV::DPC::DpcAdapter>& adapter) {
            Names on;
            for (const auto& set : adapter->GetAvailableCorrectionSets())
                if (adapter->IsCorrectionSetEnabled(set))
                    on.push_back(set->getName());
            return on;
        });
    }

    // Switches a set's correction off on the camera, past the application (as another tool would).
    static void SwitchOffPastTheApplication(const std::string& id, const std::string& name)
    {
        AskCamera<bool>(id, [&](const boost::shared_ptr<QRV::DPC::DpcAdapter>& adapter) {
            for (const auto& set : adapter->GetAvailableCorrectionSets())
                if (set->getName() == name)
                    adapter->SetCorrectionSetEnabled(set, false);
            return true;
        });
    }

    static QString DefaultReportedBy(const std::string& id)
    {
        return AskCamera<QString>(id, [](const boost::shared_ptr<QRV::DPC::DpcAdapter>& adapter) {
            try
            {
                const QString name = QString::fromStdString(adapter->GetDefaultCorrectionSet()->getName());
                return name.isEmpty() ? QString("Not available") : name;
            }
            catch (const QRV::System::Exception&)
            {
                return QString("Not available");
            }
        });
    }

    // What the camera holds in a set, read past the application.
    static std::vector<Entry> HeldByCamera(const std::string& id, const std::string& name)
    {
        return AskCamera<std::vector<Entry>>(id, [&](const boost::shared_ptr<QRV::DPC::DpcAdapter>& adapter) {
            TreeModel scratch;
            for (const auto& set : adapter->GetAvailableCorrectionSets())
                if (set->getName() == name)
                    scratch.setupModelData(adapter->ReadCorrectionSet(set), adapter->GetSensorWidth(),
                                           adapter->GetSensorHeight());
            return Entries(scratch.getDefectList());
        });
    }
};

// A set switched on at the first camera is no business of the second: its panel names no active set, and the
// detection switches nothing on and names no set. The detection then switches off exactly what this camera has on.
TEST_F(CorrectionPanelStateTest, DetectionOnTheSecondCameraSwitchesNothingOfTheFirstOn)
{
    const CorrectionCamera orbeno = CameraNamed("Orbeno");
    const CorrectionCamera tuvo = CameraNamed("TuvoU");
    PickCamera(orbeno.id);
    StoreMarks(orbeno, {QPoint(10, 10), QPoint(20, 24)});
    ClickDpc(orbeno.targetSet);
    ASSERT_EQ(SetsReportedOn(orbeno.id), Names{"User"});
    ASSERT_EQ(Label("activeSetValueLabel"), "User");

    PickCamera(tuvo.id);
    EXPECT_EQ(Label("activeSetValueLabel"), QString("None"));
    EXPECT_EQ(Panel()->GetCurrentRow(), QString("[No Set]"));
    ASSERT_TRUE(SetsReportedOn(tuvo.id).empty());
    LmrApi::Virtual::ClearCallLog();
    {
        MessageRecorder messages;
        AutomaticDetectorDialog* dialog = OpenDetection();
        ASSERT_NE(dialog, nullptr);
        Grab("detection with nothing on", dialog);
        const QString warning = Warning(dialog);
        EXPECT_TRUE(warning.startsWith("No Correction Set is switched on")) << warning.toStdString();
        EXPECT_FALSE(warning.contains("User") || warning.contains("[No Set]")) << warning.toStdString();
        CloseDetection(dialog);
        EXPECT_TRUE(messages.Messages().empty());
    }
    EXPECT_TRUE(SetsReportedOn(tuvo.id).empty());
    const auto log = LmrApi::Virtual::GetCallLog();
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [&](const LmrApi::Virtual::CallRecord& call) {
        return call.cameraId == tuvo.id && call.feature == "CorrectionMode" && call.operation == "SetValue" &&
               call.argument == "On";
    }));

    StoreMarks(tuvo, {QPoint(30, 30)});
    ClickDpc(tuvo.targetSet);
    ASSERT_EQ(SetsReportedOn(tuvo.id), Names{"User"});
    AutomaticDetectorDialog* dialog = OpenDetection();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Warning(dialog).startsWith("Switch off Correction Set 'User'...")) << Warning(dialog).toStdString();
    EXPECT_TRUE(SetsReportedOn(tuvo.id).empty());
    EXPECT_EQ(Label("activeSetValueLabel"), QString("None"));
    EXPECT_FALSE(GroupOf(tuvo.targetSet)->isDpcEnabled());
    CloseDetection(dialog);
}

// On the Tuvo U the set that is selected is the one the camera corrects with: choosing another camera and
// coming back lists the sets again, and choosing the user set reads it, and neither may switch the factory
// correction off. Judged by the camera's own features and by its live image.
TEST_F(CorrectionPanelStateTest, ListingAndReadingTheTuvoUSetsKeepTheFactoryCorrectionOn)
{
    const CorrectionCamera orbeno = CameraNamed("Orbeno");
    const CorrectionCamera tuvo = CameraNamed("TuvoU");
    const LmrApi::Virtual::DevicePtr device = LmrApi::Virtual::GetDevice(tuvo.id);
    const LmrApi::Virtual::SensorDescription& sensor = device->GetProfile().sensor;
    const std::vector<LmrApi::Virtual::SensorPixel> factory = sensor.DefectivePixels(sensor.width, sensor.height);
    ASSERT_FALSE(factory.empty());
    // How many factory defects the camera's correction leaves in a frame where only they are bright.
    const auto factoryLeft = [&] {
        std::vector<std::uint8_t> frame(std::size_t(sensor.width) * sensor.height, 40);
        for (const LmrApi::Virtual::SensorPixel& p : factory)
            frame[std::size_t(p.y) * sensor.width + p.x] = 255;
        device->CorrectFrame(frame.data(), frame.size(), sensor.width, sensor.height, LmrPixelFormatMono8);
        return std::count_if(factory.begin(), factory.end(), [&](const LmrApi::Virtual::SensorPixel& p) {
            return frame[std::size_t(p.y) * sensor.width + p.x] == 255;
        });
    };
    const auto cameraFeature = [&](const char* name) {
        std::string value;
        device->Features().GetEnum(name, value);
        return value;
    };

    PickCamera(tuvo.id);
    ASSERT_EQ(factoryLeft(), std::ptrdiff_t(factory.size())) << "the camera starts uncorrected";
    ChooseSet("Factory");
    ClickDpc("Factory");
    // The panel lists the sets again after the switch: that alone must not move the correction.
    EXPECT_EQ(cameraFeature("CorrectionSetSelector"), "Factory");
    EXPECT_EQ(cameraFeature("CorrectionMode"), "On");
    EXPECT_EQ(factoryLeft(), 0) << "the switch did not correct the factory defects";

    PickCamera(orbeno.id);
    PickCamera(tuvo.id);
    ChooseSet(tuvo.targetSet);
    Grab("user set chosen after the factory set was switched on");
    EXPECT_EQ(cameraFeature("CorrectionSetSelector"), "Factory");
    EXPECT_EQ(cameraFeature("CorrectionMode"), "On");
    EXPECT_EQ(factoryLeft(), 0) << "the factory defects are back";
    EXPECT_EQ(Label("activeSetValueLabel"), QString("Factory"));
    EXPECT_EQ(SetsReportedOn(tuvo.id), Names{"Factory"});
}

// The masking table's set is unknown to the Quorral Pro: nothing of it is shown, named or looked for there. A set
// the camera has switched off meanwhile stays off, both for the correction switch and for the detection.
TEST_F(CorrectionPanelStateTest, MaskingTableThenQuorralProNamesNothingOfTheTable)
{
    const CorrectionCamera table = CameraNamed("DefectMaskingGigE");
    const CorrectionCamera quorral = CameraNamed("QuorralPro");
    PickCamera(table.id);
    StoreMarks(table, {QPoint(10, 10)});
    ClickDpc(table.targetSet);
    ASSERT_EQ(SetsReportedOn(table.id), Names{table.targetSet});

    PickCamera(quorral.id);
    const PanelState opened = State();
    EXPECT_FALSE(opened.listed.contains(QString::fromStdString(table.targetSet)));
    EXPECT_EQ(opened.active, QString("None"));
    EXPECT_EQ(opened.defaultSet, DefaultReportedBy(quorral.id));
    {
        MessageRecorder messages;
        AutomaticDetectorDialog* dialog = OpenDetection();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(Warning(dialog).contains(QString::fromStdString(table.targetSet))) << Warning(dialog).toStdString();
        CloseDetection(dialog);
        for (const auto& message : messages.Messages())
            ADD_FAILURE() << message.title.toStdString() << ": " << message.text.toStdString();
    }
    EXPECT_TRUE(SetsReportedOn(quorral.id).empty());

    StoreMarks(quorral, {QPoint(40, 40)});
    ClickDpc(quorral.targetSet);
    ASSERT_EQ(SetsReportedOn(quorral.id), Names{quorral.targetSet});
    SwitchOffPastTheApplication(quorral.id, quorral.targetSet);
    ASSERT_TRUE(GroupOf(quorral.targetSet)->isDpcEnabled());

    // The indicator still shows the set on, so the operator asks for off: the camera is off already.
    LmrApi::Virtual::ClearCallLog();
    ClickDpc(quorral.targetSet);
    EXPECT_TRUE(SetsReportedOn(quorral.id).empty());
    EXPECT_FALSE(GroupOf(quorral.targetSet)->isDpcEnabled());
    EXPECT_EQ(Label("activeSetValueLabel"), QString("None"));
    AutomaticDetectorDialog* dialog = OpenDetection();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Warning(dialog).startsWith("No Correction Set is switched on")) << Warning(dialog).toStdString();
    CloseDetection(dialog);
    EXPECT_TRUE(SetsReportedOn(quorral.id).empty());
    EXPECT_EQ(SetsReportedOn(table.id), Names{table.targetSet});
}

// A camera that cannot tell whether it corrects is reported, and the detection claims nothing about its sets.
TEST_F(CorrectionPanelStateTest, UnreadableCorrectionStateIsReportedNotTakenAsOff)
{
    const CorrectionCamera tuvo = CameraNamed("TuvoU");
    PickCamera(tuvo.id);
    LmrApi::Virtual::Fault fault =
        LmrApi::Virtual::Fault::OnFeature("CorrectionMode", "GetValue", LmrErrorInvalidAccess, LmrApi::Virtual::FaultMode::Always);
    fault.cameraId = tuvo.id;
    const int faultId = LmrApi::Virtual::InjectFault(fault);
    LmrApi::Virtual::ClearCallLog();

    MessageRecorder messages;
    AutomaticDetectorDialog* dialog = OpenDetection();
    ASSERT_NE(dialog, nullptr);
    // One failure, one message: every message shown while the detection opened is counted.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages().front().title, "Camera info");
    EXPECT_TRUE(messages.Messages().front().text.contains("CorrectionMode")) << messages.Messages().front().text.toStdString();
    const QString warning = Warning(dialog);
    EXPECT_FALSE(warning.contains("Correction Set")) << warning.toStdString();
    const auto log = LmrApi::Virtual::GetCallLog();
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [&](const LmrApi::Virtual::CallRecord& call) {
        return call.feature == "CorrectionMode" && call.operation == "SetValue";
    }));
    CloseDetection(dialog);
    LmrApi::Virtual::RemoveFault(faultId);
}

struct FailedSwitchOff
{
    const char* label;
    const char* camera;
    const char* feature;
    const char* operation; // GetValue: the camera cannot tell; SetValue: it refuses the switch
};

void PrintTo(const FailedSwitchOff& c, std::ostream* out)
{
    *out << c.label;
}

class FailedSwitchOffTest : public CorrectionPanelStateTest, public ::testing::WithParamInterface<FailedSwitchOff>
{
};

// A set is on and the detection cannot switch it off: the operator hears of it once, the warning claims no
// switch, and the set stays shown on, as the camera still has it.
TEST_P(FailedSwitchOffTest, IsReportedOnceAndTheSetStaysShownOn)
{
    const CorrectionCamera camera = CameraNamed(GetParam().camera);
    PickCamera(camera.id);
    StoreMarks(camera, {QPoint(30, 30)});
    ClickDpc(camera.targetSet);
    ASSERT_EQ(SetsReportedOn(camera.id), Names{camera.targetSet});
    ASSERT_EQ(Label("activeSetValueLabel"), QString::fromStdString(camera.targetSet));

    LmrApi::Virtual::Fault fault = LmrApi::Virtual::Fault::OnFeature(
        GetParam().feature, GetParam().operation, LmrErrorInvalidAccess, LmrApi::Virtual::FaultMode::Always);
    fault.cameraId = camera.id;
    const int faultId = LmrApi::Virtual::InjectFault(fault);
    MessageRecorder messages([this](QWidget* message) { Grab("switch-off failed", message); });
    AutomaticDetectorDialog* dialog = OpenDetection();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages().front().title, "Camera info");
    EXPECT_TRUE(messages.Messages().front().text.contains(GetParam().feature))
        << messages.Messages().front().text.toStdString();
    EXPECT_FALSE(Warning(dialog).contains("Correction Set")) << Warning(dialog).toStdString();
    EXPECT_EQ(Label("activeSetValueLabel"), QString::fromStdString(camera.targetSet));
    EXPECT_TRUE(GroupOf(camera.targetSet)->isDpcEnabled());
    CloseDetection(dialog);
    LmrApi::Virtual::RemoveFault(faultId);
    EXPECT_EQ(SetsReportedOn(camera.id), Names{camera.targetSet});
}

INSTANTIATE_TEST_SUITE_P(Families, FailedSwitchOffTest,
                         ::testing::Values(FailedSwitchOff{"TuvoUUnreadable", "TuvoU", "CorrectionMode", "GetValue"},
                                           FailedSwitchOff{"TuvoURefused", "TuvoU", "CorrectionMode", "SetValue"},
                                           FailedSwitchOff{"OrbenoUnreadable", "Orbeno", "CorrectionMode", "GetValue"},
                                           FailedSwitchOff{"OrbenoRefused", "Orbeno", "CorrectionMode", "SetValue"},
                                           FailedSwitchOff{"QuorralProUnreadable", "QuorralPro", "DPCMode", "GetValue"},
                                           FailedSwitchOff{"QuorralProRefused", "QuorralPro", "DPCMode", "SetValue"}),
                         [](const ::testing::TestParamInfo<FailedSwitchOff>& info) {
                             return std::string(info.param.label);
                         });

struct SecondCamera
{
    const char* label;
    std::string id;
    bool pluggedInAgain; // the Orbeno itself, unplugged and plugged in again
};

void PrintTo(const SecondCamera& c, std::ostream* out)
{
    *out << c.label;
}

class PanelAfterAnotherCameraTest : public CorrectionPanelStateTest, public ::testing::WithParamInterface<SecondCamera>
{
};

// What the Orbeno's panel showed (its sets, the selected and active set, its default, the count) is gone before
// the next camera shows anything: a camera without correction shows nothing, the Orbeno plugged in again shows only
// what it reports itself.
TEST_P(PanelAfterAnotherCameraTest, NothingOfTheOrbenoIsLeft)
{
    const CorrectionCamera orbeno = CameraNamed("Orbeno");
    PickCamera(orbeno.id);
    StoreMarks(orbeno, {QPoint(10, 10), QPoint(20, 24)});
    ClickDpc(orbeno.targetSet);
    const PanelState before = State();
    ASSERT_EQ(before.header, "User");
    ASSERT_EQ(Label("labelNumberOfDefects"), "2 defects");

    const std::string id = GetParam().id;
    if (GetParam().pluggedInAgain)
    {
        MessageRecorder messages;
        LmrApi::Virtual::RemoveCamera(id);
        ASSERT_TRUE(WaitUntil([&] { return messages.Saw("Connection lost"); }));
        ASSERT_EQ(LmrApi::Virtual::AddCamera(LmrApi::Virtual::MakeCamera(LmrApi::Virtual::DefaultCameraSettings()[0])),
                  LmrErrorSuccess);
    }
    PickCamera(id);
    Grab("second camera");
    const PanelState after = State();
    if (GetParam().pluggedInAgain)
    {
        // The camera comes back with its correction off and no set chosen; each group's radio speaks of the set
        // it shows.
        ASSERT_TRUE(SetsReportedOn(id).empty());
        PanelState expected = NothingListed();
        expected.listed = before.listed;
        expected.defaultSet = DefaultReportedBy(id);
        expected.radios.clear();
        for (CorrectionListWidget* group : Groups())
            expected.radios.push_back(group->GetComboBox()->currentData().toString() == expected.defaultSet);
        EXPECT_EQ(after, expected);

        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
        ASSERT_EQ(dialogs.handled(), 1);
        EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "Select a correction set");
    }
    else
    {
        EXPECT_EQ(after, NothingListed());
        EXPECT_FALSE(PanelButton("uploadToCameraButton")->isEnabled());
    }
    EXPECT_EQ(Label("labelNumberOfDefects"), QString("0 defects"));
    EXPECT_FALSE(PanelButton("restoreDefaultSetButton")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(SecondCameras, PanelAfterAnotherCameraTest,
                         ::testing::Values(SecondCamera{"Sirra", "DEV_000F3119D0A3", false},
                                           SecondCamera{"OrbenoPluggedInAgain", "DEV_1AB22C0F41B7", true}),
                         [](const ::testing::TestParamInfo<SecondCamera>& info) { return std::string(info.param.label); });

// Entries marked before any set is chosen, or over another set, go into the set chosen next when the operator
// declines that set's own entries: the panel stays on the set just chosen, its header names it, the list keeps the
// entries, and the upload, which names that set before it writes anything, stores them there. The set the list
// came from stays as it was.
TEST_F(CorrectionPanelStateTest, DeclinedOverwriteKeepsTheNewSetAndTheUploadWritesThere)
{
    struct Road
    {
        CorrectionCamera camera;
        std::string listedFrom; // empty: no set was chosen before the marks
        std::string chosen;
    };
    const Road roads[] = {{CameraNamed("Orbeno"), "", "User"}, {CameraNamed("QuorralPro"), "DPC_User_1", "DPC_User_2"}};
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.camera.label);
        PickCamera(road.camera.id);
        if (!road.listedFrom.empty())
            ChooseSet(road.listedFrom);
        ASSERT_EQ(Panel()->GetCurrentRow().toStdString(), road.listedFrom.empty() ? "[No Set]" : road.listedFrom);
        Access().Tree()->clear();
        Mark(10, 10);
        Mark(12, 14);
        const std::vector<Entry> marked = Entries(List());
        const std::vector<Entry> listedFromBefore =
            road.listedFrom.empty() ? std::vector<Entry>() : HeldByCamera(road.camera.id, road.listedFrom);
        if (road.listedFrom.empty())
        {
            ModalDialogHelper dialogs;
            dialogs.clickButton("confirmButton");
            QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
            ASSERT_EQ(dialogs.handled(), 1);
            EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "Select a correction set");
        }

        CorrectionListWidget* group = GroupOf(road.chosen);
        ASSERT_NE(group, nullptr);
        QComboBox* box = group->GetComboBox();
        const int index = box->findData(QString::fromStdString(road.chosen));
        {
            ModalDialogHelper dialogs;
            dialogs.clickButton("cancelButton");
            box->setCurrentIndex(index);
            emit box->activated(index);
            ASSERT_EQ(dialogs.handled(), 1);
            EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "Are you sure? \nOverwrite current pixel list");
        }
        Grab("declined overwrite");
        EXPECT_EQ(Panel()->GetCurrentRow().toStdString(), road.chosen);
        EXPECT_EQ(Label("labelPixelListCorrectionSet").toStdString(), road.chosen);
        EXPECT_EQ(Entries(List()), marked);
        ASSERT_TRUE(PanelButton("uploadToCameraButton")->isEnabled());

        const bool withMetadata = Access().Controller()->IsTemperatureControlAvailable();
        const QString named = QString::fromStdString(road.chosen);
        ModalDialogHelper dialogs(60000);
        dialogs.clickButton(withMetadata ? "buttonOK" : "confirmButton");
        dialogs.clickButton("exitButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return dialogs.handled() == 2; }, 60000));
        ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
        const QString naming = withMetadata ? dialogs.shown(0).text("headerLabel") : dialogs.shown(0).text("contentLabel");
        EXPECT_TRUE(naming.endsWith(withMetadata ? " : " + named : "'" + named + "'")) << naming.toStdString();
        EXPECT_EQ(HeldByCamera(road.camera.id, road.chosen), marked);
        if (!road.listedFrom.empty())
        {
            EXPECT_EQ(HeldByCamera(road.camera.id, road.listedFrom), listedFromBefore);
        }
    }
}

QString CountText(int count)
{
    return QString("%1 defect%2").arg(count).arg(count == 1 ? "" : "s");
}

// The count over the list and the clear button follow every change of the list, over two cameras: the clear
// button is there whenever the list may be edited and holds something. A set the upload refuses by its name is
// offered as a preset, not for editing.
TEST_F(CorrectionPanelStateTest, CountAndClearButtonFollowEveryChangeOfTheList)
{
    const QString file = workingFolder.filePath("three.xml");
    ASSERT_TRUE(SaveAsXmlImpl(file, {DefectInfo(5, 6, 1, 1, 0, 0, -1), DefectInfo(7, 8, 1, 1, 0, 0, -1),
                                     DefectInfo(9, 3, 1, 1, 0, 0, -1)}));
    const auto confirmed = [](const std::function<void()>& action) {
        ModalDialogHelper dialogs(20000);
        dialogs.clickButton("confirmButton");
        action();
    };
    const auto click = [this](const char* button) { QTest::mouseClick(PanelButton(button), Qt::LeftButton); };

    struct Step
    {
        const char* what;
        std::function<void()> action;
        bool editable;       // the chosen set may be edited
        int expectedCount;   // -1: whatever the camera or the detection gave, but not nothing
    };
    const Step steps[] = {
        {"Tuvo U's factory set", [&] { PickCamera(CameraNamed("TuvoU").id); ChooseSet("Factory"); }, false, -1},
        {"the Orbeno chosen", [&] { PickCamera(CameraNamed("Orbeno").id); }, true, 0},
        {"its preset set", [&] { ChooseSet("Preset"); }, false, -1},
        {"copied", [&] { confirmed([&] { click("copyPixelListButton"); }); }, false, -1},
        {"an empty set", [&] { ChooseSet("User"); }, true, 0},
        {"pasted", [&] { click("pastePixelListButton"); }, true, -1},
        {"one erased", [&] { window->PassDeletingPoint(QPointF(List().front().x, List().front().y)); }, true, -1},
        {"cleared", [&] { confirmed([&] { click("clearListButton"); }); }, true, 0},
        {"loaded from a file",
         [&] {
             ModalDialogHelper dialogs(20000);
             dialogs.pressKey(Qt::Key_Return, [&](QWidget* dialog) {
                 auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                 name->setText(file);
                 name->setFocus();
             });
             QTest::mouseClick(Access().Ui().importButton, Qt::LeftButton);
         },
         true, 3},
        {"cleared again", [&] { confirmed([&] { click("clearListButton"); }); }, true, 0},
        {"pasted again", [&] { click("pastePixelListButton"); }, true, -1},
        {"detected", [&] { RunDetection(); }, true, -1},
        {"the empty set again", [&] { confirmed([&] { ChooseSet("User"); }); }, true, 0},
    };
    int previous = -1;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.action();
        ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
        const int count = List().size();
        if (step.expectedCount >= 0)
        {
            EXPECT_EQ(count, step.expectedCount);
        }
        else
        {
            EXPECT_GT(count, 0);
        }
        EXPECT_EQ(Label("labelNumberOfDefects"), CountText(count));
        EXPECT_EQ(PanelButton("clearListButton")->isEnabled(), step.editable && count > 0);
        EXPECT_EQ(PanelButton("uploadToCameraButton")->isEnabled(), step.editable);
        if (std::string(step.what) == "one erased")
        {
            EXPECT_EQ(count, previous - 1);
        }
        if (std::string(step.what) == "Tuvo U's factory set")
        {
            EXPECT_EQ(GroupOf("Factory"), Groups()[0]) << "the factory set is offered for editing";
        }
        previous = count;
    }
}

}
