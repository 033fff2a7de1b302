/*
 * Operates the dialog for entering a sensor defect through its widgets and checks what it shows,
 * locks, refuses and sends. Tests fill the fields, confirm with the button or Return, and compare
 * the integers carried by SendDataBack: x, y, width, height, kind code and a last value that is 0
 * in the emissions checked here. Some tests connect the signal to a TreeModel to see the defect
 * arrive in its list. The sensor is 10 by 8, so x runs from 0 to 9 and y from 0 to 7.
 */
#include "Source/AddDialog.h"
#include "Source/TreeModel.h"

#include "QStringPrinter.h"

#include "tests/support/ModalDialogHelper.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

const int W = 10;
const int H = 8;
const std::vector<int> ALL_CODES = {0, 1, 2, 3, 4, 5};
const QString OUT_OF_SCOPE = "Entered values are out of scope!";
const QString EMPTY_FIELD = "Enter a whole number in every field!";

using Emitted = std::tuple<int, int, int, int, int, int>;

// Gives access to the dialog's widgets by object name. The dialog keeps ownership, so a Form must
// not be used after its dialog is gone; findChild gives null for a name that does not exist.
struct Form
{
    explicit Form(QDialog& dialog)
        : kind(dialog.findChild<QComboBox*>("comboBox")), x(dialog.findChild<QLineEdit*>("lineEditX")),
          y(dialog.findChild<QLineEdit*>("lineEditY")), width(dialog.findChild<QLineEdit*>("lineEditWidth")),
          height(dialog.findChild<QLineEdit*>("lineEditHeight")),
          message(dialog.findChild<QLabel*>("outOfScopeLabel")),
          ok(dialog.findChild<QPushButton*>("confirmButton")), cancel(dialog.findChild<QPushButton*>("cancelButton")),
          exit(dialog.findChild<QPushButton*>("exitButton"))
    {
    }

    // The operator retypes a field.
    static void Retype(QLineEdit* edit, const QString& text)
    {
        // Selecting everything first makes the typed text replace the old one. Key events pass
        // through the field's validator, which setText does not consult. Empty text cannot be
        // typed, so Backspace deletes the selection instead.
        edit->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(edit, text);
        }
    }

    std::vector<QString> Texts() const { return {x->text(), y->text(), width->text(), height->text()}; }
    std::vector<bool> Enabled() const
    {
        return {x->isEnabled(), y->isEnabled(), width->isEnabled(), height->isEnabled()};
    }
    std::vector<QString> Entries() const
    {
        std::vector<QString> entries;
        for (int i = 0; i < kind->count(); ++i) {
            entries.push_back(kind->itemText(i));
        }
        return entries;
    }

    QComboBox* kind;
    QLineEdit* x;
    QLineEdit* y;
    QLineEdit* width;
    QLineEdit* height;
    QLabel* message;
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* exit;
};

// Turns the recorded arguments into tuples, so that a test can compare whole emissions, and their
// number, in one step.
std::vector<Emitted> Sent(const QSignalSpy& spy)
{
    std::vector<Emitted> sent;
    for (const QList<QVariant>& a : spy) {
        sent.emplace_back(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt(), a.at(4).toInt(),
            a.at(5).toInt());
    }
    return sent;
}

