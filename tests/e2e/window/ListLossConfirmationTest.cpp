#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/CamerasInfo.h"
#include "Source/CamerasList.h"
#include "Source/CustomListView.h"
#include "Source/LoaderDialog.h"
#include "Source/TreeModel.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <functional>
#include <string>

using namespace WindowRoad;

namespace {

const std::string UNSAVED_LOST = "Are you sure? \nThe unsaved entries of the pixel list will be lost.";

class ListLossConfirmationTest : public WindowRoadTest
{
protected:
    void Mark(int x, int y)
    {
        QPointF point(x, y);
        window->SetPressedPoint(point, 1, 1, 0);
    }

    // The camera the window streams from, as the controller has it open.
    QString OpenCamera() { return Access().Controller()->GetCameraId(); }

    // The camera stays the chosen one and keeps sending frames that the view draws.
    void ExpectStillStreaming(const std::string& id)
    {
        EXPECT_EQ(OpenCamera().toStdString(), id);
        const int shown = Access().ShownFrameCount();
        EXPECT_TRUE(WaitUntil([&] { return Access().ShownFrameCount() > shown + 3; })) << "the stream stopped";
        EXPECT_TRUE(Access().Controller()->GetIfStreaming());
    }

    // Clicks another camera and answers the question with the given button.
    void ChooseCameraAnswering(const std::string& id, const char* button, ModalDialogHelper::Shown* shown)
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton(button);
        ClickCameraRow(id);
        ASSERT_EQ(dialogs.handled(), 1);
        *shown = dialogs.shown(0);
    }
};

// Entries added in the application since the list was last saved, loaded or uploaded are lost when
// another camera is chosen: the window asks first. No keeps the camera chosen and streaming and the
// list as it was; yes takes the other camera, whose fresh list then goes without a question.
TEST_F(ListLossConfirmationTest, ChoosingAnotherCameraOverEntriesAddedHereAsksFirst)
{
    const std::string orbeno = CameraNamed("Orbeno").id;
    const std::string tuvo = CameraNamed("TuvoU").id;
    PickCamera(orbeno);
    Access().Tree()->clear();
    Mark(10, 10);
    Mark(20, 30);
    const int index = Access().CameraIndex();

    ModalDialogHelper::Shown shown;
    ChooseCameraAnswering(tuvo, "cancelButton", &shown);
    EXPECT_EQ(shown.text("contentLabel").toStdString(), UNSAVED_LOST);
    EXPECT_EQ(Access().CameraIndex(), index);
    EXPECT_FALSE(Access().Loader()->isVisible());
    ExpectStillStreaming(orbeno);
    EXPECT_EQ(ListEntries(List()),
              (std::vector<ListEntry>{ListEntry(10, 10, 1, 1, 0, 0), ListEntry(20, 30, 1, 1, 0, 0)}));
    Grab("declined");

    ChooseCameraAnswering(tuvo, "confirmButton", &shown);
    ASSERT_TRUE(WaitUntil([&] {
        return OpenCamera().toStdString() == tuvo && Access().FirstFrameShown() && !Access().Loader()->isVisible();
    }));
    const auto added = [](const DefectInfo& d) { return d.color == 0; };
    EXPECT_TRUE(std::none_of(List().begin(), List().end(), added));

    PickCamera(orbeno);
    EXPECT_EQ(OpenCamera().toStdString(), orbeno);
}

// The results of a detection are entries added in the application.
TEST_F(ListLossConfirmationTest, FreshDetectionResultsAreAskedFor)
{
    const CorrectionCamera camera = CameraNamed("DefectMaskingGigE");
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    RunDetection();
    const auto detected = ListEntries(List());
    ASSERT_FALSE(detected.empty());

    ModalDialogHelper::Shown shown;
    ChooseCameraAnswering(CameraNamed("Orbeno").id, "cancelButton", &shown);
    EXPECT_EQ(shown.text("contentLabel").toStdString(), UNSAVED_LOST);
    ExpectStillStreaming(camera.id);
    EXPECT_EQ(ListEntries(List()), detected);
}

