/*
 * Drives the main window through storing, restoring and switching on a camera's defect correction
 * sets, against the simulated camera layer in LmrApi::Virtual. A typical test picks a camera,
 * chooses a set, marks pixels into the window's list, queues answers for the modal dialogs and
 * then clicks the upload button. It then compares three views of the result: the list on screen,
 * the panel's record of the set, and the set read again through the controller. Two tests also
 * look at the live image, where an uncorrected defect counts as bright. Dialog answers are queued
 * before the action that opens the dialogs, and faults and the call log are set up just before the
 * step they concern.
 */
#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/CameraOptionPanel.h"
#include "Source/CamerasInfo.h"
#include "Source/CamerasList.h"
#include "Source/CorrectionListWidget.h"
#include "Source/CorrectionSetData.h"
#include "Source/CustomListView.h"
#include "Source/LeftPanel.h"
#include "Source/LoaderDialog.h"
#include "Source/RightPanel.h"
#include "Source/TreeModel.h"

#include "tests/support/ModalDialogHelper.h"

#include <LmrApi/Virtual/Fault.h>
#include <LmrApi/Virtual/TestControl.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

using namespace WindowRoad;

namespace {

using Entry = std::tuple<int, int, int, int, int>;

// Reduces each defect to five comparable fields, so that whole lists can be checked with ==. Order
// counts: the same defects in another sequence do not compare equal.
std::vector<Entry> Entries(const QVector<DefectInfo>& list)
{
    std::vector<Entry> entries;
    for (const DefectInfo& d : list)
        entries.emplace_back(d.x, d.y, d.width, d.height, d.type);
    return entries;
}

// Every sensor pixel the list covers, each once, in row order.
std::vector<QPoint> AllPixels(const QVector<DefectInfo>& list)
{
    std::vector<QPoint> pixels;
    // A width or height of 0 is raised to 1, so such an entry still covers one pixel. An entry at
    // (5, 7) with width 3 and height 0 gives (5, 7), (6, 7) and (7, 7).
    for (const DefectInfo& d : list)
        for (int y = d.y; y < d.y + std::max(d.height, 1); ++y)
            for (int x = d.x; x < d.x + std::max(d.width, 1); ++x)
                pixels.emplace_back(x, y);
    // Compares y before x, so (9, 1) comes before (0, 2).
    const auto before = [](const QPoint& a, const QPoint& b) {
        return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x());
    };
    std::sort(pixels.begin(), pixels.end(), before);
    // std::unique drops only neighbouring duplicates, so the sort has to come first. A pixel
    // covered by both a single entry and a cluster is then counted once.
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    return pixels;
}

// The fixture's helpers look at a set from two sides: StoredDefects and StoredInCamera ask the
// controller, while Record and EntryText show what the panel believes. Tests compare the two to
// catch a window that has drifted from the camera.
class CorrectionSetWorkflowTest : public WindowRoadTest
{
protected:
    QVector<DefectInfo> StoredDefects(const std::string& set)
    {
        // The set is parsed into a throwaway model, so checking the stored content leaves the
        // window's own list as it is. The image size goes in along with the data, so a camera has
        // to be picked first.
        TreeModel scratch;
        scratch.setupModelData(Access().Controller()->ReadCorrectionSet(QString::fromStdString(set), nullptr),
                               Access().ImageWidth(), Access().ImageHeight());
        return scratch.getDefectList();
    }

    // Each call reads the set again, so a value kept from before an action can be compared with a
    // call made after it.
    std::vector<Entry> StoredInCamera(const std::string& set) { return Entries(StoredDefects(set)); }

    // Chooses the set again, as the operator does after an upload, and switches its correction on.
    void SwitchCorrectionOn(const std::string& set)
    {
        ChooseSet(set);
        CorrectionListWidget* group = GroupOf(set);
        // A failed ASSERT returns from this helper only, not from the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE to stop there as well.
        ASSERT_NE(group, nullptr);
        ASSERT_TRUE(group->GetDpcEnableButton()->isEnabled());
        QTest::mouseClick(group->GetDpcEnableButton(), Qt::LeftButton);
        // The button's state is checked only once the progress display has gone, because the
        // switch may still be under way when the click returns.
        ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
        ASSERT_TRUE(group->isDpcEnabled());
    }

    // Finds the panel's record by its exact name and returns nullptr when there is none. The
    // pointer refers to the panel's own object, so it should not be kept across a new listing of
    // the sets.
    CorrectionSetData* Record(const std::string& set)
    {
        for (CorrectionSetData* record : *Access().CorrectionPanel()->GetCorrectionSetList())
            if (record->getName() == set)
                return record;
        return nullptr;
    }

