/*
 * Operates the dialog for editing one defect through its named child widgets, typing into the
 * fields and reading the confirm button, the message label and the returned tuple. One table
 * covers which fields each defect kind leaves editable, a second the joint check of x and width.
 * The remaining tests cover the sensor edge, emptied fields and the results of accepting and
 * cancelling. All dialogs use a sensor of 10 x 8, so a rectangle fits while x + width is at most
 * 10 and y + height at most 8.
 */
#include "Source/EditPixelDialog.h"

#include "QStringPrinter.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

const int W = 10;
const int H = 8;
const QString OUT_OF_SCOPE = "Entered values are out of scope!";

// The name must match the widget's objectName; findChild gives null for an unknown one.
QLineEdit* Edit(QDialog& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(name);
}

// Selecting first makes the typed text replace the old value. Key events also emit textEdited,
// which setText does not.
void Retype(QLineEdit* edit, const QString& text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

struct EditCase
{
    int type;
    // In the order x, y, width, height.
    std::vector<bool> enabled;
    const char* entry; // nullptr: the kind selector stays empty
};

class EditLocking : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(EditLocking, ShowsTheDefectAndLocksWhatItsKindFixes)
{
    const EditCase c = GetParam();
    EditPixelDialog dialog(nullptr, c.type, 2, 3, W, H, 4, 5);
    const std::vector<QString> texts = {Edit(dialog, "lineEditX")->text(), Edit(dialog, "lineEditY")->text(),
        Edit(dialog, "lineEditWidth")->text(), Edit(dialog, "lineEditHeight")->text()};
    EXPECT_EQ(texts, (std::vector<QString>{"2", "3", "4", "5"}));
    const std::vector<bool> enabled = {Edit(dialog, "lineEditX")->isEnabled(), Edit(dialog, "lineEditY")->isEnabled(),
        Edit(dialog, "lineEditWidth")->isEnabled(), Edit(dialog, "lineEditHeight")->isEnabled()};
    EXPECT_EQ(enabled, c.enabled);
    QComboBox* kind = dialog.findChild<QComboBox*>("comboBox");
    EXPECT_FALSE(kind->isEnabled());
    // Kinds without an entry must leave the selector empty, not show a wrong kind.
    if (c.entry == nullptr) {
        EXPECT_EQ(kind->count(), 0);
    } else {
        ASSERT_EQ(kind->count(), 1);
        EXPECT_EQ(kind->itemText(0), c.entry);
    }
    EXPECT_EQ(dialog.findChild<QLabel*>("headerLabel")->text(), "Add pixel coordinates");
}

// A pixel column may change its height but not its width, and a pixel row the reverse. Kind 4
// leaves only x open and kind 5 only y. Kinds 3 and 9 have no entry and lock no field.
INSTANTIATE_TEST_SUITE_P(Table, EditLocking,
    ::testing::Values(EditCase{0, {true, true, false, false}, "Single Pixel Defect"},
        EditCase{1, {true, true, false, true}, "Pixel Column Defect"},
        EditCase{2, {true, true, true, false}, "Pixel Row Defect"}, EditCase{3, {true, true, true, true}, nullptr},
        EditCase{4, {true, false, false, false}, "Column Defect"},
        EditCase{5, {false, true, false, false}, "Row Defect"}, EditCase{9, {true, true, true, true}, nullptr}));

struct EditScope
{
    const char* x;
    const char* width;
    bool inScope;
};

class EditDialogScope : public ::testing::TestWithParam<EditScope>
{
};

// A pixel row first at x 2, width 4: x and width are checked together as one rectangle.
TEST_P(EditDialogScope, ChecksTheRectangleAsItIsNow)
{
    const EditScope c = GetParam();
    EditPixelDialog dialog(nullptr, 2, 2, 3, W, H, 4, 1);
    dialog.show();
    // The new x is first paired with the old width 4, so x 9 is out of scope (13) until width 1
    // brings the sum to 10. The result must follow the last edit.
    Retype(Edit(dialog, "lineEditX"), c.x);
    Retype(Edit(dialog, "lineEditWidth"), c.width);
    EXPECT_EQ(dialog.findChild<QPushButton*>("confirmButton")->isEnabled(), c.inScope);
    EXPECT_EQ(dialog.findChild<QLabel*>("outOfScopeLabel")->text(), c.inScope ? "" : OUT_OF_SCOPE);
}

// The limit is a sum of 10: 6 + 4 and 7 + 3 fit, 6 + 5 and 9 + 2 give 11 and do not.
INSTANTIATE_TEST_SUITE_P(Table, EditDialogScope,
    ::testing::Values(EditScope{"6", "4", true}, EditScope{"6", "5", false}, EditScope{"0", "10", true},
        EditScope{"9", "1", true}, EditScope{"9", "2", false}, EditScope{"7", "3", true}));

TEST(EditPixelDialog, ExtentsMayReachTheSensorEdge)
{
    // A pixel column of the full sensor height at y 0 must keep its own height.
    EditPixelDialog dialog(nullptr, 1, 4, 0, W, H, 1, H);
    dialog.show();
    QLineEdit* height = Edit(dialog, "lineEditHeight");
    // At y 0 a height of 8 ends exactly at the sensor edge and is still allowed.
    Retype(height, "8");
    EXPECT_EQ(height->text(), "8");
    EXPECT_TRUE(dialog.findChild<QPushButton*>("confirmButton")->isEnabled());
    Retype(height, "0");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("confirmButton")->isEnabled()) << "no empty extent";
    Retype(height, "9");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("confirmButton")->isEnabled()) << "nothing beyond the sensor";
}

