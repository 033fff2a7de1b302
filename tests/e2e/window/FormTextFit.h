#ifndef TESTS_E2E_WINDOW_FORMTEXTFIT_H
#define TESTS_E2E_WINDOW_FORMTEXTFIT_H

#include <QList>
#include <QStringList>

class QWidget;

namespace FormTextFit {

// Every text shown under (and on) the top widget that the operator cannot read whole: wider or taller than
// the part of its widget that draws text, cut off by the edge of a widget it lies in, or covered by a widget
// stacked above it. Also every scroll area of the form that scrolls sideways. Empty when all texts fit.
// Widgets whose placement other tests check are not counted as covering anything.
QStringList ClippedTexts(QWidget* top, const QList<QWidget*>& placedElsewhere = {});

}

#endif
