/*
 * Tests the list of sensor defects as a tree model: how entries are added, erased, edited, pasted
 * and cleared, and which signals go out on the way. Defects enter singly, as a sensor's defect
 * objects or as pasted records, and the tests read them back through getDefectList, the model's
 * rows or recorded signals. A camera cluster is one top-level row with a child row for each pixel,
 * but it leaves the list as those pixels, so row numbers and list positions can differ. Removing
 * or editing a row also has to keep occupied positions, the open edit and the displayed numbers in
 * step.
 */
#include "DefectListTestSupport.h"

#include "Source/DefectInfo.h"
#include "Source/TreeModel.h"

#include "DefectPixelAbstractionLayer/Source/ClusterDefect.h"
#include "DefectPixelAbstractionLayer/Source/ColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelColumnDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelDefect.h"
#include "DefectPixelAbstractionLayer/Source/PixelRowDefect.h"
#include "DefectPixelAbstractionLayer/Source/RowDefect.h"

#include <QAbstractItemModelTester>
#include <QIcon>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace QRV::DPC;

namespace {

// The sensor size sets how far whole-line defects reach: a column becomes 1x48 and a row 64x1. The
// two values differ, so swapping them would show.
const int SENSOR_WIDTH = 64;
const int SENSOR_HEIGHT = 48;

// The argument types are deduced and passed on as they are, so callers write unsigned literals
// such as 3u.
template <typename Defect, typename... Args>
SensorDefectPtr make(Args... args)
{
    return SensorDefectPtr(new Defect(args...));
}

// The order fixes the row numbers the tests use: the cluster comes last and so becomes row 5. Its
// 2x2 pixels make nine list entries out of six rows.
SensorDefectList everyKindWithCluster()
{
    return {make<PixelDefect>(3u, 4u),         make<ColumnDefect>(7u),
            make<PixelColumnDefect>(8u, 2u, 5u), make<RowDefect>(9u),
            make<PixelRowDefect>(1u, 11u, 6u),   make<ClusterDefect>(20u, 30u, 2u, 2u)};
}

// Records the model's signals from its construction on. Tests create it after their preparing
// steps when those signals are not to be counted.
struct Spies
{
    explicit Spies(TreeModel& model)
        : point(&model, &TreeModel::SendPointToRect), removed(&model, &TreeModel::SendIndexToDelete),
          cleared(&model, &TreeModel::SendClearingList), count(&model, &TreeModel::SendNumberOfDefects),
          editor(&model, &TreeModel::startItemEditor)
    {
    }

    // Takes the first argument of each recorded emission, in the order sent; it fits signals that
    // start with an integer.
    std::vector<int> ints(QSignalSpy& spy) const
    {
        std::vector<int> values;
        for (const QList<QVariant>& args : spy)
        {
            values.push_back(args.at(0).toInt());
        }
        return values;
    }

    // Pairs the rectangle and the colour number of each emission, so that both are compared
    // together and in order.
    std::vector<OverlayRect> points() const
    {
        std::vector<OverlayRect> values;
        for (const QList<QVariant>& args : point)
        {
            values.push_back({args.at(0).toRect(), args.at(1).toInt()});
        }
        return values;
    }

