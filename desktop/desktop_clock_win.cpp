// The desktop clock: a frameless dialog whose shape is the outline of its
// three text lines and a small oval, filled with the clock colour.
#include "desktop_clock_win.h"

#include "desktop_layout.h"
#include "../app/app_win.h"
#include "../app/clock_texts.h"
#include "../app/clock_texts_win.h"
#include "../app/dpi_win.h"
#include "../app/gdi.h"
#include "../app/settings.h"
#include "../app/settings_win.h"

HWND DesktopClockWindow;

namespace {

constexpr char kHelpText[] =
    "Right click mouse button to\n\raccess popup menu options.\n\r\n\rLeft click mouse button and\n\rhold to drag "
    "desktop clock.";
constexpr UINT_PTR kToolId = 1;
constexpr int kTipWidth = 200;
// Re-arming the balloon is posted: deleting the tool from inside its own
// TTN_POP makes the tooltip control hide it, and so pop it, once more.
constexpr UINT kRearmBalloon = WM_APP + 1;

using SetLayeredAttributes = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

HWND balloon;
TOOLINFOA toolRecord;
SetLayeredAttributes setLayeredAttributes;
// The DPI of the clock's monitor; every size of the clock is scaled to it.
UINT clockDpi = USER_DEFAULT_SCREEN_DPI;
// Between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE the system's move loop owns
// the window: hiding or re-shaping it then can leave the drag without an end.
bool moving;
// Set while the desktop test asks what lies under the screen's centre: the
// clock answers as if it were not there, so that its own glyph never counts.
bool lookingThrough;

// The monitor that the clock opens on: the one under the saved position, or
// the primary one (where the first placement puts it) before it has one.
UINT OpeningDpi() {
    const POINT corner = {ClockSettings.XLocation, ClockSettings.YLocation};
    return DpiAtPoint(ClockSettings.XLocation != 0 ? corner : POINT{0, 0});
}

// A font of the current set at the clock's DPI.
LOGFONTA ScaledFont(const LOGFONTA* font) {
    LOGFONTA scaled = *font;
    scaled.lfHeight = ScaleToDpi(font->lfHeight, clockDpi);
    return scaled;
}

void FillToolRecord(HWND window) {
    toolRecord = {};
    toolRecord.cbSize = TTTOOLINFOA_V2_SIZE;  // 44 bytes
    // Transparent to hit tests: a balloon over the screen's centre must not
    // count as a window covering the desktop.
    toolRecord.uFlags = TTF_SUBCLASS | TTF_TRANSPARENT;
    toolRecord.hwnd = window;
    toolRecord.uId = kToolId;
    const ClockRect oval = ScaledDesktopLayout(clockDpi).oval;
    toolRecord.rect = {oval.left, oval.top, oval.right, oval.bottom};
    toolRecord.lpszText = const_cast<char*>(kHelpText);
}

void ArmBalloon(HWND window) {
    // Without SWP_NOOWNERZORDER the balloon's owner, the clock, would rise with it.
    SetWindowPos(balloon, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    FillToolRecord(window);
    SendMessageA(balloon, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&toolRecord));
    SendMessageA(balloon, TTM_SETMAXTIPWIDTH, 0, ScaleToDpi(kTipWidth, clockDpi));
}

// Work areas of every monitor, at most kMaxMonitors of them.
constexpr size_t kMaxMonitors = 16;
struct WorkAreas {
    ClockRect areas[kMaxMonitors];
    size_t count = 0;
};

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, RECT*, LPARAM into) {
    auto* list = reinterpret_cast<WorkAreas*>(into);
    MONITORINFO info = {sizeof info};
    if (list->count < kMaxMonitors && GetMonitorInfoA(monitor, &info)) {
        const RECT& w = info.rcWork;
        list->areas[list->count++] = {w.left, w.top, w.right, w.bottom};
    }
    return TRUE;
}

ClockRect WorkAreaOf(HMONITOR monitor) {
    MONITORINFO info = {sizeof info};
    GetMonitorInfoA(monitor, &info);
    return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
}

// Where a first run puts the clock: the top right of the primary monitor's
// work area, clear of a taskbar at the right or at the top.
bool PlaceAsOnAFirstRun() {
    const POINT origin = {0, 0};
    clockDpi = DpiAtPoint(origin);
    return FirstPlacementIn(WorkAreaOf(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY)), &ClockSettings.XLocation,
                            &ClockSettings.YLocation, clockDpi);
}

