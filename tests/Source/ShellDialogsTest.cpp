/*
 * Checks the welcome, tour and about dialogs: their frames, texts, positions, ways of closing and
 * German translation. The welcome and about dialogs block while they are open, so a helper is
 * given the closing action first and records what was shown. The tour opens without blocking and
 * is driven directly through its widgets. Rich-text labels are compared through their rendered
 * text, which leaves the markup out of the expectation.
 */
#include "Source/AboutDialog.h"
#include "Source/FrameWithShadow.h"
#include "Source/OnboardDialog.h"
#include "Source/WelcomeDialog.h"
#include "QStringPrinter.h"
#include "tests/support/ModalDialogHelper.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QTextDocument>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One way of ending the welcome dialog. The schedule is run before the dialog opens, since the
// call that shows it returns only with the answer.
struct WelcomeEnding
{
    std::string name;
    std::function<void(ModalDialogHelper&)> schedule;
    bool result;
};

std::ostream& operator<<(std::ostream& out, const WelcomeEnding& e)
{
    return out << e.name;
}

class WelcomeEndings : public ::testing::TestWithParam<WelcomeEnding>
{
};

// The button's object name serves as the case's name too. The lambda keeps the bare pointer, so it
// must be given a string that outlives the test run, such as a literal.
WelcomeEnding clicking(const char* button, bool result)
{
    return {button, [button](ModalDialogHelper& h) { h.clickButton(button); }, result};
}

// The tour stays open over the main window and is a dialog window of it; the others are windows of their own.
void expectFramelessWithIcon(QWidget& dialog, Qt::WindowType type = Qt::Window)
{
    // Compared as a whole, so an additional window hint fails as well as a missing one.
    EXPECT_EQ(dialog.windowFlags(), type | Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.windowTitle(), "Tarvello");
    EXPECT_FALSE(dialog.windowIcon().isNull());
    // With an empty list, value(0) yields an invalid size and a failed check instead of an
    // out-of-range access.
    EXPECT_EQ(dialog.windowIcon().availableSizes().value(0), QSize(256, 256));
    auto* exit = dialog.findChild<QPushButton*>("exitButton");
    // The assertion leaves only this helper; the calling test goes on with its own checks.
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->minimumSize(), QSize(20, 20));
    EXPECT_EQ(exit->maximumSize(), QSize(20, 20));
    EXPECT_TRUE(exit->text().isEmpty());
}

// Delivers the event synchronously. The global position is worked out from where the target is at
// the time of the call, so a target that has moved in between gives other global coordinates for
// the same local point.
void sendMouse(QWidget* target, QEvent::Type type, QPoint local)
{
    QMouseEvent event(type, local, target->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// The rendered lines of a rich-text label.
QString plainText(const QLabel* label)
{
    // Rendering turns a br tag into a newline and escaped characters back into themselves. A
    // picture leaves a placeholder character, which is why titles that follow one are compared by
    // their ending.
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

} // namespace

TEST_P(WelcomeEndings, OnlyGetStartedAnswersTrue)
{
    ModalDialogHelper dialogs;
    GetParam().schedule(dialogs);
    EXPECT_EQ(WelcomeDialog::ExecuteDialog(100, 50), GetParam().result);
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).className, "WelcomeDialog");
}

INSTANTIATE_TEST_SUITE_P(
    Endings, WelcomeEndings,
    ::testing::Values(clicking("showAroundButton", true), clicking("noThanksButton", false),
                      clicking("exitButton", false),
                      WelcomeEnding{"Escape", [](ModalDialogHelper& h) { h.pressKey(Qt::Key_Escape); }, false},
                      WelcomeEnding{"window closed", [](ModalDialogHelper& h) { h.closeWindow(); }, false}));

