/*
 * Drives the operator's work on the defect list: marking on the image, adding by dialog, editing,
 * copying, pasting, uploading, saving and loading. Steps go through the window, its panel buttons
 * or the tree model, and results are judged by the list, the text of the dialogs and, for the
 * upload, what the camera's set holds. Answers to modal dialogs are queued in a ModalDialogHelper
 * before the action that opens them, in the order the dialogs appear; shown(i) and handled() then
 * refer to that helper alone. Tests that need a known list clear it first, because choosing a set
 * can fill it from the camera.
 */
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
#include <set>
#include <tuple>
#include <utility>

using namespace WindowRoad;

namespace {

using Entry = ListEntry;

class DefectListWorkflowTest : public WindowRoadTest
{
protected:
    // Takes image coordinates with fractions and hands them to the window as a press on the image
    // would; by default the mark is one pixel of type 0.
    void Mark(double x, double y, int width = 1, int height = 1, int type = 0)
    {
        QPointF point(x, y);
        window->SetPressedPoint(point, width, height, type);
    }

    // Builds the step that fills in the file dialog. The lambda captures by copy because it runs
    // after this function has returned; the string behind proposed must still exist when the
    // dialog opens.
    static ModalDialogHelper::Prepare TypeFileName(const QString& path, QString* proposed = nullptr)
    {
        return [=](QWidget* dialog) {
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            // The proposed name has to be read before setText replaces it.
            if (proposed)
                *proposed = name->text();
            name->setText(path);
            name->setFocus();
        };
    }
};

// One press on the image and its expected outcome. A mark can be refused with a message or dropped
// silently; both leave listed empty, and only error tells them apart.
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
    // 5 x 5 is exactly 25 pixels and passes, while 5 x 6 (30) and 26 x 1 (26) are refused with a
    // message. Pixel 639, 479 is the last one; two pixels wide it would reach column 640 and is
    // dropped silently. At x -0.5 plain truncation would give column 0, so the position has to be
    // judged before it is cut to a whole number.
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
        // Without this, a mark accepted in one case would still be listed in the next.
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

// A mark on the image and a call of ShowDialog are both refused with the same message, hence the
// two queued answers; neither may add an entry.
TEST_F(DefectListWorkflowTest, CameraWithoutCorrectionTakesNoMarks)
{
    PickCamera("DEV_000F3119D0A3");
    // Guards the premise: on a camera with correction the two messages would not be due.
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

// Follows one list through copying and pasting, including a paste before anything was copied and a
// second paste of the same copy.
TEST_F(DefectListWorkflowTest, CopyAndPaste)
{
    PickCamera(CameraNamed("Orbeno").id);
    ChooseSet("User");
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton");
        // The paste empties whatever the set brought into the list, so the mark that follows is
        // the only entry and the message can say "1 defect". It must show no dialog itself, since
        // shown(0) is expected to be the copy message.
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
        // Entries are counted, not pixels: the three marks cover 1 + 1 + 3 = 5 pixels but make 3
        // defects.
        EXPECT_TRUE(dialogs.shown(0).text("contentLabel").contains("(3 defects)"));
    }
    const std::vector<Entry> copied = ListEntries(List());
    Access().Tree()->clear();
    QTest::mouseClick(PanelButton("pastePixelListButton"), Qt::LeftButton);
    // The second paste must not append: the list has to equal the copy, not hold it twice.
    QTest::mouseClick(PanelButton("pastePixelListButton"), Qt::LeftButton);
    EXPECT_EQ(ListEntries(List()), copied);
}

// A list copied on the Quorral Pro (2448 x 2048) and pasted on the Orbeno (1280 x 1024): what lies on the Orbeno's
// sensor is pasted and stored, what does not is named entry by entry. A copy of which nothing fits leaves the list
// as it was. Judged by the list and by what the Orbeno's set holds after the upload.
TEST_F(DefectListWorkflowTest, PasteOnASmallerSensorKeepsWhatFitsAndNamesTheRest)
{
    const CorrectionCamera quorral = CameraNamed("QuorralPro");
    const CorrectionCamera orbeno = CameraNamed("Orbeno");
    // An ASSERT inside a lambda leaves only the lambda, so after a failure here the test body runs
    // on.
    const auto copyList = [this] {
        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton");
        QTest::mouseClick(PanelButton("copyPixelListButton"), Qt::LeftButton);
        ASSERT_EQ(dialogs.handled(), 1);
        EXPECT_EQ(dialogs.shown(0).text("headerLabel"), "Copy success");
    };
    // Hands the message out through the pointer because the helper that recorded it ends with this
    // call. If no dialog came, the pointer's target keeps its earlier content.
    const auto pasteList = [this](ModalDialogHelper::Shown* message) {
        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton");
        QTest::mouseClick(PanelButton("pastePixelListButton"), Qt::LeftButton);
        ASSERT_EQ(dialogs.handled(), 1);
        *message = dialogs.shown(0);
    };
    // The marks are not saved anywhere but in the copy: leaving the camera asks first.
    const auto leaveFor = [this](const std::string& id) {
        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton");
        PickCamera(id);
        ASSERT_EQ(dialogs.handled(), 1);
        EXPECT_EQ(dialogs.shown(0).text("contentLabel"),
                  "Are you sure? \nThe unsaved entries of the pixel list will be lost.");
    };
    // Expands entries into single pixels, so two lists compare equal however they divide the same
    // area. The entry at 1270, 70 of 10 x 1 becomes the ten pixels from x 1270 to 1279.
    // Overlapping entries collapse in the set.
    const auto pixelsOf = [](const QVector<DefectInfo>& list) {
        std::set<std::pair<int, int>> pixels;
        for (const DefectInfo& d : list)
            for (int x = d.x; x < d.x + d.width; ++x)
                for (int y = d.y; y < d.y + d.height; ++y)
                    pixels.emplace(x, y);
        return pixels;
    };

    PickCamera(quorral.id);
    ChooseSet(quorral.targetSet);
    Access().Tree()->clear();
    // The marks probe the smaller sensor's edge. Pixel 1279, 1023 is its last one. The row at 1276
    // of width 5 ends at column 1280, one too far, while the row at 1270 of width 10 ends at 1279
    // and just fits.
    Mark(100, 100);
    Mark(2400, 2000);
    Mark(1279, 1023);
    Mark(1276, 60, 5, 1, 2);
    Mark(1270, 70, 10, 1, 2);
    // All five must be valid on the larger sensor, or the count "3 of 5" below would not hold.
    ASSERT_EQ(List().size(), 5);
    copyList();

    leaveFor(orbeno.id);
    ChooseSet(orbeno.targetSet);
    ModalDialogHelper::Shown message;
    pasteList(&message);
    Grab("pasted on the smaller sensor");
    EXPECT_EQ(message.text("headerLabel"), "Paste info");
    // Entries are numbered from 1 in the order of the copy. Entry 4 is left out whole although
    // four of its five pixels lie on the sensor; it is not cut to fit.
    EXPECT_EQ(message.text("contentLabel"),
              "Pasted 3 of 5 copied entries. Not pasted, outside the sensor of 1280 x 1024:\n"
              "Entry 2: the Single Pixel at x 2400, y 2000 (1 x 1)\n"
              "Entry 4: the Pixel Row at x 1276, y 60 (5 x 1)");
    const std::vector<Entry> fitting = {Entry(100, 100, 1, 1, 0, 0), Entry(1279, 1023, 1, 1, 0, 0),
                                        Entry(1270, 70, 10, 1, 2, 0)};
    EXPECT_EQ(ListEntries(List()), fitting);

    {
        ModalDialogHelper dialogs(60000);
        dialogs.clickButton("confirmButton");
        dialogs.clickButton("exitButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
        // The result can appear after the click has returned, so the test waits for the second
        // dialog before it reads shown(1).
        ASSERT_TRUE(WaitUntil([&] { return dialogs.handled() == 2; }, 60000));
        EXPECT_EQ(dialogs.shown(1).text("headerLabel"), "Upload successful");
    }
    // The set is read back only once the loader is gone, when the upload has finished.
    ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
    const QVector<DefectInfo> stored = StoredInCamera(orbeno.targetSet);
    EXPECT_EQ(pixelsOf(stored), pixelsOf(QVector<DefectInfo>{DefectInfo(100, 100, 1, 1, 0, 0, -1),
                                                             DefectInfo(1279, 1023, 1, 1, 0, 0, -1),
                                                             DefectInfo(1270, 70, 10, 1, 2, 0, -1)}));

    // No answer is queued here, unlike in leaveFor: the list was just uploaded, so leaving the
    // camera has nothing unsaved to ask about.
    PickCamera(quorral.id);
    Access().Tree()->clear();
    Mark(2400, 2000);
    copyList();
    leaveFor(orbeno.id);
    ChooseSet(orbeno.targetSet);
    // What choosing the set brought back from the camera is the list that the refused paste must
    // leave alone.
    const std::vector<Entry> read = ListEntries(List());
    ASSERT_EQ(read.size(), std::size_t(stored.size()));
    pasteList(&message);
    EXPECT_EQ(message.text("contentLabel"),
              "No copied entry lies on the sensor of 1280 x 1024. The list is unchanged.\n"
              "Entry 1: the Single Pixel at x 2400, y 2000 (1 x 1)");
    EXPECT_EQ(ListEntries(List()), read);
    EXPECT_EQ(pixelsOf(StoredInCamera(orbeno.targetSet)), pixelsOf(stored));
}

// Saving an empty list says so without a file dialog; a stream that was paused before stays paused.
TEST_F(DefectListWorkflowTest, SavingAnEmptyListAsksForNoFile)
{
    PickCamera(CameraNamed("Orbeno").id);
    Access().Tree()->clear();
    // The call toggles, so it stops the stream only because a picked camera is already running;
    // the assertion after it confirms that.
    Access().Controller()->StartStopAcquisition();
    ASSERT_FALSE(Access().Controller()->GetIfStreaming());
    ModalDialogHelper dialogs;
    dialogs.clickButton("confirmButton");
    QTest::mouseClick(PanelButton("exportToFileButton"), Qt::LeftButton);
    // Exactly one dialog, the message, proves that no file dialog came before it.
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).text("headerLabel"), "Loading info");
    EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "List is empty!");
    // Saving has to restore the state it found; starting the stream regardless would fail here.
    EXPECT_FALSE(Access().Controller()->GetIfStreaming());
    EXPECT_FALSE(Access().Loader()->isVisible());
}

