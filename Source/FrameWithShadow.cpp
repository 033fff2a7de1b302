/*
 * Installs the shadow during construction; the effect belongs to this widget.
 */
#include "FrameWithShadow.h"

#include "DropShadow.h"

FrameWithShadow::FrameWithShadow(QWidget* parent)
    : QFrame(parent, Qt::WindowFlags())
    , shadowEffect(Tarvello::InstallDropShadow(this))
{
}

FrameWithShadow::~FrameWithShadow() = default;
