/*
 * Checks the message and confirmation dialogs, both as plain objects and through their blocking
 * static calls. Since such a call returns only once its dialog has ended, a test first schedules
 * the ending on a ModalDialogHelper, then runs the dialog, and afterwards asks the helper what was
 * shown. The parameterized suites pair each way of ending a dialog with the expected outcome.
 * Requiring handled() to be 1 proves that the scheduled ending really met a dialog.
 */
#include "Source/ConfirmDialog.h"
#include "Source/MessageDialog.h"
#include "tests/support/ModalDialogHelper.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One way of ending a dialog, scheduled on the helper.
struct Ending
{
    std::string name;
    // Receives the helper when called, because the parameters are built before any test has
    // created one.
    std::function<void(ModalDialogHelper&)> schedule;
};

// GoogleTest finds this operator when it prints a parameter, so a failure names the ending instead
// of dumping raw bytes.
std::ostream& operator<<(std::ostream& out, const Ending& ending)
{
    return out << ending.name;
}

// The lambda keeps the pointer, not a copy of the text, so pass a string literal or something else
// that outlives the tests.
Ending click(const char* button)
{
    return {std::string("click ") + button, [button](ModalDialogHelper& h) { h.clickButton(button); }};
}

Ending key(Qt::Key k, const char* name)
{
    return {name, [k](ModalDialogHelper& h) { h.pressKey(k); }};
}

Ending closeWindow()
{
    return {"close window", [](ModalDialogHelper& h) { h.closeWindow(); }};
}

// The label shows its text as typed: a rich-text label would drop the tags and be narrower.
void expectLiteral(const QLabel* label, const QString& text)
{
    // Being fatal, this protects the dereferences below, but it returns from this helper only.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_GE(label->sizeHint().width(), QFontMetrics(label->font()).horizontalAdvance(text));
}

// Shows the dialog and processes pending events so that its layout has settled before the size is
// taken. Hiding it again lets the same dialog be measured more than once.
QSize shownSize(QDialog& dialog)
{
    dialog.show();
    QApplication::processEvents();
    QSize size = dialog.size();
    dialog.hide();
    return size;
}

} // namespace

TEST(MessageDialogTest, ShowsTheCallersTextsInItsFramelessWindow)
{
    MessageDialog dialog(nullptr, "Camera info", "Camera has been disconnected", "Retry");
    EXPECT_EQ(dialog.objectName(), "CustomDialog");
    EXPECT_EQ(dialog.windowTitle(), "Tarvello");
    // An exact comparison: the extra bits of Qt::Dialog, usual for a QDialog, must not be set.
    EXPECT_EQ(dialog.windowFlags(), Qt::Window | Qt::FramelessWindowHint);
    EXPECT_FALSE(dialog.windowIcon().isNull());
    EXPECT_EQ(dialog.findChild<QLabel*>("headerLabel")->text(), "Camera info");
    EXPECT_EQ(dialog.findChild<QLabel*>("contentLabel")->text(), "Camera has been disconnected");
    EXPECT_EQ(dialog.findChild<QPushButton*>("confirmButton")->text(), "Retry");
    EXPECT_EQ(dialog.findChild<QPushButton*>("exitButton")->size(), QSize(20, 20));
}

// The bool tells whether the ending is expected to run the callback.
class MessageDialogEnding : public ::testing::TestWithParam<std::pair<Ending, bool>>
{
};

TEST_P(MessageDialogEnding, RunsTheCallbackOnlyForItsOwnButton)
{
    const Ending& ending = GetParam().first;
    const bool runsCallback = GetParam().second;
    ModalDialogHelper dialogs;
    ending.schedule(dialogs);
    int calls = 0;
    // Stays false when the callback never runs, so the last check can compare it with runsCallback
    // in both cases.
    bool closedBeforeCallback = false;
    MessageDialog::ExecuteDialog("Upload successful", "Changes will only take effect after restarting the camera",
                                 "Restart", [&] {
                                     ++calls;
                                     // No modal widget may be left at this point, so a callback
                                     // can open a dialog of its own without stacking it on this
                                     // one.
                                     closedBeforeCallback = QApplication::activeModalWidget() == nullptr;
                                 });
    // Fatal, because shown(0) needs a recorded dialog.
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).className, "MessageDialog");
    EXPECT_EQ(dialogs.shown(0).text("headerLabel"), "Upload successful");
    EXPECT_EQ(dialogs.shown(0).text("confirmButton"), "Restart");
    EXPECT_EQ(calls, runsCallback ? 1 : 0);
    EXPECT_EQ(closedBeforeCallback, runsCallback);
}

