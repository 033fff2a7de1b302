/*
 * Drives a RightPanel the way an operator and the main window would, then compares labels,
 * buttons, combo box entries and emitted signals with what is expected. The fixture attaches its
 * signal recorders before records are loaded, so what fill() itself triggers is recorded too; a
 * test interested in a later step calls clearSpies() first. Records go into the panel's own list
 * and reach the two groups through SetCorrectionSets(), after which choose() and mouse clicks act
 * on the group widgets. Two parameterized suites reuse the same fixture for loading records and
 * for updating metadata.
 */
#include "CorrectionSetRecords.h"

#include "Source/CorrectionListWidget.h"
#include "Source/RightPanel.h"
#include "Source/TreeModel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using RecordList = std::vector<std::pair<std::string, RecordFlags>>;

// These buttons are expected to change together with the writability of the chosen set.
// restoreDefaultSetButton is kept out because it goes the opposite way in the tests below: enabled
// for the restorable Factory, disabled for User2.
const char* const EDITING_BUTTONS[] = {"uploadToCameraButton", "pastePixelListButton", "addPixelButton",
                                       "clearListButton", "automaticDetectionButton"};

// Keeps the order of the group, so a comparison checks the sorting as well as the membership.
QStringList namesOf(const CorrectionListWidget* group)
{
    QStringList names;
    for (const CorrectionSetData* record : group->GetCorrectionSets())
    {
        names << QString::fromStdString(record->getName());
    }
    return names;
}

// Takes the first argument of each emission, oldest first. An emission with an empty text gives an
// "" entry and so differs from no emission, which gives an empty list.
QStringList texts(const QSignalSpy& spy)
{
    QStringList result;
    for (const QList<QVariant>& call : spy)
    {
        result << call.at(0).toString();
    }
    return result;
}

// Repeated equal values are kept, so a comparison also fixes how often the signal was emitted.
QList<bool> flags(const QSignalSpy& spy)
{
    QList<bool> result;
    for (const QList<QVariant>& call : spy)
    {
        result << call.at(0).toBool();
    }
    return result;
}

// A fresh panel is built for each test, so no records, default or active set carry over from one
// test to the next.
class RightPanelTest : public ::testing::Test
{
protected:
    RightPanelTest()
        : treeView(new QTreeView), panel(nullptr, treeView), readDefects(&panel, &RightPanel::ReadDefectsSignal),
          changeDpc(&panel, &RightPanel::ChangeDpcStateSignal),
          pixelEditing(&panel, &RightPanel::EnablePixelEditingSignal)
    {
        // Collected as std::string, in order of emission, so that tests can compare the requests
        // with a plain vector of names.
        QObject::connect(&panel, &RightPanel::SetDefaultCorrectionSetSignal,
                         [this](const std::string& name) { defaultRequests.push_back(name); });
    }

    // Adds to whatever the list already holds; a second call without a reset keeps the earlier
    // records. The same metadata goes into each new record.
    void fill(const RecordList& records, const Metadata& metadata = {})
    {
        for (const auto& record : records)
        {
            panel.GetCorrectionSetList()->append(newRecord(record.first, record.second, metadata));
        }
        // Called once after the loop, so the groups and the active set are worked out from the
        // complete list.
        panel.SetCorrectionSets();
    }