    QSignalSpy point, removed, cleared, count, editor;
};

// One step of a scripted case. An Add uses the defect and leaves the row at -1; a RemoveRow uses
// the row and leaves the defect at its defaults.
struct Op
{
    enum Kind { Add, RemoveRow } kind;
    DefectInfo defect; // x, y, width, height, type, color; index unused
    int row;
};

Op add(int x, int y, int w, int h, int type, int color)
{
    return {Op::Add, DefectInfo(x, y, w, h, type, color, -1), -1};
}

Op removeRow(int row)
{
    return {Op::RemoveRow, DefectInfo(), row};
}

// A script of steps with everything it must lead to: the final list and the full sequence of three
// signals, not just their last values.
struct AddCase
{
    std::string name;
    std::vector<Op> ops;
    std::vector<DefectInfo> list;         // getDefectList afterwards
    std::vector<OverlayRect> points;      // SendPointToRect arguments
    std::vector<int> removed;             // SendIndexToDelete arguments
    std::vector<int> counts;              // SendNumberOfDefects arguments
};

void PrintTo(const AddCase& c, std::ostream* out)
{
    *out << c.name;
}

class AddRule : public ::testing::TestWithParam<AddCase>
{
};

TEST_P(AddRule, ListAndSignalsFollowTheAddRules)
{
    const AddCase& c = GetParam();
    TreeModel model;
    Spies spies(model);
    for (const Op& op : c.ops)
    {
        if (op.kind == Op::Add)
        {
            const DefectInfo& d = op.defect;
            model.addDefectItem(d.x, d.y, d.width, d.height, d.type, d.color);
        }
        else
        {
            // The row can lie outside the model, as in the case with row 5 of one; index then
            // returns an invalid index, which must change nothing.
            model.removeDefectItem(model.index(op.row, 0));
        }
    }
    const QVector<DefectInfo> list = model.getDefectList();
    EXPECT_EQ(std::vector<DefectInfo>(list.begin(), list.end()), c.list);
    EXPECT_EQ(spies.points(), c.points);
    EXPECT_EQ(spies.ints(spies.removed), c.removed);
    EXPECT_EQ(spies.ints(spies.count), c.counts);
    // Adding and removing single rows must never announce a cleared list, not even when the last
    // row goes.
    EXPECT_EQ(spies.cleared.count(), 0);
}

// An entry is dropped without a signal if x, y, width and height are all zero, or if both x and y
// match a listed one. An entry at (0, 0) with a real size stays. The index is the row count at the
// time of adding and is not renumbered: after (1,1) and (2,2) get 0 and 1, removing row 0 leaves
// one row, so (3,3) gets 1 as well. Two entries can therefore share an index.
INSTANTIATE_TEST_SUITE_P(
    TreeModel, AddRule,
    ::testing::Values(
        AddCase{"AllZeroDropped", {add(0, 0, 0, 0, 0, 0), add(0, 0, 0, 0, 3, 1)}, {}, {}, {}, {}},
        AddCase{"FullWidthRowAtTopKept",
                {add(0, 0, 2592, 1, 5, 1)},
                {DefectInfo(0, 0, 2592, 1, 5, 1, 0)},
                {{QRect(0, 0, 2592, 1), 1}},
                {},
                {1}},
        AddCase{"DuplicatePositionDropped",
                {add(5, 7, 1, 1, 0, 0), add(5, 7, 3, 1, 2, 1)},
                {DefectInfo(5, 7, 1, 1, 0, 0, 0)},
                {{QRect(5, 7, 1, 1), 0}},
                {},
                {1}},
        AddCase{"SameColumnOrRowIsNoDuplicate",
                {add(5, 7, 1, 1, 0, 0), add(5, 8, 1, 1, 0, 0), add(6, 7, 1, 1, 0, 0)},
                {DefectInfo(5, 7, 1, 1, 0, 0, 0), DefectInfo(5, 8, 1, 1, 0, 0, 1), DefectInfo(6, 7, 1, 1, 0, 0, 2)},
                {{QRect(5, 7, 1, 1), 0}, {QRect(5, 8, 1, 1), 0}, {QRect(6, 7, 1, 1), 0}},
                {},
                {1, 2, 3}},
        AddCase{"RemovedPositionCanBeAddedAgain",
                {add(5, 7, 1, 1, 0, 0), removeRow(0), add(5, 7, 1, 4, 1, 1)},
                {DefectInfo(5, 7, 1, 4, 1, 1, 0)},
                {{QRect(5, 7, 1, 1), 0}, {QRect(5, 7, 1, 4), 1}},
                {0},
                {1, 0, 1}},
        AddCase{"IndexIsTheRowCountWhenAdded",
                {add(1, 1, 1, 1, 0, 0), add(2, 2, 1, 1, 0, 0), removeRow(0), add(3, 3, 1, 1, 0, 0)},
                {DefectInfo(2, 2, 1, 1, 0, 0, 1), DefectInfo(3, 3, 1, 1, 0, 0, 1)},
                {{QRect(1, 1, 1, 1), 0}, {QRect(2, 2, 1, 1), 0}, {QRect(3, 3, 1, 1), 0}},
                {0},
                {1, 2, 1, 2}},
        AddCase{"RemovalOfAMiddleRowReportsItsRow",
                {add(1, 1, 1, 1, 0, 0), add(2, 2, 1, 1, 0, 0), add(3, 3, 1, 1, 0, 0), removeRow(1)},
                {DefectInfo(1, 1, 1, 1, 0, 0, 0), DefectInfo(3, 3, 1, 1, 0, 0, 2)},
                {{QRect(1, 1, 1, 1), 0}, {QRect(2, 2, 1, 1), 0}, {QRect(3, 3, 1, 1), 0}},
                {1},
                {1, 2, 3, 2}},
        AddCase{"UncheckedValuesAreListedUnchanged",
                {add(-3, -4, 0, 0, 9, 0)},
                {DefectInfo(-3, -4, 0, 0, 9, 0, 0)},
                {{QRect(-3, -4, 0, 0), 0}},
                {},
                {1}},
        AddCase{"RemovingANonRowChangesNothing",
                {add(1, 1, 1, 1, 0, 0), removeRow(5)},
                {DefectInfo(1, 1, 1, 1, 0, 0, 0)},
                {{QRect(1, 1, 1, 1), 0}},
                {},
                {1}}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return info.param.name; });

TEST(TreeModel, RowsShowTheirNumberCodeTextAndColour)
{
    TreeModel model;
    model.addDefectItem(1, 1, 1, 1, 0, 0);
    model.addDefectItem(2, 2, 1, 3, 1, 1);
    // Type 7 has no name of its own, so its row must show "None".
    model.addDefectItem(3, 3, 1, 1, 7, 0);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), TreeModel::SEPARATOR);
    EXPECT_EQ(TreeModel::SEPARATOR, QString(6, QChar(' ')));
    EXPECT_EQ(model.data(model.index(1, 0), Qt::DisplayRole).toString(), "1.");
    EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(), "Pixel Column");
    EXPECT_EQ(model.data(model.index(2, 1), Qt::DisplayRole).toString(), "None");
    // Colour number 0 shows as blue and 1 as green.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(57, 130, 223));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(37, 171, 37));
    EXPECT_EQ(model.data(model.index(1, 3), Qt::DecorationRole).userType(), QMetaType::QIcon);
    EXPECT_EQ(model.data(model.index(1, 4), Qt::DecorationRole).userType(), QMetaType::QIcon);

    // A plain defect has four child rows for x, y, width and height, with the caption in column 1
    // and the value in column 2. Row 3 is thus the height, here 3.
    const QModelIndex row = model.index(1, 0);
    EXPECT_EQ(model.rowCount(row), 4);
    EXPECT_EQ(model.columnCount(row), 4);
    EXPECT_EQ(model.data(model.index(3, 1, row), Qt::DisplayRole).toString(), "Height");
    EXPECT_EQ(model.data(model.index(3, 2, row), Qt::DisplayRole).toInt(), 3);
    EXPECT_FALSE(model.data(model.index(3, 2, row), Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model.data(model.index(3, 2, row), Qt::DecorationRole).isValid());
    // Asked for column 4 on purpose: the children must be found from a cell other than the first.
    EXPECT_TRUE(model.hasChildren(model.index(1, 4)));

    QSignalSpy renumbered(&model, &TreeModel::dataChanged);
    model.removeDefectItem(model.index(0, 0));
    ASSERT_EQ(renumbered.count(), 1);
    // Rows after a removed one move up and show new numbers, so the model must announce them.
    // Removing row 0 of three leaves rows 0 and 1, reported as one range.
    EXPECT_EQ(renumbered.at(0).at(0).toModelIndex(), model.index(0, 0));
    EXPECT_EQ(renumbered.at(0).at(1).toModelIndex(), model.index(1, 0));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "0.");
    EXPECT_EQ(model.data(model.index(1, 0), Qt::DisplayRole).toString(), "1.");
}