TEST(WelcomeDialogTest, OpensBesideTheMainWindowsTopLeftCorner)
{
    ModalDialogHelper dialogs;
    QPoint shownAt;
    // The position is read in the callback, while the dialog is still open; after ExecuteDialog
    // returns there is no dialog left here to ask.
    dialogs.clickButton("noThanksButton", [&shownAt](QWidget* dialog) { shownAt = dialog->pos(); });
    WelcomeDialog::ExecuteDialog(100, 50);
    // The x is 309 to the right of the 100 passed in, and the y is the 50 unchanged.
    EXPECT_EQ(shownAt, QPoint(409, 50));
    EXPECT_EQ(dialogs.shown(0).text("label"), "Welcome to Tarvello");
    EXPECT_EQ(dialogs.shown(0).text("showAroundButton"), "Get started");
    EXPECT_EQ(dialogs.shown(0).text("noThanksButton"), "No thanks");
}

TEST(WelcomeDialogTest, FormIsAFramelessTranslucentWindow)
{
    WelcomeDialog dialog(nullptr);
    expectFramelessWithIcon(dialog);
    EXPECT_EQ(dialog.objectName(), "welcomeWidget");
    EXPECT_EQ(dialog.size(), QSize(619, 394));
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_NE(qobject_cast<FrameWithShadow*>(dialog.ui.contentFrame), nullptr);
    EXPECT_EQ(dialog.ui.label_2->text(), "Let us show you how to get started with\nTarvello.");
    EXPECT_EQ(dialog.ui.label_3->minimumSize(), QSize(170, 170));
}

TEST(OnboardDialogTest, CentresOnTheMainWindowAndShowsWithoutBlocking)
{
    // Declared before the tour so that it is destroyed after it. A parent that went first would
    // delete its child, which lives on the stack here.
    QWidget mainWindow;
    OnboardDialog tour(&mainWindow);
    EXPECT_FALSE(tour.isVisible());
    ASSERT_EQ(tour.size(), QSize(579, 504));
    OnboardDialog::executeDialog(&tour, 0, 0, 1254, 766);
    EXPECT_TRUE(tour.isVisible());
    EXPECT_FALSE(tour.isModal());
    // Half the main window less half the tour: 1254 / 2 - 579 / 2 = 627 - 289 = 338, and 766 / 2 -
    // 504 / 2 = 383 - 252 = 131.
    EXPECT_EQ(tour.pos(), QPoint(338, 131));

    OnboardDialog::executeDialog(&tour, 101, 51, 301, 201);
    // Both halves are rounded down on their own, giving (-38, -101). Halving the difference
    // instead would give 51 + (201 - 504) / 2 = -100 for y. Negative positions are not clamped to
    // the screen.
    EXPECT_EQ(tour.pos(), QPoint(101 + 150 - 289, 51 + 100 - 252));
    // A null tour must be tolerated; the test passes here by getting through the call.
    OnboardDialog::executeDialog(nullptr, 0, 0, 10, 10);
}

TEST(OnboardDialogTest, CloseButtonAsksToClearTheTourButtonAndLeavesTheTourOpen)
{
    QWidget mainWindow;
    OnboardDialog tour(&mainWindow);
    OnboardDialog::executeDialog(&tour, 0, 0, 800, 600);
    QSignalSpy closing(&tour, SIGNAL(CloseDialog(bool)));
    // The click only emits the signal with false. Hiding the tour is left to whoever is connected,
    // so it is still visible below.
    tour.ui.exitButton->click();
    ASSERT_EQ(closing.count(), 1);
    EXPECT_EQ(closing.at(0).at(0).toBool(), false);
    EXPECT_TRUE(tour.isVisible());

    QCheckBox supportButton(&mainWindow);
    // Checked before the connections are made: toggled is emitted only on a change, so the later
    // false needs a checked button to have an effect.
    supportButton.setChecked(true);
    QObject::connect(&tour, SIGNAL(CloseDialog(bool)), &supportButton, SLOT(setChecked(bool)));
    QObject::connect(&supportButton, &QCheckBox::toggled, &tour, [&tour](bool on) { tour.setVisible(on); });
    // The chain under test: the click emits CloseDialog(false), that unchecks the button, and its
    // toggled signal hides the tour.
    tour.ui.exitButton->click();
    EXPECT_FALSE(supportButton.isChecked());
    EXPECT_FALSE(tour.isVisible());
    OnboardDialog::executeDialog(&tour, 0, 0, 800, 600);
    EXPECT_TRUE(tour.isVisible());
}

