#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/LoaderDialog.h"
#include "Source/TreeModel.h"

#include "tests/support/ModalDialogHelper.h"

#include <LmrApi/Virtual/CameraSettings.h>
#include <LmrApi/Virtual/TestControl.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cstdlib>
#include <tuple>

using namespace WindowRoad;

namespace {

using Entry = ListEntry;

class DefectListWorkflowTest : public WindowRoadTest
{
protected:
    void Mark(double x, double y, int width = 1, int height = 1, int type = 0)
    {
        QPointF point(x, y);
        window->SetPressedPoint(point, width, height, type);
    }

    static ModalDialogHelper::Prepare TypeFileName(const QString& path, QString* proposed = nullptr)
    {
        return [=](QWidget* dialog) {
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            if (proposed)
                *proposed = name->text();
            name->setText(path);
            name->setFocus();
        };
    }
};

struct MarkCase
{
    double x;
    double y;
    int width;
    int height;
    const char* error;               // nullptr: no message
    std::vector<Entry> listed;        // what the list holds afterwards
};

// Marks on the image of the 640 x 480 camera: at most 25 pixels, truncated to the pixel, and only on the image.
TEST_F(DefectListWorkflowTest, MouseMarks)
{
    PickCamera(CameraNamed("DefectMaskingGigE").id);
    const std::vector<MarkCase> cases = {
        {5, 5, 5, 5, nullptr, {Entry(5, 5, 5, 5, 0, 0)}},
        {5, 5, 5, 6, "Too many pixels!", {}},
        {0, 0, 26, 1, "Too many pixels!", {}},
        {10.9, 3.2, 1, 1, nullptr, {Entry(10, 3, 1, 1, 0, 0)}},
        {639, 479, 1, 1, nullptr, {Entry(639, 479, 1, 1, 0, 0)}},
        {639, 479, 2, 1, nullptr, {}},
        {-0.5, 3, 1, 1, nullptr, {}},
        {3, 480, 1, 1, nullptr, {}},
    };
    for (const MarkCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        Access().Tree()->clear();
        ModalDialogHelper dialogs;
        if (c.error)
            dialogs.clickButton("confirmButton");
        Mark(c.x, c.y, c.width, c.height);
        if (c.error)
        {
            ASSERT_EQ(dialogs.handled(), 1);
            EXPECT_EQ(dialogs.shown(0).text("headerLabel"), "Error");
            EXPECT_EQ(dialogs.shown(0).text("contentLabel"), c.error);
        }
        EXPECT_EQ(ListEntries(List()), c.listed);
    }
}

TEST_F(DefectListWorkflowTest, CameraWithoutCorrectionTakesNoMarks)
{
    PickCamera("DEV_000F3119D0A3");
    ASSERT_FALSE(Access().DpcSupported());
    ModalDialogHelper dialogs;
    dialogs.clickButton("confirmButton").clickButton("confirmButton");
    Mark(10, 10);
    window->ShowDialog();
    ASSERT_EQ(dialogs.handled(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(dialogs.shown(i).text("contentLabel"), "DPC not supported");
    EXPECT_TRUE(List().isEmpty());
}

TEST_F(DefectListWorkflowTest, CopyAndPaste)
{
    PickCamera(CameraNamed("Orbeno").id);
    ChooseSet("User");
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton");
        window->OnPastePixelListButtonClicked();
        EXPECT_TRUE(List().isEmpty()) << "pasting before a copy empties the list";
        Mark(10, 10);
        QTest::mouseClick(PanelButton("copyPixelListButton"), Qt::LeftButton);
        EXPECT_EQ(dialogs.shown(0).text("headerLabel"), "Copy success");
        EXPECT_EQ(dialogs.shown(0).text("contentLabel"),
                  "The pixel list 'User' was copied (1 defect). You can paste it into the selected Set.");
    }
    Mark(20, 20);
    Mark(30, 30, 1, 3, 1);
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton");
        QTest::mouseClick(PanelButton("copyPixelListButton"), Qt::LeftButton);
        EXPECT_TRUE(dialogs.shown(0).text("contentLabel").contains("(3 defects)"));
    }
    const std::vector<Entry> copied = ListEntries(List());
    Access().Tree()->clear();
    QTest::mouseClick(PanelButton("pastePixelListButton"), Qt::LeftButton);
    QTest::mouseClick(PanelButton("pastePixelListButton"), Qt::LeftButton);
    EXPECT_EQ(ListEntries(List()), copied);
}

// Saving an empty list says so without a file dialog; a stream that was paused before stays paused.
TEST_F(DefectListWorkflowTest, SavingAnEmptyListAsksForNoFile)
{
    PickCamera(CameraNamed("Orbeno").id);
    Access().Tree()->clear();
    Access().Controller()->StartStopAcquisition();
    ASSERT_FALSE(Access().Controller()->GetIfStreaming());
    ModalDialogHelper dialogs;
    dialogs.clickButton("confirmButton");
    QTest::mouseClick(PanelButton("exportToFileButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).text("headerLabel"), "Loading info");
    EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "List is empty!");
    EXPECT_FALSE(Access().Controller()->GetIfStreaming());
    EXPECT_FALSE(Access().Loader()->isVisible());
}

TEST_F(DefectListWorkflowTest, LoadingBeforeAnyCameraAsksForOneAfterTheFileWasChosen)
{
    const QString path = workingFolder.filePath("list.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<PixelList/>");
    file.close();
    ModalDialogHelper dialogs;
    dialogs.pressKey(Qt::Key_Return, TypeFileName(path));
    dialogs.clickButton("confirmButton");
    window->LoadXmlFile();
    ASSERT_EQ(dialogs.handled(), 2);
    EXPECT_EQ(dialogs.shown(1).text("contentLabel"), "To load .xml file\nchoose a camera first");
    EXPECT_FALSE(Access().Loader()->isVisible());
}

// The file name proposed from the camera's name never leaves the home folder.
TEST_F(DefectListWorkflowTest, ProposedFileNameIsMadeSafe)
{
    LmrApi::Virtual::CameraSettings settings;
    settings.kind = LmrApi::Virtual::CameraKind::DefectMaskingGigE;
    settings.id = "DEV_SLASHED";
    settings.model = "Keldo G-311";
    settings.serialNumber = "../S/1:x";
    settings.width = 320;
    settings.height = 240;
    ASSERT_EQ(LmrApi::Virtual::AddCamera(LmrApi::Virtual::MakeCamera(settings)), LmrErrorSuccess);
    PickCamera(settings.id);
    Mark(3, 3);
    QString proposed;
    ModalDialogHelper dialogs;
    dialogs.pressKey(Qt::Key_Escape, [&](QWidget* dialog) {
        proposed = dialog->findChild<QLineEdit*>("fileNameEdit")->text();
    });
    QTest::mouseClick(PanelButton("exportToFileButton"), Qt::LeftButton);
    EXPECT_EQ(proposed, "Keldo G-311-.._S_1_x(DEV_SLASHED).xml");
    EXPECT_TRUE(Access().Controller()->GetIfStreaming());
}

// Editing an entry by its edit icon: a cancel leaves it, an accepted edit moves it to the end.
TEST_F(DefectListWorkflowTest, EditingAnEntry)
{
    PickCamera(CameraNamed("Orbeno").id);
    Access().Tree()->clear();
    Mark(10, 10);
    Mark(20, 20);
    TreeModel* tree = Access().Tree();
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("cancelButton");
        tree->onClicked(tree->index(0, 3));
    }
    EXPECT_EQ(ListEntries(List()), (std::vector<Entry>{Entry(10, 10, 1, 1, 0, 0), Entry(20, 20, 1, 1, 0, 0)}));
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton", [](QWidget* dialog) {
            dialog->findChild<QLineEdit*>("lineEditX")->setText("15");
        });
        tree->onClicked(tree->index(0, 3));
    }
    EXPECT_EQ(ListEntries(List()), (std::vector<Entry>{Entry(20, 20, 1, 1, 0, 0), Entry(15, 10, 1, 1, 0, 0)}));
}

