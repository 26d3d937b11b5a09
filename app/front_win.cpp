#include "front_win.h"

bool OfThisProgram(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

namespace {
bool UsersWindow(HWND window) {
    return window != nullptr && IsWindow(window) && IsWindowVisible(window) && !OfThisProgram(window) &&
           (GetWindowLongA(window, GWL_STYLE) & WS_DISABLED) == 0;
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
