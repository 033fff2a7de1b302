// The offscreen platform plugin of Qt 5.15 never frees its screen and cursor; that is no fault of ours.
// Weak, so that another test source may bring its own list.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}
