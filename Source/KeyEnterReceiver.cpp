/*
 * Turns key presses into signals and swallows the ones it handles, so the watched object does not
 * see them. Everything else takes the base class's path.
 */
#include "KeyEnterReceiver.h"

#include <QEvent>
#include <QKeyEvent>

KeyEnterReceiver::KeyEnterReceiver()
    : QObject(nullptr)
{
}

KeyEnterReceiver::~KeyEnterReceiver() = default;

bool KeyEnterReceiver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Plain + and - belong to text input; only the keypad's (or a held modifier) zoom.
        const bool modified = key->modifiers() != Qt::NoModifier;
        // The digits and P match whatever modifiers are held; only plus and minus look at them.
        switch (key->key()) {
        case Qt::Key_1:
            emit SetSelectionCursor();
            return true;
        case Qt::Key_2:
            emit SetGrabCursor();
            return true;
        case Qt::Key_3:
            emit SetRubberCursor();
            return true;
        case Qt::Key_P:
            emit SetPlayPause();
            return true;
        case Qt::Key_Plus:
            // Qt marks keypad keys with KeypadModifier, so a keypad plus counts as modified even
            // with nothing held.
            if (modified) {
                emit IncreaseZoom();
                return true;
            }
            break;
        case Qt::Key_Minus:
            if (modified) {
                emit DecreaseZoom();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