TEST(AddDialog, OffersTheKnownCodesInTheGivenOrderAndSendsTheSelectedOne)
{
    // 7, -1 and 6 have no entry and are skipped. The rest, 4, 0, 2 and 5, keep their order, so
    // list index 2 must send code 2 and index 3 code 5.
    const std::vector<int> codes = {7, 4, -1, 0, 6, 2, 5};
    AddDialog dialog(nullptr, W, H, codes);
    Form form(dialog);
    const std::vector<QString> entries = {"Column Defect", "Single Pixel Defect", "Pixel Row Defect", "Row Defect"};
    EXPECT_EQ(form.Entries(), entries);
    EXPECT_EQ(dialog.windowTitle(), "Tarvello");
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);

    QSignalSpy sent(&dialog, &AddDialog::SendDataBack);
    const std::vector<int> expectedCodes = {4, 0, 2, 5};
    for (int i = 0; i < form.kind->count(); ++i) {
        // Shown again in each round, because confirming hides the dialog.
        dialog.show();
        form.kind->setCurrentIndex(i);
        form.x->setText("0");
        form.y->setText("0");
        // Of these four kinds only code 2 leaves the width open; the others fix it.
        if (form.width->isEnabled()) {
            form.width->setText("2");
        }
        // setText does not emit textEdited, so the check is called directly before the button is
        // used.
        dialog.ValidateEnteredValues();
        ASSERT_TRUE(form.ok->isEnabled()) << i;
        form.ok->click();
        ASSERT_EQ(sent.size(), i + 1);
        EXPECT_EQ(std::get<4>(Sent(sent).back()), expectedCodes[static_cast<std::size_t>(i)]);
        EXPECT_EQ(std::get<5>(Sent(sent).back()), 0);
        EXPECT_FALSE(dialog.isVisible());
    }
}

// The fields' texts and enabled states expected after choosing a kind when 4, 5, 9 and 9 had been
// entered.
struct Locking
{
    int code;
    std::vector<QString> texts;
    std::vector<bool> enabled;
};

class KindLocking : public ::testing::TestWithParam<Locking>
{
};

TEST_P(KindLocking, FixesTheFieldsTheKindDetermines)
{
    const Locking c = GetParam();
    // Code 3 stands first so that choosing index 1 is a real change of selection, even when the
    // tested code is 3 as well.
    AddDialog dialog(nullptr, W, H, {3, c.code});
    Form form(dialog);
    form.x->setText("4");
    form.y->setText("5");
    form.width->setText("9");
    form.height->setText("9");
    form.kind->setCurrentIndex(1);
    EXPECT_EQ(form.Texts(), c.texts);
    EXPECT_EQ(form.Enabled(), c.enabled);

    // Back to the cluster: everything editable again, width and height emptied, x and y kept.
    form.kind->setCurrentIndex(0);
    EXPECT_EQ(form.Enabled(), std::vector<bool>(4, true));
    // Position values stay as the kind left them: after code 5, x remains 0 and not the 4 entered
    // at first.
    EXPECT_EQ(form.Texts(), (std::vector<QString>{c.texts[0], c.texts[1], "", ""}));
}

// Code 4 fixes y at 0, width at 1 and height at 8, the full sensor height; code 5 fixes x at 0,
// width at 10 and height at 1. The size given as 9 never survives: it is either fixed or emptied.
INSTANTIATE_TEST_SUITE_P(Table, KindLocking,
    ::testing::Values(Locking{0, {"4", "5", "1", "1"}, {true, true, false, false}},
        Locking{1, {"4", "5", "1", ""}, {true, true, false, true}},
        Locking{2, {"4", "5", "", "1"}, {true, true, true, false}},
        Locking{3, {"4", "5", "", ""}, {true, true, true, true}},
        Locking{4, {"4", "0", "1", "8"}, {true, false, false, false}},
        Locking{5, {"0", "5", "10", "1"}, {false, true, false, false}}));

struct Scope
{
    const char* x;
    const char* y;
    const char* width;
    const char* height;
    bool inScope;
    const char* message;
};

// An empty field is no 0: it is refused with its own reason.
std::vector<Scope> ScopeTable()
{
    const char* out = "Entered values are out of scope!";
    const char* empty = "Enter a whole number in every field!";
    // A defect must be at least 1 by 1 and end on the sensor. At x = 5 a width of 5 ends exactly
    // at 10 and is accepted, while 6 gives 11 and is refused; at y = 7 a height of 2 gives 9,
    // beyond 8.
    return {{"9", "7", "1", "1", true, ""}, {"9", "0", "2", "1", false, out}, {"0", "0", "10", "8", true, ""},
        {"0", "0", "0", "1", false, out}, {"0", "0", "1", "0", false, out}, {"", "", "1", "1", false, empty},
        {"", "3", "1", "1", false, empty}, {"4", "", "1", "1", false, empty}, {"0", "7", "1", "2", false, out},
        {"3", "2", "", "4", false, empty}, {"5", "3", "5", "5", true, ""}, {"5", "3", "6", "5", false, out}};
}

