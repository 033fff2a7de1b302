/*
 * Drives AutomaticDetectorDialog as a user and the main window would: the tests click buttons on
 * its starter, settings and progress pages, hand it a camera frame through SetImage and read back
 * the page and the defect list. A start comes first, then one frame, which sets a worker thread
 * going; its result reaches the dialog through the event loop, so the tests wait with
 * WaitForResult. A result is only offered until Continue copies it into the TreeModel. Other tests
 * stop, restart, close or destroy the dialog at awkward moments and check that the worker has
 * ended and the list is intact.
 */
#include "Source/AutomaticDetectorDialog.h"
#include "Source/AutomaticDetectorLoader.h"
#include "Source/AutomaticDetectorStarter.h"
#include "Source/DefectInfo.h"
#include "Source/TreeModel.h"
#include "Source/TresholdExposureWidget.h"

#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QPointer>
#include "QStringPrinter.h"

#include <QSignalSpy>
#include <QSizeGrip>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Grid = std::vector<std::vector<int>>;
using Entry = std::tuple<int, int, int, int, int, int>; // x, y, width, height, type, colour

const std::vector<int> ALL_CODES = {0, 1, 2, 3, 4, 5};

// A covered 6 x 4 camera: a full-height column on the right, a pixel row with its halo, a lone pixel.
const Grid WORKED_EXAMPLE = {
    {10, 10, 10, 10, 10, 150},
    {10, 200, 200, 200, 45, 150},
    {10, 10, 10, 10, 10, 150},
    {10, 10, 60, 10, 10, 150},
};

QImage GreyFrame(const Grid& rows)
{
    const int h = static_cast<int>(rows.size());
    const int w = h == 0 ? 0 : static_cast<int>(rows[0].size());
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, qRgb(rows[y][x], rows[y][x], rows[y][x]));
        }
    }
    return image;
}

QImage UniformFrame(int width, int height, int grey)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(grey, grey, grey));
    return image;
}

// Includes the colour, which tells old entries from new ones: the tests add their own with colour
// 1, while detected ones arrive with 0.
std::vector<Entry> Entries(const TreeModel& model)
{
    std::vector<Entry> entries;
    for (const DefectInfo& d : model.getDefectList()) {
        entries.emplace_back(d.x, d.y, d.width, d.height, d.type, d.color);
    }
    return entries;
}

// Holds the dialog and shortcuts to its three pages. The model is declared before the dialog and
// so is destroyed after it. The page pointers belong to the dialog and are invalid once it is
// reset.
class DetectionDialog : public ::testing::Test
{
protected:
    // Has to return void because ASSERT_NE leaves the function on failure. The pages are looked up
    // as children of the dialog, and the dialog is shown last, since the tests' isVisible checks
    // fail under a hidden parent.
    void Build(int width, int height, const std::vector<int>& codes = ALL_CODES, const QString& format = "Mono8")
    {
        dialog = std::make_unique<AutomaticDetectorDialog>(nullptr, &model, format, width, height, codes);
        starter = dialog->findChild<AutomaticDetectorStarter*>();
        settings = dialog->findChild<TresholdExposureWidget*>();
        loader = dialog->findChild<AutomaticDetectorLoader*>();
        ASSERT_NE(starter, nullptr);
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(loader, nullptr);
        AutomaticDetectorDialog::executeDialog(dialog.get());
    }

    // The slider ends at the camera's pixel count, so 24 is the most a 6 x 4 camera allows. The
    // default there is below 3, so tests that want the worked example's three defects offered must
    // raise it.
    void SetLimit(int limit) { settings->ui.sliderDefectLimit->setValue(limit); }

    // Waits until the worker's result has been delivered to the dialog.
    bool WaitForResult()
    {
        // Runs the event loop until the stop button disappears, which marks the end of a run.
        // Before a start the button is hidden already and this returns true at once, so call it
        // after the start.
        return QTest::qWaitFor([this]() { return !loader->ui.stopDetectionButton->isVisible(); }, 120000);
    }

