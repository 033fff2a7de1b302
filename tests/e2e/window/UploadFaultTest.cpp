#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/CorrectionSetData.h"
#include "Source/LoaderDialog.h"
#include "Source/RightPanel.h"
#include "Source/TreeModel.h"

#include "tests/support/ModalDialogHelper.h"

#include <LmrApi/Virtual/Fault.h>
#include <LmrApi/Virtual/TestControl.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <tuple>

using namespace WindowRoad;

namespace {

using Entry = ListEntry;

class UploadFaultTest : public WindowRoadTest
{
protected:
    // What the camera holds in the set, read as the controller reads it.
    std::vector<Entry> StoredInCamera(const std::string& set)
    {
        TreeModel scratch;
        scratch.setupModelData(Access().Controller()->ReadCorrectionSet(QString::fromStdString(set), nullptr),
                               Access().ImageWidth(), Access().ImageHeight());
        return ListEntries(scratch.getDefectList());
    }

    void FailEveryFileOperation(const std::string& cameraId)
    {
        LmrApi::Virtual::Fault fault = LmrApi::Virtual::Fault::OnFeature(
            "FileOperationExecute", "RunCommand", LmrErrorInternalFault, LmrApi::Virtual::FaultMode::Always);
        fault.cameraId = cameraId;
        LmrApi::Virtual::InjectFault(fault);
    }

    CorrectionSetData* Record(const std::string& set)
    {
        for (CorrectionSetData* record : *Access().CorrectionPanel()->GetCorrectionSetList())
            if (record->getName() == set)
                return record;
        return nullptr;
    }
};

// The camera refuses every file operation while the list is uploaded: the operator sees the camera's error,
// no success note, and keeps the list; the set in the camera is as it was.
TEST_F(UploadFaultTest, FailedUploadShowsTheErrorAndKeepsTheList)
{
    const CorrectionCamera camera = CameraNamed("Orbeno");
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    RunDetection();
    const std::vector<Entry> listed = ListEntries(List());
    ASSERT_FALSE(listed.empty());
    const std::vector<Entry> before = StoredInCamera(camera.targetSet);

    FailEveryFileOperation(camera.id);
    MessageRecorder messages([this](QWidget* message) { Grab("camera error", message); });
    {
        ModalDialogHelper dialogs(20000);
        dialogs.clickButton("confirmButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
    }
    ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
    EXPECT_TRUE(WaitUntil([&] { return messages.Saw("Camera info"); }));
    Grab("upload failed");
    EXPECT_FALSE(messages.Saw("Upload successful"));
    EXPECT_EQ(ListEntries(List()), listed);

    LmrApi::Virtual::ClearFaults();
    EXPECT_EQ(StoredInCamera(camera.targetSet), before);
}

// A set that cannot be read gives the camera's error and no list: the list the operator agreed to replace
// stays as it was rather than being swapped for an empty one.
TEST_F(UploadFaultTest, FailedReadShowsTheErrorAndKeepsTheList)
{
    const CorrectionCamera camera = CameraNamed("Orbeno");
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    RunDetection();
    const std::vector<Entry> listed = ListEntries(List());
    ASSERT_FALSE(listed.empty());

    FailEveryFileOperation(camera.id);
    {
        ModalDialogHelper dialogs(20000);
        dialogs.clickButton("confirmButton");
        dialogs.clickButton("confirmButton");
        ChooseSet("Preset");
        ASSERT_TRUE(WaitUntil([&] { return dialogs.handled() == 2; }));
        EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "Are you sure? \nOverwrite current pixel list");
        EXPECT_EQ(dialogs.shown(1).text("headerLabel"), "Camera info");
        EXPECT_FALSE(dialogs.shown(1).text("contentLabel").isEmpty());
    }
    EXPECT_EQ(ListEntries(List()), listed);
    LmrApi::Virtual::ClearFaults();
}

// On the road with the upload dialog a failed write also takes back what the dialog put on the set's
// record, so the panel never shows metadata the camera did not store.
TEST_F(UploadFaultTest, FailedUploadWithMetadataRestoresTheSetsRecord)
{
    const CorrectionCamera camera = CameraNamed("QuorralPro");
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    RunDetection();
    const std::vector<Entry> listed = ListEntries(List());
    ASSERT_TRUE(Access().Controller()->IsTemperatureControlAvailable());
    CorrectionSetData* record = Record(camera.targetSet);
    ASSERT_NE(record, nullptr);
    const auto metadataBefore = record->getAllMetadata();
    const bool emptyBefore = record->IsEmpty();

    FailEveryFileOperation(camera.id);
    MessageRecorder messages;
    {
        ModalDialogHelper dialogs(20000);
        dialogs.clickButton("buttonOK", [](QWidget* dialog) {
            auto* gain = dialog->findChild<QLineEdit*>("editGain");
            gain->setText("7.5");
            emit gain->editingFinished();
        });
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
    }
    ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
    EXPECT_TRUE(WaitUntil([&] { return messages.Saw("Camera info"); }));
    EXPECT_FALSE(messages.Saw("Upload successful"));
    EXPECT_EQ(ListEntries(List()), listed);
    EXPECT_EQ(record->getAllMetadata(), metadataBefore);
    EXPECT_EQ(record->IsEmpty(), emptyBefore);
}

// A defect off the masking-table camera's sensor reaches its list (no road of the window lets one in: the paste
// keeps them out, so the test puts them there past it): the upload is refused with the text that names one,
// before anything is written, and says nothing of memory.
TEST_F(UploadFaultTest, ADefectOffTheSensorIsRefusedByNameBeforeAnythingIsWritten)
{
    PickCamera(CameraNamed("QuorralPro").id);
    ChooseSet("DPC_000");
    const QVector<DefectInfo> quorralList = List();
    const std::vector<Entry> copied = ListEntries(quorralList);

    const CorrectionCamera camera = CameraNamed("DefectMaskingGigE");
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    ASSERT_TRUE(std::any_of(copied.begin(), copied.end(), [&](const Entry& e) {
        return std::get<0>(e) >= Access().ImageWidth() || std::get<1>(e) >= Access().ImageHeight();
    }));
    const std::vector<Entry> before = StoredInCamera(camera.targetSet);
    Access().Tree()->setupModelData(quorralList, Access().ImageWidth(), Access().ImageHeight());
    const std::vector<Entry> pasted = ListEntries(List());
    ASSERT_EQ(pasted.size(), copied.size());

    LmrApi::Virtual::ClearCallLog();
    MessageRecorder messages([this](QWidget* message) { Grab("refused", message); });
    {
        ModalDialogHelper dialogs(20000);
        dialogs.clickButton("confirmButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
    }
    ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible() && !messages.Messages().empty(); }));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].title, "Camera info");
    const QString text = messages.Messages()[0].text;
    EXPECT_TRUE(text.startsWith("The pixel defect at x ") && text.endsWith(" lies outside the sensor of 640 x 480 pixels."))
        << text.toStdString();
    const auto log = LmrApi::Virtual::GetCallLog();
    EXPECT_FALSE(std::any_of(log.begin(), log.end(), [&](const LmrApi::Virtual::CallRecord& call) {
        return call.cameraId == camera.id && call.operation == "WriteMemory";
    })) << "nothing is written";
    EXPECT_EQ(ListEntries(List()), pasted);
    EXPECT_EQ(StoredInCamera(camera.targetSet), before);
}

}
