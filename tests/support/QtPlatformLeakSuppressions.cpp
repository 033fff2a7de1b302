// The offscreen platform plugin of Qt 5.15 never frees its screen and cursor, which fails every run of
// this program under LeakSanitizer. Only the plugin's objects are matched: a leaked object of ours is
// still reported directly. Weak, so that another test file may provide the list instead.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QPlatformCursor::QPlatformCursor\n";
}
