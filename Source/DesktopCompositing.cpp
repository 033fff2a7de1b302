/*
 * Answers from a process-wide override while one is set, and otherwise from what Qt reports about
 * the platform.
 */
#include "DesktopCompositing.h"

#include <QX11Info>

std::optional<bool> DesktopCompositing::simulated;

bool DesktopCompositing::IsRunning()
{
    if (simulated)
        return *simulated;
    return !QX11Info::isPlatformX11() || QX11Info::isCompositingManagerRunning();
}

void DesktopCompositing::Simulate(std::optional<bool> running)
{
    simulated = running;
}