// The clock is taken hold of only by its oval: after a monitor was unplugged,
// the resolution lowered or the taskbar moved, a clock whose oval does not
// lie wholly on some monitor's work area opens where a first run puts it, and
// that place is saved. Every position whose oval shows stays, negative ones
// too (a monitor left of the primary one). Returns whether it moved.
bool KeepOvalReachable() {
    WorkAreas list;
    EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&list));
    if (OvalReachable(ClockSettings.XLocation, ClockSettings.YLocation, clockDpi, list.areas, list.count))
        return false;
    const int32_t x = ClockSettings.XLocation, y = ClockSettings.YLocation;
    const UINT dpi = clockDpi;
    // A screen no wider than the clock has no such place: nothing changes.
    PlaceAsOnAFirstRun();
    if (ClockSettings.XLocation == x && ClockSettings.YLocation == y) {
        clockDpi = dpi;  // still on the monitor it was on
        return false;
    }
    SaveSettings();
    return true;
}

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

// The desktop's own top-level window when its view lies under the screen's
// centre; nullptr otherwise.
HWND DesktopUnder(const POINT& centre) {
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

// Set while the clock places itself in the Z-order: every other change of
// its place (a show, an activation, the window manager bringing its owner's
// windows forward) leaves it where it lies, and none makes it active.
bool placing;

void PlaceAfter(HWND window, HWND above, UINT extra = 0) {
    // Placed after a topmost window a window could join the topmost ones;
    // with only those above the desktop, the top of the others is the same place.
    UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER | extra;
    if (above == window)
        flags |= SWP_NOZORDER;  // already there
    else if (above == nullptr || (GetWindowLongA(above, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0)
        above = HWND_TOP;
    placing = true;
    SetWindowPos(window, above, 0, 0, 0, 0, flags);
    placing = false;
}

// The clock lies on the desktop, beneath every program's window, as the
// desktop's icons do. The window manager keeps an owned window above its
// owner, so the owner, the hidden main window, lies just above the desktop
// and the clock just above it. The owner moves alone: the program's other
// windows that it owns (the calendar, the dialogs) stay where they are.
// extra: SWP_SHOWWINDOW to show the clock in the same step, so that it is
// never shown above the others first.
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

// The desktop's own top-level window, wherever the shell keeps its view.
HWND DesktopRoot() {
    for (const char* viewClass : kDesktopViewClasses)
        if (HWND view = DesktopView(viewClass)) return GetAncestor(view, GA_ROOT);
    return nullptr;
}

INT_PTR OnWindowPosChanging(WINDOWPOS* position) {
    if (!placing) position->flags |= SWP_NOZORDER | SWP_NOACTIVATE;
    return FALSE;
}

INT_PTR OnInitDialog(HWND window) {
    SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    setLayeredAttributes = LookUpFunction<SetLayeredAttributes>("User32.dll", "SetLayeredWindowAttributes");
    // Alpha alone: the region already gives the shape. A colour key would hide
    // a clock of that very colour, and Wine's X11 driver shapes a colour-keyed
    // window by its key instead of its region (a filled rectangle shows).
    if (setLayeredAttributes != nullptr)
        setLayeredAttributes(window, 0, ClockSettings.Transparent != 0 ? 125 : 255, LWA_ALPHA);
    clockDpi = OpeningDpi();
    KeepDialogLayoutOnDpiChange(window);
    moving = false;
    if (ClockSettings.XLocation == 0 && PlaceAsOnAFirstRun()) SaveSettings();
    KeepOvalReachable();
    const DesktopLayout layout = ScaledDesktopLayout(clockDpi);
    MoveWindow(window, ClockSettings.XLocation, ClockSettings.YLocation, layout.width, layout.height, FALSE);
    balloon = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_BALLOON | TTS_NOPREFIX, 0, 0, 0, 0, window,
                              nullptr, ModuleInstance, nullptr);
    ArmBalloon(window);
    // Onto the desktop before the template's show: a new window is made on
    // top of every other.
    if (HWND desktop = DesktopRoot()) SinkOntoDesktop(window, desktop, 0);
    RefreshClockTexts();
    SetTimer(window, kDesktopTimerId, kDesktopTimerMs, nullptr);
    return FALSE;
}

void AddLine(HDC dc, const LOGFONTA* logFont, TextOrigin origin, const char* text) {
    const LOGFONTA scaled = ScaledFont(logFont);
    GdiObject<HFONT> font(CreateFontIndirectA(&scaled));
    SelectedObject selection(dc, font);
    wchar_t wide[kClockTextSize];
    TextOutW(dc, origin.x, origin.y, wide, WidenClockText(text, wide, kClockTextSize));
}

INT_PTR OnPaint(HWND window) {
    if (ClockSettings.DTConoff != 0) return FALSE;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (moving) {  // the shape follows once the drag has ended
        EndPaint(window, &paint);
        return FALSE;
    }
    // Text adds only its glyph outlines to the path, no cell boxes.
    SetBkMode(dc, TRANSPARENT);
    const DesktopLayout layout = ScaledDesktopLayout(clockDpi);
    BeginPath(dc);
    Ellipse(dc, layout.oval.left, layout.oval.top, layout.oval.right, layout.oval.bottom);
    AddLine(dc, DesktopSmallFont, layout.date, ClockTexts.DateText);
    AddLine(dc, DesktopLargeFont, layout.time, ClockTexts.TimeText);
    AddLine(dc, DesktopSmallFont, layout.ram, ClockTexts.RamText);
    EndPath(dc);
    SetBkMode(dc, OPAQUE);
    // The default ALTERNATE fill keeps the counters of 0, 8 and the like open.
    // The region belongs to the window from here on.
    SetWindowRgn(window, PathToRegion(dc), TRUE);
    EndPaint(window, &paint);
    return FALSE;
}

INT_PTR OnTimer(HWND window) {
    RefreshClockTexts();
    if (moving) return FALSE;
    const POINT centre = {static_cast<LONG>(static_cast<UINT>(GetSystemMetrics(SM_CXSCREEN)) / 2),
                          static_cast<LONG>(static_cast<UINT>(GetSystemMetrics(SM_CYSCREEN)) / 2)};
    HWND desktop = DesktopUnder(centre);
    if (desktop != nullptr) {
        const RECT nothing = {0, 0, 0, 0};
        RedrawWindow(window, &nothing, nullptr, RDW_INTERNALPAINT);
        // Showing a window raises it above every other: the clock is shown
        // in the same step that puts it onto the desktop, and only when hidden.
        if (!IsWindowVisible(window))
            SinkOntoDesktop(window, desktop, SWP_SHOWWINDOW);
        else if (!LiesOnDesktop(window, desktop))
            SinkOntoDesktop(window, desktop, 0);
    } else if (IsWindowVisible(window)) {
        ShowWindow(window, SW_HIDE);
    }
    return FALSE;
}

INT_PTR OnLeftButtonDown(HWND window, LPARAM where) {
    if (!InOval(static_cast<uint32_t>(where), clockDpi)) return FALSE;
    // Dragging by the oval: the system's move loop does the rest.
    SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    // An "Exit" that came during the drag: the move loop may have taken its
    // quit message, which the main loop must still see.
    PassOnQuitAfterNestedLoop();
    return FALSE;
}

INT_PTR OnRightButtonDown(LPARAM where) {
    if (InOval(static_cast<uint32_t>(where), clockDpi))
        PostMessageA(MainWindow, kTrayNotifyMessage, kTrayIconId, WM_RBUTTONUP);
    return FALSE;
}

INT_PTR OnEnterSizeMove() {
    moving = true;
    return FALSE;
}

INT_PTR OnExitSizeMove(HWND window) {
    moving = false;
    if (TeardownHasRun()) return FALSE;  // "Exit" during the drag: nothing more is saved
    RECT position;
    GetWindowRect(window, &position);
    int32_t x = position.left, y = position.top;
    // A drag into a corner can leave only a sliver of the oval on the screen,
    // and the clock could then never be taken hold of again.
    const ClockRect oval = OvalAt(x, y, clockDpi);
    const RECT ovalRect = {oval.left, oval.top, oval.right, oval.bottom};
    const ClockRect work = WorkAreaOf(MonitorFromRect(&ovalRect, MONITOR_DEFAULTTONEAREST));
    if (!OvalReachable(x, y, clockDpi, &work, 1)) {
        BringOvalInto(work, &x, &y, clockDpi);
        SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ClockSettings.XLocation = x;
    ClockSettings.YLocation = y;
    SaveSettings();
    return FALSE;
}

// The screens changed (resolution, a monitor gone) or the taskbar moved.
INT_PTR OnScreensChanged(HWND window) {
    if (moving || TeardownHasRun()) return FALSE;  // the end of the drag applies the same rule
    if (KeepOvalReachable())
        SetWindowPos(window, nullptr, ClockSettings.XLocation, ClockSettings.YLocation, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return FALSE;
}

INT_PTR OnHitTest(HWND window) {
    if (!lookingThrough) return FALSE;
    SetWindowLongPtrA(window, DWLP_MSGRESULT, HTTRANSPARENT);
    return TRUE;
}

INT_PTR OnNotify(HWND window, const NMHDR* header) {
    if (header->code == static_cast<UINT>(TTN_POP)) PostMessageA(window, kRearmBalloon, 0, 0);
    return FALSE;
}

INT_PTR OnRearmBalloon(HWND window) {
    FillToolRecord(window);
    SendMessageA(balloon, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&toolRecord));
    ArmBalloon(window);
    return FALSE;
}

// Per-monitor DPI: the clock was moved to a monitor of another scaling, or
// that monitor's scaling changed. The suggested rectangle keeps it in place.
INT_PTR OnDpiChanged(HWND window, WPARAM dpis, const RECT* suggested) {
    clockDpi = HIWORD(dpis);
    // The size comes from the layout at the new DPI: the suggested one is the
    // old size scaled, which is wrong when the old size already was this DPI's
    // (the clock opened at (0, 0) and moved to its place on this monitor).
    const DesktopLayout layout = ScaledDesktopLayout(clockDpi);
    SetWindowPos(window, nullptr, suggested->left, suggested->top, layout.width, layout.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The balloon's oval moved with the scale.
    OnRearmBalloon(window);
    // A new shape at the new size.
    InvalidateRect(window, nullptr, FALSE);
    return TRUE;
}

INT_PTR OnClose(HWND window) {
    KillTimer(window, kDesktopTimerId);
    DestroyWindow(window);
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK DesktopClockProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(window);
    case WM_NOTIFY: return OnNotify(window, reinterpret_cast<const NMHDR*>(lParam));
    case kRearmBalloon: return OnRearmBalloon(window);
    case WM_PAINT: return OnPaint(window);
    case WM_TIMER: return OnTimer(window);
    case WM_LBUTTONDOWN: return OnLeftButtonDown(window, lParam);
    case WM_RBUTTONDOWN: return OnRightButtonDown(lParam);
    case WM_ENTERSIZEMOVE: return OnEnterSizeMove();
    case WM_EXITSIZEMOVE: return OnExitSizeMove(window);
    case WM_DISPLAYCHANGE: return OnScreensChanged(window);
    case WM_SETTINGCHANGE: return wParam == SPI_SETWORKAREA ? OnScreensChanged(window) : FALSE;
    case WM_NCHITTEST: return OnHitTest(window);
    case WM_WINDOWPOSCHANGING: return OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
    // Alt+F4 on a clock that became active would close it while the menu
    // says it is on; only the menu switches it off.
    case WM_SYSCOMMAND: return (wParam & 0xfff0) == SC_CLOSE ? (SetWindowLongPtrA(window, DWLP_MSGRESULT, 0), TRUE) : FALSE;
    // A click on the clock does not bring it above the windows it lies under.
    case WM_MOUSEACTIVATE: SetWindowLongPtrA(window, DWLP_MSGRESULT, MA_NOACTIVATE); return TRUE;
    case kDpiChangedMessage: return OnDpiChanged(window, wParam, reinterpret_cast<const RECT*>(lParam));
    case WM_CLOSE: return OnClose(window);
    case WM_CTLCOLORDLG: return reinterpret_cast<INT_PTR>(ClockBrush);
    }
    return FALSE;
}

void OpenDesktopClock(HWND owner) {
    DesktopClockWindow =
        CreateDialogParamA(ModuleInstance, "DTCLOCKDIALOG", owner, DesktopClockProc, 0);
}

void CloseDesktopClock() { SendMessageA(DesktopClockWindow, WM_CLOSE, 0, 0); }

void EndDesktopClockDrag() {
    if (moving && IsWindow(DesktopClockWindow)) SendMessageA(DesktopClockWindow, WM_CANCELMODE, 0, 0);
}

void RecreateDesktopClock(HWND owner) {
    CloseDesktopClock();
    OpenDesktopClock(owner);
}
