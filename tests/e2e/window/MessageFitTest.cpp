/*
 * Opens the message and question boxes in the running window and measures them against the screen
 * each test is run for. Handlers for the coming modal dialogs are queued first, then a click or a
 * direct call opens the dialogs, and a handler measures its box and stores the result in locals of
 * the test. The assertions read those locals once the dialogs are over.
 */
#include "FormTextFit.h"
#include "WindowRoad.h"

#include "Source/AsynchronousCameraController.h"
#include "Source/ConfirmDialog.h"
#include "Source/MessageDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <ostream>
#include <string>

namespace {

using namespace WindowRoad;

class MessageFitTest : public ScreenRoadTest<Screen>
{
protected:
    static std::string Describe(const QRect& rect)
    {
        return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
               std::to_string(rect.height());
    }

    // Where the shown dialog is not whole on the screen: its frame, its buttons or a cut text.
    std::string Faults(QWidget* dialog)
    {
        // Each finding is appended with a leading space and a closing semicolon, so one run
        // reports them all; an empty string means the dialog fits.
        std::string faults;
        const QRect area = GetParam().area;
        // A frame that touches the screen's edge still counts as inside: 0,0 1280x720 passes on a
        // 1280x720 screen, one pixel wider does not.
        if (!area.contains(dialog->frameGeometry()))
            faults += " frame at " + Describe(dialog->frameGeometry()) + ";";
        for (const char* name : {"exitButton", "confirmButton", "cancelButton"})
        {
            const auto* button = dialog->findChild<QPushButton*>(name);
            // A dialog need not have all three buttons; findChild gives null for an absent one,
            // which is skipped and not reported.
            if (button && !area.contains(OnScreen(button)))
                faults += std::string(" ") + name + " at " + Describe(OnScreen(button)) + ";";
        }
        const QStringList clipped = FormTextFit::ClippedTexts(dialog);
        if (!clipped.isEmpty())
            faults += " cut: " + clipped.join(", ").toStdString() + ";";
        return faults;
    }

    static QString Translated(const char* text)
    {
        return QCoreApplication::translate("MainWindow", text);
    }

};

// A save that fails on a path named after a camera with a 150-character ID says so in a box that lies whole
// on the screen: the path wraps instead of widening the box past the screen's edge.
TEST_P(MessageFitTest, SaveErrorWithALongCameraIdStaysOnTheScreen)
{
    PickCamera(AddLongIdCamera());
    // One marked pixel gives the export something to save; an empty list ends in another message,
    // before any file is chosen.
    QPointF point(10, 10);
    window->SetPressedPoint(point, 1, 1, 0);
    const QString name = Access().Controller()->GetCameraName("Full") + ".xml";
    // The folder is never created here, so opening the file for writing fails.
    const QString path = workingFolder.filePath("no such folder/" + name);

    QString proposed;
    // Starts non-empty so that the last check fails if the handler never runs.
    std::string faults = "not shown";
    ModalDialogHelper dialogs(20000);
    // Both handlers must be queued before the click, in the order the dialogs appear: the file
    // dialog is entry 0, the error box entry 1.
    dialogs.pressKey(Qt::Key_Return, ChooseFile(path, &proposed));
    dialogs.clickButton("confirmButton", [&](QWidget* message) {
        Grab("save failed", message);
        faults = Faults(message);
    });
    QTest::mouseClick(PanelButton("exportToFileButton"), Qt::LeftButton);
    // Stops here unless both dialogs came up, since shown(1) below needs the second.
    ASSERT_EQ(dialogs.handled(), 2);
    EXPECT_EQ(proposed, name);
    EXPECT_EQ(dialogs.shown(1).text("headerLabel"), Translated("Error"));
    // The path goes in after the lookup, because the translation is keyed by the text with its %1.
    const QString message = Translated("The pixel list could not be saved to '%1'").arg(path);
    EXPECT_EQ(dialogs.shown(1).text("contentLabel"), message);
    // Without a loaded translation both sides of the comparison above would be the same English
    // text and still agree; this ties the language to the screen's german flag.
    EXPECT_EQ(GetParam().german, !message.startsWith("The pixel list")) << message.toStdString();
    EXPECT_TRUE(faults.empty()) << faults;
}

// A question with a long unbroken line wraps it too, and a message that fits keeps the box its form gives it.
TEST_P(MessageFitTest, LongUnbrokenLinesWrapAndShortMessagesKeepTheirBox)
{
    const QString longPath = "/home/operator/" + QString(200, 'L') + ".xml";
    std::string questionFaults = "not shown";
    std::string shortFaults = "not shown";
    QSize shortSize;
    // Starts true, the failing value, so a handler that never ran cannot pass for an unwrapped
    // label.
    bool shortWraps = true;
    {
        ModalDialogHelper dialogs;
        dialogs.clickButton("confirmButton", [&](QWidget* question) { questionFaults = Faults(question); });
        dialogs.clickButton("confirmButton", [&](QWidget* message) {
            shortFaults = Faults(message);
            shortSize = message->size();
            shortWraps = message->findChild<QLabel*>("contentLabel")->wordWrap();
        });
        // Returns true because the queued handler presses confirmButton; the message box below
        // takes the second handler.
        EXPECT_TRUE(ConfirmDialog::executeDialog("Confirm", "Are you sure? \nOverwrite " + longPath));
        MessageDialog::ExecuteDialog("Connection lost", "Camera has been disconnected", "OK", {});
        ASSERT_EQ(dialogs.handled(), 2);
        EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "Are you sure? \nOverwrite " + longPath);
    }
    EXPECT_TRUE(questionFaults.empty()) << questionFaults;
    EXPECT_TRUE(shortFaults.empty()) << shortFaults;
    EXPECT_FALSE(shortWraps);
    // The same size is expected on each screen, so a change to the form's default size has to be
    // followed here.
    EXPECT_EQ(shortSize, QSize(261, 290));
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, MessageFitTest,
                         ::testing::Values(Screen{"Hd1280x720", QRect(0, 0, 1280, 720)},
                                           Screen{"Hd1280x720German", QRect(0, 0, 1280, 720), true},
                                           Screen{"Wxga1366x768", QRect(0, 0, 1366, 768)},
                                           Screen{"FullHd1920x1080", QRect(0, 0, 1920, 1080)}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}