struct EraseCase
{
    std::string name;
    int px;
    int py;
    int removedRow; // -1: nothing is erased
};

void PrintTo(const EraseCase& c, std::ostream* out)
{
    *out << c.name;
}

// Rows: 0 camera cluster (50,50) 2x2, 1 single (10,10), 2 pixel column (20,5) h3, 3 pixel row (30,5) w4,
// 4 cluster code (40,40) 3x2, 5 column x 60, 6 row y 70, 7 single (60,10) under the column.
class Eraser : public ::testing::TestWithParam<EraseCase>
{
protected:
    // The camera set has to come first, since loading it replaces the list. The sensor is 100x80,
    // which is why the column is entered with height 80 and the row with width 100.
    void SetUp() override
    {
        model.setupModelData(SensorDefectList{make<ClusterDefect>(50u, 50u, 2u, 2u)}, 100, 80);
        model.addDefectItem(10, 10, 1, 1, 0, 0);
        model.addDefectItem(20, 5, 1, 3, 1, 0);
        model.addDefectItem(30, 5, 4, 1, 2, 0);
        model.addDefectItem(40, 40, 3, 2, 3, 0);
        model.addDefectItem(60, 0, 1, 80, 4, 0);
        model.addDefectItem(0, 70, 100, 1, 5, 0);
        model.addDefectItem(60, 10, 1, 1, 0, 0);
    }

    TreeModel model;
};

TEST_P(Eraser, ErasesOnlyTheFirstRowHit)
{
    const EraseCase& c = GetParam();
    QVector<DefectInfo> expected = model.getDefectList();
    // The camera cluster of row 0 leaves the list as its four pixels.
    ASSERT_EQ(expected.size(), 11);
    if (c.removedRow >= 0)
    {
        // Turns a row into a list position. The cluster in row 0 takes positions 0 to 3, so each
        // later row is shifted by three: row 1 is at position 4. This does not work for row 0,
        // which no case expects to be erased.
        expected.remove(c.removedRow + 3);
    }
    // For a removedRow of -1 the expected list is the untouched copy, so a miss must leave
    // everything as it was.
    model.removeDefectPixel(c.px, c.py);
    EXPECT_EQ(model.getDefectList(), expected);
}