enum class Keeping
{
    Saved,
    Loaded,
    Uploaded
};

void PrintTo(Keeping keeping, std::ostream* out)
{
    *out << (keeping == Keeping::Saved ? "Saved" : keeping == Keeping::Loaded ? "Loaded" : "Uploaded");
}

class KeptListTest : public ListLossConfirmationTest, public ::testing::WithParamInterface<Keeping>
{
protected:
    void Export(const QString& path)
    {
        ModalDialogHelper dialogs(20000);
        dialogs.pressKey(Qt::Key_Return, ChooseFile(path));
        QTest::mouseClick(PanelButton("exportToFileButton"), Qt::LeftButton);
        ASSERT_EQ(dialogs.handled(), 1);
        ASSERT_TRUE(QFile::exists(path));
    }

    void Import(const QString& path)
    {
        ModalDialogHelper dialogs(20000);
        dialogs.pressKey(Qt::Key_Return, ChooseFile(path));
        QTest::mouseClick(Access().Ui().importButton, Qt::LeftButton);
        ASSERT_EQ(dialogs.handled(), 1);
    }

    void Upload()
    {
        ModalDialogHelper dialogs(30000);
        dialogs.clickButton("confirmButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
        ASSERT_EQ(dialogs.handled(), 1);
    }
};

// A list saved, loaded or uploaded goes with the camera without a question; an entry added on the next
// camera is asked for again.
TEST_P(KeptListTest, GoesWithoutAQuestionUntilSomethingIsAdded)
{
    const CorrectionCamera tuvo = CameraNamed("TuvoU");
    const std::string orbeno = CameraNamed("Orbeno").id;
    PickCamera(tuvo.id);
    ChooseSet(tuvo.targetSet);
    Access().Tree()->clear();
    Mark(10, 10);
    Mark(20, 30);
    const QString path = workingFolder.filePath("list.xml");
    switch (GetParam())
    {
    case Keeping::Saved:
        Export(path);
        break;
    case Keeping::Loaded:
        Export(path);
        Mark(40, 40);
        Import(path);
        ASSERT_EQ(List().size(), 2);
        break;
    case Keeping::Uploaded:
        Upload();
        break;
    }

    PickCamera(orbeno);
    EXPECT_EQ(OpenCamera().toStdString(), orbeno);

    Mark(5, 5);
    ModalDialogHelper::Shown shown;
    ChooseCameraAnswering(tuvo.id, "cancelButton", &shown);
    EXPECT_EQ(shown.text("contentLabel").toStdString(), UNSAVED_LOST);
    ExpectStillStreaming(orbeno);
    EXPECT_EQ(ListEntries(List()), (std::vector<ListEntry>{ListEntry(5, 5, 1, 1, 0, 0)}));
}

// A declined switch opened no camera: the camera list marks the open camera's row again, not the one
// clicked.
TEST_F(ListLossConfirmationTest, DeclinedSwitchLeavesTheOpenCameraMarkedInTheList)
{
    const std::string orbeno = CameraNamed("Orbeno").id;
    const std::string tuvo = CameraNamed("TuvoU").id;
    PickCamera(orbeno);
    Mark(10, 10);
    CustomListView* view = Access().CameraListView();
    const auto rowOf = [&](const std::string& id) {
        const auto* rows = view->GetCamerasList()->GetCamerasList();
        for (int row = 0; row < rows->size(); ++row)
            if (rows->at(row)->id == id.c_str())
                return row;
        return -1;
    };

    ModalDialogHelper::Shown shown;
    ChooseCameraAnswering(tuvo, "cancelButton", &shown);
    Grab("declined");
    EXPECT_EQ(OpenCamera().toStdString(), orbeno);
    EXPECT_EQ(view->currentIndex().row(), rowOf(orbeno));
    EXPECT_FALSE(view->selectionModel()->isRowSelected(rowOf(tuvo), QModelIndex()));
}

INSTANTIATE_TEST_SUITE_P(Roads, KeptListTest, ::testing::Values(Keeping::Saved, Keeping::Loaded, Keeping::Uploaded));

// Closing the window over entries added here asks first, saying what is lost (closing overwrites nothing):
// no keeps the window open and streaming, yes closes it.
TEST_F(ListLossConfirmationTest, ClosingTheWindowOverEntriesAddedHereAsksFirst)
{
    const std::string orbeno = CameraNamed("Orbeno").id;
    PickCamera(orbeno);
    Mark(10, 10);
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("cancelButton");
        QTest::mouseClick(Access().Ui().exitButton, Qt::LeftButton);
        ASSERT_EQ(dialogs.handled(), 1);
        EXPECT_EQ(dialogs.shown(0).text("contentLabel").toStdString(), UNSAVED_LOST);
    }
    EXPECT_TRUE(window->isVisible());
    ExpectStillStreaming(orbeno);
    EXPECT_EQ(ListEntries(List()), (std::vector<ListEntry>{ListEntry(10, 10, 1, 1, 0, 0)}));

    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton");
        QTest::mouseClick(Access().Ui().exitButton, Qt::LeftButton);
        ASSERT_EQ(dialogs.handled(), 1);
    }
    EXPECT_FALSE(window->isVisible());
}

