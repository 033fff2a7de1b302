/*
 * Tests a camera list widget together with its model and the badge it lays over rows of cameras
 * without DPC support. The fixture builds a fresh view per test, takes the model from that view
 * and puts a fatal model checker on it. Tests change the model through add, remove, flag and clear
 * calls, then read the result back as model data, as the widget set on a row, or as pixels of a
 * grabbed viewport. Badges are removed by deferred deletion, so counts of them are taken after
 * flushing those events. The last test drives the model from a virtual camera's plug events and
 * records the thread on which rows change.
 */
#include "SdkAccessTestSupport.h"

#include "Source/ApiController.h"
#include "Source/CameraObserver.h"
#include "Source/CamerasList.h"
#include "Source/CustomListView.h"
#include "Source/DpcMarker.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QThread>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

using SdkAccessTest::WaitUntil;

namespace {

// A widget released with deleteLater() stays a child of its parent until its DeferredDelete event
// is handled, and processEvents() does not handle those. Passing a null receiver flushes them for
// all objects, so a following findChildren() sees just the live badges.
void DeletePostedWidgets()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class CameraListViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_unique<CustomListView>();
        view->resize(320, 240);
        model = view->GetCamerasList();
        // In Fatal mode the tester aborts the run as soon as the model's signals and its row data
        // disagree, so every test built on this fixture also checks begin/end row notifications
        // without saying so.
        tester = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    void TearDown() override
    {
        // The tester watches a model obtained from the view, so it goes first, while that model
        // still exists. The flush comes last, to destroy whatever the view's teardown posted for
        // deletion.
        tester.reset();
        view.reset();
        DeletePostedWidgets();
    }

    // All texts derive from the id: "A" gives the name "Name A", the model "ModelA" and the serial
    // "SNA". The interface stays the same unless given, so adding one id twice produces a true
    // duplicate.
    void Add(const QString& id, bool dpc, bool access = true, const QString& interfaceId = "Interface0")
    {
        model->AddItemToList("Name " + id, "Model" + id, id, "SN" + id, interfaceId, dpc, access);
    }

    // Null when the row carries no widget, and also for a row out of range, since the model then
    // hands back an invalid index.
    DpcMarker* Badge(int row) { return qobject_cast<DpcMarker*>(view->indexWidget(model->index(row))); }

    // Share of the badge's grey (135, 135, 135) among the pixels of the view at the area.
    double GreyShare(const QImage& image, const QRect& area)
    {
        // The match is exact, so white letters and blended edge pixels of the badge do not count;
        // callers therefore compare with a threshold such as 0.5, not with 1.
        int grey = 0;
        int all = 0;
        // QRect's bottom() and right() are the last pixels inside the area, hence the inclusive
        // bounds. An empty area runs no iteration.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x, ++all)
                grey += image.pixelColor(x, y) == QColor(135, 135, 135) ? 1 : 0;
        // Guards the division for an empty area, which yields a share of 0.
        return all ? double(grey) / all : 0.0;
    }