// Each shape is hit at its first and last pixel and missed one past it. The pixel column at y 5
// with height 3 covers 5 to 7, so 8 misses. At (60, 10) both row 5 and row 7 match and the earlier
// one goes. The camera cluster is not erased even when its own pixel is hit.
INSTANTIATE_TEST_SUITE_P(
    TreeModel, Eraser,
    ::testing::Values(EraseCase{"SinglePixel", 10, 10, 1}, EraseCase{"NextToSinglePixel", 11, 10, -1},
                      EraseCase{"BelowSinglePixel", 10, 11, -1}, EraseCase{"PixelColumnFirst", 20, 5, 2},
                      EraseCase{"PixelColumnLast", 20, 7, 2}, EraseCase{"PixelColumnOnePast", 20, 8, -1},
                      EraseCase{"PixelColumnOneAbove", 20, 4, -1}, EraseCase{"PixelRowFirst", 30, 5, 3},
                      EraseCase{"PixelRowLast", 33, 5, 3}, EraseCase{"PixelRowOnePast", 34, 5, -1},
                      EraseCase{"ClusterCodeFirst", 40, 40, 4}, EraseCase{"ClusterCodeLast", 42, 41, 4},
                      EraseCase{"ClusterCodeOnePastRight", 43, 41, -1},
                      EraseCase{"ClusterCodeOnePastBottom", 42, 42, -1}, EraseCase{"ColumnBottom", 60, 79, 5},
                      EraseCase{"OverlapTakesTheEarlierRow", 60, 10, 5}, EraseCase{"RowLeft", 0, 70, 6},
                      EraseCase{"RowRight", 99, 70, 6}, EraseCase{"BelowRow", 5, 71, -1},
                      EraseCase{"CameraClusterIsNotErased", 50, 50, -1}, EraseCase{"Miss", 1, 1, -1}),
    [](const ::testing::TestParamInfo<EraseCase>& info) { return info.param.name; });

// Of the eight rows, two cover (60, 10). The first call takes the column, the second the single
// pixel below it, and the third finds nothing, so six remain. As a TEST_F it has no parameter and
// must not call GetParam.
TEST_F(Eraser, OneDefectPerCall)
{
    model.removeDefectPixel(60, 10);
    model.removeDefectPixel(60, 10);
    EXPECT_EQ(model.rowCount(), 6);
    model.removeDefectPixel(60, 10);
    EXPECT_EQ(model.rowCount(), 6);
}

TEST(TreeModel, SensorDefectsOfEveryKindBecomeCameraRows)
{
    TreeModel model;
    // This entry must be gone after loading, which replaces the list instead of adding to it.
    model.addDefectItem(1, 2, 1, 1, 0, 0);
    Spies spies(model);
    model.setupModelData(everyKindWithCluster(), SENSOR_WIDTH, SENSOR_HEIGHT);

    // The camera's entries get colour 1. The cluster's four pixels share index 6, the number of
    // rows once the cluster's own row is there. They are listed column by column: x 20 with y 30
    // and 31, then x 21.
    EXPECT_EQ(model.getDefectList(),
              QVector<DefectInfo>({DefectInfo(3, 4, 1, 1, 0, 1, 0), DefectInfo(7, 0, 1, SENSOR_HEIGHT, 4, 1, 1),
                                   DefectInfo(8, 2, 1, 5, 1, 1, 2), DefectInfo(0, 9, SENSOR_WIDTH, 1, 5, 1, 3),
                                   DefectInfo(1, 11, 6, 1, 2, 1, 4), DefectInfo(20, 30, 1, 1, 0, 1, 6),
                                   DefectInfo(20, 31, 1, 1, 0, 1, 6), DefectInfo(21, 30, 1, 1, 0, 1, 6),
                                   DefectInfo(21, 31, 1, 1, 0, 1, 6)}))
        << "a camera cluster leaves the list as the pixels it holds";
    EXPECT_EQ(spies.cleared.count(), 1);
    // The first five defects raise the count to 5. The cluster then reports 6 once for each of its
    // four pixels, because they belong to one row.
    EXPECT_EQ(spies.ints(spies.count), std::vector<int>({1, 2, 3, 4, 5, 6, 6, 6, 6}));
    EXPECT_FALSE(model.hasUnsavedDefects());

    const QModelIndex cluster = model.index(5, 0);
    EXPECT_EQ(model.data(model.index(5, 1), Qt::DisplayRole).toString(), "Cluster") << "the row names its kind";
    ASSERT_EQ(model.rowCount(cluster), 4);
    EXPECT_EQ(model.columnCount(cluster), 4);
    // The child rows must be in the same column by column order as the list entries.
    std::vector<QPoint> pixels;
    for (int p = 0; p < 4; ++p)
    {
        const OverlayRect pixel = rowRect(model, model.index(p, 0, cluster));
        EXPECT_EQ(pixel.rect.size(), QSize(1, 1));
        EXPECT_EQ(pixel.pen, 1);
        EXPECT_EQ(model.data(model.index(p, 0, cluster).sibling(p, 1), Qt::DisplayRole).toString(), "Single Pixel");
        pixels.push_back(pixel.rect.topLeft());
    }
    EXPECT_EQ(pixels, std::vector<QPoint>({{20, 30}, {20, 31}, {21, 30}, {21, 31}}));

    // The cluster's pixels hold their positions like any other defect.
    model.addDefectItem(21, 31, 1, 1, 0, 0);
    // (21, 31) is held by a cluster pixel, so the new entry is a duplicate and the row count stays
    // at 6.
    EXPECT_EQ(model.rowCount(), 6);
}

