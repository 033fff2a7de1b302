#include "TarvelloResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares its functions in the enclosing scope, so it is used outside the namespace.
static void registerCompiledResources()
{
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(fonts);
    Q_INIT_RESOURCE(translations);
}

void Tarvello::InitResources()
{
    static const bool registered = (registerCompiledResources(), true);
    (void)registered;
}

// A static library's objects are linked only when referenced: TarvelloApp's link interface names this
// symbol as undefined, so every program that links the library keeps this object and registers the
// resources before main.
extern "C" {
extern const int tarvelloCompiledResources;
const int tarvelloCompiledResources = (Tarvello::InitResources(), 1);
}