    // Owns the widget; the raw model pointer beside it is valid just as long as this view lives.
    std::unique_ptr<CustomListView> view;
    CamerasList* model = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(CameraListViewTest, RowsShowModelSerialAndIdOnTwoLines)
{
    Add("DEV_A", true);
    // Same id and same interface as the row before, so it is dropped as a duplicate. The third
    // call differs in its interface alone and does make a row: three calls, two rows.
    Add("DEV_A", false, false);
    Add("DEV_A", true, false, "Interface1");
    ASSERT_EQ(2, model->rowCount());
    EXPECT_EQ("Interface0", model->GetCamerasList()->at(0)->interfaceId);
    EXPECT_EQ("Interface1", model->GetCamerasList()->at(1)->interfaceId);

    EXPECT_EQ(QVariant("ModelDEV_A-SNDEV_A\n(DEV_A)"), model->data(model->index(0), Qt::DisplayRole));
    EXPECT_EQ(QVariant::Icon, model->data(model->index(0), Qt::DecorationRole).type());
    EXPECT_FALSE(model->data(model->index(0), Qt::ToolTipRole).isValid());
    EXPECT_FALSE(model->data(QModelIndex(), Qt::DisplayRole).isValid());
    // An index borrowed from another model has row 5 while this model holds two rows, so data()
    // has to check the row against its own list and not merely test that the index is valid.
    const QStringListModel longer(QStringList{"a", "b", "c", "d", "e", "f"});
    EXPECT_FALSE(model->data(longer.index(5), Qt::DisplayRole).isValid()) << "a row past the end";

    // The dropped duplicate came with access false, yet the first row still reports true: a
    // repeated add does not overwrite the flags of the existing entry.
    EXPECT_TRUE(model->GetCameraCurrentAccess(0));
    EXPECT_FALSE(model->GetCameraCurrentAccess(1));
    // Rows outside the list, past the end as well as negative, read as not accessible.
    EXPECT_FALSE(model->GetCameraCurrentAccess(2));
    EXPECT_FALSE(model->GetCameraCurrentAccess(-1));
}

TEST_F(CameraListViewTest, TheIconTellsWhetherTheCameraCanBeOpened)
{
    Add("Free", true, true);
    Add("Busy", true, false);
    const QIcon free = model->data(model->index(0), Qt::DecorationRole).value<QIcon>();
    const QIcon busy = model->data(model->index(1), Qt::DecorationRole).value<QIcon>();
    // An icon made from a missing file is still not null. Without these checks, absent pictures
    // would give empty images on both sides of the last two comparisons, and those would match.
    ASSERT_TRUE(QFile::exists(":/icons/resources/camera-icon.png"));
    ASSERT_TRUE(QFile::exists(":/icons/resources/group-14.png"));
    ASSERT_FALSE(free.isNull());
    ASSERT_FALSE(busy.isNull());
    const QImage freeImage = free.pixmap(16, 16).toImage();
    const QImage busyImage = busy.pixmap(16, 16).toImage();
    EXPECT_NE(freeImage, busyImage);
    // Each flag shows its own picture, not merely two different ones.
    EXPECT_EQ(QIcon(":/icons/resources/camera-icon.png").pixmap(16, 16).toImage(), freeImage);
    EXPECT_EQ(QIcon(":/icons/resources/group-14.png").pixmap(16, 16).toImage(), busyImage);
}

TEST_F(CameraListViewTest, ChangingFlagsAndRemovingRows)
{
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    // With no rows, row 0 is already out of range; the setters must return without emitting a
    // change.
    model->ChangeCurrentAccess(0, false);
    model->ChangeCurrentDpcSupport(0, false);
    EXPECT_EQ(0, changed.count()) << "nothing to report on an empty list";

    Add("A", true);
    Add("B", true);
    Add("C", true);
    model->ChangeCurrentAccess(1, false);
    ASSERT_EQ(1, changed.count());
    // The reported range spans the whole list, rows 0 to 2, although just row 1 was changed. Views
    // repaint all rows on any flag change.
    EXPECT_EQ(0, changed[0][0].toModelIndex().row());
    EXPECT_EQ(2, changed[0][1].toModelIndex().row());
    EXPECT_FALSE(model->GetCameraCurrentAccess(1));
    EXPECT_TRUE(model->GetCameraCurrentAccess(0));

    // With three rows the valid positions are 0 to 2, so 3 is the first one past the end. Both
    // calls leave the list as it is.
    model->RemoveItemFromList(3);
    model->RemoveItemFromList(-1);
    EXPECT_EQ(3, model->rowCount());
    model->RemoveItemFromList(1);
    ASSERT_EQ(2, model->rowCount());
    // Removing "B" from A, B, C moves "C" up to position 1; positions held from before a removal
    // are stale.
    EXPECT_EQ("C", model->GetCamerasList()->at(1)->id);
}

TEST_F(CameraListViewTest, ClearingResetsTheViewEvenWhenEmpty)
{
    QSignalSpy cleared(model, &CamerasList::ClearMarkersVectorSignal);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    model->ClearCurrentList();
    // The signal goes out even though there was nothing to clear, so listeners cannot take it as
    // proof that rows existed.
    EXPECT_EQ(1, cleared.count());

    view->show();
    Add("A", false);
    Add("B", false);
    ASSERT_NE(nullptr, Badge(0));
    model->ClearCurrentList();
    EXPECT_EQ(0, model->rowCount());
    // The spy keeps counting from the start of the test: one for the clear of the empty list and
    // one for this clear.
    EXPECT_EQ(2, cleared.count());
    DeletePostedWidgets();
    EXPECT_TRUE(view->findChildren<DpcMarker*>().isEmpty()) << "the reset drops every badge";
}

TEST_F(CameraListViewTest, TheBadgeMarksCamerasWithoutDpc)
{
    EXPECT_EQ("QListView{ border:none; font-size:12px; } QListView::item{font-weight: bold; border-radius:4px; "
              "color:gray;} QListView::item:hover{ color:white; }",
              view->styleSheet());
    view->show();
    // Badge positions and painted pixels are checked below, so the window has to be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    Add("NoDpc", false);
    Add("WithDpc", true);
    ASSERT_NE(nullptr, Badge(0));
    EXPECT_EQ(nullptr, Badge(1));
    EXPECT_EQ("DPC Unsupported", Badge(0)->findChild<QLabel*>("label")->text());

    QApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    // The label's geometry is relative to the badge, and the badge's position is relative to the
    // viewport. Adding the two gives the rectangle in the coordinates of the grabbed image.
    const QRect badge = Badge(0)->findChild<QLabel*>("label")->geometry().translated(Badge(0)->pos());
    ASSERT_FALSE(badge.isEmpty());
    // The shift reduces to the distance between the tops of the two rows. With rows starting at 0
    // and 40 and a badge at 13, it is 40 - 13 + (13 - 0) = 40, which puts the second area at 53,
    // equally deep in its row.
    const QRect sameSpotBelow = badge.translated(0, view->visualRect(model->index(1)).top() - badge.top() +
                                                         (badge.top() - view->visualRect(model->index(0)).top()));
    EXPECT_GT(GreyShare(image, badge), 0.5) << "the grey pill is painted";
    EXPECT_LT(GreyShare(image, sameSpotBelow), 0.05) << "no pill on the camera with DPC";
    // Leaves the picture in the temporary directory for a look by eye; no check depends on it.
    image.save(QDir::temp().filePath("tarvello-camera-list.png"));
}

// A list narrower than a camera's name: every row, its badge included, stays inside the list, the text
// of a badged row keeps clear of the badge, and the whole name shows under the mouse.
TEST_F(CameraListViewTest, RowsOfLongNamesStayInsideANarrowList)
{
    view->resize(224, 300);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Four characters plus 146 make an ID of 150, far more than a list 224 pixels wide can show on
    // a line.
    const QString longId = "DEV_" + QString(146, 'L');
    Add(longId, false);
    Add("Short", false);
    // Lays the rows out at once instead of waiting for the delayed layout, then lets pending
    // events run so that the badges settle before they are measured.
    view->doItemsLayout();
    QApplication::processEvents();
    const int inside = view->viewport()->width();
    for (int row = 0; row < model->rowCount(); ++row)
    {
        // right() is the last column inside the rectangle, so in a viewport 224 wide the greatest
        // allowed value is 223.
        EXPECT_LE(view->visualRect(model->index(row)).right(), inside - 1) << row;
        const QRect badge = Badge(row)->findChild<QLabel*>("label")->geometry().translated(Badge(row)->pos());
        EXPECT_LE(badge.right(), inside - 1) << row;
    }
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());

