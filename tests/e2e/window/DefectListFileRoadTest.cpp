/*
 * Saves a detected defect list to an XML file and loads it back through the window's own buttons,
 * then tries a damaged file and a path that cannot be written. The tests here start alike: pick
 * the camera, choose its set, run the detection and keep a copy of the list to compare with.
 * Answers to the modal dialogs are queued in a helper before the click that opens them, because
 * the code after the click already relies on the dialogs being closed. The stream is checked to
 * run again after a success and after a failure.
 */
#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/LoaderDialog.h"
#include "Source/TreeModel.h"

#include "tests/support/ModalDialogHelper.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <tuple>

using namespace WindowRoad;

namespace {

class DefectListFileRoadTest : public WindowRoadTest
{
protected:
    // Compares position, size and type in list order, so a reordered list counts as different. The
    // colour is left out and is checked separately on the loaded entries.
    static std::vector<std::tuple<int, int, int, int, int>> Entries(const QVector<DefectInfo>& list)
    {
        std::vector<std::tuple<int, int, int, int, int>> entries;
        for (const DefectInfo& d : list)
            entries.emplace_back(d.x, d.y, d.width, d.height, d.type);
        return entries;
    }
};

// The detected list saved to a file, cleared and loaded back is the same list; the stream pauses while each
// file dialog is open and runs again afterwards.
TEST_F(DefectListFileRoadTest, SavedListClearedAndLoadedBackIsTheSameList)
{
    const CorrectionCamera camera = CameraNamed("DefectMaskingGigE");
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    RunDetection();
    const QVector<DefectInfo> detected = List();
    ASSERT_FALSE(detected.isEmpty());
    const QString path = workingFolder.filePath("defects.xml");

    QString proposed;
    // Starts as true, so the check below fails if the file dialog never reported the stream's
    // state.
    bool streamingWhileSaving = true;
    {
        ModalDialogHelper dialogs(20000);
        dialogs.pressKey(Qt::Key_Return, ChooseFile(path, &proposed, &streamingWhileSaving));
        QTest::mouseClick(PanelButton("exportToFileButton"), Qt::LeftButton);
    }
    EXPECT_FALSE(streamingWhileSaving);
    EXPECT_EQ(proposed, Access().Controller()->GetCameraName("Full") + ".xml");
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_TRUE(Access().Controller()->GetIfStreaming());
    EXPECT_FALSE(Access().Loader()->isVisible());

    {
        // A fresh helper in its own scope counts dialogs from 0 again, so shown(0) is the clear
        // warning and not the file dialog before it.
        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton");
        QTest::mouseClick(PanelButton("clearListButton"), Qt::LeftButton);
        EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "WARNING: All list entries will be deleted!");
    }
    EXPECT_TRUE(List().isEmpty());
    EXPECT_FALSE(PanelButton("clearListButton")->isEnabled());
    Grab("list cleared");

    bool streamingWhileLoading = true;
    {
        ModalDialogHelper dialogs(20000);
        dialogs.pressKey(Qt::Key_Return, ChooseFile(path, nullptr, &streamingWhileLoading));
        QTest::mouseClick(Access().Ui().importButton, Qt::LeftButton);
    }
    EXPECT_FALSE(streamingWhileLoading);
    EXPECT_TRUE(Access().Controller()->GetIfStreaming());
    Grab("list loaded");
    const QVector<DefectInfo> loaded = List();
    EXPECT_EQ(Entries(loaded), Entries(detected));
    for (const DefectInfo& d : loaded)
        EXPECT_EQ(d.color, 0);
}

// A file that does not load is reported and the operator's list stays as it was.
TEST_F(DefectListFileRoadTest, DamagedFileLeavesTheListAsItWas)
{
    const CorrectionCamera camera = CameraNamed("DefectMaskingGigE");
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    RunDetection();
    const QVector<DefectInfo> before = List();
    ASSERT_FALSE(before.isEmpty());
    const QString path = workingFolder.filePath("damaged.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // PixelList is opened and never closed, so the text cannot be well-formed XML, whatever its
    // Pixel holds.
    file.write("<PixelList><Pixel LP:=\"0\"><Coordinates x:=\"3\"/></Pixel>");
    // Closing flushes QFile's buffer; the window must find the whole text on disk when it opens
    // the file.
    file.close();

    bool streaming = true;
    ModalDialogHelper dialogs(20000);
    dialogs.pressKey(Qt::Key_Return, ChooseFile(path, nullptr, &streaming));
    dialogs.clickButton("confirmButton", [&](QWidget* message) { Grab("load refused", message); });
    QTest::mouseClick(Access().Ui().importButton, Qt::LeftButton);
    // Dialog 0 is the file dialog and dialog 1 the error message, so both must have appeared
    // before shown(1) is read.
    ASSERT_EQ(dialogs.handled(), 2);
    EXPECT_EQ(dialogs.shown(1).text("headerLabel"), "Error");
    EXPECT_TRUE(dialogs.shown(1).text("contentLabel").startsWith("File is corrupted\nIt is not well-formed XML: "))
        << dialogs.shown(1).text("contentLabel").toStdString();
    EXPECT_EQ(Entries(List()), Entries(before));
    EXPECT_TRUE(Access().Controller()->GetIfStreaming());
}


// A save that cannot write is told with the path, the list stays as unsaved as it was, and the stream runs again.
TEST_F(DefectListFileRoadTest, SaveThatCannotWriteSaysSoAndKeepsTheListUnsaved)
{
    const CorrectionCamera camera = CameraNamed("DefectMaskingGigE");
    PickCamera(camera.id);
    ChooseSet(camera.targetSet);
    RunDetection();
    const QVector<DefectInfo> before = List();
    ASSERT_FALSE(before.isEmpty());
    // The list must be unsaved beforehand, or finding it unsaved after the failed save would prove
    // nothing.
    ASSERT_TRUE(Access().Tree()->hasUnsavedDefects());
    // The folder is never created, and opening a file for writing does not create its parent, so
    // the save fails although the dialog was answered normally.
    const QString path = workingFolder.filePath("no such folder/defects.xml");

    ModalDialogHelper dialogs(20000);
    dialogs.pressKey(Qt::Key_Return, ChooseFile(path));
    dialogs.clickButton("confirmButton", [&](QWidget* message) { Grab("save failed", message); });
    QTest::mouseClick(PanelButton("exportToFileButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.handled(), 2);
    EXPECT_EQ(dialogs.shown(1).text("contentLabel"), QString("The pixel list could not be saved to '%1'").arg(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Entries(List()), Entries(before));
    EXPECT_TRUE(Access().Tree()->hasUnsavedDefects()) << "nothing was saved, so the list is not either";
    EXPECT_TRUE(Access().Controller()->GetIfStreaming());
    EXPECT_FALSE(Access().Loader()->isVisible());
}

}