    // Adds a one-pixel defect of type 0, so Mark(10, 10) appears in the list as Entry(10, 10, 1,
    // 1, 0).
    void Mark(int x, int y)
    {
        QPointF point(x, y);
        window->SetPressedPoint(point, 1, 1, 0);
    }

    // The upload dialog's three fields, each committed as the operator's Return or Tab does.
    static ModalDialogHelper::Prepare Metadata(const QString& gain, const QString& exposure, const QString& temperature)
    {
        // The strings are captured by value because the returned function runs later, when the
        // dialog opens, and the arguments may be gone by then.
        return [=](QWidget* dialog) {
            for (auto field : {std::make_pair("editGain", gain), std::make_pair("editExposure", exposure),
                               std::make_pair("editTemperature", temperature)})
            {
                auto* edit = dialog->findChild<QLineEdit*>(field.first);
                edit->setText(field.second);
                // QLineEdit::setText does not emit editingFinished, so the signal is sent by hand
                // to make the dialog take the value.
                emit edit->editingFinished();
            }
        };
    }

    // The upload dialog's three fields typed key by key, each entered after a click into it, and "Overwrite"
    // pressed with the mouse straight after the last key, as the operator does. Before the press, the
    // observer sees the dialog as the operator does.
    void UploadTyping(const QString& gain, const QString& exposure, const QString& temperature,
                      const std::function<void(QWidget*)>& beforeThePress = {})
    {
        ModalDialogHelper dialogs(60000);
        // Both answers are queued before the upload button is clicked, since that click opens the
        // dialogs. The first answer fills in and confirms the metadata dialog, the second closes
        // the message that follows the upload.
        dialogs.clickButton("buttonOK", [=](QWidget* dialog) {
            for (auto field : {std::make_pair("editGain", gain), std::make_pair("editExposure", exposure),
                               std::make_pair("editTemperature", temperature)})
            {
                auto* edit = dialog->findChild<QLineEdit*>(field.first);
                QTest::mouseClick(edit, Qt::LeftButton);
                edit->setFocus();
                // Selecting the old text makes the first key replace it. Without this the typed
                // digits would be added to the value the dialog already shows.
                edit->selectAll();
                // Unlike Metadata, nothing here emits editingFinished by hand. The dialog has to
                // pick up the values from the keys and focus changes alone, including the last
                // field, which is followed directly by the button press.
                QTest::keyClicks(edit, field.second);
            }
            if (beforeThePress)
                beforeThePress(dialog);
        });
        dialogs.clickButton("exitButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return dialogs.handled() == 2; }, 60000));
        ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
    }

    static QString EntryText(CorrectionListWidget* group, const std::string& set)
    {
        QComboBox* box = group->GetComboBox();
        // The entry is looked up by the set name kept as item data, because the visible text also
        // carries metadata or an empty mark. For an unknown set findData gives -1 and the result
        // is an empty string.
        return box->itemText(box->findData(QString::fromStdString(set)));
    }

    // On the Quorral Pro camera: (40, 40) uploaded into "DPC_User_2" with Gain 3, exposure 5000, 15 °C.
    void StoreAPixelInTheSecondUserSet()
    {
        PickCamera(CameraNamed("QuorralPro").id);
        ChooseSet("DPC_User_2");
        // Clearing the list first makes the upload hold exactly one pixel, whatever the set
        // contained before.
        Access().Tree()->clear();
        Mark(40, 40);
        {
            ModalDialogHelper dialogs(30000);
            dialogs.clickButton("buttonOK", Metadata("3", "5000", "15"));
            dialogs.clickButton("exitButton");
            QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
        }
        // Reading the set back confirms the starting point the calling tests rely on. The failure
        // is fatal here, so callers use ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(StoredInCamera("DPC_User_2"), (std::vector<Entry>{Entry(40, 40, 1, 1, 0)}));
    }

    // Counts the calls logged for one feature and operation. Clear the log just before the action
    // under test, or earlier calls are counted too.
    int SdkCalls(const std::string& feature, const std::string& operation)
    {
        const auto log = LmrApi::Virtual::GetCallLog();
        return int(std::count_if(log.begin(), log.end(), [&](const LmrApi::Virtual::CallRecord& call) {
            return call.feature == feature && call.operation == operation;
        }));
    }
};

// An upload needs a chosen set even when the list has entries. The request to choose one must come
// before any progress display, and the marked pixel must stay in the list.
TEST_F(CorrectionSetWorkflowTest, UploadWithoutASelectedSetOnlyAsksForOne)
{
    PickCamera(CameraNamed("Orbeno").id);
    Mark(10, 10);
    Access().CorrectionPanel()->ResetCorrectionSetList();
    // Starts as true so that the later EXPECT_FALSE can only pass if the dialog callback really
    // ran and saw no progress display.
    bool progressShown = true;
    ModalDialogHelper dialogs;
    dialogs.clickButton("confirmButton", [&](QWidget*) { progressShown = Access().Loader()->isVisible(); });
    QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).text("headerLabel"), "Correction list info");
    EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "Select a correction set");
    EXPECT_FALSE(progressShown);
    EXPECT_EQ(List().size(), 1);
}