    // Looks a widget up by object name at any depth below the panel. The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value; a null result is
    // therefore reported and still returned, and a caller that dereferences it needs a name that
    // exists.
    template <typename T>
    T* child(const char* name)
    {
        T* widget = panel.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    CorrectionListWidget* presetGroup() { return child<CorrectionListWidget>("presetWidget"); }
    CorrectionListWidget* userGroup() { return child<CorrectionListWidget>("userWidget"); }
    QString label(const char* name) { return child<QLabel>(name)->text(); }
    QRadioButton* radioOf(CorrectionListWidget* group)
    {
        return qobject_cast<QRadioButton*>(group->GetDefaultSetButton());
    }
    QPushButton* dpcOf(CorrectionListWidget* group) { return qobject_cast<QPushButton*>(group->GetDpcEnableButton()); }

    // The operator steps through a closed combo box with the arrow keys, which activates each entry.
    void choose(CorrectionListWidget* group, int index)
    {
        QComboBox* combo = group->GetComboBox();
        combo->setFocus();
        // No key press would move the box when it already stands on the wanted entry, so the
        // signal is emitted by hand. Both loops below then have nothing to do.
        if (combo->currentIndex() == index)
        {
            emit combo->activated(index);
        }
        // Moves one entry per key press, so entries passed on the way are activated as well: going
        // from 0 to 2 also selects 1 and leaves its signals in the spies. The index must exist in
        // the group, because Down on the last entry changes nothing and the loop would not end.
        while (combo->currentIndex() < index)
        {
            QTest::keyClick(combo, Qt::Key_Down);
        }
        while (combo->currentIndex() > index)
        {
            QTest::keyClick(combo, Qt::Key_Up);
        }
    }

    // Forgets what was recorded so far; the panel keeps its selection, active set and default.
    void clearSpies()
    {
        readDefects.clear();
        changeDpc.clear();
        pixelEditing.clear();
        defaultRequests.clear();
    }

    // Declared ahead of the panel because the panel's constructor takes it. The panel becomes its
    // ancestor, so Qt deletes it together with the panel and the fixture must not.
    QTreeView* treeView;
    RightPanel panel;
    // The spies follow the panel in declaration order because they connect to it when they are
    // constructed.
    QSignalSpy readDefects;
    QSignalSpy changeDpc;
    QSignalSpy pixelEditing;
    std::vector<std::string> defaultRequests;
};

// Nothing is filled in here, so these are the values straight after construction. The texts for
// "nothing there" differ: "[No Set]" for the current row, "None" for the active set, "Not
// available" for the default.
TEST_F(RightPanelTest, StartsWithEveryButtonDisabledAndTheTreeViewInItsLayout)
{
    for (const char* name : {"uploadToCameraButton", "restoreDefaultSetButton", "pastePixelListButton",
                             "addPixelButton", "exportToFileButton", "copyPixelListButton", "clearListButton",
                             "automaticDetectionButton"})
    {
        QPushButton* button = child<QPushButton>(name);
        // Stops the test before a missing button is dereferenced on the next line.
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isEnabled()) << name;
    }
    // indexOf() gives -1 for a widget the layout does not hold, so 0 or more means the tree view
    // was placed in it.
    EXPECT_GE(child<QGridLayout>("gridLayout_4")->indexOf(treeView), 0);
    EXPECT_TRUE(panel.isAncestorOf(treeView));
    EXPECT_EQ(label("labelPixelListCorrectionSet"), "");
    EXPECT_EQ(label("labelNumberOfDefects"), "");
    EXPECT_EQ(label("activeSetValueLabel"), "None");
    EXPECT_EQ(label("defaultSetValueLabel"), "Not available");
    EXPECT_EQ(panel.GetCurrentRow(), "[No Set]");
    EXPECT_TRUE(child<QPushButton>("uploadToCameraButton")->toolTip().contains("Upload current pixel list"));
}

// Ties the public form pointers to the object names. The other tests find widgets by name, so this
// shows that they act on the same buttons code using panel.ui would reach.
TEST_F(RightPanelTest, MainWindowReachesTheFormsButtonsThroughItsForm)
{
    const std::vector<std::pair<const char*, QPushButton*>> buttons = {
        {"uploadToCameraButton", panel.ui.uploadToCameraButton},
        {"restoreDefaultSetButton", panel.ui.restoreDefaultSetButton},
        {"pastePixelListButton", panel.ui.pastePixelListButton}, {"exportToFileButton", panel.ui.exportToFileButton},
        {"copyPixelListButton", panel.ui.copyPixelListButton}, {"clearListButton", panel.ui.clearListButton},
        {"automaticDetectionButton", panel.ui.automaticDetectionButton}, {"addPixelButton", panel.ui.addPixelButton}};
    for (const auto& button : buttons)
    {
        EXPECT_EQ(button.second, child<QPushButton>(button.first)) << button.first;
    }
    EXPECT_EQ(panel.ui.presetWidget, child<CorrectionListWidget>("presetWidget"));
    EXPECT_EQ(panel.ui.userWidget, child<CorrectionListWidget>("userWidget"));
}

struct DistributionCase
{
    const char* name;
    RecordList records;
    QStringList preset;
    QStringList user;
    QString selected;
    // Expected ReadDefectsSignal arguments. {""} means one emission with an empty text, {} means
    // no emission.
    QStringList readDefects;
    // Expected EnablePixelEditingSignal arguments, with repeats.
    QList<bool> pixelEditing;
    // Expected text of the active set label. The test also derives from it which group must show
    // its correction as on.
    QString activeLabel;
};

// GoogleTest finds this through the argument's namespace and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const DistributionCase& c, std::ostream* out)
{
    *out << c.name;
}

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class Distribution : public RightPanelTest, public ::testing::WithParamInterface<DistributionCase>
{
};

