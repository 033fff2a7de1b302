/*
 * Installs a drop shadow on a check box while constructing it.
 */
#include "CheckBoxWithShadow.h"

#include "DropShadow.h"

CheckBoxWithShadow::CheckBoxWithShadow(QWidget* parent)
    : QCheckBox(parent)
    , shadowEffect(Tarvello::InstallDropShadow(this))
{
}

CheckBoxWithShadow::~CheckBoxWithShadow() = default;
