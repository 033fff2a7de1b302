/*
 * Pins down the loading dialog: its form, its list of steps with a pending or done mark, and the
 * ring that fills as steps finish. The arithmetic for percentage and arc is tested alone through
 * two static functions. The other tests build a dialog, add steps, advance it and read the result
 * back from the widgets, with one helper returning the labels by grid row and another sampling the
 * drawn ring. Steps are added before advancing, since the arc depends on their number.
 */
#include "Source/LoaderDialog.h"
#include "QStringPrinter.h"

#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The tab parts the step text from its mark, and the dialog replaces the mark from that tab on.
const QString Pending = "\t<img src=':/icons/resources/Path Copy 3.svg'/>";
const QString Done = "\t<img src=':/icons/resources/Path Copy 4.svg'/>";
const QRgb Track = qRgb(92, 92, 92);
const QRgb White = qRgb(255, 255, 255);

// The step counts from zero, so step 0 of 2 is the first of two and stands for half the ring.
struct Share
{
    int step;
    int count;
    int percent;
    int degrees;
};

std::ostream& operator<<(std::ostream& out, const Share& s)
{
    return out << s.step + 1 << " of " << s.count;
}

class LoaderShare : public ::testing::TestWithParam<Share>
{
};

// The step labels in the order of their rows in the step grid.
std::vector<QLabel*> stepsByRow(LoaderDialog& dialog)
{
    auto* grid = dialog.findChild<QGridLayout*>("labelLayout");
    std::vector<QLabel*> labels(static_cast<size_t>(grid->count()), nullptr);
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        EXPECT_EQ(column, 0);
        // Expects one label per row from row 0 without gaps; a row beyond the item count makes
        // at() throw std::out_of_range.
        labels.at(static_cast<size_t>(row)) = qobject_cast<QLabel*>(grid->itemAt(i)->widget());
    }
    return labels;
}

// Colour of the ring at the middle of its pen, at the given clock position.
QRgb ringAt(LoaderDialog& dialog, int clockQuarter)
{
    const QImage ring = dialog.findChild<QLabel*>("contentLabel")->pixmap(Qt::ReturnByValue).toImage();
    // The ring is 92 pixels wide, so its middle is 46 and the points lie 4 pixels in from the
    // edges: 91 - 4 = 87 on the far side.
    const QPoint points[] = {{46, 4}, {87, 46}, {46, 87}, {4, 46}}; // 12, 3, 6 and 9 o'clock
    const QColor c = ring.pixelColor(points[clockQuarter]);
    return qRgb(c.red(), c.green(), c.blue());
}

} // namespace

TEST_P(LoaderShare, PercentageTruncatesAndArcUsesWholeDegreesPerStep)
{
    const Share s = GetParam();
    EXPECT_EQ(LoaderDialog::Percentage(s.step, s.count), s.percent);
    EXPECT_EQ(LoaderDialog::SpanAngle(s.step, s.count), s.degrees * 16);
}

// The arc is the step number times 360 / count cut to whole degrees: with 7 steps that is 51, so
// the last one ends at 357. Step index 7 of 7 is one too many: the percentage stays at 100 while
// the arc grows to 8 * 51 = 408. The row for 57 of 100 expects 56, because in double arithmetic
// 0.57 * 100 falls just short of 57 and is truncated; 29 of 100 gives 28 likewise.
INSTANTIATE_TEST_SUITE_P(
    Steps, LoaderShare,
    ::testing::Values(Share{0, 0, 0, 0}, Share{3, 0, 0, 0}, Share{0, 1, 100, 360}, Share{0, 2, 50, 180},
                      Share{1, 2, 100, 360}, Share{0, 3, 33, 120}, Share{1, 3, 66, 240}, Share{2, 3, 100, 360},
                      Share{0, 4, 25, 90}, Share{2, 4, 75, 270}, Share{0, 7, 14, 51}, Share{1, 7, 28, 102},
                      Share{2, 7, 42, 153}, Share{3, 7, 57, 204}, Share{4, 7, 71, 255}, Share{5, 7, 85, 306},
                      Share{6, 7, 100, 357}, Share{7, 7, 100, 408}, Share{56, 100, 56, 57 * 3},
                      Share{28, 100, 28, 29 * 3}, Share{99, 100, 100, 300}));

TEST(LoaderDialogTest, FormIsAFramelessWindowWithTheWaitText)
{
    LoaderDialog dialog(nullptr, "Loading");
    EXPECT_EQ(dialog.objectName(), "LoaderDialog");
    EXPECT_EQ(dialog.windowFlags(), Qt::Window | Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.windowTitle(), "Tarvello");
    EXPECT_EQ(dialog.size(), QSize(308, 421));
    EXPECT_TRUE(dialog.windowIcon().isNull());
    EXPECT_EQ(dialog.findChild<QLabel*>("label")->text(), "Please wait...");
    auto* ring = dialog.findChild<QLabel*>("contentLabel");
    EXPECT_EQ(ring->minimumSize(), QSize(92, 92));
    EXPECT_EQ(ring->maximumSize(), QSize(92, 92));
    EXPECT_TRUE(ring->text().isEmpty());
}