// Declining the overwrite question must leave both sides alone: the two marked pixels stay in the
// list and the camera's set equals the copy read beforehand.
TEST_F(CorrectionSetWorkflowTest, DeclinedConfirmationWritesNothing)
{
    const CorrectionCamera camera = CameraNamed("Orbeno");
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    const std::vector<Entry> before = StoredInCamera(camera.targetSet);
    Mark(10, 10);
    Mark(20, 30);
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("cancelButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
        EXPECT_EQ(dialogs.shown(0).text("contentLabel"),
                  "Are you sure? \n Overwrite current correction set '" + QString::fromStdString(camera.targetSet) + "'");
    }
    // There is no event to wait for when nothing should happen, so a short pause gives a wrongly
    // started upload time to show itself.
    QTest::qWait(200);
    EXPECT_FALSE(Access().Loader()->isVisible());
    EXPECT_EQ(List().size(), 2);
    EXPECT_EQ(StoredInCamera(camera.targetSet), before);
}

// The upload dialog puts the camera's values into the record's missing metadata before it opens; a cancel
// takes back both its own edits and that pre-fill, and writes nothing.
TEST_F(CorrectionSetWorkflowTest, CancelledUploadDialogLeavesRecordAndCameraAsTheyWere)
{
    const CorrectionCamera camera = CameraNamed("QuorralPro");
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    CorrectionSetData* record = Record(camera.targetSet);
    ASSERT_NE(record, nullptr);
    // Leaves the record with Gain alone, so the dialog has to fill in the exposure itself. Gain 4
    // also differs from the 9 typed later, so both a kept edit and a kept pre-fill would show up
    // in the final comparison.
    record->clearAllMetadata();
    record->setMetadata("Gain", 4.0);
    const std::vector<Entry> before = StoredInCamera(camera.targetSet);
    Mark(10, 10);

    QString shownExposure;
    ModalDialogHelper dialogs;
    dialogs.clickButton("exitButton", [&](QWidget* dialog) {
        // The exposure is read before Metadata overwrites the field, otherwise it would be the
        // typed 1234 and not the pre-filled value.
        shownExposure = dialog->findChild<QLineEdit*>("editExposure")->text();
        Metadata("9", "1234", "30")(dialog);
    });
    QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
    QTest::qWait(200);
    EXPECT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(shownExposure.toDouble(), Access().Controller()->GetCurrentExposure());
    EXPECT_EQ(record->getAllMetadata(), (std::map<std::string, double>{{"Gain", 4.0}}));
    EXPECT_FALSE(Access().Loader()->isVisible());
    EXPECT_EQ(List().size(), 1);
    EXPECT_EQ(StoredInCamera(camera.targetSet), before);
}