    QString Header() const { return loader->ui.headerLabel->text(); }
    QString Content() const { return loader->ui.contentLabel->text(); }

    // Which of spinner, done picture, stop, continue and configure the progress page shows.
    std::vector<bool> PageState() const
    {
        const Ui_DetectionLoader& page = loader->ui;
        return {page.loadingLabel->isVisible(), page.loadingFinishedLabel->isVisible(),
            page.stopDetectionButton->isVisible(), page.continueButton->isVisible(), page.closeButton->isVisible()};
    }

    // Counts the threads the dialog owns. None means that no frame was taken; one is expected
    // after a run, even a finished one, as its thread stays until it is replaced.
    int Threads() const { return dialog->findChildren<QThread*>().size(); }

    // The expected PageState values, in its order. REFUSED and ADDED are the same five flags, so a
    // test that must tell them apart has to check the header too.
    const std::vector<bool> RUN = {true, false, true, false, false};
    const std::vector<bool> OFFER = {false, true, false, true, true};
    const std::vector<bool> REFUSED = {false, true, false, false, true};
    const std::vector<bool> ADDED = {false, true, false, false, true};

    TreeModel model;
    std::unique_ptr<AutomaticDetectorDialog> dialog;
    AutomaticDetectorStarter* starter = nullptr;
    TresholdExposureWidget* settings = nullptr;
    AutomaticDetectorLoader* loader = nullptr;
};

struct FormatCase
{
    const char* format;
    int bitDepth;
};

class BitDepth : public ::testing::TestWithParam<FormatCase>
{
};

// The first run of digits counts and is kept within 1 to 16: YUV422Packed gives 422 and so 16,
// Mono0 gives 1, and a number too long for an int also ends at 16. A name without digits gives 8.
TEST_P(BitDepth, ComesFromTheFirstDigitsOfTheFormatName)
{
    const FormatCase c = GetParam();
    EXPECT_EQ(AutomaticDetectorDialog::BitDepthOf(c.format), c.bitDepth);
}

INSTANTIATE_TEST_SUITE_P(Table, BitDepth,
    ::testing::Values(FormatCase{"Mono8", 8}, FormatCase{"BayerGB8", 8}, FormatCase{"Mono12", 12},
        FormatCase{"BayerRG12Packed", 12}, FormatCase{"Mono10p", 10}, FormatCase{"", 8}, FormatCase{"Mono", 8},
        FormatCase{"RGB8Packed", 8}, FormatCase{"YUV422Packed", 16}, FormatCase{"Mono99999999999999999999", 16},
        FormatCase{"Mono0", 1}, FormatCase{"Mono16", 16}));

TEST_F(DetectionDialog, SettingsPageTakesBitDepthAndPixelCount)
{
    Build(100, 50, ALL_CODES, "Mono12");
    // 12 bits give a top level of 4096 - 1, and 100 x 50 pixels give 5000 as the highest limit.
    // The default limit of 25 is 0.5 % of them.
    EXPECT_EQ(settings->ui.sliderTreshold->maximum(), 4095);
    EXPECT_EQ(settings->ui.sliderDefectLimit->maximum(), 5000);
    EXPECT_EQ(settings->GetDefectLimitValue(), 25);
}

TEST_F(DetectionDialog, OpensOnTheStarterAsAFramelessTranslucentWindow)
{
    Build(6, 4);
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(starter->isVisible());
    EXPECT_FALSE(settings->isVisible());
    EXPECT_FALSE(loader->isVisible());
    EXPECT_FALSE(starter->ui.warningLabel->isVisible());

    // The text is markup that the caller has already escaped, and the label must keep it as it is.
    // An empty text hides the label again.
    dialog->SetWarningText("Camera <b>cam&lt;1&gt;</b> streams Bayer8");
    EXPECT_TRUE(starter->ui.warningLabel->isVisible());
    EXPECT_EQ(starter->ui.warningLabel->text(), "Camera <b>cam&lt;1&gt;</b> streams Bayer8");
    dialog->SetWarningText(QString());
    EXPECT_FALSE(starter->ui.warningLabel->isVisible());
}