enum class Leaving
{
    ToAnotherCamera,
    ByClosing
};

void PrintTo(Leaving leaving, std::ostream* out)
{
    *out << (leaving == Leaving::ToAnotherCamera ? "ToAnotherCamera" : "ByClosing");
}

// Choosing another camera throws the unsaved entries away as closing does, and the two questions say so in
// the same words, in German too; each declined, the window keeps its camera and its list.
class LeavingQuestionTest : public ListLossConfirmationTest, public ::testing::WithParamInterface<Leaving>
{
protected:
    void SetUp() override
    {
        ListLossConfirmationTest::SetUp();
        ASSERT_TRUE(german.load(":/translations/translations/german.qm"));
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&german);
        ListLossConfirmationTest::TearDown();
    }

    QString AskedWhenLeaving()
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("cancelButton", [this](QWidget* question) { Grab("question", question); });
        if (GetParam() == Leaving::ToAnotherCamera)
            ClickCameraRow(CameraNamed("TuvoU").id);
        else
            QTest::mouseClick(Access().Ui().exitButton, Qt::LeftButton);
        EXPECT_EQ(dialogs.handled(), 1);
        return dialogs.handled() == 1 ? dialogs.shown(0).text("contentLabel") : QString();
    }

    QTranslator german;
};

TEST_P(LeavingQuestionTest, SaysTheUnsavedEntriesAreLostInEnglishAndGerman)
{
    const std::string orbeno = CameraNamed("Orbeno").id;
    PickCamera(orbeno);
    Mark(10, 10);

    EXPECT_EQ(AskedWhenLeaving().toStdString(), UNSAVED_LOST);

    QCoreApplication::installTranslator(&german);
    EXPECT_EQ(AskedWhenLeaving(),
              QString::fromUtf8("Sind Sie sicher? \nDie nicht gespeicherten Eintr\u00e4ge der Pixelliste gehen "
                                "verloren."));
    QCoreApplication::removeTranslator(&german);

    EXPECT_TRUE(window->isVisible());
    ExpectStillStreaming(orbeno);
    EXPECT_EQ(ListEntries(List()), (std::vector<ListEntry>{ListEntry(10, 10, 1, 1, 0, 0)}));
}

INSTANTIATE_TEST_SUITE_P(Roads, LeavingQuestionTest, ::testing::Values(Leaving::ToAnotherCamera, Leaving::ByClosing));

} // namespace