TEST(TreeModel, DeletingAClusterRowFreesItsPixelsAndReportsIt)
{
    TreeModel model;
    model.setupModelData({make<PixelDefect>(1u, 1u), make<ClusterDefect>(20u, 30u, 2u, 2u), make<PixelDefect>(2u, 2u)},
                         SENSOR_WIDTH, SENSOR_HEIGHT);
    Spies spies(model);
    // Column 4 deletes its row, as a click on the icon there does.
    model.onClicked(model.index(1, 4));

    EXPECT_EQ(model.rowCount(), 2);
    // The positions count single marks, not rows: the first pixel is 0 and the cluster's pixels
    // are 1 to 4. They are reported from the last to the first, so each removal leaves the
    // positions still to come valid.
    EXPECT_EQ(spies.ints(spies.removed), std::vector<int>({4, 3, 2, 1}));
    // The count is sent once for the whole cluster, although four marks are removed.
    EXPECT_EQ(spies.ints(spies.count), std::vector<int>({2}));
    // The position is accepted again only if deleting the row also released the pixels it held.
    model.addDefectItem(20, 30, 1, 1, 0, 0);
    EXPECT_EQ(model.rowCount(), 3);
}

TEST(TreeModel, PasteListsRecordsAsNewDefects)
{
    TreeModel model;
    model.addDefectItem(9, 9, 1, 1, 0, 0);
    model.setupModelData(QVector<DefectInfo>{DefectInfo(4, 5, 1, 1, 0, 1, 17), DefectInfo(), DefectInfo(),
                                             DefectInfo(0, 0, 0, 0, 0, 1, 3)},
                         0, 0);
    // Pasted records take colour 0 and a fresh index, whatever they carried: 17 becomes 0. The
    // first default record is listed at (-1, -1), the second is its duplicate, and the all-zero
    // record is dropped. The earlier entry at (9, 9) is replaced.
    EXPECT_EQ(model.getDefectList(),
              QVector<DefectInfo>({DefectInfo(4, 5, 1, 1, 0, 0, 0), DefectInfo(-1, -1, -1, -1, -1, 0, 1)}));
    EXPECT_EQ(model.data(model.index(1, 1), Qt::DisplayRole).toString(), "None");
    EXPECT_TRUE(model.hasUnsavedDefects());
}

// Copy takes the list, paste puts it back: a camera cluster comes back as its pixels, not as a "None" row.
TEST(TreeModel, CopyAndPasteOfACameraClusterKeepsItsPixels)
{
    TreeModel model;
    model.setupModelData({make<PixelDefect>(1u, 1u), make<ClusterDefect>(20u, 30u, 3u, 2u), make<RowDefect>(9u)},
                         SENSOR_WIDTH, SENSOR_HEIGHT);
    const QVector<DefectInfo> copied = model.getDefectList();
    const std::set<CoveredPixel> listed = coveredPixels(copied);
    // One pixel, the 3x2 cluster and the 64 pixels of the row, 71 in all. The set holds a pixel
    // once, so the sum is right only because the defects do not overlap.
    ASSERT_EQ(listed.size(), 1u + 6u + SENSOR_WIDTH);

    model.setupModelData(copied, SENSOR_WIDTH, SENSOR_HEIGHT);
    EXPECT_EQ(coveredPixels(model.getDefectList()), listed);
    // The three camera rows come back as eight: the pixel, six separate cluster pixels and the
    // row.
    EXPECT_EQ(model.rowCount(), 8);
    for (int row = 0; row < model.rowCount(); ++row)
    {
        EXPECT_NE(model.data(model.index(row, 1), Qt::DisplayRole).toString(), "None") << row;
    }
}

TEST(TreeModel, ClearAlwaysResetsAndKeepsEditingSwitch)
{
    TreeModel model;
    model.EnableEditDeleteButtons(false);
    Spies spies(model);
    QSignalSpy reset(&model, &TreeModel::modelReset);
    // The list is empty already, yet clearing must still reset the model and send its clearing
    // signal. The count signal stays silent.
    model.clear();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(spies.cleared.count(), 1);
    EXPECT_EQ(spies.count.count(), 0);
    EXPECT_TRUE(model.isEmpty());

    model.addDefectItem(1, 1, 1, 1, 0, 0);
    // Editing was switched off before the clear, so this click on the delete column must still do
    // nothing.
    model.onClicked(model.index(0, 4));
    EXPECT_EQ(model.rowCount(), 1);
}