TEST_F(DetectionDialog, WorkedExampleReplacesTheListOnContinue)
{
    Build(6, 4);
    // An old entry that the result must replace, not join. It also makes the list's size of 1 a
    // sign that nothing has been listed yet.
    model.addDefectItem(0, 0, 1, 1, 0, 1);
    SetLimit(24);
    dialog->SetExposureRange(10.0, 1000000.0, 5000.0, 1000);
    dialog->SetGainRange(0.0, 24.0, 3.5);
    QSignalSpy exposureGain(dialog.get(), &AutomaticDetectorDialog::SendExposureGain);
    // The window shows its progress around the listing: the count goes out before the list changes.
    std::vector<std::pair<int, size_t>> adding;
    QObject::connect(dialog.get(), &AutomaticDetectorDialog::AddingStarted,
                     [&](int count) { adding.emplace_back(count, Entries(model).size()); });
    QObject::connect(dialog.get(), &AutomaticDetectorDialog::AddingFinished,
                     [&]() { adding.emplace_back(-1, Entries(model).size()); });

    // The click sends the camera's current exposure and gain, the third arguments above, before
    // any frame is there, so that the frame can be taken with them.
    starter->ui.startButton->click();
    ASSERT_EQ(exposureGain.size(), 1);
    EXPECT_DOUBLE_EQ(exposureGain.at(0).at(0).toDouble(), 5000.0);
    EXPECT_DOUBLE_EQ(exposureGain.at(0).at(1).toDouble(), 3.5);
    EXPECT_TRUE(loader->isVisible());
    EXPECT_FALSE(starter->isVisible());
    EXPECT_EQ(PageState(), RUN);

    dialog->SetImage(GreyFrame(WORKED_EXAMPLE));
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(PageState(), OFFER);
    EXPECT_EQ(Header(), "3 defects found");
    EXPECT_EQ(Content(),
        "Do you wish to continue correction?\nThe operation will erase the current pixel list of the user set.");
    EXPECT_EQ(Entries(model).size(), 1u) << "the result is only offered";

    // The click returns after the listing is done. The recorded pairs show the order: the count 3
    // while the old entry was still there, then -1, the test's mark for the end, with 3 entries
    // listed.
    loader->ui.continueButton->click();
    const std::vector<Entry> expected = {{5, 0, 1, 4, 4, 0}, {1, 1, 3, 1, 2, 0}, {2, 3, 1, 1, 0, 0}};
    EXPECT_EQ(Entries(model), expected);
    const std::vector<std::pair<int, size_t>> around = {{3, 1u}, {-1, 3u}};
    EXPECT_EQ(adding, around);
    EXPECT_EQ(PageState(), ADDED);
    EXPECT_EQ(Header(), "Detection is done");
    EXPECT_EQ(Content(), "Defective pixels and the \"Upload to camera\" button are available in the pixel list.");
}

