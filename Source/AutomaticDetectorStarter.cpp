/*
 * Builds the page's form and gives the page a translucent background.
 */
#include "AutomaticDetectorStarter.h"

AutomaticDetectorStarter::AutomaticDetectorStarter(QWidget* parent)
    : QWidget(parent)
{
    ui.setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
}