TEST(TreeModel, ClicksAreIgnoredWhileEditingIsDisabled)
{
    TreeModel model;
    model.addDefectItem(1, 1, 1, 1, 0, 0);
    // Blocks both click columns, 3 for editing and 4 for deleting, until it is switched on again
    // below.
    model.EnableEditDeleteButtons(false);
    Spies spies(model);
    model.onClicked(model.index(0, 3));
    model.onClicked(model.index(0, 4));
    EXPECT_EQ(spies.editor.count(), 0);
    EXPECT_EQ(model.rowCount(), 1);
    model.EnableEditDeleteButtons(true);
    model.onClicked(model.index(0, 4));
    EXPECT_TRUE(model.isEmpty());
}

TEST(TreeModel, EditColumnOpensOneEditorForAValidRecord)
{
    TreeModel model;
    model.setupModelData({make<ClusterDefect>(20u, 30u, 1u, 1u), make<PixelColumnDefect>(8u, 2u, 5u)}, SENSOR_WIDTH,
                         SENSOR_HEIGHT);
    Spies spies(model);
    model.onClicked(model.index(0, 3)); // cluster row: no record
    model.onClicked(model.index(0, 3, model.index(1, 0))); // attribute row: no record
    model.onClicked(model.index(1, 2));
    EXPECT_EQ(spies.editor.count(), 0);

    model.onClicked(model.index(1, 3));
    // The second click comes while the first edit is still open and must not start another editor.
    model.onClicked(model.index(1, 3));
    ASSERT_EQ(spies.editor.count(), 1);
    // The editor receives x, y, width, height and type; the colour and the index are not passed.
    EXPECT_EQ(spies.editor.at(0), QList<QVariant>({8, 2, 1, 5, 1}));

    // Ends the open edit; without it the next click would be ignored like the repeated one above.
    model.cancelEditing();
    model.onClicked(model.index(0, 3, model.index(0, 0))); // a cluster pixel can be edited
    EXPECT_EQ(spies.editor.count(), 2);
}

TEST(TreeModel, EditReplacesTheRowByABlueRowAtTheEnd)
{
    TreeModel model;
    model.setupModelData({make<PixelDefect>(1u, 1u), make<PixelDefect>(2u, 2u)}, SENSOR_WIDTH, SENSOR_HEIGHT);
    // Opens the edit before the spies exist, so that they see only what the result causes.
    model.onClicked(model.index(0, 3));
    Spies spies(model);
    model.onDefectEdited(1, 1, 3, 1, 2);
    // The edited row moves to the end with colour 0, so it counts as an entry made here. It gets
    // index 1 because one row is left when it is added, the same index that (2, 2) already has.
    // Keeping its own position (1, 1) is allowed.
    EXPECT_EQ(model.getDefectList(),
              QVector<DefectInfo>({DefectInfo(2, 2, 1, 1, 0, 1, 1), DefectInfo(1, 1, 3, 1, 2, 0, 1)}));
    EXPECT_EQ(spies.ints(spies.removed), std::vector<int>({0}));
    EXPECT_EQ(spies.points(), std::vector<OverlayRect>({{QRect(1, 1, 3, 1), 0}}));

    // The edit is closed: a second result changes nothing.
    model.onDefectEdited(5, 5, 1, 1, 0);
    EXPECT_EQ(model.rowCount(), 2);
}

TEST(TreeModel, EditOntoAnotherRowsPositionKeepsTheList)
{
    TreeModel model;
    model.addDefectItem(1, 1, 1, 1, 0, 1);
    model.addDefectItem(2, 2, 1, 1, 0, 1);
    const QVector<DefectInfo> before = model.getDefectList();
    model.onClicked(model.index(0, 3));
    Spies spies(model);
    // (2, 2) belongs to the other row. The result must be refused before the edited row is taken
    // out, or that row would be lost with no replacement; the absence of signals shows that
    // nothing was removed and put back.
    model.onDefectEdited(2, 2, 1, 4, 1);
    EXPECT_EQ(model.getDefectList(), before);
    EXPECT_EQ(spies.removed.count() + spies.point.count() + spies.count.count(), 0);

    model.onClicked(model.index(0, 3));
    // An all-zero entry would be dropped when added, so the edited row has to stay for this result
    // too.
    model.onDefectEdited(0, 0, 0, 0, 0);
    EXPECT_EQ(model.getDefectList(), before);
}

TEST(TreeModel, EditFollowsItsRowWhenOtherRowsGo)
{
    TreeModel model;
    model.addDefectItem(1, 1, 1, 1, 0, 1);
    model.addDefectItem(2, 2, 1, 1, 0, 1);
    model.addDefectItem(3, 3, 1, 1, 0, 1);
    model.onClicked(model.index(1, 3));
    // Deletes the row above during the edit, which moves the edited row from 1 to 0. The edit has
    // to follow the defect: going by the old row number would replace (3, 3).
    model.onClicked(model.index(0, 4));
    model.onDefectEdited(2, 2, 2, 1, 2);
    EXPECT_EQ(model.getDefectList(),
              QVector<DefectInfo>({DefectInfo(3, 3, 1, 1, 0, 1, 2), DefectInfo(2, 2, 2, 1, 2, 0, 1)}));
}

