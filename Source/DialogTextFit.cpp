#include "DialogTextFit.h"

#include "ScreenArea.h"
#include "TextBreaks.h"

#include <QDialog>
#include <QLabel>
#include <QLayout>

#include <algorithm>

void DialogTextFit::Wrap(QDialog* dialog, QLabel* content)
{
    const QRect area = ScreenArea::AvailableTo(dialog);
    // The style sheets set the fonts the text is measured in.
    dialog->ensurePolished();
    if (area.isEmpty() || std::max(dialog->width(), dialog->minimumSizeHint().width()) <= area.width())
        return;
    content->setText(TextBreaks::Breakable(content->text()));
    content->setWordWrap(true);
    // Widgets of a dialog not shown yet do not tell their layouts that their sizes changed.
    for (QWidget* widget = content; widget; widget = widget == dialog ? nullptr : widget->parentWidget())
    {
        widget->updateGeometry();
        if (widget->layout())
            widget->layout()->invalidate();
    }
    const int width = std::min(area.width(), std::max(dialog->width(), dialog->sizeHint().width()));
    const int height = std::max(dialog->height(), dialog->layout()->totalHeightForWidth(width));
    dialog->resize(width, std::min(area.height(), height));
}

void DialogTextFit::Place(QDialog* dialog)
{
    const QRect area = ScreenArea::AvailableTo(dialog);
    const QRect fitted = ScreenArea::Fit(dialog->frameGeometry(), area);
    if (fitted.topLeft() != dialog->frameGeometry().topLeft())
        dialog->move(fitted.topLeft());
}