// Return is expected not to run the callback because the initial focus is on the exit button, as
// the next test confirms.
INSTANTIATE_TEST_SUITE_P(Endings, MessageDialogEnding,
                         ::testing::Values(std::make_pair(click("confirmButton"), true),
                                           std::make_pair(click("exitButton"), false),
                                           std::make_pair(key(Qt::Key_Escape, "Escape"), false),
                                           std::make_pair(key(Qt::Key_Return, "Return"), false),
                                           std::make_pair(closeWindow(), false)));

TEST(MessageDialogTest, EnterPressesTheExitButtonThatHoldsTheFocus)
{
    ModalDialogHelper dialogs;
    // Qt reports the keypad's Enter as Key_Enter and the main key as Key_Return, so both need a
    // test.
    dialogs.pressKey(Qt::Key_Enter);
    int calls = 0;
    MessageDialog::ExecuteDialog("Error", "Too many pixels!", "OK", [&] { ++calls; });
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).focusName, "exitButton");
    EXPECT_EQ(calls, 0);
}

TEST(MessageDialogTest, AnEmptyCallbackIsNotCalled)
{
    ModalDialogHelper dialogs;
    dialogs.clickButton("confirmButton");
    // The empty braces pass no callback; the button that would run it must then just close the
    // dialog.
    MessageDialog::ExecuteDialog("Error", "DPC not supported", "OK", {});
    EXPECT_EQ(dialogs.handled(), 1);
}

TEST(MessageDialogTest, ShowsMarkupFromACameraLiterally)
{
    const QString name = "<b>Camera</b> <i>1</i>";
    ModalDialogHelper dialogs;
    // Text format and size hint can be read only from the live label, so the check runs in a
    // lambda that is handed the dialog itself.
    dialogs.clickButton("confirmButton", [&](QWidget* dialog) {
        expectLiteral(dialog->findChild<QLabel*>("headerLabel"), name);
        expectLiteral(dialog->findChild<QLabel*>("contentLabel"), name);
    });
    MessageDialog::ExecuteDialog(name, name, "OK", {});
    EXPECT_EQ(dialogs.handled(), 1);
}

TEST(MessageDialogTest, GrowsWithItsTextInsteadOfWrapping)
{
    MessageDialog shortText(nullptr, "Camera info", "OK", "OK");
    // 200 characters without a space must widen the window, while 30 short lines must add height
    // and leave the width at that of the short text.
    MessageDialog longLine(nullptr, "Camera info", QString(200, 'x'), "OK");
    MessageDialog manyLines(nullptr, "Camera info", QString("line\n").repeated(30), "OK");
    const QSize base = shownSize(shortText);
    EXPECT_GT(shownSize(longLine).width(), base.width());
    EXPECT_GT(shownSize(manyLines).height(), base.height());
    EXPECT_EQ(shownSize(manyLines).width(), base.width());
}