TEST_P(Distribution, SortsRecordsIntoGroupsAndSelectsTheActiveSet)
{
    const DistributionCase& c = GetParam();
    // The spies are not cleared afterwards, since the signals sent while loading are part of what
    // is checked.
    fill(c.records);

    // Records shown in no group still count. In the first case five records stay in the list
    // although the groups show three.
    EXPECT_EQ(panel.GetCorrectionSetList()->size(), static_cast<int>(c.records.size()));
    EXPECT_EQ(namesOf(presetGroup()), c.preset);
    EXPECT_EQ(namesOf(userGroup()), c.user);
    EXPECT_EQ(panel.GetCurrentRow(), c.selected);
    EXPECT_EQ(texts(readDefects), c.readDefects);
    EXPECT_EQ(flags(pixelEditing), c.pixelEditing);
    EXPECT_EQ(label("activeSetValueLabel"), c.activeLabel);
    // Loading reflects a state the records already carry, so it must not ask for a switch.
    EXPECT_TRUE(changeDpc.isEmpty());
    for (CorrectionListWidget* group : {presetGroup(), userGroup()})
    {
        const CorrectionSetData* shown = group->GetCurrentSet();
        // A group's indicator is on when the set it shows is the active one. With User1 active and
        // the preset group showing Calibrated, the user group must be on and the preset group off.
        // A group showing no set is expected off, and the null test comes first so that getName()
        // is not called on it.
        EXPECT_EQ(group->isDpcEnabled(), shown && QString::fromStdString(shown->getName()) == c.activeLabel)
            << group->objectName().toStdString();
    }
}

// In LaterDpcOnWins both User1 and Factory are flagged on. The last of them in list order becomes
// active, and defects are read once, for Factory. Editing is signalled as true, false, false
// there, while the cases with a single active set give two equal values. HiddenSetNeverActive
// shows that a flag on an unavailable preset selects nothing. The case names become part of the
// test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    RightPanel, Distribution,
    ::testing::Values(
        DistributionCase{"UnavailableFactoryAndPresetHidden",
                         {{"Factory", unavailable(preset())},
                          {"Preset", unavailable(preset())},
                          {"Calibrated", preset()},
                          {"User3", unavailable()},
                          {"User1", dpcOn()}},
                         {"Calibrated"},
                         {"User3", "User1"},
                         "User1",
                         {"User1"},
                         {true, true},
                         "User1"},
        DistributionCase{"NoSetWithDpcOn",
                         {{"Factory", preset()}, {"User1", {}}},
                         {"Factory"},
                         {"User1"},
                         "[No Set]",
                         {},
                         {},
                         "None"},
        DistributionCase{"LaterDpcOnWins",
                         {{"User1", dpcOn()}, {"Factory", dpcOn(preset())}, {"User2", {}}},
                         {"Factory"},
                         {"User1", "User2"},
                         "Factory",
                         {"Factory"},
                         {true, false, false},
                         "Factory"},
        DistributionCase{"ActiveEmptySetReadsNothing",
                         {{"User1", {}}, {"User2", dpcOn(emptySet())}},
                         {},
                         {"User1", "User2"},
                         "User2",
                         {""},
                         {true, true},
                         "User2"},
        DistributionCase{"HiddenSetNeverActive",
                         {{"Factory", dpcOn(unavailable(preset()))}, {"User1", {}}},
                         {},
                         {"User1"},
                         "[No Set]",
                         {},
                         {},
                         "None"}),
    [](const ::testing::TestParamInfo<DistributionCase>& info) { return info.param.name; });

// The index counts from 0 within the group: User3 is the third user set, hence 2. No key or click
// is involved, so loading alone has to move the combo box.
TEST_F(RightPanelTest, ActiveSetBecomesTheCurrentEntryOfItsGroup)
{
    fill({{"User1", {}}, {"User2", {}}, {"User3", dpcOn()}});
    EXPECT_EQ(userGroup()->GetComboBox()->currentIndex(), 2);
    EXPECT_EQ(label("labelPixelListCorrectionSet"), "User3");
}

// The user group, which does have a set, keeps its correction button enabled; this shows that the
// disabling is decided per group.
TEST_F(RightPanelTest, AnEmptyGroupHasBothButtonsDisabled)
{
    fill({{"User1", {}}});
    EXPECT_FALSE(radioOf(presetGroup())->isEnabled());
    EXPECT_FALSE(dpcOf(presetGroup())->isEnabled());
    EXPECT_EQ(radioOf(presetGroup())->toolTip(), "This Correction Set cannot be set to default");
    EXPECT_EQ(dpcOf(presetGroup())->toolTip(), "This Correction Set cannot be enabled");
    EXPECT_TRUE(dpcOf(userGroup())->isEnabled());
}

// Answers only the panel's own context, so a text shows which class translated it.
class PanelContextTranslator : public QTranslator
{
public:
    // No file is loaded, so the base class would report the translator as empty, and Qt sends no
    // language change for an empty translator.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string means "no translation here", and Qt falls back to the source text. A tool
        // tip translated in another class's context would therefore appear without the "panel: "
        // prefix.
        return qstrcmp(context, "RightPanel") == 0 ? QString("panel: ") + source : QString();
    }
};

TEST_F(RightPanelTest, AnEmptyGroupsToolTipsAreThePanelsTexts)
{
    PanelContextTranslator translator;
    // Installed before fill(), so that tool tips set while loading pass through it.
    QCoreApplication::installTranslator(&translator);
    fill({{"User1", {}}});
    // Copied into locals so that the translator is gone again before the checks, whatever their
    // outcome.
    const QString defaultTip = radioOf(presetGroup())->toolTip();
    const QString dpcTip = dpcOf(presetGroup())->toolTip();
    QCoreApplication::removeTranslator(&translator);

    EXPECT_EQ(defaultTip, "panel: This Correction Set cannot be set to default");
    EXPECT_EQ(dpcTip, "panel: This Correction Set cannot be enabled");
}

