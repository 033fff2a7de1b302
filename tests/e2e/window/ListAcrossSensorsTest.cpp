#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/LoaderDialog.h"
#include "Source/TreeModel.h"

#include "tests/support/ModalDialogHelper.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace WindowRoad;

namespace {

// How a list reaches another camera.
enum class Carried
{
    ByPaste,
    InAFile
};

void PrintTo(Carried carried, std::ostream* out)
{
    *out << (carried == Carried::ByPaste ? "ByPaste" : "InAFile");
}

constexpr int ROW = 5;
constexpr int COLUMN = 4;
constexpr int COLUMN_X = 700;

// A Row and a Column made on the Tuvo U (1936 x 1216) are carried to the Orbeno (1280 x 1024) and to the
// Quorral Pro (2448 x 2048): there they are a whole row and a whole column of that sensor, in the list and in
// what the upload stores.
class ListAcrossSensorsTest : public WindowRoadTest, public ::testing::WithParamInterface<Carried>
{
protected:
    // The Tuvo U's factory Row, with a Column and a pixel added as the add dialog adds them.
    DefectInfo MakeListOnTheTuvoU()
    {
        PickCamera(CameraNamed("TuvoU").id);
        ChooseSet("Factory");
        const QVector<DefectInfo> factory = List();
        const auto row =
            std::find_if(factory.begin(), factory.end(), [](const DefectInfo& d) { return d.type == ROW; });
        EXPECT_NE(row, factory.end()) << "the factory set holds a row";
        const DefectInfo factoryRow = row != factory.end() ? *row : DefectInfo(0, 437, 1936, 1, ROW, 1, 0);
        EXPECT_EQ(factoryRow.width, 1936);
        Access().Tree()->clear();
        Access().Tree()->addDefectItem(factoryRow.x, factoryRow.y, factoryRow.width, factoryRow.height, ROW, 0);
        Access().Tree()->addDefectItem(COLUMN_X, 0, 1, 1216, COLUMN, 0);
        Access().Tree()->addDefectItem(10, 10, 1, 1, 0, 0);
        return factoryRow;
    }

    // Copies or saves the list on this camera; then the list is taken along to the camera.
    void TakeAlong(const std::string& id, const std::string& set)
    {
        if (GetParam() == Carried::ByPaste)
        {
            if (!copied)
            {
                ModalDialogHelper dialogs;
                dialogs.clickButton("confirmButton");
                QTest::mouseClick(PanelButton("copyPixelListButton"), Qt::LeftButton);
                ASSERT_EQ(dialogs.handled(), 1);
                copied = true;
            }
        }
        else if (!QFile::exists(FilePath()))
        {
            ModalDialogHelper dialogs(20000);
            dialogs.pressKey(Qt::Key_Return, ChooseFile(FilePath()));
            QTest::mouseClick(PanelButton("exportToFileButton"), Qt::LeftButton);
            ASSERT_EQ(dialogs.handled(), 1);
            ASSERT_TRUE(QFile::exists(FilePath()));
        }
        LeaveFor(id);
        ChooseSet(set);

        MessageRecorder messages;
        if (GetParam() == Carried::ByPaste)
        {
            QTest::mouseClick(PanelButton("pastePixelListButton"), Qt::LeftButton);
        }
        else
        {
            ModalDialogHelper dialogs(20000);
            dialogs.pressKey(Qt::Key_Return, ChooseFile(FilePath()));
            QTest::mouseClick(Access().Ui().importButton, Qt::LeftButton);
            ASSERT_EQ(dialogs.handled(), 1);
        }
        ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
        for (const auto& message : messages.Messages())
            ADD_FAILURE() << message.title.toStdString() << ": " << message.text.toStdString();
    }

    // Entries added here and not saved make the switch ask; a saved list goes without a question.
    void LeaveFor(const std::string& id)
    {
        ModalDialogHelper dialogs;
        if (Access().Tree()->hasEntriesAddedSinceSaved())
            dialogs.clickButton("confirmButton");
        PickCamera(id);
    }

    QString FilePath() { return workingFolder.filePath("tuvo.xml"); }

    // Uploads the list into the chosen set as the operator does. A camera with temperature control asks for
    // metadata: they differ from every set's, so that no other set is emptied.
    void Upload(const CorrectionCamera& camera)
    {
        ModalDialogHelper dialogs(60000);
        if (Access().Controller()->IsTemperatureControlAvailable())
            dialogs.clickButton("buttonOK", [](QWidget* dialog) {
                for (auto field : {std::make_pair("editGain", "1.5"), std::make_pair("editExposure", "12345"),
                                   std::make_pair("editTemperature", "21")})
                {
                    auto* edit = dialog->findChild<QLineEdit*>(field.first);
                    edit->setFocus();
                    edit->selectAll();
                    QTest::keyClicks(edit, field.second);
                }
            });
        else
            dialogs.clickButton("confirmButton");
        if (camera.restartNote)
            dialogs.clickButton("exitButton");
        QTest::mouseClick(PanelButton("uploadToCameraButton"), Qt::LeftButton);
        ASSERT_TRUE(WaitUntil([&] { return dialogs.handled() == (camera.restartNote ? 2 : 1); }, 60000));
        if (camera.restartNote)
        {
            EXPECT_EQ(dialogs.shown(1).text("headerLabel"), "Upload successful")
                << dialogs.shown(1).text("contentLabel").toStdString();
        }
        ASSERT_TRUE(WaitUntil([&] { return !Access().Loader()->isVisible(); }));
    }

