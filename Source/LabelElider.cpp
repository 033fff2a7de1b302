#include "LabelElider.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

void LabelElider::Show(QLabel* label, const QString& text)
{
    auto* elider = label->findChild<LabelElider*>(QString(), Qt::FindDirectChildrenOnly);
    if (!elider)
        elider = new LabelElider(label);
    elider->text = text;
    elider->Elide();
}

LabelElider::LabelElider(QLabel* label) : QObject(label), label(label)
{
    // The label asks for no width of its own: its text follows the width it is given.
    label->setMinimumWidth(1);
    label->installEventFilter(this);
}

bool LabelElider::eventFilter(QObject* watched, QEvent* event)
{
    // The style sheet sets the label's font when it is polished, after the text was first shown.
    if (watched == label && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                             event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        Elide();
    return QObject::eventFilter(watched, event);
}

void LabelElider::Elide()
{
    // A hidden label has no width of its own yet; it is shortened once it is shown and laid out.
    if (!label->isVisible())
    {
        label->setText(text);
        label->setToolTip(QString());
        return;
    }
    const int room = label->contentsRect().width() - 2 * label->margin();
    const QString shown = room > 0 ? label->fontMetrics().elidedText(text, Qt::ElideRight, room) : QString();
    if (label->text() != shown)
        label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}