    // Without the badges on top, nothing of the text lies where they stand: the ground shows there.
    for (int row = 0; row < model->rowCount(); ++row)
        Badge(row)->hide();
    // The badges are hidden, not removed, so the view still returns them and their geometry still
    // tells which area must be free of text.
    const QImage text = view->viewport()->grab().toImage();
    // Sampled in the blank space five pixels below the last row, near the right edge. This needs a
    // list taller than its rows; otherwise the reference colour would not be plain background.
    const QColor ground = text.pixelColor(inside - 2, view->visualRect(model->index(1)).bottom() + 5);
    for (int row = 0; row < model->rowCount(); ++row)
    {
        const QRect badge = Badge(row)->findChild<QLabel*>("label")->geometry().translated(Badge(row)->pos());
        // Counts each pixel that differs from the background, so a single stray pixel of a glyph
        // is enough to fail the row.
        int inked = 0;
        for (int y = badge.top(); y <= badge.bottom(); ++y)
            for (int x = badge.left(); x <= badge.right(); ++x)
                inked += text.pixelColor(x, y) != ground ? 1 : 0;
        EXPECT_EQ(inked, 0) << "row " << row;
    }

    // A help event carries the position twice: in viewport coordinates, which picks the row, and
    // in screen coordinates, which places the tip.
    QHelpEvent help(QEvent::ToolTip, view->visualRect(model->index(0)).center(),
                    view->viewport()->mapToGlobal(view->visualRect(model->index(0)).center()));
    QApplication::sendEvent(view->viewport(), &help);
    EXPECT_TRUE(WaitUntil([] { return QToolTip::isVisible(); }));
    // A long run without blanks carries invisible break opportunities, so that the tip can wrap on screen.
    EXPECT_TRUE(QString(QToolTip::text()).remove(QChar(0x200B)).contains(longId)) << QToolTip::text().toStdString();
    // The tip belongs to the application and not to the view, so it is hidden here rather than
    // left visible for a later test.
    QToolTip::hideText();
}

