/*
 * Drives the upload dialog through its named child widgets and compares what the form shows with
 * what lands in the target record and which set name the dialog reports. The fixture owns the
 * records and hands the dialog the address of their list, so edits show up in the record while the
 * dialog is still open. Tests therefore read the record directly after typing, and again after
 * accepting or rejecting. The parameterised part runs the dialog modally and ends it in four ways.
 * The last two tests let a panel own the list and empty it under an open dialog.
 */
#include "CorrectionSetRecords.h"

#include "Source/FileUploadDialog.h"
#include "Source/RightPanel.h"

#include "tests/support/ModalDialogHelper.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Owns the records through raw pointers in the list. Each test keeps its dialog in a local
// variable, which is destroyed before the fixture's destructor deletes the records the dialog
// points to.
class FileUploadDialogTest : public ::testing::Test
{
protected:
    ~FileUploadDialogTest() override { qDeleteAll(sets); }

    // The returned pointer is borrowed: the list keeps ownership and later additions don't move
    // the record. The order of calls is the list order, which decides the set a warning names when
    // several match.
    CorrectionSetData* add(const std::string& name, RecordFlags flags = {}, const Metadata& metadata = {})
    {
        sets.append(newRecord(name, flags, metadata));
        return sets.back();
    }

    // The dialog gets no parent, so the returned pointer is its sole owner. Opening is already a
    // write: values the target lacks are filled in by the constructor.
    std::unique_ptr<FileUploadDialog> open(CorrectionSetData* target)
    {
        return std::unique_ptr<FileUploadDialog>(new FileUploadDialog(target, &sets, nullptr));
    }