TEST(ConfirmDialogTest, ShowsTheQuestionWithCancelLeftOfOk)
{
    ConfirmDialog dialog(nullptr, "Confirm", "Are you sure? \nReset camera settings");
    EXPECT_EQ(dialog.objectName(), "ConfirmDialog");
    EXPECT_EQ(dialog.windowTitle(), "Tarvello");
    EXPECT_EQ(dialog.windowFlags(), Qt::Window | Qt::FramelessWindowHint);
    EXPECT_FALSE(dialog.windowIcon().isNull());
    // The answer is no until OK has been pressed.
    EXPECT_FALSE(dialog.GetConfirmation());
    EXPECT_EQ(dialog.findChild<QLabel*>("headerLabel")->text(), "Confirm");
    EXPECT_EQ(dialog.findChild<QLabel*>("contentLabel")->text(), "Are you sure? \nReset camera settings");
    auto* ok = dialog.findChild<QPushButton*>("confirmButton");
    auto* cancel = dialog.findChild<QPushButton*>("cancelButton");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(cancel->text(), "Cancel");
    EXPECT_EQ(dialog.findChild<QPushButton*>("exitButton"), nullptr);
    // Called for its side effect: the buttons get their final positions only once the dialog has
    // been laid out.
    shownSize(dialog);
    EXPECT_LT(cancel->x(), ok->x());
}

// The bool is the answer that executeDialog should return.
class ConfirmDialogEnding : public ::testing::TestWithParam<std::pair<Ending, bool>>
{
};

TEST_P(ConfirmDialogEnding, AnswersTrueOnlyForOk)
{
    ModalDialogHelper dialogs;
    GetParam().first.schedule(dialogs);
    const bool answer = ConfirmDialog::executeDialog("Deleting list", "WARNING: All list entries will be deleted!");
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).className, "ConfirmDialog");
    EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "WARNING: All list entries will be deleted!");
    EXPECT_EQ(answer, GetParam().second);
}

// Return gives true here, unlike in the message dialog, because OK has the focus. Escape and
// closing the window count as a refusal.
INSTANTIATE_TEST_SUITE_P(Endings, ConfirmDialogEnding,
                         ::testing::Values(std::make_pair(click("confirmButton"), true),
                                           std::make_pair(click("cancelButton"), false),
                                           std::make_pair(key(Qt::Key_Return, "Return"), true),
                                           std::make_pair(key(Qt::Key_Escape, "Escape"), false),
                                           std::make_pair(closeWindow(), false)));

TEST(ConfirmDialogTest, OkHoldsTheFocusSoEnterConfirms)
{
    ModalDialogHelper dialogs;
    dialogs.pressKey(Qt::Key_Enter);
    EXPECT_TRUE(ConfirmDialog::executeDialog("Confirm", "Are you sure? \nOverwrite current pixel list"));
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).focusName, "confirmButton");
}

TEST(ConfirmDialogTest, CancelAfterOkTakesTheAnswerBack)
{
    // One instance is shown twice without a modal loop, so the answer from the first round is
    // still stored when the second begins. Cancel must reset it rather than merely close the
    // window.
    ConfirmDialog dialog(nullptr, "Confirm", "Overwrite?");
    dialog.show();
    dialog.findChild<QPushButton*>("confirmButton")->click();
    EXPECT_TRUE(dialog.GetConfirmation());
    dialog.show();
    dialog.findChild<QPushButton*>("cancelButton")->click();
    EXPECT_FALSE(dialog.GetConfirmation());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ConfirmDialogTest, ShowsMarkupLiterallyAndWrapsLongTexts)
{
    const QString set = "<b>User</b>";
    ModalDialogHelper dialogs;
    // The dialog is gone when executeDialog returns, so its labels are examined from within the
    // helper's callback.
    dialogs.clickButton("cancelButton", [&](QWidget* dialog) {
        expectLiteral(dialog->findChild<QLabel*>("headerLabel"), set);
        expectLiteral(dialog->findChild<QLabel*>("contentLabel"), set);
    });
    ConfirmDialog::executeDialog(set, set);
    EXPECT_EQ(dialogs.handled(), 1);

    ConfirmDialog shortText(nullptr, "Confirm", "Overwrite?");
    // Title and question are 160 and 440 characters long, yet the width must equal that of the
    // short dialog. This is the opposite of the message dialog, which grows with its text.
    ConfirmDialog longText(nullptr, QString("Confirm ").repeated(20), QString("Overwrite current set ").repeated(20));
    EXPECT_EQ(shownSize(longText).width(), shownSize(shortText).width());
}