// Cameras of one production batch, whose serials and IDs differ only in their last digits, at a list width
// and with or without the badge beside their rows.
struct BatchList
{
    // Also used as the suffix of the generated test name, so it has to be unique and made of
    // letters, digits or underscores.
    const char* name;
    int width;
    // True means the cameras are added without DPC support, which is what makes the view put
    // badges on them.
    bool badge;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BatchList. Without it, a failing case would print the parameter as raw bytes.
void PrintTo(const BatchList& list, std::ostream* out)
{
    *out << list.name;
}

class CameraListBatchTest : public CameraListViewTest, public ::testing::WithParamInterface<BatchList>
{
protected:
    // Name and model are the same for the whole batch, so serial and ID are all that can tell two
    // rows apart. The badge parameter is inverted because the model takes DPC support, not its
    // absence.
    void AddBatchCamera(const QString& serial, const QString& id, const QString& interfaceId)
    {
        model->AddItemToList("Sirra", "Sirra S-752m", id, serial, interfaceId, !GetParam().badge, true);
    }

    // The row as the list drew it.
    QImage RowImage(const QImage& viewport, int row)
    {
        return viewport.copy(view->visualRect(model->index(row)));
    }
};

// Each row differs from every other one in one character of its serial, of its ID or of both; the characters
// that tell them apart are drawn at every width the list takes, and no text runs past its edge or under a badge.
TEST_P(CameraListBatchTest, RowsOfOneBatchStayApart)
{
    view->resize(GetParam().width, 400);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Against this row, the second differs in the serial's last digit, the third in the ID's last
    // digit, the fourth in both and the fifth in the serial's first letter. Rows sharing an ID sit
    // on different interfaces, or they would be dropped as duplicates.
    AddBatchCamera("SR752-0007433", "DEV_000F3119D0B3", "VirtualUSB3Interface0");
    AddBatchCamera("SR752-0007434", "DEV_000F3119D0B3", "VirtualUSB3Interface1");
    AddBatchCamera("SR752-0007433", "DEV_000F3119D0B4", "VirtualUSB3Interface0");
    AddBatchCamera("SR752-0007434", "DEV_000F3119D0B4", "VirtualUSB3Interface1");
    // A serial's beginning names the product line: it stays as telling as its end.
    AddBatchCamera("TR752-0007433", "DEV_000F3119D0B3", "VirtualUSB3Interface2");
    ASSERT_EQ(5, model->rowCount());
    // A current row would differ from the others by its focus frame alone.
    view->selectionModel()->clearCurrentIndex();
    view->doItemsLayout();
    QApplication::processEvents();
    // The pixel checks assume the full nominal width; a scroll bar or a frame would silently test
    // a narrower list.
    ASSERT_EQ(GetParam().width, view->viewport()->width()) << "no scroll bar takes room from the rows";

    // Taken with the badges still visible, since the comparison is about what a user sees. Five
    // rows make ten pairs.
    const QImage drawn = view->viewport()->grab().toImage();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int other = row + 1; other < model->rowCount(); ++other)
            EXPECT_FALSE(RowImage(drawn, row) == RowImage(drawn, other))
                << "rows " << row << " and " << other << " look alike";

