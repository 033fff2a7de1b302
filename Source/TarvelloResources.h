#ifndef TARVELLO_TARVELLORESOURCES_H
#define TARVELLO_TARVELLORESOURCES_H

namespace Tarvello {

// Registers the icons (:/icons/resources/), the font (:/fonts/fonts/) and the translation
// (:/translations/translations/) compiled into TarvelloApp. Every program that links TarvelloApp
// already runs it during static initialisation; calling it again does nothing.
void InitResources();

} // namespace Tarvello

#endif
