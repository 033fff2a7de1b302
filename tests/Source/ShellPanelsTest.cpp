/*
 * Tests the left and bottom panels and the event filter that turns keys into cursor, playback and
 * zoom signals. The filter is tried with a table of key events, delivered through sendEvent and
 * then by a direct call, with a spy on each of six signals so that a wrong extra signal is noticed
 * too. The panels are checked for their texts, classes, size limits and painted look, and for a
 * change of language, which reaches them through events and so needs processEvents before texts
 * are read.
 */
#include "Source/BottomPanel.h"
#include "Source/CheckBoxWithShadow.h"
#include "Source/CustomListView.h"
#include "Source/FrameWithShadow.h"
#include "Source/KeyEnterReceiver.h"
#include "Source/LeftPanel.h"
#include "QStringPrinter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

const char* const GERMAN = ":/translations/translations/german.qm";

// The key filter on an object that handles no event itself, so "not consumed" reads false.
struct FilteredObject
{
    FilteredObject() { target.installEventFilter(&filter); }

    QObject target;
    KeyEnterReceiver filter;
};

struct KeyCase
{
    const char* name;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    const char* signal; // nullptr: the event is not consumed and no signal fires
};

std::ostream& operator<<(std::ostream& out, const KeyCase& k)
{
    return out << k.name;
}

class KeyFilter : public ::testing::TestWithParam<KeyCase>
{
};

// The SIGNAL macro adds a leading digit and the parentheses to a name, which is why the tests look
// for a KeyCase's bare name inside these strings rather than comparing for equality.
const char* const Signals[] = {SIGNAL(SetRubberCursor()), SIGNAL(SetGrabCursor()), SIGNAL(SetSelectionCursor()),
                               SIGNAL(SetPlayPause()), SIGNAL(IncreaseZoom()), SIGNAL(DecreaseZoom())};

} // namespace

TEST_P(KeyFilter, KeyTurnsIntoItsSignalOrPassesOn)
{
    const KeyCase k = GetParam();
    FilteredObject object;
    // A QSignalSpy cannot be copied or moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const char* signal : Signals) {
        spies.push_back(std::make_unique<QSignalSpy>(&object.filter, signal));
    }
    QKeyEvent event(k.type, k.key, k.modifiers, QString(), k.autoRepeat);
    // sendEvent returns true when the filter takes the event. Otherwise it goes on to the target,
    // whose own answer is false.
    const bool consumed = QCoreApplication::sendEvent(&object.target, &event);
    EXPECT_EQ(consumed, k.signal != nullptr);
    for (size_t i = 0; i < spies.size(); ++i) {
        const bool expected = k.signal && QByteArray(Signals[i]).contains(k.signal);
        EXPECT_EQ(spies[i]->count(), expected ? 1 : 0) << Signals[i];
    }

    // The filter is public like QObject's, so its answer can be asked for directly too.
    EXPECT_EQ(object.filter.eventFilter(&object.target, &event), consumed);
    // Counts have risen to 2, one from sendEvent and one from the direct call, so the filter must
    // answer the same event alike both times.
    for (size_t i = 0; i < spies.size(); ++i) {
        const bool expected = k.signal && QByteArray(Signals[i]).contains(k.signal);
        EXPECT_EQ(spies[i]->count(), expected ? 2 : 0) << Signals[i];
    }
}

// Digits and P work with the modifiers tried here, and auto-repeat does not suppress a signal.
// Plus and minus depend on the modifier: plus works with keypad or Shift, minus with keypad, and
// both pass on when pressed plain. No name generator is given, so GoogleTest numbers the cases and
// their own names may contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyFilter,
    ::testing::Values(
        KeyCase{"1 selects", QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, false, "SetSelectionCursor"},
        KeyCase{"2 grabs", QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, false, "SetGrabCursor"},
        KeyCase{"3 erases", QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, false, "SetRubberCursor"},
        KeyCase{"keypad 3", QEvent::KeyPress, Qt::Key_3, Qt::KeypadModifier, false, "SetRubberCursor"},
        KeyCase{"ctrl 1 repeated", QEvent::KeyPress, Qt::Key_1, Qt::ControlModifier, true, "SetSelectionCursor"},
        KeyCase{"P", QEvent::KeyPress, Qt::Key_P, Qt::ShiftModifier, false, "SetPlayPause"},
        KeyCase{"p", QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, false, "SetPlayPause"},
        KeyCase{"keypad +", QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, false, "IncreaseZoom"},
        KeyCase{"shift +", QEvent::KeyPress, Qt::Key_Plus, Qt::ShiftModifier, false, "IncreaseZoom"},
        KeyCase{"keypad -", QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier, true, "DecreaseZoom"},
        KeyCase{"plain + passes", QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, false, nullptr},
        KeyCase{"plain - passes", QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, false, nullptr},
        KeyCase{"4 passes", QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, false, nullptr},
        KeyCase{"release of 1 passes", QEvent::KeyRelease, Qt::Key_1, Qt::NoModifier, false, nullptr},
        KeyCase{"release of keypad + passes", QEvent::KeyRelease, Qt::Key_Plus, Qt::KeypadModifier, false, nullptr}));