    const int inside = view->viewport()->width();
    for (int row = 0; row < model->rowCount(); ++row)
    {
        EXPECT_LE(view->visualRect(model->index(row)).right(), inside - 1) << row;
        // Confirms that the parameter took effect before anything is concluded from it. The badges
        // are then hidden so that the second grab shows what lies beneath them.
        EXPECT_EQ(GetParam().badge, Badge(row) != nullptr) << row;
        if (Badge(row))
            Badge(row)->hide();
    }
    const QImage text = view->viewport()->grab().toImage();
    // Row 4 is the last one, so five pixels below it is empty list background.
    const QColor ground = text.pixelColor(inside - 1, view->visualRect(model->index(4)).bottom() + 5);
    for (int row = 0; row < model->rowCount(); ++row)
    {
        const QRect area = view->visualRect(model->index(row));
        // Where the badge stands, or else the list's last column: text keeps clear of both.
        const QRect clear = Badge(row) ? Badge(row)->findChild<QLabel*>("label")->geometry().translated(
                                             Badge(row)->pos())
                                       : QRect(inside - 1, area.top(), 1, area.height());
        // Without a badge the area is one column wide: in a list of 192 pixels that is x = 191
        // over the row's height. Text cut off at the edge would leave ink there.
        int inked = 0;
        for (int y = clear.top(); y <= clear.bottom(); ++y)
            for (int x = clear.left(); x <= clear.right(); ++x)
                inked += text.pixelColor(x, y) != ground ? 1 : 0;
        EXPECT_EQ(0, inked) << "row " << row;
    }
}

// The widths the list takes beside the settings and pixel-list panels on screens 1280, 1366 and 1920 pixels
// wide; at the widest a row fits as it is.
INSTANTIATE_TEST_SUITE_P(Widths, CameraListBatchTest,
                         ::testing::Values(BatchList{"Hd192WithBadge", 192, true},
                                           BatchList{"Hd192WithoutBadge", 192, false},
                                           BatchList{"Wxga232WithBadge", 232, true},
                                           BatchList{"Wxga232WithoutBadge", 232, false},
                                           BatchList{"FullHd282WithBadge", 282, true},
                                           BatchList{"FullHd282WithoutBadge", 282, false}),
                         [](const ::testing::TestParamInfo<BatchList>& info) { return std::string(info.param.name); });

TEST_F(CameraListViewTest, BadgesSitOnTheirOwnRowsAfterARebuildOfAShownList)
{
    view->resize(320, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Rebuilt twice as the controller does it: cleared, then one row after the other, badges in between.
    const std::vector<bool> dpc = {false, true, false, false, true, true, false};
    // The first pass clears an empty list and the second one a filled list, so badges of old rows
    // are still waiting for deletion while new ones are created.
    for (int rebuild = 0; rebuild < 2; ++rebuild)
    {
        model->ClearCurrentList();
        for (std::size_t row = 0; row < dpc.size(); ++row)
            Add(QString("Cam%1").arg(row), dpc[row]);
    }
    DeletePostedWidgets();
    // Flags 0, 2, 3 and 6 are false, which makes four badges. Any left over from the first pass
    // would raise the count, to eight if all of them stayed.
    ASSERT_EQ(4, view->findChildren<DpcMarker*>().size()) << "the badges of the first rebuild are gone";

    for (std::size_t row = 0; row < dpc.size(); ++row)
    {
        const QRect rowArea = view->visualRect(model->index(int(row)));
        ASSERT_FALSE(rowArea.isEmpty());
        if (dpc[row])
        {
            EXPECT_EQ(nullptr, Badge(int(row))) << "row " << row;
            continue;
        }
        ASSERT_NE(nullptr, Badge(int(row))) << "row " << row;
        // Beside the icon, over the whole height of its row.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            // Polled, because a badge may get its final place only after further events. Both
            // rectangles are in viewport coordinates: the badge has to share the row's top and
            // height, while its width may be smaller.
            const QRect badge = Badge(int(row))->geometry();
            return rowArea.contains(badge) && badge.top() == rowArea.top() && badge.height() == rowArea.height();
        }))
            << "row " << row << ": the badge lies over its row";
        const QImage image = view->viewport()->grab().toImage();
        const QRect pill =
            Badge(int(row))->findChild<QLabel*>("label")->geometry().translated(Badge(int(row))->pos());
        // Geometry alone would not show a badge that is placed correctly but not painted, so the
        // pixels are checked too.
        EXPECT_GT(GreyShare(image, pill), 0.5) << "row " << row << ": the grey pill is painted there";
    }
}

