/*
 * Plays queued steps on modal dialogs from a 10 ms timer, which keeps firing inside the event loop
 * that a blocking exec() runs. The public calls only queue a step; poll() later pairs the front
 * step with a dialog, and run() records that dialog before acting on it. Problems surface as
 * GoogleTest failures, not as return values.
 */
#include "ModalDialogHelper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
const int ACTIVATION_WAIT_MS = 1000;
}

ModalDialogHelper::ModalDialogHelper(int timeoutMs)
    : timeoutMs(timeoutMs)
{
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, &ModalDialogHelper::poll);
}

ModalDialogHelper::~ModalDialogHelper()
{
    if (!steps.empty()) {
        ADD_FAILURE() << steps.size() << " scheduled dialog step(s) never found their dialog";
    }
}

ModalDialogHelper& ModalDialogHelper::clickButton(const QString& objectName, Prepare prepare)
{
    return schedule({Action::Click, objectName, Qt::Key_unknown, prepare});
}

ModalDialogHelper& ModalDialogHelper::pressKey(Qt::Key key, Prepare prepare)
{
    return schedule({Action::Key, QString(), key, prepare});
}

ModalDialogHelper& ModalDialogHelper::closeWindow(Prepare prepare)
{
    return schedule({Action::Close, QString(), Qt::Key_unknown, prepare});
}

ModalDialogHelper& ModalDialogHelper::schedule(Step step)
{
    // Only the first step of an empty queue starts the clock; a step added behind others leaves
    // the current wait as it is.
    if (steps.empty()) {
        waiting.start();
    }
    steps.push_back(step);
    timer.start();
    return *this;
}

void ModalDialogHelper::poll()
{
    if (steps.empty()) {
        timer.stop();
        return;
    }
    QWidget* dialog = QApplication::activeModalWidget();
    // A dialog that was handled and is closing still counts as old; a destroyed one is gone from lastDialog.
    if (dialog && dialog->isVisible() && dialog != lastDialog.data()) {
        // Restarts the activation clock once per dialog; restarting it on each poll would keep the
        // one-second fallback from ever being reached.
        if (dialog != pending.data()) {
            pending = dialog;
            appeared.start();
        }
        // Act as the operator would, on the active window with its focus set; a platform that never
        // activates it gets the step after a second.
        if (dialog->isActiveWindow() || appeared.elapsed() > ACTIVATION_WAIT_MS) {
            // The step is copied, popped and its dialog remembered before run(), because a click
            // or preparation may open a nested dialog whose event loop calls poll() again. That
            // inner call must find the next step at the front and must not take this dialog for a
            // new one.
            const Step step = steps.front();
            steps.pop_front();
            lastDialog = dialog;
            waiting.start();
            run(step, dialog);
        }
        return;
    }
    if (waiting.elapsed() > timeoutMs) {
        // seen grows by one per step run, so after two handled dialogs the message names step 3.
        // Clearing the queue keeps the destructor from reporting the same steps again.
        ADD_FAILURE() << "no new modal dialog appeared within " << timeoutMs << " ms for step " << seen.size() + 1;
        steps.clear();
        timer.stop();
    }
}

void ModalDialogHelper::run(const Step& step, QWidget* dialog)
{
    // Recorded before the preparation runs, so shown() gives the dialog's initial texts and focus,
    // even when the step then fails.
    seen.push_back(describe(dialog));
    if (step.prepare) {
        step.prepare(dialog);
    }
    switch (step.action) {
    case Action::Click: {
        auto* button = dialog->findChild<QAbstractButton*>(step.buttonName);
        if (!button || !button->isVisible() || !button->isEnabled()) {
            giveUp(dialog, "button '" + step.buttonName + "' is missing, hidden or disabled");
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    }
    case Action::Key: {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && dialog->isAncestorOf(focus) ? focus : dialog, step.key);
        break;
    }
    case Action::Close:
        dialog->close();
        break;
    }
}

ModalDialogHelper::Shown ModalDialogHelper::describe(QWidget* dialog)
{
    Shown shown;
    shown.className = dialog->metaObject()->className();
    shown.objectName = dialog->objectName();
    shown.windowTitle = dialog->windowTitle();
    QWidget* focus = QApplication::focusWidget();
    if (focus && dialog->isAncestorOf(focus)) {
        shown.focusName = focus->objectName();
    }
    for (auto* label : dialog->findChildren<QLabel*>()) {
        if (!label->objectName().isEmpty()) {
            // A long text wraps at zero-width spaces the dialog put in; the test compares the text as written.
            shown.texts.insert(label->objectName(), QString(label->text()).remove(QChar(0x200B)));
        }
    }
    // Buttons come after labels, so a button replaces the text of a label with the same object
    // name.
    for (auto* button : dialog->findChildren<QAbstractButton*>()) {
        if (!button->objectName().isEmpty()) {
            shown.texts.insert(button->objectName(), button->text());
        }
    }
    return shown;
}

void ModalDialogHelper::giveUp(QWidget* dialog, const QString& why)
{
    ADD_FAILURE() << "dialog '" << dialog->objectName().toStdString() << "': " << why.toStdString();
    // Either way the dialog closes, so the exec() waiting on it can return; later steps stay
    // queued.
    if (auto* modal = qobject_cast<QDialog*>(dialog)) {
        modal->reject();
    } else {
        dialog->close();
    }
}
