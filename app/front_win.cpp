#include "front_win.h"

#include "system_dlls_win.h"

bool OfThisProgram(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

namespace {
// A window of another program that the user can see and work in. Shown is
// not enough: a minimized window is shown, and one that the desktop window
// manager cloaks (on another virtual desktop) is shown but out of sight;
// a WS_EX_NOACTIVATE window (an on-screen keyboard) never takes the front.
bool UsersWindow(HWND window) {
    return window != nullptr && IsWindow(window) && IsWindowVisible(window) && !IsIconic(window) &&
           !OfThisProgram(window) && (GetWindowLongA(window, GWL_STYLE) & WS_DISABLED) == 0 &&
           (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_NOACTIVATE) == 0 && !WindowCloaked(window);
}
}  // namespace

HWND FrontToHandOn(HWND previous, HWND desktop) {
    if (UsersWindow(previous) && previous != desktop) return previous;
    for (HWND w = GetTopWindow(nullptr); w != nullptr && w != desktop; w = GetWindow(w, GW_HWNDNEXT)) {
        if ((GetWindowLongA(w, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW)) != 0) continue;
        if (UsersWindow(w)) return w;
    }
    return nullptr;
}
