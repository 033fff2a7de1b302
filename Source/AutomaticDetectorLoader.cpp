/*
 * Builds the progress page and ties the movie, scaled once to the label's size, to that label.
 */
#include "AutomaticDetectorLoader.h"

AutomaticDetectorLoader::AutomaticDetectorLoader(QWidget* parent)
    : QWidget(parent)
    , movie(QStringLiteral(":/icons/resources/spinner-grey.gif"))
{
    ui.setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    movie.setScaledSize(ui.loadingLabel->size());
    ui.loadingLabel->setMovie(&movie);
}