TEST_F(CameraListViewTest, TheBadgeFollowsTheDpcFlag)
{
    view->show();
    Add("A", false);
    Add("B", true);
    model->ChangeCurrentDpcSupport(0, true);
    // The view must let go of the badge at once: this holds before any deferred deletion has run.
    EXPECT_EQ(nullptr, Badge(0)) << "found to support DPC";
    EXPECT_TRUE(model->GetCamerasList()->at(0)->dpc);
    model->ChangeCurrentDpcSupport(1, false);
    EXPECT_NE(nullptr, Badge(1)) << "found not to support DPC";
    // Setting the same value again must not stack a second badge on the row. The flush first
    // disposes of widgets that were already released, among them the one from row 0.
    model->ChangeCurrentDpcSupport(1, false);
    DeletePostedWidgets();
    EXPECT_EQ(1, view->findChildren<DpcMarker*>().size()) << "one badge per row";
    // Row 7 does not exist in a list of two; the call must neither fail nor give another row a
    // badge.
    model->ChangeCurrentDpcSupport(7, false);
    EXPECT_EQ(nullptr, Badge(0));
}

TEST_F(CameraListViewTest, AClickSendsTheRowAndItsIdAndSelectsNothing)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    Add("DEV_A", true);
    Add("DEV_B", false);
    QSignalSpy picked(view.get(), &CustomListView::SendCurrentIndex);

    // Mouse events of an item view arrive at its viewport, and visualRect() is in viewport
    // coordinates, so the click goes there and not to the view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(1)).center());
    ASSERT_EQ(1, picked.count());
    EXPECT_EQ(1, picked[0][0].toInt());
    EXPECT_EQ("DEV_B", picked[0][1].toString()) << "the ID, not the serial number";
    // The click is reported through the signal alone; the selection stays empty, so code that
    // needs the chosen camera has to take it from the signal's row and ID.
    EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty());

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(0)).center());
    ASSERT_EQ(2, picked.count());
    EXPECT_EQ(0, picked[1][0].toInt());
    EXPECT_EQ("DEV_A", picked[1][1].toString());

    const QPoint blank(view->visualRect(model->index(0)).center().x(),
                       view->visualRect(model->index(1)).bottom() + 40);
    // Makes sure the point really misses every row; otherwise the unchanged count below would say
    // nothing about blank space.
    ASSERT_FALSE(view->indexAt(blank).isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, blank);
    EXPECT_EQ(2, picked.count()) << "blank space picks no camera";
    EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty());

    model->ClearCurrentList();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(2, picked.count()) << "an empty list picks nothing";
}

