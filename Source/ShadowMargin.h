#ifndef TARVELLO_SHADOWMARGIN_H
#define TARVELLO_SHADOWMARGIN_H

class QColor;
class QLayout;
class QWidget;

namespace Tarvello {

// A frameless window whose content casts its shadow into a translucent margin of the window's layout.
// Where the desktop does not composite, that margin would stand black over what lies behind the window:
// the window is then its content alone, opaque, with the corners the content rounds off in its fill colour.
void SetUpShadowMargin(QWidget* window, QLayout* margin, const QColor& fill);

}

#endif
