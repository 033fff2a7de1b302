/*
 * Drives a CorrectionListWidget through its public calls, its named child buttons and simulated
 * keys and clicks, then checks the entry texts, the state and tooltips of the buttons, and the
 * signals sent. The fixture builds its sets with newRecord, keeps them in its own vector and gives
 * the widget bare pointers, so a test can alter a set after adding it and see what UpdateSet makes
 * of the change. The description format is tested apart from that, by a parameterised suite that
 * calls CreateSetDescription without adding a set.
 */
#include "CorrectionSetRecords.h"

#include "Source/CorrectionListWidget.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

const QString CANNOT_DEFAULT = "This Correction Set cannot be set to default";
const QString CANNOT_ENABLE = "This Correction Set cannot be enabled";

class CorrectionListWidgetTest : public ::testing::Test
{
protected:
    // The returned pointer stays valid through later calls: when the vector grows it moves the
    // unique_ptrs, not the records they point to.
    CorrectionSetData* add(const std::string& name, RecordFlags flags = {}, const Metadata& metadata = {})
    {
        records.emplace_back(newRecord(name, flags, metadata));
        widget.Add(records.back().get());
        return records.back().get();
    }

    QComboBox* combo() { return widget.GetComboBox(); }
    // The buttons are found by object name, so renaming them in the widget makes these lookups
    // return null.
    QRadioButton* defaultButton() { return widget.findChild<QRadioButton*>("defaultSetButton"); }
    QPushButton* dpcButton() { return widget.findChild<QPushButton*>("dpcEnableButton"); }

    // The operator steps through the closed combo box with the arrow keys, which activates each entry.
    void chooseWithKeys(int index)
    {
        // Each loop ends only when the current index reaches the target, so the index must be one
        // that the list has; past the last entry the key no longer moves the selection.
        combo()->setFocus();
        while (combo()->currentIndex() < index)
        {
            QTest::keyClick(combo(), Qt::Key_Down);
        }
        while (combo()->currentIndex() > index)
        {
            QTest::keyClick(combo(), Qt::Key_Up);
        }
    }

    // Declared before the widget, so the widget is destroyed first, while the sets it was given
    // still exist.
    std::vector<std::unique_ptr<CorrectionSetData>> records;
    CorrectionListWidget widget;
};