// Adding by coordinates pauses the stream while the dialog is open.
TEST_F(DefectListWorkflowTest, AddingByDialogPausesTheStream)
{
    PickCamera(CameraNamed("Orbeno").id);
    Access().Tree()->clear();
    bool streamingWhileOpen = true;
    ModalDialogHelper dialogs;
    dialogs.clickButton("confirmButton", [&](QWidget* dialog) {
        streamingWhileOpen = Access().Controller()->GetIfStreaming();
        QTest::keyClicks(dialog->findChild<QLineEdit*>("lineEditX"), "100");
        QTest::keyClicks(dialog->findChild<QLineEdit*>("lineEditY"), "200");
    });
    QTest::mouseClick(PanelButton("addPixelButton"), Qt::LeftButton);
    EXPECT_FALSE(streamingWhileOpen);
    EXPECT_TRUE(Access().Controller()->GetIfStreaming());
    EXPECT_EQ(ListEntries(List()), (std::vector<Entry>{Entry(100, 200, 1, 1, 0, 0)}));
}

// The kind selector of the add dialog opens its list at its box: the dialog places itself over the window
// it was opened from (a window manager that places a frameless window never says where it went), inside
// the screen, and the list then opens where the box is.
TEST_F(DefectListWorkflowTest, AddDialogKindListOpensAtItsBox)
{
    PickCamera(CameraNamed("Orbeno").id);
    QRect windowFrame = window->frameGeometry();
    bool placedByItself = false;
    QRect dialogFrame;
    QRect box;
    QRect list;
    QRect screen;
    ModalDialogHelper dialogs;
    dialogs.clickButton("cancelButton", [&](QWidget* dialog) {
        placedByItself = dialog->testAttribute(Qt::WA_Moved);
        dialogFrame = dialog->frameGeometry();
        screen = dialog->screen()->availableGeometry();
        auto* kinds = dialog->findChild<QComboBox*>("comboBox");
        ASSERT_NE(kinds, nullptr);
        box = QRect(kinds->mapToGlobal(QPoint(0, 0)), kinds->size());
        kinds->showPopup();
        QWidget* popup = kinds->view()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        list = popup->frameGeometry();
        Grab("kind list", dialog);
        kinds->hidePopup();
    });
    QTest::mouseClick(PanelButton("addPixelButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.handled(), 1);

    EXPECT_TRUE(placedByItself);
    EXPECT_LE((dialogFrame.center() - windowFrame.center()).manhattanLength(), 2);
    EXPECT_TRUE(screen.contains(dialogFrame));
    // In place over the box, or just under it.
    EXPECT_LE(std::abs(list.left() - box.left()), 2) << list.left() << " " << box.left();
    EXPECT_TRUE(list.intersects(box) || std::abs(list.top() - box.bottom() - 1) <= 2)
        << list.top() << " " << box.top() << " " << box.bottom();
}

}