// When the dialog names another set with the same metadata, the target gets the list and the other set is
// written empty; the list goes on showing what the target holds, and only the other set's entry is marked empty.
TEST_F(CorrectionSetWorkflowTest, SetWithTheSameMetadataIsWrittenEmpty)
{
    // The second set is stored first with Gain 3, exposure 5000 and 15 °C. The upload into the
    // first set below uses the same three values, which is what makes the two sets clash.
    ASSERT_NO_FATAL_FAILURE(StoreAPixelInTheSecondUserSet());

    ChooseSet("DPC_User_1");
    Access().Tree()->clear();
    Mark(10, 10);
    Mark(12, 14);
    QString warning;
    {
        ModalDialogHelper dialogs(30000);
        dialogs.clickButton("buttonOK", [&](QWidget* dialog) {
            Metadata("3", "5000", "15")(dialog);
            // The warning is read after the fields are committed, as it depends on the values
            // entered, and inside the callback, while the dialog is still open.
            warning = dialog->findChild<QLabel*>("labelWarning")->text();
        });
        dialogs.clickButton("exitButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
    }
    EXPECT_TRUE(warning.contains("DPC_User_2")) << warning.toStdString();
    EXPECT_EQ(Entries(List()), StoredInCamera("DPC_User_1"));
    EXPECT_EQ(StoredInCamera("DPC_User_1"), (std::vector<Entry>{Entry(10, 10, 1, 1, 0), Entry(12, 14, 1, 1, 0)}));
    EXPECT_TRUE(StoredInCamera("DPC_User_2").empty());
    ASSERT_NE(Record("DPC_User_2"), nullptr);
    EXPECT_TRUE(Record("DPC_User_2")->IsEmpty());
    EXPECT_EQ(Record("DPC_User_2")->getMetadataSize(), 0u);
    EXPECT_FALSE(Record("DPC_User_1")->IsEmpty());
    // value_or(-1) turns missing metadata into an ordinary failed comparison, since -1 can never
    // equal the expected 3.
    EXPECT_EQ(Record("DPC_User_1")->getMetadata("Gain").value_or(-1), 3.0);
}

// The operator types the metadata of a set uploaded before into the dialog of another set: the warning that
// the earlier set will be emptied stands before "Overwrite" is pressed. After the press the camera holds the
// list in the new set and nothing in the earlier one; the list and its count show what the new set holds, and
// the earlier set's entry reads "[Empty Set]", so that no second upload empties a set unawares.
TEST_F(CorrectionSetWorkflowTest, EqualMetadataWarnsAsTypedAndTheListShowsTheWrittenSet)
{
    const std::string id = CameraNamed("QuorralPro").id;
    PickCamera(id);
    ChooseSet("DPC_User_1");
    // The first set has to start empty, so that the one pixel marked next is its whole stored
    // content.
    ASSERT_TRUE(List().isEmpty());
    Mark(192, 224);
    ASSERT_NO_FATAL_FAILURE(UploadTyping("2.5", "15000", "22"));
    ASSERT_EQ(QuorralStoredSet(id, "DPC_User_1").pixels, std::vector<QPoint>{QPoint(192, 224)});

    ChooseSet("DPC_User_2");
    // The expected content is built from the set as the camera delivered it plus the new pixel: 2
    // + 1 = 3. This list is not cleared first, so the test also shows that existing entries
    // survive the upload.
    std::vector<QPoint> expected;
    for (const DefectInfo& d : List())
        expected.emplace_back(d.x, d.y);
    ASSERT_EQ(expected.size(), 2u) << "the set the camera came with";
    Mark(300, 300);
    expected.emplace_back(300, 300);
    // Vectors compare element by element, so the expected pixels are put in row order to match the
    // order in which the stored set is read.
    std::sort(expected.begin(), expected.end(),
              [](const QPoint& a, const QPoint& b) { return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x()); });
    bool warnedBeforeThePress = false;
    QString warning;
    ASSERT_NO_FATAL_FAILURE(UploadTyping("2.5", "15000", "22", [&](QWidget* dialog) {
        auto* label = dialog->findChild<QLabel*>("labelWarning");
        // Visibility and text are captured during the callback, just before the press, because
        // after the upload the dialog can no longer show what the operator saw.
        warnedBeforeThePress = label->isVisible();
        warning = label->text();
        Grab("warning before the press", dialog);
    }));
    EXPECT_TRUE(warnedBeforeThePress);
    EXPECT_TRUE(warning.contains("'DPC_User_1'")) << warning.toStdString();

    const QuorralSetFile written = QuorralStoredSet(id, "DPC_User_2");
    EXPECT_EQ(written.pixels, expected);
    EXPECT_EQ(written.metadata,
              (std::map<std::string, double>{{"Gain", 2.5}, {"ExposureTime", 15000}, {"Temperature", 22}}));
    EXPECT_TRUE(QuorralStoredSet(id, "DPC_User_1").pixels.empty());

    std::vector<QPoint> listed;
    for (const DefectInfo& d : List())
        listed.emplace_back(d.x, d.y);
    EXPECT_EQ(listed, written.pixels);
    // The count label has to agree with the three stored pixels, so it cannot still show the two
    // from before the upload.
    EXPECT_EQ(Access().CorrectionPanel()->findChild<QLabel*>("labelNumberOfDefects")->text(), "3 defects");
    CorrectionListWidget* users = GroupOf("DPC_User_1");
    ASSERT_NE(users, nullptr);
    EXPECT_TRUE(EntryText(users, "DPC_User_1").endsWith(". [Empty Set]")) << EntryText(users, "DPC_User_1").toStdString();
    EXPECT_TRUE(EntryText(users, "DPC_User_2").contains("Gain 2.5, 22.0")) << EntryText(users, "DPC_User_2").toStdString();
    Grab("after the upload");
}

