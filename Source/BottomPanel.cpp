/*
 * Sets up the tool bar's form and fills in its translated tool tips, again on a language change.
 */
#include "BottomPanel.h"

#include <QEvent>

BottomPanel::BottomPanel(QWidget* parent)
    : QWidget(parent)
{
    ui.setupUi(this);
    SetStrings();
}

BottomPanel::~BottomPanel() = default;

// Runs after setupUi, so these texts replace tool tips from the form. A new button with a tip
// needs its line here to follow the language.
void BottomPanel::SetStrings()
{
    ui.playPauseButton->setToolTip(tr("<b>Start and Stop (press P)</b> <br/> <span style='color:gray;'>"
                                      "Start or stop image acquisition (P)</span>"));
    ui.overlayButton->setToolTip(
        tr("<b>Overlay</b> <br/> <span style='color:gray;'>Switch pixel overlay on or off</span>"));
    ui.overviewButton->setToolTip(
        tr("<b>Overview</b> <br/> <span style='color:gray;'>Show or hide the overview window</span>"));
    ui.scaleButton->setToolTip(tr("<b>Scale</b> <br/> <span style='color:gray;'>Reset zoom</span>"));
    ui.zoomInButton->setToolTip(
        tr("<b>Zoom In (press +[numpad])</b> <br/> <span style='color:gray;'>Zoom In (+[numpad])</span>"));
    ui.zoomOutButton->setToolTip(
        tr("<b>Zoom Out (press -[numpad])</b> <br/> <span style='color:gray;'>Zoom Out (-[numpad])</span>"));
}

void BottomPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        SetStrings();
        // The language event ends here and is not passed to the base class.
        return;
    }
    QWidget::changeEvent(event);
}