TEST(LoaderDialogTest, ThreeStepsAreMarkedDoneInOrderAsTheRingGrowsClockwise)
{
    LoaderDialog dialog(nullptr, "Loading");
    for (const char* step : {"Open camera", "Read settings", "Read set"}) {
        dialog.PushBackToList(step);
    }
    std::vector<QLabel*> steps = stepsByRow(dialog);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0]->text(), "Open camera" + Pending);
    EXPECT_EQ(steps[2]->text(), "Read set" + Pending);
    EXPECT_TRUE(steps[1]->wordWrap());
    EXPECT_EQ(steps[1]->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);

    dialog.DisplayNextStepInformation();
    EXPECT_EQ(steps[0]->text(), "Open camera" + Done);
    EXPECT_EQ(steps[1]->text(), "Read settings" + Pending);
    // One of three steps is 120 degrees from 12 o'clock, past 3 o'clock at 90 but short of 6 at
    // 180. The second step brings 240, short of 9 at 270.
    EXPECT_EQ(ringAt(dialog, 0), White);
    EXPECT_EQ(ringAt(dialog, 1), White);
    EXPECT_EQ(ringAt(dialog, 2), Track);
    EXPECT_EQ(ringAt(dialog, 3), Track);

    dialog.DisplayNextStepInformation();
    EXPECT_EQ(steps[1]->text(), "Read settings" + Done);
    EXPECT_EQ(steps[2]->text(), "Read set" + Pending);
    EXPECT_EQ(ringAt(dialog, 2), White);
    EXPECT_EQ(ringAt(dialog, 3), Track);

    dialog.DisplayNextStepInformation();
    EXPECT_EQ(steps[2]->text(), "Read set" + Done);
    EXPECT_EQ(ringAt(dialog, 3), White);
}

TEST(LoaderDialogTest, AdvancingWithoutStepsShowsTheTrackOnly)
{
    LoaderDialog dialog(nullptr, "Loading");
    // With a count of zero the arc has to come out as 0 instead of dividing by it.
    dialog.DisplayNextStepInformation();
    for (int quarter = 0; quarter < 4; ++quarter) {
        EXPECT_EQ(ringAt(dialog, quarter), Track) << quarter;
    }
}

TEST(LoaderDialogTest, AdvancingPastTheLastStepDrawsAFullRingAndChangesNoLabel)
{
    LoaderDialog dialog(nullptr, "Loading");
    dialog.PushBackToList("Only");
    dialog.DisplayNextStepInformation();
    dialog.DisplayNextStepInformation();
    dialog.DisplayNextStepInformation();
    EXPECT_EQ(stepsByRow(dialog).at(0)->text(), "Only" + Done);
    for (int quarter = 0; quarter < 4; ++quarter) {
        EXPECT_EQ(ringAt(dialog, quarter), White) << quarter;
    }
}

TEST(LoaderDialogTest, ClearingStartsAgainWithOnlyTheNewSteps)
{
    LoaderDialog dialog(nullptr, "Loading");
    dialog.PushBackToList("Old one");
    dialog.PushBackToList("Old two");
    dialog.DisplayNextStepInformation();
    QPointer<QLabel> old = stepsByRow(dialog).at(0);
    dialog.ClearInfoList();
    // No event loop runs here, so the label must be deleted at once; deleteLater would leave the
    // pointer set.
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(dialog.findChild<QGridLayout*>("labelLayout")->count(), 0);

    dialog.PushBackToList("New");
    std::vector<QLabel*> steps = stepsByRow(dialog);
    ASSERT_EQ(steps.size(), 1u);
    // Marks the new step only if the position was reset as well, because one step had been
    // advanced before the clear.
    dialog.DisplayNextStepInformation();
    EXPECT_EQ(steps[0]->text(), "New" + Done);
}

TEST(LoaderDialogTest, AStepTextWithATabLosesItsTailWhenDone)
{
    LoaderDialog dialog(nullptr, "Loading");
    dialog.PushBackToList("Write\tset 2");
    dialog.DisplayNextStepInformation();
    // The old mark is cut off from the first tab on, so a tab inside the step text takes the rest
    // of that text along.
    EXPECT_EQ(stepsByRow(dialog).at(0)->text(), "Write" + Done);
}

TEST(LoaderDialogTest, DestroyingTheDialogDeletesItsStepLabels)
{
    auto* dialog = new LoaderDialog(nullptr, "Loading");
    dialog->PushBackToList("One");
    dialog->PushBackToList("Two");
    // QPointer turns null when its object dies, so the labels can be checked after the dialog is
    // gone.
    std::vector<QPointer<QLabel>> labels;
    for (QLabel* label : stepsByRow(*dialog)) {
        labels.emplace_back(label);
    }
    delete dialog;
    for (const QPointer<QLabel>& label : labels) {
        EXPECT_TRUE(label.isNull());
    }
}
