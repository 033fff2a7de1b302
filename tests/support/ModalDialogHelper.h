#ifndef TARVELLO_TESTS_MODALDIALOGHELPER_H
#define TARVELLO_TESTS_MODALDIALOGHELPER_H

// Drives the modal dialogs that the code under test runs with exec().
//
// Schedule one step per expected dialog, then call the code that opens them. While a dialog's
// exec() runs, a timer on the GUI thread waits for a new QApplication::activeModalWidget(),
// records what the dialog shows, runs the step's optional preparation and then its action:
//
//     ModalDialogHelper dialogs;
//     dialogs.clickButton("confirmButton");                // answers the first dialog
//     bool yes = ConfirmDialog::executeDialog("Confirm", "Overwrite?");
//     EXPECT_EQ(dialogs.shown(0).text("contentLabel"), "Overwrite?");
//
//     dialogs.pressKey(Qt::Key_Escape);                     // to the focused widget, as typed
//     dialogs.closeWindow();                                // as by the window manager
//     dialogs.clickButton("okButton", [](QWidget* dialog) { /* type into fields first */ });
//
// Steps run in order, each on the next dialog that appears (nested dialogs included). A step
// whose dialog does not appear within the time limit, or whose button is missing, disabled or
// hidden, fails the running GoogleTest test; a dialog left open that way is rejected so that the
// test goes on. Steps never run by the time the helper is destroyed fail the test too.

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QElapsedTimer>

#include <deque>
#include <functional>
#include <vector>

class QWidget;

class ModalDialogHelper : public QObject
{
public:
    using Prepare = std::function<void(QWidget* dialog)>;

    // What a dialog showed when its step ran.
    struct Shown
    {
        QString className;
        QString objectName;
        QString windowTitle;
        QString focusName;                // object name of the widget that had the keyboard focus
        QMap<QString, QString> texts;     // text of every named label and button
        QString text(const QString& name) const { return texts.value(name); }
    };

    // The limit is generous: camera work before a dialog takes long on a loaded machine or under a sanitizer.
    explicit ModalDialogHelper(int timeoutMs = 60000);
    ~ModalDialogHelper() override;

    ModalDialogHelper& clickButton(const QString& objectName, Prepare prepare = {});
    ModalDialogHelper& pressKey(Qt::Key key, Prepare prepare = {});
    ModalDialogHelper& closeWindow(Prepare prepare = {});

    int handled() const { return static_cast<int>(seen.size()); }
    const Shown& shown(int index) const { return seen.at(static_cast<size_t>(index)); }

private:
    enum class Action { Click, Key, Close };
    struct Step
    {
        Action action;
        QString buttonName;
        Qt::Key key;
        Prepare prepare;
    };

    ModalDialogHelper& schedule(Step step);
    void poll();
    void run(const Step& step, QWidget* dialog);
    static Shown describe(QWidget* dialog);
    void giveUp(QWidget* dialog, const QString& why);

    int timeoutMs;
    QTimer timer;
    QElapsedTimer waiting;
    std::deque<Step> steps;
    std::vector<Shown> seen;
    QPointer<QWidget> lastDialog;
    QPointer<QWidget> pending;
    QElapsedTimer appeared;
};

#endif
