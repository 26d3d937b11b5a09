// Where the desktop clock lies: on a work area of the screens as they are
// now, and in the Z-order just above the desktop.
#include "desktop_placement_win.h"

#include "../app/settings.h"
#include "../app/settings_win.h"

namespace {

WorkAreasLookup replacedLookup;

// The shell's taskbar, when it shows.
bool TaskbarRect(ClockRect* rect) {
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    RECT r;
    if (taskbar == nullptr || !IsWindowVisible(taskbar) || !GetWindowRect(taskbar, &r)) return false;
    *rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

// Whether the program runs under Wine, whose ntdll alone exports
// wine_get_version. Looked up once: it cannot change while we run.
bool UnderWine() {
    using Call = const char*(CDECL*)();
    static const bool wine = LookUpFunction<Call>("ntdll.dll", "wine_get_version") != nullptr;
    return wine;
}

// The monitor's work area as the screen shows it now; false when the system
// cannot say.
bool WorkAreaOf(HMONITOR monitor, ClockRect* area, const ClockRect* taskbar) {
    MONITORINFO info = {sizeof info};
    if (!GetMonitorInfoA(monitor, &info)) return false;
    const RECT& m = info.rcMonitor;
    const RECT& w = info.rcWork;
    *area = ActualWorkArea({m.left, m.top, m.right, m.bottom}, {w.left, w.top, w.right, w.bottom}, taskbar,
                           UnderWine());
    return true;
}

bool WorkAreaOf(HMONITOR monitor, ClockRect* area) {
    ClockRect taskbar;
    return WorkAreaOf(monitor, area, UnderWine() && TaskbarRect(&taskbar) ? &taskbar : nullptr);
}

struct WorkAreaList {
    ClockRect* areas;
    size_t max;
    size_t count;
    const ClockRect* taskbar;
};

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, RECT*, LPARAM into) {
    auto* list = reinterpret_cast<WorkAreaList*>(into);
    if (list->count < list->max && WorkAreaOf(monitor, &list->areas[list->count], list->taskbar)) ++list->count;
    return TRUE;
}

}  // namespace

size_t CurrentWorkAreas(ClockRect* areas, size_t max) {
    if (replacedLookup != nullptr) return replacedLookup(areas, max);
    ClockRect taskbar;
    WorkAreaList list = {areas, max, 0, UnderWine() && TaskbarRect(&taskbar) ? &taskbar : nullptr};
    if (!EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&list))) return 0;
    return list.count;
}

void ReplaceWorkAreasLookup(WorkAreasLookup lookup) { replacedLookup = lookup; }

void PlaceFirstRun(UINT dpi) {
    ClockRect primary;
    if (!WorkAreaOf(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary)) return;
    if (FirstPlacementIn(primary, &ClockSettings.XLocation, dpi)) SaveSettings();
}

bool PlaceOnScreens(const ClockRect* areas, size_t count, UINT dpi, POINT* place) {
    int32_t x = ClockSettings.XLocation, y = ClockSettings.YLocation;
    if (!ShownPlace(areas, count, &x, &y, dpi)) return false;
    *place = {x, y};
    return true;
}

POINT KeptOnScreenAfterDrag(POINT place, UINT dpi) {
    int32_t x = place.x, y = place.y;
    const ClockRect oval = OvalAt(x, y, dpi);
    const RECT ovalRect = {oval.left, oval.top, oval.right, oval.bottom};
    // Without a work area to go by, the clock stays where the user let go.
    ClockRect work;
    if (!WorkAreaOf(MonitorFromRect(&ovalRect, MONITOR_DEFAULTTONEAREST), &work)) return place;
    if (!OvalReachable(x, y, dpi, &work, 1)) BringOvalInto(work, &x, &y, dpi);
    return {x, y};
}

namespace {

bool lookingThrough;

// The desktop's view of viewClass. Since Windows 8 the shell moves
// "SHELLDLL_DefView" out of "progman" into one of the top-level "WorkerW"
// windows in some states (a wallpaper slideshow, for one).
HWND DesktopView(const char* viewClass) {
    HWND view = FindWindowExA(FindWindowExA(FindWindowA("progman", nullptr), nullptr, "SHELLDLL_DefView", nullptr),
                              nullptr, viewClass, nullptr);
    HWND worker = nullptr;
    while (view == nullptr && (worker = FindWindowExA(nullptr, worker, "WorkerW", nullptr)) != nullptr) {
        HWND defView = FindWindowExA(worker, nullptr, "SHELLDLL_DefView", nullptr);
        if (defView != nullptr) view = FindWindowExA(defView, nullptr, viewClass, nullptr);
    }
    return view;
}

// The desktop's view: its icons' list view, or the browser of an active
// desktop, looked for in that order.
constexpr const char* kDesktopViewClasses[] = {"SysListView32", "Internet Explorer_Server"};

}  // namespace

HWND DesktopUnder(POINT centre) {
    for (const char* viewClass : kDesktopViewClasses) {
        HWND view = DesktopView(viewClass);
        if (view == nullptr) continue;
        lookingThrough = true;
        HWND under = WindowFromPoint(centre);
        lookingThrough = false;
        if (under == view) return GetAncestor(view, GA_ROOT);
    }
    return nullptr;
}

bool LookingThroughTheClock() { return lookingThrough; }

HWND DesktopRoot() {
    for (const char* viewClass : kDesktopViewClasses)
        if (HWND view = DesktopView(viewClass)) return GetAncestor(view, GA_ROOT);
    return nullptr;
}

namespace {

bool placing;

void PlaceAfter(HWND window, HWND above, UINT extra = 0) {
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | extra;
    const bool topmost = above != nullptr && (GetWindowLongA(above, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    switch (PlaceJustAfter(above == window, above != nullptr, topmost)) {
    case ZPlace::Stay: flags |= SWP_NOZORDER; break;
    case ZPlace::TopOfOthers: above = HWND_TOP; break;
    case ZPlace::AfterIt: break;
    }
    placing = true;
    SetWindowPos(window, above, 0, 0, 0, 0, flags);
    placing = false;
}

// The clock lies on the desktop, beneath every program's window, as the
// desktop's icons do. The window manager keeps an owned window above its
// owner, so the owner, the hidden main window, lies just above the desktop
// and the clock just above it. The owner moves alone: the program's other
// windows that it owns (the calendar, the dialogs) stay where they are.
void SinkOntoDesktop(HWND window, HWND desktop, UINT extra) {
    HWND base = desktop;
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner != nullptr) {
        HWND above = GetWindow(desktop, GW_HWNDPREV);
        if (above != owner) PlaceAfter(owner, above);
        base = owner;
    }
    HWND above = GetWindow(base, GW_HWNDPREV);
    if (above != window || extra != 0) PlaceAfter(window, above, extra);
}

// Whether the clock lies where SinkOntoDesktop puts it.
bool LiesOnDesktop(HWND window, HWND desktop) {
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner == nullptr) return GetWindow(desktop, GW_HWNDPREV) == window;
    return GetWindow(desktop, GW_HWNDPREV) == owner && GetWindow(owner, GW_HWNDPREV) == window;
}

}  // namespace

void KeepOnDesktop(HWND clock, HWND desktop, bool show) {
    if (show)
        SinkOntoDesktop(clock, desktop, SWP_SHOWWINDOW);
    else if (!LiesOnDesktop(clock, desktop))
        SinkOntoDesktop(clock, desktop, 0);
}

bool SinkingOntoDesktop() { return placing; }