class AddDialogScope : public ::testing::TestWithParam<Scope>
{
};

TEST_P(AddDialogScope, OkOnlyForADefectOnTheSensor)
{
    const Scope c = GetParam();
    AddDialog dialog(nullptr, W, H, {3});
    Form form(dialog);
    dialog.show();
    form.x->setText(c.x);
    form.y->setText(c.y);
    form.width->setText(c.width);
    // The height is typed last, so that the dialog's own reaction to typing checks all four
    // values, including the three put in with setText.
    Form::Retype(form.height, c.height);
    EXPECT_EQ(form.ok->isEnabled(), c.inScope);
    EXPECT_EQ(form.message->text(), QString(c.message));
}

INSTANTIATE_TEST_SUITE_P(Table, AddDialogScope, ::testing::ValuesIn(ScopeTable()));

TEST(AddDialog, ChecksAtOpeningAndAfterEachKindChange)
{
    AddDialog dialog(nullptr, W, H, {1, 0, 3});
    Form form(dialog);
    // Nothing has been entered or changed yet, so this result comes from the check made when the
    // dialog is built.
    EXPECT_FALSE(form.ok->isEnabled()) << "a pixel column without a position and a height";
    EXPECT_EQ(form.message->text(), EMPTY_FIELD);

    form.kind->setCurrentIndex(1);
    EXPECT_FALSE(form.ok->isEnabled()) << "a single pixel without a position";
    EXPECT_EQ(form.message->text(), EMPTY_FIELD);
    form.x->setText("0");
    form.y->setText("0");
    // Going to another kind and back makes the kind change check the texts that were just set.
    form.kind->setCurrentIndex(0);
    form.kind->setCurrentIndex(1);
    EXPECT_TRUE(form.ok->isEnabled()) << "a single pixel at 0, 0";
    EXPECT_EQ(form.message->text(), "");

    form.kind->setCurrentIndex(2);
    EXPECT_FALSE(form.ok->isEnabled()) << "a cluster without width and height";

    QSignalSpy sent(&dialog, &AddDialog::SendDataBack);
    dialog.show();
    QTest::keyClick(form.x, Qt::Key_Return);
    EXPECT_TRUE(sent.isEmpty()) << "Return does not confirm out-of-scope values";
    EXPECT_TRUE(dialog.isVisible());
}

TEST(AddDialog, ReturnConfirmsTheTypedDefect)
{
    AddDialog dialog(nullptr, W, H, ALL_CODES);
    Form form(dialog);
    QSignalSpy sent(&dialog, &AddDialog::SendDataBack);
    dialog.show();
    form.kind->setCurrentIndex(2);
    Form::Retype(form.x, "3");
    Form::Retype(form.y, "6");
    Form::Retype(form.width, "7");
    QTest::keyClick(form.width, Qt::Key_Return);
    // 3 + 7 = 10 just reaches the right edge. The height of 1 was never typed: it comes from kind
    // 2.
    EXPECT_EQ(Sent(sent), (std::vector<Emitted>{{3, 6, 7, 1, 2, 0}}));
    EXPECT_FALSE(dialog.isVisible());
}