struct DescriptionCase
{
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    int index;
    RecordFlags flags;
    Metadata metadata;
    QString expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name on failure
// instead of the raw bytes of the struct.
void PrintTo(const DescriptionCase& c, std::ostream* out)
{
    *out << c.name;
}

class EntryDescription : public ::testing::TestWithParam<DescriptionCase>
{
};

TEST_P(EntryDescription, FollowsEmptyFlagThenMetadataThenName)
{
    const DescriptionCase& c = GetParam();
    std::unique_ptr<CorrectionSetData> record(newRecord("User1", c.flags, c.metadata));
    CorrectionListWidget widget;
    EXPECT_EQ(widget.CreateSetDescription(c.index, record.get()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    CorrectionListWidget, EntryDescription,
    ::testing::Values(
        DescriptionCase{"FullMetadata", 0, {}, fullMetadata(), QString::fromUtf8("0. Gain 1.3, 20.0\u00b0C, 10000\u00b5S")},
        DescriptionCase{"SecondEntry", 1, {}, {{"Gain", 0}, {"ExposureTime", 50}, {"Temperature", -5.25}},
                        QString::fromUtf8("1. Gain 0.0, -5.2\u00b0C, 50\u00b5S")},
        DescriptionCase{"LargeIndex", 12, {}, {{"Gain", 24}, {"ExposureTime", 0.4}, {"Temperature", 45}},
                        QString::fromUtf8("12. Gain 24.0, 45.0\u00b0C, 0\u00b5S")},
        DescriptionCase{"EmptyWinsOverMetadata", 3, emptySet(), fullMetadata(), "3. [Empty Set]"},
        DescriptionCase{"EmptyWithoutMetadata", 0, emptySet(), {}, "0. [Empty Set]"},
        DescriptionCase{"TemperatureMissing", 0, {}, {{"Gain", 1}, {"ExposureTime", 5}}, ""},
        DescriptionCase{"OnlyUnknownKey", 0, {}, {{"Offset", 1}}, ""},
        DescriptionCase{"NoMetadataShowsName", 4, {}, {}, "User1"}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return info.param.name; });

TEST_F(CorrectionListWidgetTest, EntriesCarryDescriptionAndNameInOrder)
{
    add("Factory", preset());
    add("User1", {}, fullMetadata());

    ASSERT_EQ(combo()->count(), 2);
    EXPECT_EQ(combo()->itemText(0), "Factory");
    EXPECT_EQ(combo()->itemText(1), QString::fromUtf8("1. Gain 1.3, 20.0\u00b0C, 10000\u00b5S"));
    EXPECT_EQ(combo()->itemData(1).toString(), "User1");
    EXPECT_EQ(widget.GetCorrectionSets().size(), 2);
    // No entry has been chosen yet: the first set added is the current one, and adding the second
    // does not change that.
    EXPECT_EQ(widget.GetCurrentSet(), records[0].get());
}

TEST_F(CorrectionListWidgetTest, AddingLooksOnlyAtTheFirstSetsAvailability)
{
    add("Gone", unavailable());
    add("User1");
    EXPECT_FALSE(defaultButton()->isEnabled());
    EXPECT_FALSE(dpcButton()->isEnabled());
    EXPECT_EQ(defaultButton()->toolTip(), CANNOT_DEFAULT);
    EXPECT_EQ(dpcButton()->toolTip(), CANNOT_ENABLE);

    widget.Clear();
    // An empty but available set leaves the buttons enabled when it is added, whereas choosing
    // such a set with the keys disables them, as the next test checks.
    add("Blank", emptySet());
    EXPECT_TRUE(defaultButton()->isEnabled());
    EXPECT_TRUE(dpcButton()->isEnabled());
    EXPECT_TRUE(defaultButton()->toolTip().contains("Set the default correction set"));
    EXPECT_TRUE(dpcButton()->toolTip().contains("Switch DPC on or off"));
}

TEST_F(CorrectionListWidgetTest, ChoosingAnEntryEnablesButtonsOnlyForAvailableNonEmptySets)
{
    add("User1");
    add("Blank", emptySet());
    add("Gone", unavailable());
    QSignalSpy clicked(&widget, &CorrectionListWidget::comboBoxClicked);

    chooseWithKeys(1);
    EXPECT_FALSE(dpcButton()->isEnabled());
    EXPECT_EQ(dpcButton()->toolTip(), CANNOT_ENABLE);
    chooseWithKeys(0);
    EXPECT_TRUE(dpcButton()->isEnabled());
    EXPECT_TRUE(defaultButton()->isEnabled());
    chooseWithKeys(2);
    EXPECT_FALSE(defaultButton()->isEnabled());

    // Each arrow key activates the entry it lands on, so going from 0 to 2 passes 1.
    QList<int> indices;
    for (const QList<QVariant>& call : clicked)
    {
        indices << call.at(0).toInt();
    }
    // The three calls send 1, then 0, then 1 and 2.
    EXPECT_EQ(indices, QList<int>({1, 0, 1, 2}));
}

TEST_F(CorrectionListWidgetTest, AnIndexOutsideTheListDisablesTheButtons)
{
    add("User1");
    QSignalSpy clicked(&widget, &CorrectionListWidget::comboBoxClicked);
    // The slot is called directly because the keys cannot reach index 5 in a list of one. The
    // signal is still sent, although there is no set behind the index.
    widget.OnComboBoxActivated(5);
    EXPECT_FALSE(dpcButton()->isEnabled());
    EXPECT_FALSE(defaultButton()->isEnabled());
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(CorrectionListWidgetTest, ButtonClicksCarryTheCurrentIndex)
{
    QSignalSpy defaults(&widget, &CorrectionListWidget::defaultButtonClicked);
    QSignalSpy dpc(&widget, &CorrectionListWidget::dpcEnableClicked);
    // With an empty list both buttons are still enabled, or the clicks would send nothing, and the
    // index they carry is -1.
    QTest::mouseClick(dpcButton(), Qt::LeftButton);
    QTest::mouseClick(defaultButton(), Qt::LeftButton);
    ASSERT_EQ(dpc.count(), 1);
    EXPECT_EQ(dpc.at(0).at(0).toInt(), -1);
    ASSERT_EQ(defaults.count(), 1);
    EXPECT_EQ(defaults.at(0).at(0).toInt(), -1);

    add("User1");
    add("User2");
    chooseWithKeys(1);
    QTest::mouseClick(dpcButton(), Qt::LeftButton);
    QTest::mouseClick(defaultButton(), Qt::LeftButton);
    // Entry 0 of each spy is the click on the empty list, so the click made after choosing User2
    // is entry 1.
    EXPECT_EQ(dpc.at(1).at(0).toInt(), 1);
    EXPECT_EQ(defaults.at(1).at(0).toInt(), 1);
}

TEST_F(CorrectionListWidgetTest, UpdateSetRewritesOnlyTheFirstEntryOfThatName)
{
    CorrectionSetData* first = add("User1");
    CorrectionSetData* second = add("User1");
    add("User2");
    first->setMetadata("Gain", 2);
    first->setMetadata("ExposureTime", 100);
    first->setMetadata("Temperature", 30);
    // Makes a rewrite of the second User1 visible: its text would turn into "1. [Empty Set]".
    second->SetIsEmpty(true);

    // The first set already has full metadata here, yet its entry keeps the old text until
    // UpdateSet is called with the exact name; another letter case does not match.
    widget.UpdateSet("user1");
    EXPECT_EQ(combo()->itemText(0), "User1");
    widget.UpdateSet("Nobody");
    EXPECT_EQ(combo()->itemText(0), "User1");

    widget.UpdateSet("User1");
    EXPECT_EQ(combo()->itemText(0), QString::fromUtf8("0. Gain 2.0, 30.0\u00b0C, 100\u00b5S"));
    EXPECT_EQ(combo()->itemText(1), "User1");
    EXPECT_EQ(combo()->itemText(2), "User2");
}

TEST_F(CorrectionListWidgetTest, FindSetComparesWholeNamesAndClearForgetsEverySet)
{
    add("User1");
    EXPECT_TRUE(widget.findSet("User1"));
    EXPECT_FALSE(widget.findSet("user1"));
    EXPECT_FALSE(widget.findSet("User"));

    widget.Clear();
    EXPECT_EQ(widget.GetCurrentSet(), nullptr);
    EXPECT_FALSE(widget.findSet("User1"));
    EXPECT_EQ(combo()->count(), 0);
    EXPECT_TRUE(widget.GetCorrectionSets().isEmpty());
    // Clear drops the pointers without deleting the sets, which still belong to the fixture; a
    // deletion there would make the vector delete them twice.
    EXPECT_EQ(records[0]->getName(), "User1");
}

TEST_F(CorrectionListWidgetTest, DpcIndicatorSwitchesImageButStaysClickable)
{
    add("User1");
    widget.SetDpcEnableButton(true);
    EXPECT_TRUE(widget.isDpcEnabled());
    // The picture is chosen through the style sheet, so the test looks for the image path there.
    // The enabled state is separate and does not follow the indicator.
    EXPECT_TRUE(dpcButton()->styleSheet().contains("url(:/icons/resources/group-13-copy.png)"));
    EXPECT_TRUE(dpcButton()->isEnabled());

    widget.SetDpcEnableButton(false);
    EXPECT_FALSE(widget.isDpcEnabled());
    EXPECT_TRUE(dpcButton()->styleSheet().contains("url(:/icons/resources/group-13.png)"));
}

} // namespace