    // The eraser, as the operator uses it on the image.
    void Erase(int x, int y) { window->PassDeletingPoint(QPointF(x, y)); }

    bool copied = false;
};

// Each camera stores the kind it holds: the Orbeno rows, the column masking camera columns, the Quorral Pro
// the pixels of a row. What a camera would store pixel by pixel beyond its memory is erased before the upload.
TEST_P(ListAcrossSensorsTest, RowsAndColumnsTakeTheSizeOfTheSensorTheyLandOn)
{
    const DefectInfo row = MakeListOnTheTuvoU();
    const CorrectionCamera orbeno = CameraNamed("Orbeno");
    const CorrectionCamera columns = CameraNamed("ColumnMaskingGigE");
    const CorrectionCamera quorral = CameraNamed("QuorralPro");
    const auto sorted = [](std::vector<ListEntry> entries) {
        std::sort(entries.begin(), entries.end());
        return entries;
    };

    ASSERT_NO_FATAL_FAILURE(TakeAlong(orbeno.id, orbeno.targetSet));
    Grab("on the Orbeno");
    EXPECT_EQ(ListEntries(List()), (std::vector<ListEntry>{ListEntry(0, row.y, 1280, 1, ROW, 0),
                                                           ListEntry(COLUMN_X, 0, 1, 1024, COLUMN, 0),
                                                           ListEntry(10, 10, 1, 1, 0, 0)}));
    Erase(COLUMN_X, 500);
    ASSERT_NO_FATAL_FAILURE(Upload(orbeno));
    EXPECT_EQ(sorted(ListEntries(StoredInCamera(orbeno.targetSet))),
              sorted({ListEntry(0, row.y, 1280, 1, ROW, 1), ListEntry(10, 10, 1, 1, 0, 1)}));

    ASSERT_NO_FATAL_FAILURE(TakeAlong(columns.id, columns.targetSet));
    Grab("on the column masking camera");
    EXPECT_EQ(ListEntries(List()), (std::vector<ListEntry>{ListEntry(0, row.y, 1600, 1, ROW, 0),
                                                           ListEntry(COLUMN_X, 0, 1, 1200, COLUMN, 0),
                                                           ListEntry(10, 10, 1, 1, 0, 0)}));
    Erase(5, row.y);
    ASSERT_NO_FATAL_FAILURE(Upload(columns));
    EXPECT_EQ(sorted(ListEntries(StoredInCamera(columns.targetSet))),
              sorted({ListEntry(COLUMN_X, 0, 1, 1200, COLUMN, 1), ListEntry(10, 10, 1, 1, 0, 1)}));

    ASSERT_NO_FATAL_FAILURE(TakeAlong(quorral.id, "DPC_User_2"));
    Grab("on the Quorral Pro");
    EXPECT_EQ(ListEntries(List()), (std::vector<ListEntry>{ListEntry(0, row.y, 2448, 1, ROW, 0),
                                                           ListEntry(COLUMN_X, 0, 1, 2048, COLUMN, 0),
                                                           ListEntry(10, 10, 1, 1, 0, 0)}));
    Erase(COLUMN_X, 500);
    ASSERT_NO_FATAL_FAILURE(Upload(quorral));
    const std::vector<QPoint> pixels = QuorralStoredSet(quorral.id, "DPC_User_2").pixels;
    const auto onRow = std::count_if(pixels.begin(), pixels.end(), [&](const QPoint& p) { return p.y() == row.y; });
    EXPECT_EQ(onRow, 2448);
    EXPECT_EQ(pixels.size(), std::size_t(2448 + 1));
}

INSTANTIATE_TEST_SUITE_P(Roads, ListAcrossSensorsTest, ::testing::Values(Carried::ByPaste, Carried::InAFile));

// The road as an operator takes it: the Tuvo U's whole factory set copied and pasted on the Orbeno.
// The entries beyond the smaller sensor are named; the Row is not among them and is pasted at its new width.
class FactorySetPasteTest : public WindowRoadTest
{
};

TEST_F(FactorySetPasteTest, KeepsItsRowOnASmallerSensor)
{
    PickCamera(CameraNamed("TuvoU").id);
    ChooseSet("Factory");
    const QVector<DefectInfo> factory = List();
    const auto row = std::find_if(factory.begin(), factory.end(), [](const DefectInfo& d) { return d.type == ROW; });
    ASSERT_NE(row, factory.end());
    const int y = row->y;
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton");
        QTest::mouseClick(PanelButton("copyPixelListButton"), Qt::LeftButton);
        ASSERT_EQ(dialogs.handled(), 1);
    }
    const CorrectionCamera orbeno = CameraNamed("Orbeno");
    PickCamera(orbeno.id);
    ChooseSet(orbeno.targetSet);
    MessageRecorder messages;
    QTest::mouseClick(PanelButton("pastePixelListButton"), Qt::LeftButton);
    for (const auto& message : messages.Messages())
        EXPECT_FALSE(message.text.contains("the Row at")) << message.text.toStdString();
    const QVector<DefectInfo> pasted = List();
    EXPECT_TRUE(std::any_of(pasted.begin(), pasted.end(), [&](const DefectInfo& d) {
        return d.type == ROW && d.x == 0 && d.y == y && d.width == 1280 && d.height == 1;
    }));
}

} // namespace