// When writing the other set empty fails, the camera's error is shown, the list keeps what the target set
// stored, and the other set's record still shows its metadata and its defects.
TEST_F(CorrectionSetWorkflowTest, AFailedEmptyingOfTheSetWithTheSameMetadataIsShownAndChangesNothingElse)
{
    const std::string cameraId = CameraNamed("QuorralPro").id;
    ASSERT_NO_FATAL_FAILURE(StoreAPixelInTheSecondUserSet());

    ChooseSet("DPC_User_1");
    Access().Tree()->clear();
    Mark(10, 10);
    Mark(12, 14);
    // The target's write has succeeded once its read-back reaches the list; every file operation after it fails,
    // so the emptying write and its read-back each report the camera's error.
    bool faultInjected = false;
    // The connection is made after the marks are set, so a count sent while marking cannot trigger
    // the fault too early. The handler refers to a local variable of this test, which is why it is
    // disconnected once the upload is over.
    const QMetaObject::Connection afterTheTargetsWrite =
        QObject::connect(Access().Tree(), &TreeModel::SendNumberOfDefects, [&, cameraId](int) {
            if (faultInjected)
                return;
            faultInjected = true;
            // FaultMode::Always keeps the fault active, as both the emptying write and its
            // read-back have to fail. Setting cameraId limits it to the camera under test.
            LmrApi::Virtual::Fault fault = LmrApi::Virtual::Fault::OnFeature(
                "FileOperationExecute", "RunCommand", LmrErrorInternalFault, LmrApi::Virtual::FaultMode::Always);
            fault.cameraId = cameraId;
            LmrApi::Virtual::InjectFault(fault);
        });
    QStringList headers;
    const auto header = [&](QWidget* message) { headers << message->findChild<QLabel*>("headerLabel")->text(); };
    {
        ModalDialogHelper dialogs(30000);
        dialogs.clickButton("buttonOK", Metadata("3", "5000", "15"));
        // The answers follow the order in which the dialogs appear: two error messages, then the
        // success note closed by its exit button. With the metadata dialog that makes the four
        // dialogs awaited below.
        dialogs.clickButton("confirmButton", header);
        dialogs.clickButton("confirmButton", header);
        dialogs.clickButton("exitButton", header);
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return dialogs.handled() == 4; }, 60000));
    }
    QObject::disconnect(afterTheTargetsWrite);
    ASSERT_TRUE(faultInjected);
    ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
    // The faults must be cleared before the sets are read for the checks below, because those
    // reads use the camera's file operations too and would fail with them.
    LmrApi::Virtual::ClearFaults();

    EXPECT_EQ(headers, (QStringList{"Camera info", "Camera info", "Upload successful"})) << "the target set was stored";
    EXPECT_EQ(Entries(List()), (std::vector<Entry>{Entry(10, 10, 1, 1, 0), Entry(12, 14, 1, 1, 0)}));
    EXPECT_EQ(StoredInCamera("DPC_User_1"), (std::vector<Entry>{Entry(10, 10, 1, 1, 0), Entry(12, 14, 1, 1, 0)}));
    EXPECT_EQ(StoredInCamera("DPC_User_2"), (std::vector<Entry>{Entry(40, 40, 1, 1, 0)}));
    ASSERT_NE(Record("DPC_User_2"), nullptr);
    EXPECT_FALSE(Record("DPC_User_2")->IsEmpty());
    EXPECT_EQ(Record("DPC_User_2")->getMetadata("Gain").value_or(-1), 3.0);
}

