/*
 * Installs the shadow during construction and keeps the returned effect pointer.
 */
#include "ButtonWithShadow.h"

#include "DropShadow.h"

ButtonWithShadow::ButtonWithShadow(QWidget* parent)
    : QPushButton(parent)
    , shadowEffect(Tarvello::InstallDropShadow(this))
{
}

ButtonWithShadow::~ButtonWithShadow() = default;