TEST(TreeModel, EditOfADeletedRowIsDropped)
{
    TreeModel model;
    model.addDefectItem(1, 1, 1, 1, 0, 1);
    model.addDefectItem(2, 2, 1, 1, 0, 1);
    model.onClicked(model.index(1, 3));
    model.onClicked(model.index(1, 4));
    // The edited row is gone, so there is nothing to replace and the result must not be added as a
    // new entry.
    model.onDefectEdited(7, 7, 1, 1, 0);
    EXPECT_EQ(model.getDefectList(), QVector<DefectInfo>({DefectInfo(1, 1, 1, 1, 0, 1, 0)}));

    // The deleted row no longer blocks a new edit.
    model.onClicked(model.index(0, 3));
    model.onDefectEdited(7, 7, 1, 1, 0);
    // The index is 0 because the edited row was the only one and was removed before the new one
    // was added.
    EXPECT_EQ(model.getDefectList(), QVector<DefectInfo>({DefectInfo(7, 7, 1, 1, 0, 0, 0)}));
}

TEST(TreeModel, DefectListOfCameraAndNewRows)
{
    TreeModel model;
    EXPECT_TRUE(model.isEmpty());
    EXPECT_FALSE(model.hasUnsavedDefects());
    model.addDefectItem(1, 1, 1, 1, 0, 1);
    // Colour 1 marks an entry as the camera's, which needs no saving; colour 0 marks one made
    // here.
    EXPECT_FALSE(model.hasUnsavedDefects());
    model.addDefectItem(2, 2, 1, 1, 0, 0);
    EXPECT_TRUE(model.hasUnsavedDefects());
    EXPECT_FALSE(model.isEmpty());
}

// The list as the rows show it: x, y, width and height from each top-level row's child rows.
std::vector<std::vector<int>> shownRects(const TreeModel& model)
{
    // Reads the value column of the child rows from top to bottom, which gives x, y, width and
    // height.
    const auto attributes = [&](const QModelIndex& row) {
        std::vector<int> rect;
        for (int child = 0; child < model.rowCount(row); ++child)
        {
            rect.push_back(model.data(model.index(child, 2, row), Qt::DisplayRole).toInt());
        }
        return rect;
    };
    std::vector<std::vector<int>> rects;
    for (int row = 0; row < model.rowCount(); ++row)
    {
        const QModelIndex parent = model.index(row, 0);
        // A camera cluster's children are pixel rows, each with attribute rows of its own.
        if (model.rowCount(model.index(0, 0, parent)) > 0)
        {
            for (int pixel = 0; pixel < model.rowCount(parent); ++pixel)
            {
                rects.push_back(attributes(model.index(pixel, 0, parent)));
            }
        }
        else
        {
            rects.push_back(attributes(parent));
        }
    }
    return rects;
}

// The same rectangles taken from getDefectList, so that the two sources can be compared element by
// element.
std::vector<std::vector<int>> listedRects(const TreeModel& model)
{
    std::vector<std::vector<int>> rects;
    for (const DefectInfo& info : model.getDefectList())
    {
        rects.push_back({info.x, info.y, info.width, info.height});
    }
    return rects;
}

TEST(TreeModel, DefectListFollowsEveryChangeOfTheRows)
{
    TreeModel model;
    // The steps share one model and build on each other, so their order matters. After the first
    // delete, the rows are the 3x1 entry at (2, 2) and the one at (5, 6); erasing (3, 2) hits the
    // former, which leaves (5, 6) as row 0 for the edit.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"add", [&] { model.addDefectItem(1, 1, 1, 1, 0, 0); }},
        {"add another", [&] { model.addDefectItem(2, 2, 3, 1, 2, 0); }},
        {"add a third", [&] { model.addDefectItem(5, 6, 1, 1, 0, 1); }},
        {"delete by the list", [&] { model.onClicked(model.index(0, 4)); }},
        {"erase", [&] { model.removeDefectPixel(3, 2); }},
        {"edit",
         [&] {
             model.onClicked(model.index(0, 3));
             model.onDefectEdited(7, 8, 1, 1, 0);
         }},
        {"camera set", [&] { model.setupModelData(everyKindWithCluster(), SENSOR_WIDTH, SENSOR_HEIGHT); }},
        {"delete a cluster row", [&] { model.removeDefectItem(model.index(5, 0)); }},
        {"paste", [&] { model.setupModelData(QVector<DefectInfo>{DefectInfo(4, 5, 1, 1, 0, 1, 0)}, 0, 0); }},
        {"clear", [&] { model.clear(); }},
        {"add after clear", [&] { model.addDefectItem(9, 9, 1, 1, 0, 0); }},
    };
    for (const auto& step : steps)
    {
        // Asked once before every change, as the window does at every live frame.
        (void)model.getDefectList();
        // Because the list was read just before, a copy kept from then would now differ from the
        // rows.
        step.second();
        EXPECT_EQ(shownRects(model), listedRects(model)) << "after " << step.first;
    }
}