TEST_F(CameraListViewTest, DpcMarkerForm)
{
    DpcMarker marker;
    EXPECT_EQ("DpcMarker", marker.objectName());
    EXPECT_EQ(QSize(86, 20), marker.size());
    EXPECT_EQ("DPC Marker", marker.windowTitle());
    QLabel* label = marker.findChild<QLabel*>("label");
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(14, label->maximumHeight());
    // The colour is the one GreyShare counts, so changing it here alone would break the pixel
    // tests. The radius of 7 is half the maximum height of 14, which rounds the ends into a pill.
    EXPECT_EQ("/*background-color:rgb(215,60,60);*/\nbackground-color:rgb(135,135,135);\nfont-size:8px;\n"
              "border:none;\nborder-radius:7px;\ncolor:white;\n\npadding-left:6px;\npadding-right:6px;\n\n",
              label->styleSheet());

    // A text that differs from the expected one shows that the event handler really writes the
    // label; sendEvent() runs it before returning.
    label->setText("stale");
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&marker, &change);
    EXPECT_EQ("DPC Unsupported", label->text()) << "texts are set again on a language change";
}

// The SDK reports hot-plugs on its own thread; the list must change on the GUI thread only.
class CameraListHotPlugTest : public SdkAccessTest::VirtualSdkTest
{
};

TEST_F(CameraListHotPlugTest, CamerasPluggedOnTheSdkThreadReachTheListOnTheGuiThread)
{
    // Declared before the controller and therefore destroyed after it, so the model is still there
    // while the controller, whose observer calls into it, shuts down.
    CustomListView view;
    view.show();
    CamerasList* model = view.GetCamerasList();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<QThread*> changeThreads;
    // A functor connected without a context object runs directly in the thread that emits the
    // signal, so currentThread() here is the thread that changed the rows.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, [&] { changeThreads.push_back(QThread::currentThread()); });
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, [&] { changeThreads.push_back(QThread::currentThread()); });

    ApiController controller;
    ASSERT_EQ(LmrErrorSuccess, controller.StartUp());
    // The direct connection keeps Qt from moving the call to the model's thread. The lambda runs
    // wherever the observer emits, so getting the change over to the GUI thread is left to the
    // model's own methods.
    QObject::connect(
        controller.GetCameraObserver(), &CameraObserver::CameraListChangedSignal, model,
        [model](LmrApi::CameraPtr camera, LmrApi::UpdateTriggerType reason) {
            // All values are copied into local strings before the model is called. DPC support is
            // passed as false, which is why a badge is expected below. Removal uses row 0, which
            // fits as long as a single camera is plugged.
            std::string id, name, modelName, serial, interfaceId;
            camera->GetID(id);
            camera->GetName(name);
            camera->GetModel(modelName);
            camera->GetSerialNumber(serial);
            camera->GetInterfaceID(interfaceId);
            if (reason == LmrApi::UpdateTriggerPluggedIn)
                model->AddItemToList(QString::fromStdString(name), QString::fromStdString(modelName),
                                     QString::fromStdString(id), QString::fromStdString(serial),
                                     QString::fromStdString(interfaceId), false, true);
            else if (reason == LmrApi::UpdateTriggerPluggedOut)
                model->RemoveItemFromList(0);
            else
                model->ChangeCurrentAccess(0, false);
        },
        Qt::DirectConnection);

    ASSERT_EQ(LmrErrorSuccess, LmrApi::Virtual::AddCamera(TestSupport::MakeBasicProfile("Hot")));
    // The row arrives asynchronously, so the count is polled instead of read once. The badge gets
    // a wait of its own, as it may follow later than the row.
    ASSERT_TRUE(WaitUntil([&] { return model->rowCount() == 1; }));
    EXPECT_EQ("VX-1000-SN-Hot\n(Hot)", model->data(model->index(0), Qt::DisplayRole).toString());
    ASSERT_TRUE(WaitUntil([&] { return view.indexWidget(model->index(0)) != nullptr; })) << "badge of a new camera";

    ASSERT_EQ(LmrErrorSuccess, LmrApi::Virtual::RemoveCamera("Hot"));
    ASSERT_TRUE(WaitUntil([&] { return model->rowCount() == 0; }));
    // One insertion and one removal: a camera reported twice, or removed and added again, would
    // leave more entries. The size check also keeps the loop below from passing on an empty
    // vector.
    ASSERT_EQ(2u, changeThreads.size());
    for (QThread* thread : changeThreads)
        EXPECT_EQ(QThread::currentThread(), thread);
}

} // namespace
