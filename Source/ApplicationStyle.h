#ifndef TARVELLO_APPLICATIONSTYLE_H
#define TARVELLO_APPLICATIONSTYLE_H

#include <QString>

// The style sheet the application is given at start-up: tool tips and scroll bars of every window.
class ApplicationStyle
{
public:
    static QString Sheet();
};

#endif
