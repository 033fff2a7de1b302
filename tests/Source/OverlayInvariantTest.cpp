/*
 * Drives a TreeModel through loads, adds, erases, edits, deletes and pastes, and after the steps
 * compares what a FakeOverlay holds with what expectedOverlay works out afresh from the model.
 * Editor stands in for the edit dialog: it catches startItemEditor and replies within the same
 * click. One test walks through a fixed script in which each step builds on the list left by the
 * one before; the other runs a seeded random mix. Both rely on check, so a step is complete only
 * once check has run after it.
 */
#include "DefectListTestSupport.h"

#include "Source/TreeModel.h"

#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"

#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

using namespace QRV::DPC;

namespace {

// Bounds for the loaded lists and for the random positions: x stays in 0 to 39 and y in 0 to 29,
// so the last column is 39 and the last row 29.
const int SENSOR_WIDTH = 40;
const int SENSOR_HEIGHT = 30;

// Five entries but eight overlay rectangles: the 2 × 2 cluster counts once per pixel, so 1 + 4 + 1
// + 1 + 1 = 8. The script asserts that number after the first load.
SensorDefectList cameraListWithCluster()
{
    return {SensorDefectPtr(new PixelDefect(1, 1)), SensorDefectPtr(new ClusterDefect(10, 10, 2, 2)),
            SensorDefectPtr(new ColumnDefect(5)), SensorDefectPtr(new PixelDefect(3, 3)),
            SensorDefectPtr(new RowDefect(20))};
}

// Opens the editor on a row the way the main window does and answers it at once.
class Editor
{
public:
    // The lambda keeps a pointer to this Editor and the connection has no context object, so the
    // model must not emit startItemEditor once the Editor is gone. Copying an Editor would leave
    // the lambda tied to the first one.
    explicit Editor(TreeModel& model) : model(model)
    {
        QObject::connect(&model, &TreeModel::startItemEditor, [this](int x, int y, int w, int h, int type) {
            if (answer)
            {
                answer(x, y, w, h, type);
            }
            else
            {
                // A click made outside edit finds no reply and is cancelled, so the model is not
                // left waiting. The explicit this is needed because plain model would name the
                // constructor's parameter, which the lambda does not capture.
                this->model.cancelEditing();
            }
        });
    }

    // The reply has to be stored before the click, because the signal arrives while onClicked is
    // still running. It is dropped afterwards so that a later click cannot replay it.
    void edit(const QModelIndex& cell, std::function<void(int, int, int, int, int)> reply)
    {
        answer = std::move(reply);
        model.onClicked(cell);
        answer = nullptr;
    }

private:
    TreeModel& model;
    std::function<void(int, int, int, int, int)> answer;
};

class OverlayInvariant : public ::testing::Test
{
protected:
    // Compares the overlay with a result derived from the model's present content, so an update
    // missed several steps ago still shows. The step name is attached to a failure.
    void check(const std::string& step)
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(overlay.rects, expectedOverlay(model));
        // Clearing sends no count; the main window resets its label itself.
        if (!model.isEmpty())
        {
            EXPECT_EQ(overlay.count, model.rowCount());
        }
    }

    // The overlay and the editor take a reference to the model, so it must be declared first: it
    // is then built before them and destroyed after them.
    TreeModel model;
    FakeOverlay overlay{model};
    Editor editor{model};
};

TEST_F(OverlayInvariant, FollowsEveryKindOfChange)
{
    model.setupModelData(cameraListWithCluster(), SENSOR_WIDTH, SENSOR_HEIGHT);
    check("camera load with a cluster");
    ASSERT_EQ(overlay.rects.size(), 8);

    model.addDefectItem(30, 2, 1, 1, 0, 0);
    model.addDefectItem(31, 2, 3, 1, 2, 0);
    check("add");

    model.removeDefectPixel(3, 3);
    check("erase after the cluster");

    editor.edit(model.index(0, 3), [this](int, int, int, int, int) { model.onDefectEdited(1, 1, 2, 1, 2); });
    check("edit of the first row in place");

    // The index is built under a parent, so this edit addresses a pixel inside the cluster and not
    // a top-level row.
    editor.edit(model.index(1, 3, model.index(0, 0)),
                [this](int, int, int, int, int) { model.onDefectEdited(12, 12, 1, 1, 0); });
    check("edit of a cluster pixel");

    editor.edit(model.index(1, 3), [this](int x, int y, int, int, int type) {
        model.onDefectEdited(x, y + 1, 1, 1, type);
    });
    check("edit moving a row after the cluster");

    // The position (30, 2) was filled by the first add of this script, so the reply asks for a
    // place already held.
    editor.edit(model.index(1, 3), [this](int, int, int, int, int) { model.onDefectEdited(30, 2, 1, 1, 0); });
    check("edit refused onto a held position");

    model.onClicked(model.index(0, 4));
    check("delete the cluster row");

    model.onClicked(model.index(model.rowCount() - 1, 4));
    check("delete the last row");

    // Taken before the second load, so the paste replaces the camera's list by an earlier one and
    // not by itself.
    const QVector<DefectInfo> copied = model.getDefectList();
    model.setupModelData(cameraListWithCluster(), SENSOR_WIDTH, SENSOR_HEIGHT);
    check("second camera load");
    model.setupModelData(copied, 0, 0);
    check("paste");
}

TEST_F(OverlayInvariant, HoldsThroughARandomMix)
{
    // The fixed seed and the plain modulo make a run repeatable: the output of mt19937 is laid
    // down by the standard, while that of the library's distributions may differ between
    // implementations.
    std::mt19937 random(20240613);
    auto pick = [&](int below) { return int(random() % unsigned(below)); };
    for (int step = 0; step < 400; ++step)
    {
        const int x = pick(SENSOR_WIDTH);
        const int y = pick(SENSOR_HEIGHT);
        const int rows = model.rowCount();
        std::string name;
        // Eight equally weighted draws: add and edit own two cases each, the other four actions
        // one each, with paste as the default for 7.
        switch (pick(8))
        {
        case 0:
            name = "camera load";
            model.setupModelData(cameraListWithCluster(), SENSOR_WIDTH, SENSOR_HEIGHT);
            break;
        case 1:
        case 2:
            name = "add";
            model.addDefectItem(x, y, 1 + pick(3), 1, pick(6), 0);
            break;
        case 3:
            name = "erase";
            model.removeDefectPixel(x, y);
            break;
        case 4:
            name = "delete";
            if (rows > 0)
            {
                model.onClicked(model.index(pick(rows), 4));
            }
            break;
        case 5:
        case 6: {
            name = "edit";
            if (rows == 0)
            {
                break;
            }
            QModelIndex row = model.index(pick(rows), 0);
            // For a cluster with children the edit goes to one of its pixels. The sibling call
            // below keeps that parent while moving to column 3.
            if (isClusterRow(model, row) && model.rowCount(row) > 0)
            {
                row = model.index(pick(model.rowCount(row)), 0, row);
            }
            editor.edit(row.sibling(row.row(), 3), [&](int, int, int w, int h, int type) {
                model.onDefectEdited(x, y, w, h, type);
            });
            break;
        }
        default:
            name = "paste";
            model.setupModelData(model.getDefectList(), 0, 0);
            break;
        }
        check("step " + std::to_string(step) + ": " + name);
        // Stops at the first broken step, so the reported step number is the one that caused the
        // mismatch and later steps do not repeat it.
        if (HasFailure())
        {
            return;
        }
    }
}

} // namespace