    // Uses EXPECT because a fatal gtest assertion can't stand in a function that returns a value.
    // A misspelled or renamed widget is reported by name, and the caller still receives the null
    // pointer.
    template <typename T>
    static T* child(FileUploadDialog& dialog, const char* name)
    {
        T* widget = dialog.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Types into a field and leaves it with Return, as the operator does.
    static void type(FileUploadDialog& dialog, const char* field, const QString& text)
    {
        QLineEdit* edit = child<QLineEdit>(dialog, field);
        // Selecting first makes the typed text replace the old one; otherwise "3" would be added
        // to the "0" already shown.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static QString warning(FileUploadDialog& dialog) { return child<QLabel>(dialog, "labelWarning")->text(); }
    static bool warningShown(FileUploadDialog& dialog)
    {
        // Asks isHidden() instead of isVisible(), because a child of a dialog that was not shown
        // yet is never visible. Several tests check the warning before calling show().
        return !child<QLabel>(dialog, "labelWarning")->isHidden();
    }

    QList<CorrectionSetData*> sets;
};

TEST_F(FileUploadDialogTest, TargetWithoutMetadataGetsTheDefaultsAtOnce)
{
    CorrectionSetData* target = add("User1");
    auto dialog = open(target);

    EXPECT_EQ(child<QLineEdit>(*dialog, "editGain")->text(), "0");
    EXPECT_EQ(child<QLineEdit>(*dialog, "editExposure")->text(), "10000");
    EXPECT_EQ(child<QLineEdit>(*dialog, "editTemperature")->text(), "20");
    // The record itself must hold the defaults now, with no key pressed and the dialog not even
    // shown.
    EXPECT_EQ(target->getAllMetadata(), Metadata({{"Gain", 0}, {"ExposureTime", 10000}, {"Temperature", 20}}));
    EXPECT_EQ(dialog->getResultSetName(), "User1");
    EXPECT_TRUE(child<QPushButton>(*dialog, "buttonOK")->isEnabled());
    EXPECT_FALSE(warningShown(*dialog));
    EXPECT_EQ(child<QLabel>(*dialog, "headerLabel")->text(), "Upload To Camera : User1");
    EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(FileUploadDialogTest, FormCarriesItsFrameTextsAndSizes)
{
    auto dialog = open(add("User1"));

    EXPECT_EQ(dialog->size(), QSize(445, 266));
    EXPECT_EQ(dialog->windowTitle(), "Tarvello");
    QFrame* frame = child<QFrame>(*dialog, "mainFrame");
    ASSERT_NE(frame, nullptr);
    // The class name is read from the meta object, so the test needs no header of that widget.
    EXPECT_STREQ(frame->metaObject()->className(), "FrameWithShadow");
    EXPECT_EQ(frame->styleSheet(), "QFrame{\nbackground-color: #252627;\nborder-radius:4px;\n"
                                   "border-bottom:1px transparent #292929;\n}\n");
    // The literal before "C" is split because a hex escape takes in all hex digits that follow,
    // and C is one. The exposure text needs no split, as S is not a hex digit.
    const std::vector<std::pair<const char*, QString>> labels = {{"labelGain", "Gain"},
        {"labelExposure", QString::fromUtf8("Exposure, \xc2\xb5S")},
        {"labelTemperature", QString::fromUtf8("Temperature Setpoint, \xc2\xb0""C")}};
    for (const auto& label : labels) {
        EXPECT_EQ(child<QLabel>(*dialog, label.first)->text(), label.second) << label.first;
    }
    EXPECT_EQ(child<QLabel>(*dialog, "labelWarning")->styleSheet(), "color: yellow;\nfont-size:12px;");
    EXPECT_EQ(child<QPushButton>(*dialog, "buttonOK")->text(), "Overwrite");
    QPushButton* exit = child<QPushButton>(*dialog, "exitButton");
    EXPECT_EQ(exit->minimumSize(), QSize(20, 20));
    EXPECT_EQ(exit->maximumSize(), QSize(20, 20));
    EXPECT_TRUE(exit->text().isEmpty());
    // A push button in a QDialog is auto-default unless told otherwise, and Return in a field
    // could then press this one and close the form.
    EXPECT_FALSE(exit->autoDefault());
}

// The record takes the rounded value on display, not the one it came with: 1234567 is shown as
// 1.23457e+06 and so becomes 1234570. The missing temperature gets its default while the two given
// values are kept.
TEST_F(FileUploadDialogTest, ValuesAreShownAndStoredWithSixSignificantDigits)
{
    CorrectionSetData* target = add("User1", {}, {{"Gain", 12.3456789}, {"ExposureTime", 1234567.0}});
    auto dialog = open(target);

    EXPECT_EQ(child<QLineEdit>(*dialog, "editGain")->text(), "12.3457");
    EXPECT_EQ(child<QLineEdit>(*dialog, "editExposure")->text(), "1.23457e+06");
    EXPECT_EQ(child<QLineEdit>(*dialog, "editTemperature")->text(), "20");
    // The fallback -1 makes a missing entry fail the comparison instead of ending the test with an
    // exception.
    EXPECT_EQ(target->getMetadata("Gain").value_or(-1), 12.3457);
    EXPECT_EQ(target->getMetadata("ExposureTime").value_or(-1), 1234570.0);
}

// Without the camera's ranges any finite number is taken, except an exposure that is not above 0; what
// is refused never reaches the record.
TEST_F(FileUploadDialogTest, TextsThatAreNoFiniteNumberAreRefusedAndNeverStored)
{
    CorrectionSetData* target = add("User1", {}, fullMetadata());
    auto dialog = open(target);
    // Needed for the isVisible() checks on the reason label below, which would be false in a
    // dialog that is not shown.
    dialog->show();
    QPushButton* ok = child<QPushButton>(*dialog, "buttonOK");
    QLabel* reason = child<QLabel>(*dialog, "labelInvalid");
    const Metadata before = target->getAllMetadata();

    type(*dialog, "editGain", "abc");
    // "inf" does convert to a double in Qt, so a successful conversion alone is not enough; the
    // value must also be finite.
    type(*dialog, "editExposure", "inf");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(reason->isVisible());
    // Both refusals are listed, one per line, in the order of the fields and not just the latest
    // one.
    EXPECT_EQ(reason->text(), "Gain must be a number.\nExposure must be a number above 0.");
    EXPECT_EQ(target->getAllMetadata(), before);
    // click() does nothing on a disabled button, so the dialog must stay unaccepted.
    ok->click();
    EXPECT_NE(dialog->result(), QDialog::Accepted);

    // Negative gain and temperature pass here because no ranges were set. The button comes back
    // once no field is refused any more.
    type(*dialog, "editGain", "-3");
    type(*dialog, "editExposure", "0.5");
    type(*dialog, "editTemperature", "-12.5");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_FALSE(reason->isVisible());
    EXPECT_EQ(target->getAllMetadata(), Metadata({{"Gain", -3}, {"ExposureTime", 0.5}, {"Temperature", -12.5}}));
}

// A value stored with the set earlier that the camera cannot hold is shown with its reason at once.
TEST_F(FileUploadDialogTest, CameraRangesApplyToTheValuesShownAtOpening)
{
    CorrectionSetData* target = add("User1", {}, {{"Gain", 3}, {"ExposureTime", 5000}, {"Temperature", 99999999}});
    auto dialog = open(target);
    // The ranges arrive after the constructor has filled the form, so this call has to weigh the
    // shown values again: 99999999 lies outside -40 to 60, while gain 3 and exposure 5000 fit.
    dialog->SetCameraRanges(FileUploadDialog::Range{0, 24}, FileUploadDialog::Range{10, 1e6},
                            FileUploadDialog::Range{-40, 60});
    dialog->show();
    EXPECT_FALSE(child<QPushButton>(*dialog, "buttonOK")->isEnabled());
    EXPECT_EQ(child<QLabel>(*dialog, "labelInvalid")->text(),
              QString::fromUtf8("Temperature set-point must lie between -40 and 60 \xc2\xb0""C."));

    // Typing right again is enough; the bounds themselves are inside.
    QLineEdit* temperature = child<QLineEdit>(*dialog, "editTemperature");
    temperature->selectAll();
    // No Return follows, so the button must react to the typing itself. The text passes through
    // "6", which is in range, to "60", which is the upper bound.
    QTest::keyClicks(temperature, "60");
    EXPECT_TRUE(child<QPushButton>(*dialog, "buttonOK")->isEnabled());
    child<QPushButton>(*dialog, "buttonOK")->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(target->getAllMetadata(), Metadata({{"Gain", 3}, {"ExposureTime", 5000}, {"Temperature", 60}}));
}

TEST_F(FileUploadDialogTest, ReturnInAFieldStoresTheValueButDoesNotOverwrite)
{
    CorrectionSetData* target = add("User1");
    add("User2", {}, {{"Gain", 3}, {"ExposureTime", 10000}, {"Temperature", 20}});
    auto dialog = open(target);
    dialog->show();

    // With the default exposure 10000 and temperature 20, gain 3 makes the target equal to User2.
    // Return must bring up that warning and leave the dialog open, not press "Overwrite" for the
    // operator.
    type(*dialog, "editGain", "3");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(warningShown(*dialog));
}

// Blank and Factory match exactly and come first, yet are passed over for their flags. User2 is
// named before the exact match User3, so list order counts and not closeness.
TEST_F(FileUploadDialogTest, WarnsOfTheFirstOtherSetWithEqualMetadata)
{
    CorrectionSetData* target = add("User1", {}, {{"Gain", 1.0}, {"ExposureTime", 500}, {"Temperature", 20}});
    add("Blank", emptySet(), {{"Gain", 1.0}, {"ExposureTime", 500}, {"Temperature", 20}});
    add("Factory", preset(), {{"Gain", 1.0}, {"ExposureTime", 500}, {"Temperature", 20}});
    // Differs from the target by 0.04, 0.05 and 0.09 and still counts as equal.
    add("User2", {}, {{"Gain", 1.04}, {"ExposureTime", 500.05}, {"Temperature", 20.09}});
    add("User3", {}, {{"Gain", 1.0}, {"ExposureTime", 500}, {"Temperature", 20}});
    auto dialog = open(target);

    EXPECT_TRUE(warningShown(*dialog));
    EXPECT_EQ(dialog->getResultSetName(), "User2");
    EXPECT_EQ(warning(*dialog), "WARNING: \nThe current metadata is equal to already existing Set 'User2'.\n"
                                "\"Overwrite\" would remove it and save the Set 'User1'.");

    dialog->show();
    // Gain 1.1 no longer equals 1.04, though 1.09 below does. That fits values cut after one
    // decimal (1.04 and 1.09 both give 1.0), but neither rounding to one decimal nor a single
    // tolerance, as 20 and 20.09 were equal with a larger gap.
    type(*dialog, "editGain", "1.1");
    EXPECT_FALSE(warningShown(*dialog));
    // Without a match the dialog reports the target's own name; with one, the name of the set that
    // would be removed.
    EXPECT_EQ(dialog->getResultSetName(), "User1");

    type(*dialog, "editGain", "1.09");
    EXPECT_TRUE(warningShown(*dialog));
    EXPECT_EQ(dialog->getResultSetName(), "User2");
}

// The warning stands as soon as the typed values equal another set's, before the field is left, and goes with the
// next key that makes them differ; a text on its way to a number hides it without naming a set.
TEST_F(FileUploadDialogTest, EqualMetadataIsWarnedOfWhileTyping)
{
    CorrectionSetData* target = add("User1", {}, {{"Gain", 2}, {"ExposureTime", 15000}, {"Temperature", 22}});
    add("User2", {}, {{"Gain", 2.5}, {"ExposureTime", 15000}, {"Temperature", 22}});
    auto dialog = open(target);
    dialog->show();
    QLineEdit* gain = child<QLineEdit>(*dialog, "editGain");
    gain->setFocus();
    gain->selectAll();

    QTest::keyClicks(gain, "2.");
    EXPECT_FALSE(warningShown(*dialog));
    EXPECT_EQ(dialog->getResultSetName(), "User1");
    // Completes "2.5", User2's gain. The warning, the reported name and the stored value must all
    // follow without Return or a change of focus.
    QTest::keyClick(gain, Qt::Key_5);
    EXPECT_TRUE(warningShown(*dialog));
    EXPECT_EQ(dialog->getResultSetName(), "User2");
    EXPECT_EQ(target->getMetadata("Gain").value_or(-1), 2.5);

    // Leaves "2." and then makes it "2.6", which equals no other set.
    QTest::keyClick(gain, Qt::Key_Backspace);
    QTest::keyClick(gain, Qt::Key_6);
    EXPECT_FALSE(warningShown(*dialog));
    EXPECT_EQ(dialog->getResultSetName(), "User1");
}

// Values that reach the dialog without being weighed (an input method commits its text only when the field
// loses focus) can name a set to be emptied at the very press of "Overwrite": that press only shows the warning.
TEST_F(FileUploadDialogTest, OverwriteNeverAcceptsAWarningThePressBroughtUp)
{
    CorrectionSetData* target = add("User1", {}, {{"Gain", 4}});
    add("User2", {}, {{"Gain", 6}, {"ExposureTime", 10000}, {"Temperature", 20}});
    auto dialog = open(target);
    dialog->show();
    QLineEdit* gain = child<QLineEdit>(*dialog, "editGain");
    // Blocked signals keep the dialog from hearing of the new text: the field reads "6" while the
    // dialog still goes by gain 4. The assertion below makes sure that this state was really
    // reached.
    gain->blockSignals(true);
    gain->setText("6");
    gain->blockSignals(false);
    ASSERT_FALSE(warningShown(*dialog));

    QPushButton* overwrite = child<QPushButton>(*dialog, "buttonOK");
    // The press makes the dialog read the fields again and find User2. As no warning was up
    // before, it must stay open.
    QTest::mouseClick(overwrite, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(warningShown(*dialog));
    EXPECT_EQ(dialog->getResultSetName(), "User2");

    // Now the warning was on screen before the press, so the same click counts as consent.
    QTest::mouseClick(overwrite, Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->getResultSetName(), "User2");
}

// With chained QString::arg() calls, the "%2" inside the first name would be replaced by the
// second name. Both records have the same metadata, so the warning is up at opening.
TEST_F(FileUploadDialogTest, NamesInTheWarningAreNeverTakenForPlaceHolders)
{
    CorrectionSetData* target = add("<b>Mine</b>", {}, fullMetadata());
    add("Set %2", {}, fullMetadata());
    auto dialog = open(target);

    EXPECT_EQ(warning(*dialog), "WARNING: \nThe current metadata is equal to already existing Set 'Set %2'.\n"
                                "\"Overwrite\" would remove it and save the Set '<b>Mine</b>'.");
    // Under Qt's default automatic format the tags in the name would be rendered as bold text
    // instead of being shown as typed.
    EXPECT_EQ(child<QLabel>(*dialog, "labelWarning")->textFormat(), Qt::PlainText);
    EXPECT_EQ(child<QLabel>(*dialog, "headerLabel")->textFormat(), Qt::PlainText);
    EXPECT_EQ(child<QLabel>(*dialog, "headerLabel")->text(), "Upload To Camera : <b>Mine</b>");
}

// Opening adds exposure and temperature to the record, so rejecting has to remove entries as well
// as restore the gain. Offset, which is not among the three edited values, must come through
// unchanged.
TEST_F(FileUploadDialogTest, RejectingPutsBackTheRecordAsItWas)
{
    CorrectionSetData* target = add("User1", emptySet(), {{"Gain", 4}, {"Offset", 7}});
    CorrectionSetData* other = add("User2", {}, {{"Gain", 9}, {"ExposureTime", 10000}, {"Temperature", 20}, {"Offset", 7}});
    auto dialog = open(target);
    dialog->show();
    // Changes the flag while the dialog is open, so that the check after reject() proves it was
    // restored and not merely left alone.
    target->SetIsEmpty(false);
    type(*dialog, "editGain", "9");
    EXPECT_EQ(dialog->getResultSetName(), "User2");

    dialog->reject();
    EXPECT_EQ(target->getAllMetadata(), Metadata({{"Gain", 4}, {"Offset", 7}}));
    EXPECT_TRUE(target->IsEmpty());
    EXPECT_FALSE(target->IsEqual(*other));
}

// Calls accept() directly, without the button. The default exposure filled in at opening stays in
// the record along with the typed temperature.
TEST_F(FileUploadDialogTest, AcceptingKeepsTheShownValues)
{
    CorrectionSetData* target = add("User1", {}, {{"Gain", 4}});
    auto dialog = open(target);
    dialog->show();
    type(*dialog, "editTemperature", "35");
    dialog->accept();
    EXPECT_EQ(target->getAllMetadata(), Metadata({{"Gain", 4}, {"ExposureTime", 10000}, {"Temperature", 35}}));
}

// One way to end the modal dialog, with the result code and the record's metadata expected
// afterwards.
struct ExecCase
{
    const char* name;
    // Tells the helper how to end the dialog; the second argument is the step to run on the shown
    // dialog before that.
    std::function<void(ModalDialogHelper&, ModalDialogHelper::Prepare)> answer;
    int result;
    Metadata metadataAfter;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ExecCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const ExecCase& c, std::ostream* out)
{
    *out << c.name;
}

// Takes the parameter interface alone because the fixture already derives from ::testing::Test;
// TestWithParam would bring in that base a second time.
class ExecResult : public FileUploadDialogTest, public ::testing::WithParamInterface<ExecCase>
{
};

TEST_P(ExecResult, OnlyOverwriteAcceptsAndEveryOtherEndRestoresTheRecord)
{
    const ExecCase& c = GetParam();
    CorrectionSetData* target = add("User1", {}, {{"Gain", 4}});
    add("User2", {}, {{"Gain", 6}, {"ExposureTime", 10000}, {"Temperature", 20}});
    auto dialog = open(target);

    ModalDialogHelper dialogs;
    // Has to be arranged before exec(), which blocks in its own event loop until the dialog ends.
    c.answer(dialogs, [](QWidget* shown) {
        auto* gain = shown->findChild<QLineEdit*>("editGain");
        gain->setFocus();
        gain->selectAll();
        QTest::keyClicks(gain, "6");
        // Tab leaves the field, so the warning about User2 is already up when "Overwrite" is
        // pressed and a single press is enough.
        QTest::keyClick(gain, Qt::Key_Tab);
    });
    EXPECT_EQ(dialog->exec(), c.result);
    // Fatal, because the next line reads the first handled dialog and needs it to exist.
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).text("headerLabel"), "Upload To Camera : User1");
    EXPECT_EQ(target->getAllMetadata(), c.metadataAfter);
    // Holds for the rejected cases too: the name stays that of the matching set, so a caller must
    // look at the result of exec() before acting on it.
    EXPECT_EQ(dialog->getResultSetName(), "User2");
}

// The case names become part of the test names, so they must be unique and free of spaces. The
// rejected cases expect gain 4 alone: the defaults added at opening have to go as well as the
// typed 6.
INSTANTIATE_TEST_SUITE_P(
    FileUploadDialog, ExecResult,
    ::testing::Values(
        ExecCase{"Overwrite",
                 [](ModalDialogHelper& d, ModalDialogHelper::Prepare p) { d.clickButton("buttonOK", p); },
                 QDialog::Accepted,
                 {{"Gain", 6}, {"ExposureTime", 10000}, {"Temperature", 20}}},
        ExecCase{"CloseButton",
                 [](ModalDialogHelper& d, ModalDialogHelper::Prepare p) { d.clickButton("exitButton", p); },
                 QDialog::Rejected,
                 {{"Gain", 4}}},
        ExecCase{"Escape",
                 [](ModalDialogHelper& d, ModalDialogHelper::Prepare p) { d.pressKey(Qt::Key_Escape, p); },
                 QDialog::Rejected,
                 {{"Gain", 4}}},
        ExecCase{"WindowClosed",
                 [](ModalDialogHelper& d, ModalDialogHelper::Prepare p) { d.closeWindow(p); },
                 QDialog::Rejected,
                 {{"Gain", 4}}}),
    [](const ::testing::TestParamInfo<ExecCase>& info) { return info.param.name; });

TEST(FileUploadDialogOnThePanel, ExecEndsWhenTheCameraGoesAwayMeanwhile)
{
    RightPanel panel(nullptr, new QTreeView);
    panel.GetCorrectionSetList()->append(newRecord("User1"));
    panel.SetCorrectionSets();
    FileUploadDialog dialog(panel.GetCorrectionSetList()->at(0), panel.GetCorrectionSetList(), nullptr);
    // Queued before exec() and fired inside its event loop. Nothing else ends this dialog, so
    // exec() returns here only if emptying the list rejects it.
    QTimer::singleShot(20, &panel, [&panel]() { panel.ResetCorrectionSetList(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(panel.GetCorrectionSetList()->isEmpty());
}

TEST(FileUploadDialogOnThePanel, ClosesWhenThePanelDropsItsRecords)
{
    RightPanel panel(nullptr, new QTreeView);
    panel.GetCorrectionSetList()->append(newRecord("User1", {}, fullMetadata()));
    panel.GetCorrectionSetList()->append(newRecord("User2"));
    panel.SetCorrectionSets();
    // Declared after the panel and so destroyed before it. The target has no metadata, so its
    // fields now show 0, 10000 and 20.
    FileUploadDialog dialog(panel.GetCorrectionSetList()->at(1), panel.GetCorrectionSetList(), nullptr);
    dialog.show();

    // The camera went away while the operator was typing.
    panel.ResetCorrectionSetList();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.findChild<QPushButton*>("buttonOK")->isEnabled());

    // Carries exactly the values the fields still show, so a dialog that went on comparing would
    // find a match in the refilled list.
    panel.GetCorrectionSetList()->append(newRecord("Other", {}, {{"Gain", 0}, {"ExposureTime", 10000}, {"Temperature", 20}}));
    // Imitates a late signal from a field of the closed dialog. It must neither change the
    // reported name nor touch the new record, whose three entries are counted below.
    emit dialog.findChild<QLineEdit*>("editGain")->editingFinished();
    EXPECT_EQ(dialog.getResultSetName(), "User2");
    EXPECT_EQ(panel.GetCorrectionSetList()->at(0)->getMetadataSize(), 3u);
}

} // namespace
