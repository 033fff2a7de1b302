#ifndef TARVELLO_DROPSHADOW_H
#define TARVELLO_DROPSHADOW_H

class QGraphicsDropShadowEffect;
class QWidget;

namespace Tarvello {

// The one shadow of the shadowed widgets: blur 10, no offset, opaque (40, 40, 40). The effect is
// created with the widget as its parent object and installed as the widget's graphics effect.
QGraphicsDropShadowEffect* InstallDropShadow(QWidget* widget);

} // namespace Tarvello

#endif
