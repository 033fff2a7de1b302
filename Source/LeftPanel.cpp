/*
 * Builds the form, places the given list view in it and sets the texts, which are set again
 * whenever the language changes.
 */
#include "LeftPanel.h"

#include "CustomListView.h"

#include <QEvent>

LeftPanel::LeftPanel(QWidget* parent, CustomListView* view)
    : QWidget(parent)
{
    ui.setupUi(this);
    // A null view is allowed and leaves the panel without a list; otherwise the layout makes the
    // view a child of this panel.
    if (view) {
        ui.gridLayout_2->addWidget(view);
    }
    SetStrings();
}

LeftPanel::~LeftPanel() = default;

void LeftPanel::SetStrings()
{
    ui.labelCameras->setText(tr("Cameras"));
    ui.refreshLishButton->setText(tr("Refresh list"));
    ui.refreshLishButton->setToolTip(
        tr("<b>Refresh List</b> <br/> <span style='color:gray;'>Refresh camera list</span>"));
    ui.informationButton->setToolTip(
        tr("<b>Information</b> <br/> <span style='color:gray;'>Please select a camera</span>"));
}

void LeftPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        SetStrings();
        return;
    }
    QWidget::changeEvent(event);
}
