/*
 * Answers the DPI of the screen, of a window or of a point's monitor, and gives system metrics and
 * dialog behaviour for a DPI, through calls looked up at run time. Each lookup runs once, into a
 * function-local static. Where the lookup gave nullptr, the answer falls back to the system DPI or
 * to the call without a DPI. DpiAtPoint asks a replacement lookup first when one is set.
 */
#include "dpi_win.h"

#include "system_dlls_win.h"

namespace {

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using GetSystemMetricsForDpiCall = int(WINAPI*)(int, UINT);
using SetDialogDpiChangeBehaviorCall = BOOL(WINAPI*)(HWND, int, int);
constexpr int kDialogDpiChangeDisableAll = 1;  // DDC_DISABLE_ALL
using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

HMODULE User32() { return GetModuleHandleA("user32.dll"); }

// shcore.dll is not loaded by anything else the program uses; it stays
// loaded once found (Windows 8.1 and later), from the system folder.
GetDpiForMonitorCall MonitorDpiCall() {
    static const GetDpiForMonitorCall call =
        LookUpFunction<GetDpiForMonitorCall>(SystemLibrary(L"shcore.dll"), "GetDpiForMonitor");
    return call;
}

MonitorDpiLookup replacedLookup;

}  // namespace

UINT SystemDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A screen DC that reports no positive value gives 96 (USER_DEFAULT_SCREEN_DPI).
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT WindowDpi(HWND window) {
    static const GetDpiForWindowCall call = LookUpFunction<GetDpiForWindowCall>(User32(), "GetDpiForWindow");
    // 0 means the window is gone (or not a window).
    const UINT dpi = call != nullptr ? call(window) : 0;
    return dpi != 0 ? dpi : SystemDpi();
}

UINT DpiAtPoint(POINT point) {
    if (replacedLookup != nullptr) return replacedLookup(point);
    const GetDpiForMonitorCall call = MonitorDpiCall();
    UINT x = 0, y = 0;
    // A missing call, a failing result or a zero vertical DPI all give the system DPI. The
    // vertical value is used to match SystemDpi's LOGPIXELSY.
    if (call == nullptr || call(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), kEffectiveDpi, &x, &y) != S_OK ||
        y == 0)
        return SystemDpi();
    return y;
}

void ReplaceMonitorDpiLookup(MonitorDpiLookup lookup) { replacedLookup = lookup; }

int SystemMetricForDpi(int index, UINT dpi) {
    static const GetSystemMetricsForDpiCall call =
        LookUpFunction<GetSystemMetricsForDpiCall>(User32(), "GetSystemMetricsForDpi");
    // Without the per-DPI call, the metric is the system DPI's, whatever dpi asks for.
    return call != nullptr ? call(index, dpi) : GetSystemMetrics(index);
}

void KeepDialogLayoutOnDpiChange(HWND dialog) {
    static const SetDialogDpiChangeBehaviorCall call =
        LookUpFunction<SetDialogDpiChangeBehaviorCall>(User32(), "SetDialogDpiChangeBehavior");
    if (call != nullptr) call(dialog, kDialogDpiChangeDisableAll, kDialogDpiChangeDisableAll);
}