TEST(OnboardDialogTest, CardsStackInOrderWithTheirTitlesTextsAndPictures)
{
    OnboardDialog tour(nullptr);
    expectFramelessWithIcon(tour, Qt::Dialog);
    EXPECT_EQ(tour.objectName(), "onboardDialog");
    EXPECT_TRUE(tour.testAttribute(Qt::WA_TranslucentBackground));
    // Any narrower, the cards' texts outgrow their 60 px height and the pictures scroll sideways.
    EXPECT_EQ(tour.minimumSize(), QSize(579, 400));

    // What one row of the tour must hold. A null header or picture means that the check is left
    // out for that card; the title is read only when there is a header.
    struct Card
    {
        const char* frame;
        const char* header;
        const char* title;
        const char* content;
        const char* picture;
    };
    // In display order, which is not the order of the label numbers: the fifth card has
    // headerLabel_6 and the sixth headerLabel_5.
    const Card cards[] = {
        {"frame", "headerLabel", "Get started", "contentLabel", nullptr},
        {"frame_2", "headerLabel_2", "Cameras", "contentLabel_2", "imageLabel"},
        {"frame_3", "headerLabel_3", "Pixel list", "contentLabel_3", "imageLabel_2"},
        {"frame_4", "headerLabel_4", "Select Tool (press 1)", "contentLabel_4", "imageLabel_3"},
        {"frame_5", "headerLabel_6", "Grab Tool (press 2)", "contentLabel_5", "imageLabel_5"},
        {"frame_6", "headerLabel_5", "Erase Tool (press 3)", "contentLabel_6", "imageLabel_4"},
        {"frame_7", nullptr, nullptr, "contentLabel_7", nullptr},
    };
    QGridLayout* column = tour.ui.gridLayout_3;
    ASSERT_EQ(column->count(), 7);
    for (int row = 0; row < 7; ++row) {
        const Card& card = cards[row];
        QWidget* frame = column->itemAtPosition(row, 0)->widget();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->objectName(), card.frame);
        auto* content = frame->findChild<QLabel*>(card.content);
        ASSERT_NE(content, nullptr) << card.content;
        // Plain text keeps a translated or edited content string from being interpreted as markup.
        EXPECT_EQ(content->textFormat(), Qt::PlainText);
        EXPECT_FALSE(content->text().isEmpty());
        if (card.header) {
            auto* header = frame->findChild<QLabel*>(card.header);
            ASSERT_NE(header, nullptr) << card.header;
            // Only the ending is compared, because a header can start with a picture.
            EXPECT_TRUE(plainText(header).endsWith(card.title)) << card.header;
        }
        if (card.picture) {
            auto* picture = frame->findChild<QLabel*>(card.picture);
            ASSERT_NE(picture, nullptr) << card.picture;
            EXPECT_TRUE(picture->text().startsWith("<img src=\":/icons/resources/Group ")) << card.picture;
        }
    }
    EXPECT_TRUE(tour.ui.headerLabel_4->text().contains(":/icons/resources/Group 29.svg"));
    EXPECT_EQ(tour.ui.contentLabel_6->text(), "The Erase tool removes pixles from the Pixel list.");
}

TEST(OnboardDialogTest, SizeGripFollowsTheMainFrameOnEveryResize)
{
    OnboardDialog tour(nullptr);
    tour.show();
    QApplication::processEvents();
    auto* grip = tour.findChild<QSizeGrip*>();
    ASSERT_NE(grip, nullptr);
    // The last size is narrower than the minimum width of 579, so Qt widens it to 579. The
    // expectation is therefore worked out from the frame's actual size, not from the size asked
    // for.
    for (QSize size : {QSize(579, 504), QSize(700, 650), QSize(320, 410)}) {
        tour.resize(size);
        QApplication::processEvents();
        const QSize frame = tour.ui.mainFrame->size();
        // The 15x15 grip sits in the frame's bottom right corner, whatever the frame's size.
        EXPECT_EQ(grip->geometry(), QRect(frame.width() - 15, frame.height() - 15, 15, 15)) << size.width();
    }
}

