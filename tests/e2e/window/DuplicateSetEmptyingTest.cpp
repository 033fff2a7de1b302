#include "WindowRoad.h"

#include "Source/CorrectionListWidget.h"
#include "Source/CorrectionSetData.h"
#include "Source/LoaderDialog.h"
#include "Source/RightPanel.h"
#include "Source/TreeModel.h"

#include "tests/support/ModalDialogHelper.h"

#include <LmrApi/Virtual/CallRecord.h>
#include <LmrApi/Virtual/Fault.h>
#include <LmrApi/Virtual/TestControl.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <ostream>
#include <string>

using namespace WindowRoad;

namespace {

// What the camera answers to the emptying of the set whose metadata the upload repeats.
struct EmptyingCase
{
    const char* name;
    bool faulted;
    LmrErrorType code; // of the emptying's one file operation; 0 answers success and does nothing
    int cameraMessages;
    bool emptied; // what the camera holds afterwards
};

void PrintTo(const EmptyingCase& c, std::ostream* out)
{
    *out << c.name;
}

// The entry of the duplicate reads "[Empty Set]" exactly when the camera holds nothing in it; a set that still
// holds its defects keeps its entry and its metadata.
class DuplicateSetEmptyingTest : public WindowRoadTest, public ::testing::WithParamInterface<EmptyingCase>
{
protected:
    const std::string cameraId = CameraNamed("QuorralPro").id;

    void Mark(int x, int y)
    {
        QPointF point(x, y);
        window->SetPressedPoint(point, 1, 1, 0);
    }

    static ModalDialogHelper::Prepare Metadata()
    {
        return [](QWidget* dialog) {
            for (auto field : {std::make_pair("editGain", "3"), std::make_pair("editExposure", "5000"),
                               std::make_pair("editTemperature", "15")})
            {
                auto* edit = dialog->findChild<QLineEdit*>(field.first);
                edit->setText(field.second);
                emit edit->editingFinished();
            }
        };
    }

    // Uploads the list with Gain 3, exposure 5000 and 15 °C; camera messages are answered, the restart declined.
    void Upload(int cameraMessages, QStringList* texts = nullptr)
    {
        ModalDialogHelper dialogs(30000);
        dialogs.clickButton("buttonOK", Metadata());
        for (int i = 0; i < cameraMessages; ++i)
            dialogs.clickButton("confirmButton", [texts](QWidget* message) {
                if (texts)
                    *texts << message->findChild<QLabel*>("contentLabel")->text();
            });
        dialogs.clickButton("exitButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return dialogs.handled() == cameraMessages + 2; }, 60000));
        ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
        EXPECT_EQ(dialogs.shown(cameraMessages + 1).text("headerLabel"), "Upload successful");
    }

    // The file operation that this camera's n-th file command in the call log ran.
    std::string OperationOfRunCommand(unsigned n)
    {
        std::string operation;
        for (const LmrApi::Virtual::CallRecord& call : LmrApi::Virtual::GetCallLog())
        {
            if (call.cameraId == cameraId && call.feature == "FileOperationSelector" && call.operation == "SetValue")
                operation = call.argument;
            if (IsRunCommand(call) && --n == 0)
                return operation;
        }
        return std::string();
    }

    bool IsRunCommand(const LmrApi::Virtual::CallRecord& call) const
    {
        return call.cameraId == cameraId && call.feature == "FileOperationExecute" && call.operation == "RunCommand";
    }

    CorrectionSetData* Record(const std::string& set)
    {
        for (CorrectionSetData* record : *Access().CorrectionPanel()->GetCorrectionSetList())
            if (record->getName() == set)
                return record;
        return nullptr;
    }

    QString EntryText(const std::string& set)
    {
        QComboBox* box = GroupOf(set)->GetComboBox();
        return box->itemText(box->findData(QString::fromStdString(set)));
    }
};

TEST_P(DuplicateSetEmptyingTest, TheDuplicateIsMarkedEmptyOnlyWhenTheCameraHoldsNothingInIt)
{
    const EmptyingCase c = GetParam();
    PickCamera(cameraId);
    ChooseSet("DPC_User_2");
    Access().Tree()->clear();
    Mark(40, 40);
    ASSERT_NO_FATAL_FAILURE(Upload(0));
    ASSERT_EQ(QuorralStoredSet(cameraId, "DPC_User_2").pixels, std::vector<QPoint>{QPoint(40, 40)});

    ChooseSet("DPC_User_1");
    Access().Tree()->clear();
    Mark(10, 10);
    // The target's write has succeeded once its read-back reaches the list. The duplicate's write then checks
    // its file three times (an open and a close each) before it deletes the file, which is how the family
    // empties a set.
    bool faultInjected = false;
    const unsigned deleteCall = 7;
    const QMetaObject::Connection afterTheTargetsWrite =
        QObject::connect(Access().Tree(), &TreeModel::SendNumberOfDefects, [&](int) {
            if (faultInjected || !c.faulted)
                return;
            faultInjected = true;
            LmrApi::Virtual::ClearCallLog();
            LmrApi::Virtual::Fault fault = LmrApi::Virtual::Fault::OnFeature(
                "FileOperationExecute", "RunCommand", c.code, LmrApi::Virtual::FaultMode::OnNthCall, deleteCall);
            fault.cameraId = cameraId;
            LmrApi::Virtual::InjectFault(fault);
        });
    QStringList reports;
    ASSERT_NO_FATAL_FAILURE(Upload(c.cameraMessages, &reports));
    QObject::disconnect(afterTheTargetsWrite);
    LmrApi::Virtual::ClearFaults();
    ASSERT_EQ(faultInjected, c.faulted);
    if (c.faulted)
    {
        ASSERT_EQ(OperationOfRunCommand(deleteCall), "Delete") << "the fault missed the emptying";
    }
    for (const QString& report : reports)
        EXPECT_TRUE(report.startsWith("Error with saving pixels")) << report.toStdString();
    Grab("after the upload");

    ASSERT_EQ(QuorralStoredSet(cameraId, "DPC_User_1").pixels, std::vector<QPoint>{QPoint(10, 10)});
    const QuorralSetFile duplicate = QuorralStoredSet(cameraId, "DPC_User_2");
    ASSERT_EQ(duplicate.pixels.empty(), c.emptied);
    CorrectionSetData* record = Record("DPC_User_2");
    ASSERT_NE(record, nullptr);
    const QString entry = EntryText("DPC_User_2");
    EXPECT_EQ(entry.endsWith(". [Empty Set]"), duplicate.pixels.empty()) << entry.toStdString();
    EXPECT_EQ(record->IsEmpty(), duplicate.pixels.empty());
    if (duplicate.pixels.empty())
    {
        EXPECT_EQ(record->getMetadataSize(), 0u);
        return;
    }
    EXPECT_TRUE(entry.contains("Gain 3.0, 15.0")) << entry.toStdString();
    EXPECT_EQ(record->getMetadata("Gain").value_or(-1), duplicate.metadata.at("Gain"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, DuplicateSetEmptyingTest,
    ::testing::Values(EmptyingCase{"WrittenEmpty", false, LmrErrorSuccess, 0, true},
                      EmptyingCase{"RefusedByTheCamera", true, LmrErrorInternalFault, 1, false},
                      EmptyingCase{"AcknowledgedButKept", true, LmrErrorSuccess, 0, false}),
    [](const ::testing::TestParamInfo<EmptyingCase>& info) { return std::string(info.param.name); });

} // namespace