TEST(KeyEnterReceiverTest, KeysThatAFocusedFieldTakesNeverReachTheWindow)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* button = new QPushButton("x", &window);
    KeyEnterReceiver filter;
    // A filter on the window sees the keys that reach the window itself. A child that ignores a
    // key hands it up to its parent; a line edit accepts a typed 1, so the event stops there.
    window.installEventFilter(&filter);
    QSignalSpy select(&filter, SIGNAL(SetSelectionCursor()));
    EXPECT_EQ(filter.parent(), nullptr);

    QTest::keyClick(field, Qt::Key_1);
    EXPECT_EQ(field->text(), "1");
    EXPECT_EQ(select.count(), 0);

    // The button has no use for the digit, so it passes to the window and the filter. The stroke's
    // release is passed on without a signal, hence one count.
    QTest::keyClick(button, Qt::Key_1);
    EXPECT_EQ(select.count(), 1);
}

TEST(LeftPanelTest, HoldsTheCameraListAboveTheRefreshButton)
{
    // Created without a parent: the panel puts it into its frame, which then owns and deletes it.
    auto* view = new CustomListView;
    LeftPanel panel(nullptr, view);
    EXPECT_EQ(panel.objectName(), "CamerasListPanel");
    EXPECT_EQ(panel.windowTitle(), "Camera List Panel");
    EXPECT_EQ(view->parentWidget(), panel.ui.frame);
    int row = -1, column = -1, rows = 0, columns = 0;
    // Asserted, because the position is then asked for by this index.
    ASSERT_EQ(panel.ui.gridLayout_2->indexOf(view), 0);
    panel.ui.gridLayout_2->getItemPosition(0, &row, &column, &rows, &columns);
    EXPECT_EQ(QPoint(row, column), QPoint(0, 0));

    EXPECT_EQ(panel.ui.labelCameras->text(), "Cameras");
    EXPECT_EQ(panel.ui.refreshLishButton->text(), "Refresh list");
    EXPECT_EQ(panel.ui.refreshLishButton->toolTip(),
              "<b>Refresh List</b> <br/> <span style='color:gray;'>Refresh camera list</span>");
    EXPECT_EQ(panel.ui.informationButton->toolTip(),
              "<b>Information</b> <br/> <span style='color:gray;'>Please select a camera</span>");
    EXPECT_TRUE(panel.ui.informationButton->text().isEmpty());
    EXPECT_EQ(panel.ui.informationButton->size(), QSize(20, 20));
    EXPECT_GE(panel.ui.refreshLishButton->minimumWidth(), 188);
}

TEST(LeftPanelTest, StaysWithinItsHeightAndWidthBounds)
{
    QWidget host;
    auto* layout = new QGridLayout(&host);
    auto* panel = new LeftPanel(&host, new CustomListView);
    layout->addWidget(panel);
    // One size above the panel's bounds, one below and one in between. For the small one, the
    // layout of a top-level host keeps it from shrinking under the panel's minimum, so the height
    // still ends at 400 or more.
    for (QSize size : {QSize(1000, 1000), QSize(100, 100), QSize(260, 420)}) {
        host.resize(size);
        host.show();
        QApplication::processEvents();
        EXPECT_LE(panel->height(), 450) << size.width();
        EXPECT_GE(panel->height(), 400) << size.width();
        EXPECT_LE(panel->width(), 300) << size.width();
    }
}