// The note's Restart resets the camera; a camera that refuses the reset is reported, and the window goes on.
TEST_F(CorrectionSetWorkflowTest, RefusedRestartAfterUploadIsReported)
{
    const CorrectionCamera camera = CameraNamed("Orbeno");
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    Mark(10, 10);
    LmrApi::Virtual::Fault fault = LmrApi::Virtual::Fault::OnFeature("DeviceReset", "RunCommand", LmrErrorInvalidAccess);
    fault.cameraId = camera.id;
    LmrApi::Virtual::InjectFault(fault);
    // Clearing the log here makes the later count of DeviceReset calls cover this upload alone.
    LmrApi::Virtual::ClearCallLog();
    ModalDialogHelper dialogs(30000);
    // The three answers accept the overwrite question, press Restart in the success note, whose
    // confirmButton carries that text, and close the message about the refused reset.
    dialogs.clickButton("confirmButton");
    dialogs.clickButton("confirmButton");
    dialogs.clickButton("confirmButton");
    QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.handled(), 3);
    EXPECT_EQ(dialogs.shown(1).text("headerLabel"), "Upload successful");
    EXPECT_EQ(dialogs.shown(1).text("confirmButton"), "Restart");
    EXPECT_EQ(dialogs.shown(2).text("headerLabel"), "Camera info");
    EXPECT_TRUE(dialogs.shown(2).text("contentLabel").contains("DeviceReset")) << dialogs.shown(2).text("contentLabel").toStdString();
    // Exactly one reset call shows that the window did try the restart and did not repeat it after
    // the refusal.
    EXPECT_EQ(SdkCalls("DeviceReset", "RunCommand"), 1);
    EXPECT_EQ(Entries(List()), (std::vector<Entry>{Entry(10, 10, 1, 1, 0)}));
}

// "Upload successful" and its Restart take the camera off the bus and bring it back: then every side panel
// is open exactly while its button is checked, and one click on a button opens or closes its panel.
TEST_F(CorrectionSetWorkflowTest, PanelsFollowTheirButtonsAfterTheRestartedCameraIsBack)
{
    const CorrectionCamera camera = CameraNamed("Orbeno");
    PickCamera(camera.id);
    Ui_MainWindowClass& ui = Access().Ui();
    const auto expectPanelsFollowButtons = [&](const char* when) {
        // SCOPED_TRACE adds the given text to any failure below, which tells apart the several
        // calls of this lambda.
        SCOPED_TRACE(when);
        EXPECT_EQ(Access().CameraListPanel()->isVisible(), ui.cameraListButton->isChecked());
        EXPECT_EQ(Access().OptionPanel()->isVisible(), ui.cameraOptionsButton->isChecked());
        EXPECT_EQ(Access().CorrectionPanel()->isVisible(), ui.pixelListButton->isChecked());
    };
    // The option panel is opened before the upload, so the restart is met with a panel in use
    // besides the one for the pixel list.
    QTest::mouseClick(ui.cameraOptionsButton, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return Access().OptionPanel()->isVisible() && !Access().Loader()->isVisible(); }));
    ChooseSet(camera.targetSet);
    Mark(10, 10);

    ModalDialogHelper dialogs(30000);
    dialogs.clickButton("confirmButton").clickButton("confirmButton").clickButton("confirmButton");
    QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
    // The three dialogs are the overwrite question, the success note with Restart, and the message
    // that the connection was lost.
    ASSERT_TRUE(WaitUntil([&] { return dialogs.handled() == 3; }));
    EXPECT_EQ(dialogs.shown(1).text("headerLabel"), "Upload successful");
    EXPECT_EQ(dialogs.shown(2).text("headerLabel"), "Connection lost");
    // The reset camera comes back on its own time, so the test polls for its id. The rows are
    // fetched anew on each poll because the list can change in between.
    ASSERT_TRUE(WaitUntil([&] {
        const auto* rows = Access().CameraListView()->GetCamerasList()->GetCamerasList();
        return std::any_of(rows->begin(), rows->end(),
                           [&](const CamerasInfo* row) { return row->id == camera.id.c_str(); });
    })) << "the camera did not come back";
    Grab("camera back after restart");
    expectPanelsFollowButtons("after the restart");
    EXPECT_TRUE(ui.cameraListButton->isChecked());

    // The button was just found checked, so the first click has to close the panel and the second
    // to open it again. A button out of step with its panel would need an extra click.
    QTest::mouseClick(ui.cameraListButton, Qt::LeftButton);
    EXPECT_FALSE(Access().CameraListPanel()->isVisible());
    QTest::mouseClick(ui.cameraListButton, Qt::LeftButton);
    EXPECT_TRUE(Access().CameraListPanel()->isVisible());

    // The camera is chosen again, then another one: the panels go on following their buttons.
    PickCamera(camera.id);
    expectPanelsFollowButtons("camera chosen again");
    EXPECT_FALSE(Access().CameraListPanel()->isVisible());
    // Choosing a camera has closed the camera list, so it is opened again before the next one is
    // picked.
    QTest::mouseClick(ui.cameraListButton, Qt::LeftButton);
    PickCamera(CameraNamed("QuorralPro").id);
    expectPanelsFollowButtons("another camera");
}