TEST_F(DetectionDialog, RunFromTheSettingsPageUsesItsThresholdExposureAndGain)
{
    Build(6, 4);
    SetLimit(24);
    dialog->SetExposureRange(10.0, 1000000.0, 5000.0, 1000);
    dialog->SetGainRange(0.0, 24.0, 3.5);
    QSignalSpy exposureGain(dialog.get(), &AutomaticDetectorDialog::SendExposureGain);

    starter->ui.configureButton->click();
    EXPECT_TRUE(settings->isVisible());
    EXPECT_FALSE(starter->isVisible());
    settings->ui.sliderTreshold->setValue(100);
    // setText alone does not emit editingFinished, so the test emits it as leaving the field
    // would. The starter's run sends 5000 and 3.5, so 20000 and 7.5 below show that the typed
    // values were taken.
    settings->ui.currentExposureLabel->setText("20000");
    emit settings->ui.currentExposureLabel->editingFinished();
    settings->ui.currentGainLabel->setText("7.5");
    emit settings->ui.currentGainLabel->editingFinished();

    settings->ui.startDetectionButton->click();
    ASSERT_EQ(exposureGain.size(), 1);
    EXPECT_DOUBLE_EQ(exposureGain.at(0).at(0).toDouble(), 20000.0);
    EXPECT_DOUBLE_EQ(exposureGain.at(0).at(1).toDouble(), 7.5);
    EXPECT_EQ(PageState(), RUN);

    dialog->SetImage(GreyFrame(WORKED_EXAMPLE));
    ASSERT_TRUE(WaitForResult());
    // At 100 the halo, the lone pixel and nothing else drop out.
    EXPECT_EQ(Header(), "2 defects found");
    loader->ui.continueButton->click();
    const std::vector<Entry> expected = {{5, 0, 1, 4, 4, 0}, {1, 1, 3, 1, 2, 0}};
    EXPECT_EQ(Entries(model), expected);
}

// One result that must not be offered, with the text the page then shows. limitText tells the two
// reasons apart: too many defects brings the long hint, none found leaves the content empty.
struct Refusal
{
    int width;
    int height;
    int limit; // -1: the page's default
    int grey;  // the frame is uniform at this level, except for the worked example (-1)
    const char* header;
    bool limitText;
};

class RefusedResult : public DetectionDialog, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(RefusedResult, IsNeverOfferedAndLeavesTheModelAlone)
{
    const Refusal c = GetParam();
    Build(c.width, c.height);
    model.addDefectItem(1, 1, 1, 1, 0, 1);
    if (c.limit >= 0) {
        SetLimit(c.limit);
    }
    // Read back from the page, since the message quotes the limit in force and the default case
    // has not set one.
    const int limit = settings->GetDefectLimitValue();
    starter->ui.startButton->click();
    dialog->SetImage(c.grey < 0 ? GreyFrame(WORKED_EXAMPLE) : UniformFrame(c.width, c.height, c.grey));
    ASSERT_TRUE(WaitForResult());

    EXPECT_EQ(PageState(), REFUSED);
    EXPECT_EQ(Header(), c.header);
    if (c.limitText) {
        EXPECT_EQ(Content(),
            QString("The maximum number of defects\nsupported by the tool (%1) is exceeded.\n\nPlease check your "
                    "configuration:\n\nThreshold too low?\nExposure or gain too high?\nCamera not properly covered?")
                .arg(limit));
    } else {
        EXPECT_EQ(Content(), "");
    }
    const std::vector<Entry> untouched = {{1, 1, 1, 1, 0, 1}};
    EXPECT_EQ(Entries(model), untouched);
}

// Nothing found is refused whatever the limit. Three defects are refused at a limit of 2 and at
// the default for 24 pixels.
INSTANTIATE_TEST_SUITE_P(Table, RefusedResult,
    ::testing::Values(Refusal{6, 4, 24, 0, "Detection is done.\n0 defects found.", false},
        Refusal{6, 4, -1, -1, "Detection is done.\n3 defects found.", true},
        Refusal{6, 4, 2, -1, "Detection is done.\n3 defects found.", true},
        Refusal{6, 4, 3, 0, "Detection is done.\n0 defects found.", false}));

// The other side of the table above: three defects at a limit of exactly 3 are accepted, so the
// comparison must be "more than the limit".
TEST_F(DetectionDialog, ResultAtTheLimitIsOffered)
{
    Build(6, 4);
    SetLimit(3);
    starter->ui.startButton->click();
    dialog->SetImage(GreyFrame(WORKED_EXAMPLE));
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(PageState(), OFFER);
    EXPECT_EQ(Header(), "3 defects found");
}