TEST(BottomPanelTest, ButtonsCarryTheirClassesTextsAndToolTips)
{
    BottomPanel panel(nullptr);
    EXPECT_EQ(panel.objectName(), "BottomPanel");
    EXPECT_EQ(panel.size(), QSize(398, 50));
    for (QCheckBox* box : {panel.ui.overlayButton, panel.ui.playPauseButton, panel.ui.overviewButton}) {
        EXPECT_NE(qobject_cast<CheckBoxWithShadow*>(box), nullptr) << box->objectName().toStdString();
        EXPECT_EQ(box->size(), QSize(60, 32));
        EXPECT_TRUE(box->text().isEmpty());
    }
    EXPECT_NE(qobject_cast<FrameWithShadow*>(panel.ui.frame), nullptr);
    EXPECT_EQ(panel.ui.zoomOutButton->text(), "-");
    EXPECT_EQ(panel.ui.scaleButton->text(), "100 %");
    EXPECT_EQ(panel.ui.zoomInButton->text(), "+");
    for (QPushButton* button : {panel.ui.zoomOutButton, panel.ui.scaleButton, panel.ui.zoomInButton}) {
        // With these switched off, Enter does not press a button as a dialog's default, and
        // holding one down gives a single click.
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
        EXPECT_FALSE(button->autoRepeat());
    }
    EXPECT_EQ(panel.ui.playPauseButton->toolTip(), "<b>Start and Stop (press P)</b> <br/> <span style='color:gray;'>"
                                                   "Start or stop image acquisition (P)</span>");
    EXPECT_EQ(panel.ui.overlayButton->toolTip(),
              "<b>Overlay</b> <br/> <span style='color:gray;'>Switch pixel overlay on or off</span>");
    EXPECT_EQ(panel.ui.overviewButton->toolTip(),
              "<b>Overview</b> <br/> <span style='color:gray;'>Show or hide the overview window</span>");
    EXPECT_EQ(panel.ui.scaleButton->toolTip(), "<b>Scale</b> <br/> <span style='color:gray;'>Reset zoom</span>");
    EXPECT_EQ(panel.ui.zoomInButton->toolTip(),
              "<b>Zoom In (press +[numpad])</b> <br/> <span style='color:gray;'>Zoom In (+[numpad])</span>");
    EXPECT_EQ(panel.ui.zoomOutButton->toolTip(),
              "<b>Zoom Out (press -[numpad])</b> <br/> <span style='color:gray;'>Zoom Out (-[numpad])</span>");
}

TEST(BottomPanelTest, TogglesShowTheirCheckedLookAndTheWholeBoxToggles)
{
    BottomPanel panel(nullptr);
    panel.show();
    QApplication::processEvents();
    // Renders the widget as it is at the moment of the call, so a later use sees the changed
    // state. The name leaves out alpha.
    auto colourAt = [](QWidget* w, QPoint p) { return w->grab().toImage().pixelColor(p).name(); };

    QCheckBox* overview = panel.ui.overviewButton;
    // The point lies near the left edge, halfway down the 60 x 32 box; its colour stands for the
    // unchecked or checked fill.
    EXPECT_EQ(colourAt(overview, {4, 16}), "#7d8185");
    overview->setChecked(true);
    EXPECT_EQ(colourAt(overview, {4, 16}), "#a4a8ac");
    // The indicator spans the box, so a click anywhere on it toggles.
    QTest::mouseClick(overview, Qt::LeftButton, Qt::NoModifier, QPoint(56, 28));
    // The click at (56, 28) is four pixels short of the box's width and height, far from where a
    // small indicator would sit.
    EXPECT_FALSE(overview->isChecked());

    QCheckBox* play = panel.ui.playPauseButton;
    const QImage stopped = play->grab().toImage();
    play->setChecked(true);
    EXPECT_NE(play->grab().toImage(), stopped);
}

TEST(ShellPanelsTest, LanguageChangeReappliesThePanelsOwnTexts)
{
    LeftPanel left(nullptr, new CustomListView);
    BottomPanel bottom(nullptr);
    QTranslator german;
    ASSERT_TRUE(german.load(GERMAN));
    QCoreApplication::installTranslator(&german);
    // Installing a translator posts a language change to the top-level widgets. The panels set
    // their texts again when it is processed; without this line they would still be English.
    QApplication::processEvents();
    // The German texts are copied here and compared after the translator is gone, so the same test
    // can also check the way back to English.
    const QString leftLabel = left.ui.labelCameras->text();
    const QString refresh = left.ui.refreshLishButton->toolTip();
    const QString zoomIn = bottom.ui.zoomInButton->toolTip();
    QCoreApplication::removeTranslator(&german);
    QApplication::processEvents();

    EXPECT_EQ(leftLabel, "Kameras");
    EXPECT_EQ(refresh, QString::fromUtf8("<b>Liste aktualisieren</b> <br/> <span style='color:gray;'>"
                                         "Kameraliste aktualisieren</span>"));
    EXPECT_EQ(zoomIn, QString::fromUtf8("<b>Vergrößern (Taste +[Ziffernblock])</b> <br/> "
                                        "<span style='color:gray;'>Vergrößern (+[Ziffernblock])</span>"));
    EXPECT_EQ(left.ui.labelCameras->text(), "Cameras");
    EXPECT_EQ(bottom.ui.zoomInButton->toolTip().left(13), "<b>Zoom In (p");
}