TEST(ShellDialogsTest, TourAndAboutFollowTheDraggingCursor)
{
    OnboardDialog tour(nullptr);
    AboutDialog about(nullptr, "1.0", "2.0");
    // The casts give the list a single element type; without them it could not be deduced from two
    // different dialog classes.
    for (QDialog* dialog : {static_cast<QDialog*>(&tour), static_cast<QDialog*>(&about)}) {
        dialog->move(200, 150);
        sendMouse(dialog, QEvent::MouseButtonPress, {10, 5});
        sendMouse(dialog, QEvent::MouseMove, {30, 25});
        // Pressed at global (210, 155) and moved to (230, 175), a distance of (20, 20), which
        // takes the dialog from (200, 150) to (220, 170).
        EXPECT_EQ(dialog->pos(), QPoint(220, 170)) << dialog->objectName().toStdString();
    }
}

TEST(AboutDialogTest, ShowsBothVersionsFilledInOnePass)
{
    struct Versions
    {
        const char* application;
        const char* sdk;
        const char* shown;
    };
    // An empty SDK version keeps its caption. Text in a version that looks like a placeholder or a
    // tag must appear literally: "%1 <b>x</b>" is neither filled in nor shown in bold.
    const Versions cases[] = {
        {"1.4.2", "3.1.0", "Version: 1.4.2\nLmr API version: 3.1.0"},
        {"1.4.2", "", "Version: 1.4.2\nLmr API version: "},
        {"2.0 %3 build", "5.1", "Version: 2.0 %3 build\nLmr API version: 5.1"},
        {"2.0", "%1 <b>x</b>", "Version: 2.0\nLmr API version: %1 <b>x</b>"},
    };
    for (const Versions& v : cases) {
        AboutDialog dialog(nullptr, v.application, v.sdk);
        EXPECT_EQ(plainText(dialog.ui.versionInfoLabel), v.shown);
    }
    AboutDialog dialog(nullptr, "1.4.2", "");
    // Checks the raw markup, where the line break is still a tag.
    EXPECT_EQ(dialog.ui.versionInfoLabel->text(), "<span>Version: 1.4.2<br/>Lmr API version: </span>");
    expectFramelessWithIcon(dialog);
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(dialog.ui.headerInfoLabel->text().contains(":/icons/resources/lumra-defect-logo.png"));
}

TEST(AboutDialogTest, RunsModallyUntilItsCloseButton)
{
    ModalDialogHelper dialogs;
    dialogs.clickButton("exitButton");
    AboutDialog::executeDialog("1.0", "2.0");
    ASSERT_EQ(dialogs.handled(), 1);
    EXPECT_EQ(dialogs.shown(0).className, "AboutDialog");
    // No modal widget may be left behind, or it would go on blocking input to the other windows.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ShellDialogsTest, GermanReachesTheTourTheWelcomeAndTheAboutTexts)
{
    QTranslator german;
    ASSERT_TRUE(german.load(":/translations/translations/german.qm"));
    // The translator is installed just while the dialogs are built, which is when they take their
    // texts. It is removed before the first check, so the texts must last without it and later
    // tests run untranslated.
    QCoreApplication::installTranslator(&german);
    OnboardDialog tour(nullptr);
    WelcomeDialog welcome(nullptr);
    AboutDialog about(nullptr, "1.0", "2.0");
    QCoreApplication::removeTranslator(&german);

    EXPECT_TRUE(plainText(tour.ui.headerLabel_6).endsWith("\nGreifwerkzeug (Taste 2)"));
    EXPECT_TRUE(tour.ui.headerLabel_6->text().contains(":/icons/resources/Group 35.svg"));
    EXPECT_EQ(tour.ui.headerLabel->text(), "Erste Schritte");
    EXPECT_EQ(welcome.ui.noThanksButton->text(), "Nein danke");
    EXPECT_EQ(plainText(about.ui.versionInfoLabel), "Version: 1.0\nLmr-API-Version: 2.0");
}