// With no pixels the limit is 0 and the slider cannot be raised, so even a frame that does hold
// defects ends in the limit message and leaves the list empty.
TEST_F(DetectionDialog, EmptyCameraRefusesAnyResultWithTheLimitText)
{
    Build(0, 0, {});
    EXPECT_EQ(settings->GetDefectLimitValue(), 0);
    starter->ui.startButton->click();
    dialog->SetImage(GreyFrame(WORKED_EXAMPLE));
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(PageState(), REFUSED);
    EXPECT_TRUE(Content().startsWith("The maximum number of defects\nsupported by the tool (0) is exceeded."))
        << Content().toStdString();
    EXPECT_TRUE(model.isEmpty());
}

TEST_F(DetectionDialog, FrameIsTakenOnlyWhileAStartedRunWaitsForOne)
{
    Build(6, 4);
    SetLimit(24);
    dialog->SetImage(GreyFrame(WORKED_EXAMPLE));
    EXPECT_EQ(Threads(), 0) << "no run was started";

    starter->ui.startButton->click();
    // Stops a run that is still waiting for its frame. No worker exists yet, but the page must say
    // cancelled, and a frame that arrives late must not start one.
    dialog->OnStopDetectClick();
    EXPECT_EQ(PageState(), REFUSED);
    EXPECT_EQ(Header(), "Detection is cancelled");
    EXPECT_EQ(Content(), "");
    dialog->SetImage(GreyFrame(WORKED_EXAMPLE));
    EXPECT_EQ(Threads(), 0) << "the frame after a stop is ignored";
    QTest::qWait(50);
    EXPECT_EQ(Header(), "Detection is cancelled");

    loader->ui.closeButton->click();
    settings->ui.startDetectionButton->click();
    dialog->SetImage(GreyFrame(WORKED_EXAMPLE));
    // The second frame is black and would give 0 defects, so the header with 3 shows that the
    // first frame was the one used.
    dialog->SetImage(UniformFrame(6, 4, 0));
    EXPECT_EQ(Threads(), 1) << "one frame per run";
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Header(), "3 defects found");
}

TEST_F(DetectionDialog, SecondRunFromTheStarterLooksLikeTheFirst)
{
    Build(6, 4);
    SetLimit(24);
    starter->ui.startButton->click();
    dialog->SetImage(UniformFrame(6, 4, 0));
    ASSERT_TRUE(WaitForResult());
    ASSERT_EQ(PageState(), REFUSED);

    // Leaving the result page leads to the settings and puts the waiting texts back, so the next
    // run does not open with the last one's result.
    loader->ui.closeButton->click();
    EXPECT_TRUE(settings->isVisible());
    EXPECT_FALSE(loader->isVisible());
    EXPECT_EQ(Header(), "Please wait...");
    EXPECT_EQ(Content(), "Searching defective pixels on your camera...");
    // At 250 the worked example, whose brightest pixel is 200, would give no defects. Finding 3
    // after a start from the first page shows that this slider is not used there.
    settings->ui.sliderTreshold->setValue(250);
    settings->ui.backButton->click();
    EXPECT_TRUE(starter->isVisible());
    EXPECT_FALSE(settings->isVisible());

    starter->ui.startButton->click();
    EXPECT_EQ(PageState(), RUN);
    dialog->SetImage(GreyFrame(WORKED_EXAMPLE));
    ASSERT_TRUE(WaitForResult());
    EXPECT_EQ(Header(), "3 defects found") << "the starter's run uses the default threshold";
    EXPECT_EQ(Threads(), 1) << "the earlier thread was deleted";
}