// The camera refuses the new default. The error has to be shown and the label has to end up with
// the text it had before, not with the name that was asked for.
TEST_F(CorrectionSetWorkflowTest, RefusedDefaultSetShowsThePreviousDefaultAgain)
{
    PickCamera(CameraNamed("QuorralPro").id);
    auto* defaultLabel = Access().CorrectionPanel()->findChild<QLabel*>("defaultSetValueLabel");
    ASSERT_NE(defaultLabel, nullptr);
    const QString before = defaultLabel->text();
    ModalDialogHelper dialogs;
    dialogs.clickButton("confirmButton");
    window->SetDefaultCorrectionSetSlot("DPC_User_1");
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).text("headerLabel"), "Camera info");
    EXPECT_FALSE(dialogs.shown(0).text("contentLabel").isEmpty());
    EXPECT_EQ(defaultLabel->text(), before);
}

// Loading another set would replace entries marked here, so the window asks first. Cancel keeps
// the marked pixel, while confirming replaces the list with the set as the camera holds it.
TEST_F(CorrectionSetWorkflowTest, ChoosingAnotherSetOverEntriesAddedHereAsksFirst)
{
    PickCamera(CameraNamed("Orbeno").id);
    ChooseSet("User");
    Mark(10, 10);
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("cancelButton");
        CorrectionListWidget* group = GroupOf("Preset");
        ASSERT_NE(group, nullptr);
        const int index = group->GetComboBox()->findData(QString("Preset"));
        group->GetComboBox()->setCurrentIndex(index);
        // QComboBox emits activated only for a choice made by the user. setCurrentIndex alone does
        // not send it, so the test does.
        emit group->GetComboBox()->activated(index);
        EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "Are you sure? \nOverwrite current pixel list");
    }
    // Cancel protects the pixel list only. The selection has already moved to the new set and is
    // not put back.
    EXPECT_EQ(Access().CorrectionPanel()->GetCurrentRow(), "Preset") << "the new selection stays";
    EXPECT_EQ(Entries(List()), (std::vector<Entry>{Entry(10, 10, 1, 1, 0)}));
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton");
        ChooseSet("User");
    }
    EXPECT_EQ(Entries(List()), StoredInCamera("User"));
}

// The pixel list panel reads the sets once per camera; a DPC change for no active set touches nothing.
TEST_F(CorrectionSetWorkflowTest, SetsAreListedOncePerCameraAndNoneSwitchesNothing)
{
    PickCamera(CameraNamed("Orbeno").id);
    // A QPointer becomes null when its object is destroyed. If the record is still there after the
    // panel was hidden and shown, the sets were not listed afresh.
    QPointer<CorrectionSetData> record = Record("User");
    ASSERT_FALSE(record.isNull());
    Access().Ui().pixelListButton->setChecked(false);
    EXPECT_FALSE(Access().CorrectionPanel()->isVisible());
    Access().Ui().pixelListButton->setChecked(true);
    EXPECT_TRUE(Access().CorrectionPanel()->isVisible());
    EXPECT_FALSE(record.isNull()) << "the sets were listed again";

    LmrApi::Virtual::ClearCallLog();
    window->PassChangingStateSignal("None");
    EXPECT_FALSE(Access().Loader()->isVisible());
    const auto log = LmrApi::Virtual::GetCallLog();
    // Reading from the camera is allowed here. Only a written value or a run command would mean
    // that something was switched.
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const LmrApi::Virtual::CallRecord& call) {
        return call.operation == "SetValue" || call.operation == "RunCommand";
    }));
}

// Restoring asks first; the family's refusal reaches the operator, and without a chosen set it asks for one.
TEST_F(CorrectionSetWorkflowTest, RestoringASet)
{
    PickCamera(CameraNamed("Orbeno").id);
    ChooseSet("User");
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("cancelButton");
        window->PassRestoringCorrectionSet();
        EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "Are you sure? \nReset current correction set to default ");
    }
    EXPECT_FALSE(Access().Loader()->isVisible());
    {
        // The recorder is in place before the restore starts, so a message that comes early is not
        // missed. The wait below covers one that comes after the slot has returned.
        MessageRecorder messages;
        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton");
        window->PassRestoringCorrectionSet();
        ASSERT_TRUE(WaitUntil([&] { return !messages.Messages().empty(); }));
        EXPECT_EQ(messages.Messages().front().title, "Camera info");
    }
    Access().CorrectionPanel()->ResetCorrectionSetList();
    {
        ModalDialogHelper dialogs;
        // The question about restoring comes first even without a chosen set, so the request to
        // select one is the second dialog, at index 1.
        dialogs.clickButton("confirmButton").clickButton("confirmButton");
        window->PassRestoringCorrectionSet();
        ASSERT_EQ(dialogs.handled(), 2);
        EXPECT_EQ(dialogs.shown(1).text("contentLabel"), "Select a correction set");
    }
    EXPECT_FALSE(Access().Loader()->isVisible());
}