TEST_F(DefectListWorkflowTest, LoadingBeforeAnyCameraAsksForOneAfterTheFileWasChosen)
{
    const QString path = workingFolder.filePath("list.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A well-formed, empty list, so the missing camera is the only reason left to refuse the load.
    file.write("<PixelList/>");
    file.close();
    ModalDialogHelper dialogs;
    dialogs.pressKey(Qt::Key_Return, TypeFileName(path));
    dialogs.clickButton("confirmButton");
    window->LoadXmlFile();
    // Dialog 0 is the file dialog and dialog 1 the request for a camera, which fixes their order.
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
    // Path separators and a colon inside the serial number. In the proposed name "../S/1:x"
    // becomes ".._S_1_x": the dots stay, but without a slash they no longer lead to a parent
    // folder.
    settings.serialNumber = "../S/1:x";
    settings.width = 320;
    settings.height = 240;
    ASSERT_EQ(LmrApi::Virtual::AddCamera(LmrApi::Virtual::MakeCamera(settings)), LmrErrorSuccess);
    PickCamera(settings.id);
    // An empty list would be answered with a message instead of the file dialog, so one entry is
    // needed.
    Mark(3, 3);
    QString proposed;
    ModalDialogHelper dialogs;
    // Escape cancels the dialog after the name was read, so no file is written; the stream must
    // run again after a cancel too.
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
        // Column 3 of the row holds the edit icon.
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
    // Only x was changed, so 10, 10 becomes 15, 10 and now stands behind the entry that was
    // second.
    EXPECT_EQ(ListEntries(List()), (std::vector<Entry>{Entry(20, 20, 1, 1, 0, 0), Entry(15, 10, 1, 1, 0, 0)}));
}

// Adding by coordinates pauses the stream while the dialog is open.
TEST_F(DefectListWorkflowTest, AddingByDialogPausesTheStream)
{
    PickCamera(CameraNamed("Orbeno").id);
    Access().Tree()->clear();
    bool streamingWhileOpen = true;
    ModalDialogHelper dialogs;
    // The function runs while the dialog is open, before the confirm click, which makes it the
    // place to sample the stream. Only the position is typed; size and type stay as the dialog
    // offers them.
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
    // Geometry is taken inside the step because the dialog is closed by the time the click below
    // returns. A failed ASSERT in here leaves only the lambda, and the later checks then see empty
    // rectangles.
    dialogs.clickButton("cancelButton", [&](QWidget* dialog) {
        // Qt sets WA_Moved when the program itself positions the widget, so it tells a placed
        // dialog from one left to the window manager.
        placedByItself = dialog->testAttribute(Qt::WA_Moved);
        dialogFrame = dialog->frameGeometry();
        screen = dialog->screen()->availableGeometry();
        auto* kinds = dialog->findChild<QComboBox*>("comboBox");
        ASSERT_NE(kinds, nullptr);
        box = QRect(kinds->mapToGlobal(QPoint(0, 0)), kinds->size());
        kinds->showPopup();
        QWidget* popup = kinds->view()->window();
        // The popup's frame is read only once it is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        list = popup->frameGeometry();
        Grab("kind list", dialog);
        // An open popup takes the mouse input, so it is closed before the helper clicks the cancel
        // button.
        kinds->hidePopup();
    });
    QTest::mouseClick(PanelButton("addPixelButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.handled(), 1);

    EXPECT_TRUE(placedByItself);
    // Centres of frames with odd and even sizes round differently; one pixel off in both
    // directions already adds up to 2.
    EXPECT_LE((dialogFrame.center() - windowFrame.center()).manhattanLength(), 2);
    EXPECT_TRUE(screen.contains(dialogFrame));
    // In place over the box, or just under it.
    EXPECT_LE(std::abs(list.left() - box.left()), 2) << list.left() << " " << box.left();
    // QRect::bottom() is the last row inside the box, hence the extra 1: a box from 100 to 129 has
    // a list directly below it at 130, and 130 - 129 - 1 is 0.
    EXPECT_TRUE(list.intersects(box) || std::abs(list.top() - box.bottom() - 1) <= 2)
        << list.top() << " " << box.top() << " " << box.bottom();
}

}