TEST_F(DetectionDialog, ContinueKeepsTheResultWhenAStopArrivesMeanwhile)
{
    Build(6, 4);
    SetLimit(24);
    starter->ui.startButton->click();
    dialog->SetImage(GreyFrame(WORKED_EXAMPLE));
    ASSERT_TRUE(WaitForResult());
    ASSERT_EQ(PageState(), OFFER);

    // The main window stops the dialog when the camera goes away; here that reaches it while the
    // dialog shows "Adding...".
    QMetaObject::invokeMethod(dialog.get(), "OnStopDetectClick", Qt::QueuedConnection);
    // The stop is still queued, so only event handling inside this click can deliver it. The
    // listing must then run to its end and the page must not change to cancelled.
    loader->ui.continueButton->click();
    const std::vector<Entry> expected = {{5, 0, 1, 4, 4, 0}, {1, 1, 3, 1, 2, 0}, {2, 3, 1, 1, 0, 0}};
    EXPECT_EQ(Entries(model), expected);
    EXPECT_EQ(Header(), "Detection is done");
}

TEST_F(DetectionDialog, StopDuringARunWaitsForTheWorkerAndDropsItsResult)
{
    Build(1500, 1500);
    // The limit is raised to all 1500 x 1500 pixels, so a result that did get through would not be
    // refused for its size. The large frame gives the stop a worker that is still busy.
    SetLimit(2250000);
    starter->ui.startButton->click();
    dialog->SetImage(UniformFrame(1500, 1500, 200));
    dialog->OnStopDetectClick();
    QThread* thread = dialog->findChild<QThread*>();
    ASSERT_NE(thread, nullptr);
    // Checked without running the event loop in between, so the stop itself must have waited for
    // the worker. The short wait further down then lets any leftover result arrive, which must not
    // change the page.
    EXPECT_TRUE(thread->isFinished());
    EXPECT_EQ(Header(), "Detection is cancelled");
    EXPECT_EQ(PageState(), REFUSED);
    QTest::qWait(50);
    EXPECT_EQ(Header(), "Detection is cancelled");
    EXPECT_TRUE(model.isEmpty());
}

// A stop after the worker found defects (its result not yet taken, or already offered) cancels the run: the
// page says so, offers no Continue, and the list keeps what it held.
class StopAfterDefectsWereFound : public DetectionDialog, public ::testing::WithParamInterface<bool>
{
};

// Runs the same stop at two moments, with the result already offered or still undelivered. Both
// must look the same afterwards.
TEST_P(StopAfterDefectsWereFound, SaysCancelledOffersNoContinueAndLeavesTheList)
{
    const bool resultOffered = GetParam();
    Build(6, 4);
    SetLimit(24);
    model.addDefectItem(1, 1, 1, 1, 0, 1);
    starter->ui.startButton->click();
    dialog->SetImage(GreyFrame(WORKED_EXAMPLE));
    if (resultOffered) {
        ASSERT_TRUE(WaitForResult());
        ASSERT_EQ(PageState(), OFFER);
    } else {
        // The worker is done and its result waits in the event queue: only the thread's own quit is delivered.
        QThread* thread = dialog->findChild<QThread*>();
        ASSERT_NE(thread, nullptr);
        QDeadlineTimer deadline(20000);
        while (!thread->isFinished() && !deadline.hasExpired()) {
            // Delivers events posted to the thread object and no others, so the quit gets through
            // while the result for the dialog stays queued. WaitForResult would deliver both and
            // lose the moment this case is about.
            QCoreApplication::sendPostedEvents(thread, QEvent::MetaCall);
            thread->wait(10);
        }
        ASSERT_TRUE(thread->isFinished());
    }
    dialog->OnStopDetectClick();
    // Gives the queued result every chance to arrive after the stop, along with events that its
    // handling may post in turn.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    EXPECT_EQ(Header(), "Detection is cancelled");
    EXPECT_EQ(PageState(), REFUSED);
    EXPECT_FALSE(loader->ui.continueButton->isVisible());
    const std::vector<Entry> untouched = {{1, 1, 1, 1, 0, 1}};
    EXPECT_EQ(Entries(model), untouched);
}