// Collects the model tester's complaints, which it reports as warnings.
class TesterMessages
{
public:
    // Swaps the message handler of the whole process and keeps the old one for the destructor to
    // put back. While it is in place, messages are collected or dropped, not passed on.
    TesterMessages() { previous = qInstallMessageHandler(&TesterMessages::handle); }
    ~TesterMessages() { qInstallMessageHandler(previous); }
    // The handler is a plain function without an object, so the list is static. It outlives each
    // capture and has to be emptied before a new one.
    static QStringList& messages()
    {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // Column 0 shows the row number, so the tester's check that the row after a removed one keeps
        // its data cannot hold; the model announces the renumbering with dataChanged instead.
        const bool renumbering = message.contains("model->data(model->index(start, 0, c.parent))");
        // Collects warnings and anything more severe; debug and info output is ignored.
        if (type != QtDebugMsg && type != QtInfoMsg && !renumbering)
        {
            messages().append(message);
        }
    }
    QtMessageHandler previous;
};

TEST(TreeModel, PassesTheItemModelTesterThroughEveryChange)
{
    TesterMessages::messages().clear();
    // Installed before the tester is created and, by the order of declaration, removed after it is
    // gone, so its whole lifetime is covered.
    TesterMessages capture;
    TreeModel model;
    // In warning mode a broken model rule becomes a message and the test runs on, so the final
    // check can list all complaints together.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.addDefectItem(1, 1, 1, 1, 0, 0);
    model.addDefectItem(2, 2, 3, 1, 2, 0);
    model.addDefectItem(3, 3, 1, 1, 0, 0);
    model.removeDefectItem(model.index(1, 0));
    model.removeDefectPixel(3, 3);
    model.setupModelData(everyKindWithCluster(), SENSOR_WIDTH, SENSOR_HEIGHT);
    // The index is nested: it edits a pixel inside the cluster of row 5, so the change happens
    // below the top level.
    model.onClicked(model.index(0, 3, model.index(5, 0)));
    model.onDefectEdited(40, 40, 1, 1, 0);
    model.onClicked(model.index(5, 4));
    model.setupModelData(QVector<DefectInfo>{DefectInfo(4, 5, 1, 1, 0, 1, 0), DefectInfo()}, 0, 0);
    model.clear();
    EXPECT_TRUE(TesterMessages::messages().isEmpty()) << TesterMessages::messages().join("\n").toStdString();
}

} // namespace

// What a camera change or closing the window would lose without a word: entries added here since the
// list was last saved, loaded or uploaded. Entries read from a camera and removed entries are no loss.
TEST(TreeModel, TellsEntriesAddedSinceTheListWasLastSaved)
{
    TreeModel model;
    model.setupModelData(everyKindWithCluster(), SENSOR_WIDTH, SENSOR_HEIGHT);
    EXPECT_FALSE(model.hasEntriesAddedSinceSaved());

    model.addDefectItem(40, 40, 1, 1, 0, 0);
    EXPECT_TRUE(model.hasEntriesAddedSinceSaved());
    model.removeDefectPixel(40, 40);
    // The state follows the entries that are present, not the fact that something was once added.
    EXPECT_FALSE(model.hasEntriesAddedSinceSaved()) << "the added entry is gone again";

    model.addDefectItem(41, 41, 1, 1, 0, 0);
    // Saving settles only the question of what would be lost. The entry still counts as unsaved
    // for hasUnsavedDefects, which looks at where entries come from.
    model.markAsSaved();
    EXPECT_FALSE(model.hasEntriesAddedSinceSaved());
    EXPECT_TRUE(model.hasUnsavedDefects()) << "a saved entry stays one added here";

    // An edit replaces the saved entry by a new one.
    model.onClicked(model.index(model.rowCount() - 1, 3));
    model.onDefectEdited(42, 41, 1, 1, 0);
    EXPECT_TRUE(model.hasEntriesAddedSinceSaved());

    model.clear();
    EXPECT_FALSE(model.hasEntriesAddedSinceSaved());
    // The record carries the camera's colour 1, but pasting makes it an entry added here.
    model.setupModelData(QVector<DefectInfo>{DefectInfo(3, 3, 1, 1, 0, 1, -1)}, SENSOR_WIDTH, SENSOR_HEIGHT);
    EXPECT_TRUE(model.hasEntriesAddedSinceSaved()) << "pasted entries are added here";
}
