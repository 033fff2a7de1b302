/*
 * Builds the badge from its form and sets its text, doing so again on LanguageChange so a
 * translation switch shows.
 */
#include "DpcMarker.h"

#include <QEvent>

DpcMarker::DpcMarker(QWidget* parent) : QWidget(parent)
{
    ui.setupUi(this);
    SetStrings();
}

void DpcMarker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        SetStrings();
        return;
    }
    QWidget::changeEvent(event);
}

void DpcMarker::SetStrings()
{
    ui.label->setText(tr("DPC Unsupported"));
}