TEST(AddDialog, RunModallyReturnSendsTheDefectBeforeTheDialogCloses)
{
    TreeModel model;
    AddDialog dialog(nullptr, W, H, ALL_CODES);
    QObject::connect(&dialog, &AddDialog::SendDataBack, &model, &TreeModel::addDefectItem);
    ModalDialogHelper dialogs;
    // Registered before exec, which does not return until the dialog closes. The action fills in
    // the form while the dialog is open.
    dialogs.pressKey(Qt::Key_Return, [](QWidget* shown) {
        Form form(*static_cast<QDialog*>(shown));
        form.kind->setCurrentIndex(4);
        Form::Retype(form.x, "7");
        form.x->setFocus();
    });
    dialog.exec();
    EXPECT_EQ(dialogs.handled(), 1);
    const QVector<DefectInfo> list = model.getDefectList();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(std::make_tuple(list[0].x, list[0].y, list[0].width, list[0].height, list[0].type),
        std::make_tuple(7, 0, 1, H, 4));
}

TEST(AddDialog, ValidatorsKeepTypedCoordinatesOnTheSensor)
{
    AddDialog dialog(nullptr, W, H, {3});
    Form form(dialog);
    dialog.show();
    // The 1 is accepted, but the 2 would make 12, above the largest x of 9, so the field keeps 1.
    // In the width field the minus sign is refused in the same way and the 3 remains.
    Form::Retype(form.x, "12");
    EXPECT_EQ(form.x->text(), "1");
    Form::Retype(form.width, "-3");
    EXPECT_EQ(form.width->text(), "3");
}

TEST(AddDialog, WholeColumnsAndRowsSpanTheSensorWhateverTheFieldShows)
{
    AddDialog dialog(nullptr, W, H, {4, 5});
    Form form(dialog);
    QSignalSpy sent(&dialog, &AddDialog::SendDataBack);

    dialog.show();
    Form::Retype(form.x, "6");
    // The field is locked for this kind, yet setText still changes it. The sent height must be the
    // full 8 and not this 3.
    form.height->setText("3");
    form.ok->click();
    dialog.show();
    form.kind->setCurrentIndex(1);
    Form::Retype(form.y, "2");
    form.width->setText("4");
    form.ok->click();
    EXPECT_EQ(Sent(sent), (std::vector<Emitted>{{6, 0, 1, H, 4, 0}, {0, 2, W, 1, 5, 0}}));
}

TEST(AddDialog, WithoutCodesOffersNothingAndSendsNothing)
{
    AddDialog dialog(nullptr, W, H, {});
    Form form(dialog);
    EXPECT_EQ(form.kind->count(), 0);
    EXPECT_EQ(form.Enabled(), std::vector<bool>(4, true));
    QSignalSpy sent(&dialog, &AddDialog::SendDataBack);
    dialog.show();
    // Called directly, so the outcome does not depend on whether the button is enabled.
    dialog.OnButtonAddClick();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(AddDialog, CancelAndCloseSendNothing)
{
    AddDialog dialog(nullptr, W, H, {0});
    Form form(dialog);
    QSignalSpy sent(&dialog, &AddDialog::SendDataBack);
    for (QPushButton* button : {form.cancel, form.exit}) {
        dialog.show();
        button->click();
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_TRUE(sent.isEmpty());
}

TEST(AddDialog, ConfirmedDefectReachesTheDefectList)
{
    TreeModel model;
    AddDialog dialog(nullptr, W, H, ALL_CODES);
    QObject::connect(&dialog, &AddDialog::SendDataBack, &model, &TreeModel::addDefectItem);
    Form form(dialog);
    dialog.show();
    form.kind->setCurrentIndex(1);
    // Kind 1 fixes the width at 1, so only three fields are typed. 1 + 5 = 6 stays within the
    // height of 8.
    Form::Retype(form.x, "2");
    Form::Retype(form.y, "1");
    Form::Retype(form.height, "5");
    form.ok->click();
    const QVector<DefectInfo> list = model.getDefectList();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(std::make_tuple(list[0].x, list[0].y, list[0].width, list[0].height, list[0].type, list[0].color),
        std::make_tuple(2, 1, 1, 5, 1, 0));
}

} // namespace
