#ifndef TARVELLO_DESKTOPCOMPOSITING_H
#define TARVELLO_DESKTOPCOMPOSITING_H

#include <optional>

// Whether the desktop blends a translucent window with what lies behind it. Without a compositing manager,
// X gives top-level windows no alpha, and their translucent parts are drawn black.
class DesktopCompositing
{
public:
    // Only an X desktop can lack it; other platforms (offscreen, Wayland) always blend.
    static bool IsRunning();
    // Tests stand an answer in for the desktop's; no answer brings the desktop's back.
    static void Simulate(std::optional<bool> running);

private:
    static std::optional<bool> simulated;
};

#endif