// An emptied field names no position; it is never read as 0.
TEST(EditPixelDialog, EmptiedFieldIsRefused)
{
    for (const char* field : {"lineEditX", "lineEditY", "lineEditWidth", "lineEditHeight"}) {
        // Kind 3 leaves all four fields enabled, so the key presses reach whichever one is tested.
        EditPixelDialog dialog(nullptr, 3, 2, 3, W, H, 4, 5);
        dialog.show();
        QLineEdit* edit = Edit(dialog, field);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_FALSE(dialog.findChild<QPushButton*>("confirmButton")->isEnabled()) << field;
        EXPECT_EQ(dialog.findChild<QLabel*>("outOfScopeLabel")->text(), "Enter a whole number in every field!");
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_NE(dialog.result(), QDialog::Accepted) << field;
        // A rejected dialog would also pass the result check, so visibility proves that Return did
        // not close it.
        EXPECT_TRUE(dialog.isVisible()) << field;
    }
}

TEST(EditPixelDialog, OkReturnsTheEditedValuesAndCancelMinusOnes)
{
    EditPixelDialog accepted(nullptr, 3, 2, 3, W, H, 4, 5);
    accepted.show();
    // Typing y first keeps each complete value in scope: 1 + 5, then 1 + 7 = 8.
    Retype(Edit(accepted, "lineEditY"), "1");
    Retype(Edit(accepted, "lineEditHeight"), "7");
    QTest::keyClick(Edit(accepted, "lineEditHeight"), Qt::Key_Return);
    EXPECT_EQ(accepted.result(), QDialog::Accepted);
    EXPECT_EQ(accepted.GetNewPixelPoint(), std::make_tuple(2, 1, 4, 7));

    for (const char* button : {"cancelButton", "exitButton"}) {
        EditPixelDialog cancelled(nullptr, 3, 2, 3, W, H, 4, 5);
        cancelled.show();
        // The edit would be valid (5 + 4 = 9), so the -1 values come from cancelling and not from
        // a refused entry.
        Retype(Edit(cancelled, "lineEditX"), "5");
        cancelled.findChild<QPushButton*>(button)->click();
        EXPECT_EQ(cancelled.result(), QDialog::Rejected);
        EXPECT_EQ(cancelled.GetNewPixelPoint(), std::make_tuple(-1, -1, -1, -1));
    }
}

} // namespace