INSTANTIATE_TEST_SUITE_P(BeforeAndWhileOffered, StopAfterDefectsWereFound, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "WhileOffered" : "BeforeTheResultArrives"; });

TEST_F(DetectionDialog, StartDuringARunEndsTheLiveWorkerBeforeTheListIsReused)
{
    Build(1500, 1500);
    SetLimit(100);
    starter->ui.startButton->click();
    dialog->SetImage(UniformFrame(1500, 1500, 200));
    QThread* first = dialog->findChild<QThread*>();
    ASSERT_NE(first, nullptr);

    // click() works on the hidden starter page too. The dialog must end the first worker before it
    // returns, because the next run fills the same list; first is checked at once, before events
    // can delete the thread.
    starter->ui.startButton->click();
    EXPECT_TRUE(first->isFinished()) << "the earlier worker still held the list";
    EXPECT_EQ(PageState(), RUN);
    dialog->SetImage(GreyFrame(WORKED_EXAMPLE));
    ASSERT_TRUE(WaitForResult());
    // Leaves time for a late result of the first run, which would otherwise replace the header or
    // the offer after the test had looked.
    QTest::qWait(50);
    EXPECT_EQ(PageState(), OFFER);
    EXPECT_EQ(Header(), "3 defects found") << "only the second frame's result";
}

TEST_F(DetectionDialog, ClosedDuringARunCancelsItAndWaitsForTheWorker)
{
    Build(1500, 1500);
    SetLimit(2250000);
    QSignalSpy closing(dialog.get(), &AutomaticDetectorDialog::CloseDialog);
    // As the main window answers the close button.
    QObject::connect(dialog.get(), &AutomaticDetectorDialog::CloseDialog, dialog.get(), [this]() {
        dialog->hide();
        dialog->OnStopDetectClick();
    });
    starter->ui.startButton->click();
    dialog->SetImage(UniformFrame(1500, 1500, 200));
    QThread* thread = dialog->findChild<QThread*>();
    ASSERT_NE(thread, nullptr);

    // The handler connected above runs inside this click, so the thread must be finished when it
    // returns. The dialog is hidden by then, so the test checks the header and not PageState.
    dialog->findChild<QPushButton*>("exitButton")->click();
    EXPECT_EQ(closing.size(), 1);
    EXPECT_TRUE(thread->isFinished());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Header(), "Detection is cancelled");
    EXPECT_TRUE(model.isEmpty());
}

TEST_F(DetectionDialog, DestroyedDuringARunEndsTheWorkerFirst)
{
    Build(1500, 1500);
    starter->ui.startButton->click();
    dialog->SetImage(UniformFrame(1500, 1500, 200));
    // A QPointer turns null when its object is deleted, so the check after the reset shows that
    // the dialog's destructor did not leave the thread for later.
    QPointer<QThread> thread = dialog->findChild<QThread*>();
    ASSERT_FALSE(thread.isNull());
    dialog.reset();
    EXPECT_TRUE(thread.isNull());
    QTest::qWait(20);
}

TEST_F(DetectionDialog, DestroyedRightAfterTheWorkerFinished)
{
    Build(6, 4);
    starter->ui.startButton->click();
    dialog->SetImage(GreyFrame(WORKED_EXAMPLE));
    QThread* thread = dialog->findChild<QThread*>();
    // Waits for the thread to be under way. The sleep that follows gives the small scan time to
    // end but runs no events, so its finish is still queued when the dialog is destroyed.
    ASSERT_TRUE(QTest::qWaitFor([thread]() { return thread->isFinished() || thread->isRunning(); }, 60000));
    QThread::msleep(50);
    dialog.reset();
    // The queued finish of the deleted dialog must not be delivered.
    QTest::qWait(20);
}