TEST_F(RightPanelTest, SelectionFollowsTheSetsWritability)
{
    // No record is flagged on, so loading selects nothing and the signals compared at the end come
    // from the three choices below.
    fill({{"Factory", restorable(preset())}, {"User1", {}}, {"User2", emptySet()}});

    choose(presetGroup(), 0);
    for (const char* name : EDITING_BUTTONS)
    {
        EXPECT_FALSE(child<QPushButton>(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(child<QPushButton>("restoreDefaultSetButton")->isEnabled());
    EXPECT_EQ(label("labelPixelListCorrectionSet"), "Factory");
    EXPECT_EQ(panel.GetCurrentRow(), "Factory");

    // User2 is empty but writable, so the editing buttons come on although there are no defects to
    // read.
    choose(userGroup(), 1);
    for (const char* name : EDITING_BUTTONS)
    {
        EXPECT_TRUE(child<QPushButton>(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(child<QPushButton>("restoreDefaultSetButton")->isEnabled());
    EXPECT_EQ(panel.GetCurrentRow(), "User2");

    choose(userGroup(), 0);
    // One entry per choice: Factory, then "" because User2 is empty, then User1. The user group
    // starts on its first entry, so reaching index 1 takes a single key press and User1 is not
    // read on the way.
    EXPECT_EQ(texts(readDefects), QStringList({"Factory", "", "User1"}));
    EXPECT_EQ(flags(pixelEditing), QList<bool>({false, true, true}));
}

TEST_F(RightPanelTest, DpcButtonSwitchesTheActiveSetAndAlwaysNamesTheClickedSet)
{
    fill({{"Factory", preset()}, {"User1", {}}, {"User2", {}}});
    choose(userGroup(), 1);

    // Nothing is active yet, so this click switches User2 on.
    QTest::mouseClick(dpcOf(userGroup()), Qt::LeftButton);
    EXPECT_EQ(label("activeSetValueLabel"), "User2");
    EXPECT_TRUE(userGroup()->isDpcEnabled());
    EXPECT_FALSE(presetGroup()->isDpcEnabled());

    // Another set is active now. Factory takes over and User2 goes off, with no separate signal
    // for User2.
    QTest::mouseClick(dpcOf(presetGroup()), Qt::LeftButton);
    EXPECT_EQ(label("activeSetValueLabel"), "Factory");
    EXPECT_TRUE(presetGroup()->isDpcEnabled());
    EXPECT_FALSE(userGroup()->isDpcEnabled());
    // A click in a group also makes the set it shows the current one, although the user group was
    // chosen before.
    EXPECT_EQ(panel.GetCurrentRow(), "Factory");

    // The same button again on the active set switches it off and leaves no active set.
    QTest::mouseClick(dpcOf(presetGroup()), Qt::LeftButton);
    EXPECT_EQ(label("activeSetValueLabel"), "None");
    EXPECT_FALSE(presetGroup()->isDpcEnabled());

    // The signal carries the name of the clicked set for on and off alike, which is why Factory
    // appears twice.
    EXPECT_EQ(texts(changeDpc), QStringList({"User2", "Factory", "Factory"}));
    // Positions in this list run across both groups: Factory is 0, User1 is 1, User2 is 2.
    EXPECT_FALSE(panel.GetCorrectionSetList()->at(2)->GetIfDpcOn());
}

TEST_F(RightPanelTest, DefaultRadioButtonsShowOnlyTheDefaultSet)
{
    fill({{"Factory", preset()}, {"User1", dpcOn()}, {"User2", {}}});
    // The default has to be reported first; without a known one the radio buttons stay disabled.
    panel.SetDefaultCorrectionSet("User1");
    EXPECT_EQ(label("defaultSetValueLabel"), "User1");
    EXPECT_TRUE(radioOf(userGroup())->isChecked());
    EXPECT_FALSE(radioOf(presetGroup())->isChecked());
    // Drops the signals from loading User1, so that the last check sees the radio clicks alone.
    clearSpies();

    QTest::mouseClick(radioOf(presetGroup()), Qt::LeftButton);
    EXPECT_TRUE(radioOf(presetGroup())->isChecked());
    EXPECT_FALSE(radioOf(userGroup())->isChecked());
    // Asking for a new default also moves the selection to that set, yet no defects are read for
    // it.
    EXPECT_EQ(panel.GetCurrentRow(), "Factory");

    QTest::mouseClick(radioOf(userGroup()), Qt::LeftButton);
    EXPECT_TRUE(radioOf(userGroup())->isChecked());
    EXPECT_FALSE(radioOf(presetGroup())->isChecked());

    // The default once more: nothing to ask of the camera, and the button stays ticked.
    QTest::mouseClick(radioOf(userGroup()), Qt::LeftButton);
    EXPECT_TRUE(radioOf(userGroup())->isChecked());

    // Three clicks, two requests: the third click was on the set that was the default by then.
    EXPECT_EQ(defaultRequests, std::vector<std::string>({"Factory", "User1"}));
    EXPECT_TRUE(readDefects.isEmpty());
}

TEST_F(RightPanelTest, FailedDefaultChangeShowsThePreviousDefaultAgain)
{
    fill({{"User1", dpcOn()}, {"User2", {}}});
    panel.SetDefaultCorrectionSet("User1");
    choose(userGroup(), 1);
    // The radio button describes the set its group shows. User2 is shown and User1 is the default,
    // so it is not ticked.
    EXPECT_FALSE(radioOf(userGroup())->isChecked());

    QTest::mouseClick(radioOf(userGroup()), Qt::LeftButton);
    EXPECT_EQ(defaultRequests, std::vector<std::string>({"User2"}));
    // The tick appears at once, before an answer to the request has come in.
    EXPECT_TRUE(radioOf(userGroup())->isChecked());

    // The camera refused; the main window reports the default it still has.
    panel.SetDefaultCorrectionSet("User1");
    // The combo box still shows User2, so going back to User1 as the default has to take the tick
    // away again.
    EXPECT_FALSE(radioOf(userGroup())->isChecked());
    EXPECT_EQ(label("defaultSetValueLabel"), "User1");
}

TEST_F(RightPanelTest, WithoutAKnownDefaultTheDefaultButtonsDoNothing)
{
    fill({{"Factory", preset()}, {"User1", dpcOn()}});
    // An empty name stands for a default that is not known.
    panel.SetDefaultCorrectionSet("");
    EXPECT_FALSE(radioOf(presetGroup())->isEnabled());
    EXPECT_FALSE(radioOf(userGroup())->isEnabled());
    EXPECT_EQ(radioOf(userGroup())->toolTip(), "This Correction Set cannot be set to default");

    // Emitted by hand because a disabled button ignores mouse clicks and the panel's handler would
    // not run. The index is valid, so the missing default is what must stop the request.
    emit presetGroup()->defaultButtonClicked(0);
    EXPECT_TRUE(defaultRequests.empty());
    // A refused request must not move the selection to Factory either.
    EXPECT_EQ(panel.GetCurrentRow(), "User1");
    EXPECT_FALSE(radioOf(presetGroup())->isChecked());
}

TEST_F(RightPanelTest, IndicesOutsideTheGroupAreIgnored)
{
    fill({{"Factory", preset()}, {"User1", dpcOn()}});
    // With a default known, the default requests below can be turned away for their index alone.
    panel.SetDefaultCorrectionSet("User1");
    clearSpies();

    // Each group holds one set, so 0 is the sole valid index. -1 is what a combo box gives for no
    // entry, 1 is the first position past the end and 7 lies well beyond it.
    for (int index : {-1, 1, 7})
    {
        emit presetGroup()->comboBoxClicked(index);
        emit presetGroup()->dpcEnableClicked(index);
        emit userGroup()->defaultButtonClicked(index);
    }
    EXPECT_TRUE(readDefects.isEmpty());
    EXPECT_TRUE(changeDpc.isEmpty());
    EXPECT_TRUE(pixelEditing.isEmpty());
    EXPECT_TRUE(defaultRequests.empty());
    EXPECT_EQ(panel.GetCurrentRow(), "User1");
    EXPECT_EQ(label("activeSetValueLabel"), "User1");
}

// The main window switches the camera's correction off itself; the panel only stops showing an active set and
// asks nothing of the camera.
TEST_F(RightPanelTest, DeactivateCurrentDpcShowsNoActiveSetAndAsksNothing)
{
    fill({{"Factory", preset()}, {"User1", dpcOn()}});

    EXPECT_TRUE(panel.DeactivateCurrentDPC());
    // The flag in the record is cleared as well, not just the label and the indicator.
    EXPECT_FALSE(panel.GetCorrectionSetList()->at(1)->GetIfDpcOn());
    EXPECT_FALSE(userGroup()->isDpcEnabled());
    EXPECT_EQ(label("activeSetValueLabel"), "None");
    EXPECT_EQ(panel.GetActiveSetName(), "None");
    EXPECT_TRUE(changeDpc.isEmpty());
}

// What the camera reports on is what the panel shows: the records' flags, the active set (the last shown one
// that is on) and each group's indicator for the set it shows.
TEST_F(RightPanelTest, CorrectionStateFollowsWhatTheCameraReports)
{
    fill({{"Factory", unavailable(preset())}, {"Calibrated", preset()}, {"User1", dpcOn()}, {"User2", {}}});
    ASSERT_EQ(panel.GetCurrentRow(), "User1");
    clearSpies();

    // The list is taken as complete: User1 is missing from it and goes off. Factory is flagged on
    // although no group shows it, and Calibrated is the active set.
    panel.ShowCorrectionState({"Factory", "Calibrated"});
    EXPECT_EQ(label("activeSetValueLabel"), "Calibrated");
    EXPECT_TRUE(presetGroup()->isDpcEnabled());
    EXPECT_FALSE(userGroup()->isDpcEnabled());
    EXPECT_FALSE(panel.GetCorrectionSetList()->at(2)->GetIfDpcOn());
    EXPECT_TRUE(panel.GetCorrectionSetList()->at(0)->GetIfDpcOn());

    panel.ShowCorrectionState({"Factory"});
    EXPECT_EQ(label("activeSetValueLabel"), "None") << "a set shown in no group is never the active one";
    EXPECT_FALSE(presetGroup()->isDpcEnabled());

    // A set that had gone off becomes active again from the report alone.
    panel.ShowCorrectionState({"User1"});
    EXPECT_EQ(panel.GetActiveSetName(), "User1");
    EXPECT_TRUE(userGroup()->isDpcEnabled());

    // A switch-off that failed part way: what was switched off is shown off, the rest as it was shown.
    panel.ShowCorrectionState({"Calibrated", "User1"});
    // Before this call User1 is active, as the last shown set that is on. Taking it away leaves
    // Calibrated, which was on all along, and naming User2, which is already off, does no harm.
    panel.ShowCorrectionOff({"User1", "User2"});
    EXPECT_EQ(panel.GetActiveSetName(), "Calibrated");
    EXPECT_TRUE(presetGroup()->isDpcEnabled());
    EXPECT_FALSE(userGroup()->isDpcEnabled());
    EXPECT_FALSE(panel.GetCorrectionSetList()->at(2)->GetIfDpcOn());
    EXPECT_FALSE(panel.GetCorrectionSetList()->at(3)->GetIfDpcOn());
    // An empty list changes nothing here, since this call switches off just the sets it names.
    // ShowCorrectionState() would take the sets missing from its list as off.
    panel.ShowCorrectionOff({});
    EXPECT_EQ(panel.GetActiveSetName(), "Calibrated");
    EXPECT_TRUE(changeDpc.isEmpty());
    EXPECT_TRUE(readDefects.isEmpty());
}

// A declined overwrite leaves the panel on the set just chosen, with its buttons and header, and emits nothing:
// the upload that follows goes into that set.
TEST_F(RightPanelTest, SelectPreviousSetKeepsTheNewSelection)
{
    fill({{"Factory", restorable(preset())}, {"User1", {}}, {"User2", {}}});
    // Leaves each group on a definite entry, Factory in one and User2 in the other, so that a jump
    // back to the earlier choice would show.
    choose(presetGroup(), 0);
    choose(userGroup(), 1);
    ASSERT_EQ(panel.GetCurrentRow(), "User2");
    clearSpies();

    panel.SelectPreviousSet();
    EXPECT_EQ(panel.GetCurrentRow(), "User2");
    EXPECT_EQ(label("labelPixelListCorrectionSet"), "User2");
    EXPECT_EQ(userGroup()->GetComboBox()->currentIndex(), 1);
    EXPECT_EQ(presetGroup()->GetComboBox()->currentIndex(), 0);
    for (const char* name : EDITING_BUTTONS)
    {
        EXPECT_TRUE(child<QPushButton>(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(child<QPushButton>("restoreDefaultSetButton")->isEnabled());
    EXPECT_TRUE(pixelEditing.isEmpty());
    EXPECT_TRUE(readDefects.isEmpty());

    // The same once more, ending on a set that cannot be written: the upload button must stay
    // disabled and the restore button enabled.
    choose(presetGroup(), 0);
    clearSpies();
    panel.SelectPreviousSet();
    EXPECT_EQ(panel.GetCurrentRow(), "Factory");
    EXPECT_EQ(label("labelPixelListCorrectionSet"), "Factory");
    EXPECT_FALSE(child<QPushButton>("uploadToCameraButton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("restoreDefaultSetButton")->isEnabled());
    EXPECT_TRUE(pixelEditing.isEmpty());
}

TEST_F(RightPanelTest, SetNamesFromTheCameraAreShownAsPlainText)
{
    // The name holds both markup and a place marker. A label that guesses its format would show
    // "User" in bold, and a later QString::arg() on a text containing the name would replace the
    // %1.
    fill({{"<b>User</b> %1", dpcOn()}});
    panel.SetDefaultCorrectionSet("<b>User</b> %1");
    panel.SetCameraInfo("<i>Cam</i>", {0, 1});
    for (const char* name : {"labelPixelListCorrectionSet", "activeSetValueLabel", "defaultSetValueLabel"})
    {
        EXPECT_EQ(child<QLabel>(name)->textFormat(), Qt::PlainText) << name;
        EXPECT_EQ(label(name), "<b>User</b> %1") << name;
    }
    EXPECT_EQ(child<QLabel>("cameraNameLabel")->textFormat(), Qt::PlainText);
    EXPECT_EQ(label("cameraNameLabel"), "<i>Cam</i>");
}

struct MetadataCase
{
    const char* name;
    RecordFlags sourceFlags;
    Metadata sourceMetadata;
    // Compared with the whole metadata of the record, so leftover or missing keys fail too.
    Metadata expectedMetadata;
    bool expectedEmpty;
    // Expected combo box text of User2, which stands at index 1 of its group.
    QString expectedEntry;
};

void PrintTo(const MetadataCase& c, std::ostream* out)
{
    *out << c.name;
}

class UpdateMetadata : public RightPanelTest, public ::testing::WithParamInterface<MetadataCase>
{
};

TEST_P(UpdateMetadata, CopiesMetadataAndEmptyFlagIntoTheNamedRecord)
{
    const MetadataCase& c = GetParam();
    // Both records start with the same metadata, so a change that reaches User1 by mistake can be
    // told apart from the intended one.
    fill({{"User1", {}}, {"User2", {}}}, {{"Gain", 1}, {"Offset", 3}});
    // The source has a different name on purpose: the record to change is picked by the name
    // passed in. The test keeps ownership of the source.
    std::unique_ptr<CorrectionSetData> source(newRecord("Other", c.sourceFlags, c.sourceMetadata));

    panel.UpdateSetItemMetadata("User2", source.get());

    const CorrectionSetData* record = panel.GetCorrectionSetList()->at(1);
    EXPECT_EQ(record->getAllMetadata(), c.expectedMetadata);
    EXPECT_EQ(record->IsEmpty(), c.expectedEmpty);
    EXPECT_EQ(userGroup()->GetComboBox()->itemText(1), c.expectedEntry);
    // User1 must keep its text, which is empty with Gain and Offset alone.
    EXPECT_EQ(userGroup()->GetComboBox()->itemText(0), "");
}

// A source without metadata is ignored entirely, including its empty flag. An empty source that
// has metadata clears the record's own and marks it empty. Otherwise the values are merged: Gain
// goes from 1 to 1.26, ExposureTime and Temperature are added, and Offset stays 3. The entry shows
// rounded values, so 1.26 becomes 1.3, 20.04 becomes 20.0 and 9999.6 becomes 10000, while the
// record keeps the exact ones.
INSTANTIATE_TEST_SUITE_P(
    RightPanel, UpdateMetadata,
    ::testing::Values(
        MetadataCase{"SourceWithoutMetadataChangesNothing", emptySet(), {}, {{"Gain", 1}, {"Offset", 3}}, false, ""},
        MetadataCase{"EmptySourceEmptiesTheSet", emptySet(), {{"Gain", 2}}, {}, true, "1. [Empty Set]"},
        MetadataCase{"MetadataMergedIntoTheRecord",
                     {},
                     fullMetadata(),
                     {{"Gain", 1.26}, {"ExposureTime", 9999.6}, {"Temperature", 20.04}, {"Offset", 3}},
                     false,
                     QString::fromUtf8("1. Gain 1.3, 20.0\u00b0C, 10000\u00b5S")}),
    [](const ::testing::TestParamInfo<MetadataCase>& info) { return info.param.name; });

TEST_F(RightPanelTest, UpdateSetItemMetadataFromTheRecordItselfClearsItsEmptyFlag)
{
    fill({{"User1", emptySet()}}, fullMetadata());
    CorrectionSetData* record = panel.GetCorrectionSetList()->at(0);
    EXPECT_EQ(userGroup()->GetComboBox()->itemText(0), "0. [Empty Set]");

    record->SetIsEmpty(false);
    // Source and target are the same object here, so the update must not clear or alter the
    // metadata it is reading from.
    panel.UpdateSetItemMetadata("User1", record);
    EXPECT_EQ(record->getAllMetadata(), fullMetadata());
    EXPECT_EQ(userGroup()->GetComboBox()->itemText(0), QString::fromUtf8("0. Gain 1.3, 20.0\u00b0C, 10000\u00b5S"));

    std::unique_ptr<CorrectionSetData> source(newRecord("User1", {}, {{"Gain", 5}}));
    // Names are matched with regard to case. "user1" finds no record, so the Gain of 5 must not
    // arrive.
    panel.UpdateSetItemMetadata("user1", source.get());
    // A missing Gain would count as 0 and fail the comparison.
    EXPECT_EQ(record->getMetadata("Gain").value_or(0), 1.26);
}

TEST_F(RightPanelTest, DefectCountFollowsTheDefectList)
{
    TreeModel model;
    QObject::connect(&model, &TreeModel::SendNumberOfDefects, &panel, &RightPanel::OnNumberOfDefectsUpdated);
    // The slot is called directly because the model has not changed yet. Zero takes the plural
    // form; just a count of 1 is written "1 defect".
    panel.OnNumberOfDefectsUpdated(0);
    EXPECT_EQ(label("labelNumberOfDefects"), "0 defects");
    model.addDefectItem(3, 4, 1, 1, 0, 0);
    EXPECT_EQ(label("labelNumberOfDefects"), "1 defect");
    model.addDefectItem(8, 9, 1, 1, 0, 0);
    EXPECT_EQ(label("labelNumberOfDefects"), "2 defects");
    // Removes the pixel added first, by the same two leading values, so the count falls from 2 to
    // 1.
    model.removeDefectPixel(3, 4);
    EXPECT_EQ(label("labelNumberOfDefects"), "1 defect");
}

// Nothing of the previous camera's sets stays after a reset: names, labels, radios, indicators, buttons.
TEST_F(RightPanelTest, ResetDeletesTheRecordsAndEveryTraceOfThem)
{
    fill({{"Factory", restorable(preset())}, {"User1", dpcOn()}});
    panel.SetDefaultCorrectionSet("User1");
    // Makes the chosen set, Factory, differ from User1, which is both active and default, so the
    // reset has separate traces to remove.
    choose(presetGroup(), 0);
    // A QPointer turns null when its object is destroyed, which lets the test see the deletion
    // without touching freed memory.
    QPointer<CorrectionSetData> record = panel.GetCorrectionSetList()->at(1);
    clearSpies();

    panel.ResetCorrectionSetList();
    EXPECT_TRUE(record.isNull());
    EXPECT_TRUE(panel.GetCorrectionSetList()->isEmpty());
    EXPECT_EQ(presetGroup()->GetComboBox()->count(), 0);
    EXPECT_EQ(userGroup()->GetCurrentSet(), nullptr);
    EXPECT_EQ(panel.GetCurrentRow(), "[No Set]");
    EXPECT_EQ(panel.GetActiveSetName(), "None");
    EXPECT_EQ(label("activeSetValueLabel"), "None");
    EXPECT_EQ(label("defaultSetValueLabel"), "Not available");
    EXPECT_EQ(label("labelPixelListCorrectionSet"), "");
    EXPECT_FALSE(child<QPushButton>("restoreDefaultSetButton")->isEnabled());
    for (CorrectionListWidget* group : {presetGroup(), userGroup()})
    {
        EXPECT_FALSE(radioOf(group)->isChecked());
        EXPECT_FALSE(radioOf(group)->isCheckable());
        EXPECT_FALSE(radioOf(group)->isEnabled());
        EXPECT_FALSE(group->isDpcEnabled());
        EXPECT_FALSE(dpcOf(group)->isEnabled());
    }
    // No set is chosen, so the list may be edited as far as the camera allows.
    EXPECT_EQ(flags(pixelEditing), QList<bool>({true}));

    // Loading again after the reset must list the new record alone, and User9 is not on, so the
    // old active set must not come back.
    fill({{"User9", {}}});
    EXPECT_EQ(namesOf(userGroup()), QStringList({"User9"}));
    EXPECT_EQ(label("activeSetValueLabel"), "None");
}

// The second SetCorrectionSets() runs on an unchanged list, so it has to rebuild the groups
// instead of adding to them.
TEST_F(RightPanelTest, RepeatedFillingListsEveryRecordOnce)
{
    fill({{"User1", {}}});
    panel.SetCorrectionSets();
    EXPECT_EQ(namesOf(userGroup()), QStringList({"User1"}));
}

TEST_F(RightPanelTest, LanguageChangeRetranslatesTheTextsAndKeepsTheSelection)
{
    fill({{"User1", dpcOn()}});
    QTranslator german;
    // Without the translation the remaining checks mean nothing, so a failed load ends the test.
    ASSERT_TRUE(german.load(":/translations/translations/german.qm"));
    QCoreApplication::installTranslator(&german);
    // Qt posts the language change to the widgets, so the panel gets it once events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(label("labelPixelList"), "Pixelliste");
    EXPECT_EQ(child<QPushButton>("uploadToCameraButton")->text(), "Zur Kamera übertragen");
    EXPECT_TRUE(dpcOf(userGroup())->toolTip().contains("DPC ein- oder ausschalten"));
    // Set names come from the records and must survive the new texts, although the labels next to
    // them are translated.
    EXPECT_EQ(label("labelPixelListCorrectionSet"), "User1");
    EXPECT_EQ(label("activeSetValueLabel"), "User1");

    // Removing the translator is a language change too, and the source texts must return.
    QCoreApplication::removeTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(label("labelPixelList"), "Pixel list");
}

TEST_F(RightPanelTest, AddButtonAsksForTheAddDialog)
{
    // User1 is writable and active, so the button is enabled; a disabled one would swallow the
    // click.
    fill({{"User1", dpcOn()}});
    QSignalSpy add(&panel, &RightPanel::SignalToAddPixels);
    QTest::mouseClick(child<QPushButton>("addPixelButton"), Qt::LeftButton);
    EXPECT_EQ(add.count(), 1);
}

} // namespace