// A band marked with the mouse on Orbeno, which stores no clusters, goes to the camera as its pixels, and
// with correction on the factory defect under it is dark in the live image.
TEST_F(CorrectionSetWorkflowTest, ABandMarkedOnOrbenoIsStoredAndCorrectedPixelByPixel)
{
    const CorrectionCamera camera = CameraNamed("Orbeno");
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    // (-1, -1) stands for no pixel found, and the check below stops the test in that case.
    // Requiring x to be at least 1 also keeps the band's left edge from falling below column 0.
    QPoint factoryPixel(-1, -1);
    for (const LmrApi::Virtual::SensorDefect& defect : FactoryDefects(camera.id))
        if (defect.shape == LmrApi::Virtual::SensorDefectShape::Pixel)
            factoryPixel = QPoint(int(defect.x), int(defect.y));
    ASSERT_GE(factoryPixel.x(), 1);
    // Starting one pixel up and to the left puts the factory pixel inside the band. With the pixel
    // at (10, 10), the 4 x 4 band covers (9, 9) to (12, 12).
    const QPoint topLeft = factoryPixel - QPoint(1, 1);
    QPointF corner(topLeft);
    window->SetPressedPoint(corner, 4, 4, DefectCodes::CLUSTER);
    ASSERT_EQ(List().size(), 1);
    // The pixel has to be bright before the upload, otherwise finding it dark at the end would
    // prove nothing.
    ASSERT_EQ(BrightCount(FreshFrame(), {factoryPixel}), 1);

    {
        ModalDialogHelper dialogs(60000);
        dialogs.clickButton("confirmButton");
        dialogs.clickButton("exitButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return dialogs.handled() == 2; }, 60000));
        EXPECT_EQ(dialogs.shown(1).text("headerLabel"), "Upload successful");
    }
    ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
    const QVector<DefectInfo> stored = StoredDefects(camera.targetSet);
    // Both checks are needed. 4 x 4 = 16 entries show that the band was split up, which AllPixels
    // alone cannot tell, as one cluster entry covers the same pixels. The comparison then shows
    // that they are the right ones.
    EXPECT_EQ(stored.size(), 16);
    EXPECT_EQ(AllPixels(stored), AllPixels({DefectInfo(topLeft.x(), topLeft.y(), 4, 4, DefectCodes::CLUSTER, 0, 0)}));

    ASSERT_NO_FATAL_FAILURE(SwitchCorrectionOn(camera.targetSet));
    EXPECT_EQ(BrightCount(FreshFrame(10), {factoryPixel}), 0) << "the factory pixel under the band is corrected";
}

// The masking table stores single pixels only: its set, read and uploaded back unchanged, still corrects
// the run and the cluster it held.
TEST_F(CorrectionSetWorkflowTest, MaskingTableSetUploadedBackUnchangedStillCorrectsEveryPixel)
{
    const CorrectionCamera camera = CameraNamed("DefectMaskingGigE");
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    const std::vector<QPoint> pixels = AllPixels(List());
    // AllPixels drops duplicates, so a total of 12 also means that the pixels, the run and the
    // cluster do not overlap.
    ASSERT_EQ(pixels.size(), 5u + 3u + 4u) << "five pixels, a run of three and a 2 x 2 cluster";
    ASSERT_EQ(BrightCount(FreshFrame(), pixels), int(pixels.size())) << "correction is off";

    {
        ModalDialogHelper dialogs(60000);
        dialogs.clickButton("confirmButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
        // The dialog counts as handled as soon as it is answered, while the upload may still be
        // running. The progress display therefore has to be gone as well.
        ASSERT_TRUE(WaitUntil([&] { return dialogs.handled() == 1 && !Access().Loader()->isVisible(); }, 60000));
    }
    EXPECT_EQ(AllPixels(List()), pixels) << "the list shows what the camera read back";

    ASSERT_NO_FATAL_FAILURE(SwitchCorrectionOn(camera.targetSet));
    // Switching the correction on chooses the set again, so this comparison covers a fresh choice
    // of the set, after the one above covered the list left by the upload.
    EXPECT_EQ(AllPixels(List()), pixels);
    EXPECT_EQ(BrightCount(FreshFrame(10), pixels), 0) << "defects are still in the live image";
}

}