// Sends the event straight to the widget, without the window system. Moves report the left button
// as held even after a release, so the dialog has to remember by itself that the drag is over.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST_F(DetectionDialog, DragsByTheHeaderOnly)
{
    Build(6, 4);
    dialog->move(100, 100);
    const QPoint start = dialog->pos();

    SendMouse(dialog.get(), QEvent::MouseButtonPress, QPoint(200, 20));
    SendMouse(dialog.get(), QEvent::MouseMove, QPoint(230, 40));
    // The window follows the pointer by the distance from the press: (230, 40) - (200, 20) = (30,
    // 20).
    EXPECT_EQ(dialog->pos(), start + QPoint(30, 20));
    SendMouse(dialog.get(), QEvent::MouseButtonRelease, QPoint(230, 40));
    SendMouse(dialog.get(), QEvent::MouseMove, QPoint(260, 60));
    EXPECT_EQ(dialog->pos(), start + QPoint(30, 20)) << "no drag after the release";

    const QPoint moved = dialog->pos();
    SendMouse(dialog.get(), QEvent::MouseButtonPress, QPoint(200, 200));
    SendMouse(dialog.get(), QEvent::MouseMove, QPoint(230, 240));
    EXPECT_EQ(dialog->pos(), moved) << "a press below the header starts no drag";
    SendMouse(dialog.get(), QEvent::MouseButtonRelease, QPoint(230, 240));

    // The boundary is the separator's y within the frame, compared with the press's y in the dialog.
    dialog->show();
    QApplication::processEvents();
    const QWidget* line = dialog->findChild<QWidget*>("line_4");
    ASSERT_NE(line, nullptr);
    const int boundary = line->y();
    // Makes sure that the two coordinate systems really differ. If they were equal, the presses
    // below could not show which of them the dialog uses.
    ASSERT_GT(line->mapTo(dialog.get(), QPoint(0, 0)).y(), boundary) << "the frame sits inside the dialog";
    struct Press {
        int y;
        bool drags;
    };
    // The boundary itself no longer drags, so the test is "y less than the boundary". Each round
    // takes the position anew and ends with a release, so that one press cannot affect the next.
    for (const Press press : {Press{boundary - 1, true}, Press{boundary, false}, Press{boundary + 3, false}}) {
        const QPoint before = dialog->pos();
        SendMouse(dialog.get(), QEvent::MouseButtonPress, QPoint(200, press.y));
        SendMouse(dialog.get(), QEvent::MouseMove, QPoint(210, press.y + 5));
        SendMouse(dialog.get(), QEvent::MouseButtonRelease, QPoint(210, press.y + 5));
        EXPECT_EQ(dialog->pos() != before, press.drags) << "press at y " << press.y;
    }
}

TEST_F(DetectionDialog, SizeGripSitsInTheFramesBottomRightCorner)
{
    Build(6, 4);
    // Tall enough for the longest result text in both languages, and never smaller.
    EXPECT_EQ(dialog->size(), QSize(495, 390));
    EXPECT_EQ(dialog->minimumSize(), QSize(495, 390));
    QSizeGrip* grip = dialog->findChild<QSizeGrip*>();
    ASSERT_NE(grip, nullptr);
    const QWidget* frame = dialog->findChild<QWidget*>("mainFrame", Qt::FindDirectChildrenOnly);
    ASSERT_NE(frame, nullptr);
    for (const QSize size : {QSize(495, 390), QSize(700, 450)}) {
        dialog->resize(size);
        QApplication::processEvents();
        // QRect::bottomRight is the last pixel inside the frame. Starting 14 before it and 15
        // wide, the grip ends exactly there: with a corner at x = 480 it covers 466 to 480. The
        // second size shows that it follows a resize.
        EXPECT_EQ(grip->geometry(), QRect(frame->geometry().bottomRight() - QPoint(14, 14), QSize(15, 15)));
    }
}

} // namespace
