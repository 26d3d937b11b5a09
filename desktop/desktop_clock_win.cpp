// The desktop clock: a frameless dialog whose shape is the outline of its
// three text lines and a small oval, filled with the clock colour.
#include "desktop_clock_win.h"

#include "desktop_layout.h"
#include "desktop_placement_win.h"
#include "../app/clock_texts.h"
#include "../app/clock_texts_win.h"
#include "../app/dpi_win.h"
#include "../app/front_win.h"
#include "../app/gdi.h"
#include "../app/program_win.h"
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
// The clock is shown at its saved place once the system's move loop has
// returned: Wine's loop moves the window after WM_EXITSIZEMOVE itself.
constexpr UINT kShowAtPlace = WM_APP + 2;

using SetLayeredAttributes = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

HWND balloon;
TOOLINFOA toolRecord;
SetLayeredAttributes setLayeredAttributes;
// The DPI of the clock's monitor; every size of the clock is scaled to it.
UINT clockDpi = USER_DEFAULT_SCREEN_DPI;
// Between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE the system's move loop owns
// the window: hiding or re-shaping it then can leave the drag without an end.
bool moving;
// Where the clock lay when the move loop began.
POINT dragStart;
bool dragStarted;
// While the oval's own move loop runs: its end is read once the loop has
// returned, not at WM_EXITSIZEMOVE. Without "Show window contents while
// dragging" (usual over Remote Desktop) the loop moves the window only after
// WM_EXITSIZEMOVE, so the window there still lies where the drag began.
bool inOwnMoveLoop;
// The work areas that the clock was last placed by. The screens as they end
// up after a change are not always what the notices of the change find:
// under Wine the work area follows the taskbar, which moves onto a new
// screen only after the change's notice, and no notice tells of that. Each
// tick compares the work areas with these and places the clock again when
// they differ.
ClockRect seenAreas[kMaxMonitors];
size_t seenCount;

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

// Every change of the clock's place in the Z-order other than its own
// sinking onto the desktop (a show, an activation, the window manager
// bringing its owner's windows forward) leaves it where it lies, and none
// makes it active.
INT_PTR OnWindowPosChanging(WINDOWPOS* position) {
    if (!SinkingOntoDesktop()) position->flags |= SWP_NOZORDER | SWP_NOACTIVATE;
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
    dragStarted = false;
    inOwnMoveLoop = false;
    if (ClockSettings.XLocation == 0) PlaceFirstRun(clockDpi);
    POINT place = {ClockSettings.XLocation, ClockSettings.YLocation};
    seenCount = CurrentWorkAreas(seenAreas, kMaxMonitors);
    PlaceOnScreens(seenAreas, seenCount, clockDpi, &place);
    const DesktopLayout layout = ScaledDesktopLayout(clockDpi);
    MoveWindow(window, place.x, place.y, layout.width, layout.height, FALSE);
    balloon = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_BALLOON | TTS_NOPREFIX, 0, 0, 0, 0, window,
                              nullptr, ModuleInstance, nullptr);
    ArmBalloon(window);
    // Onto the desktop before the template's show: a new window is made on
    // top of every other.
    if (HWND desktop = DesktopRoot()) KeepOnDesktop(window, desktop);
    RefreshClockTexts();
    SetTimer(window, kDesktopTimerId, kDesktopTimerMs, nullptr);
    return FALSE;
}

void AddLine(HDC dc, const LOGFONTA* logFont, TextOrigin origin, const char* text) {
    const LOGFONTA scaled = ScaledFont(logFont);
    SelectedGdiObject<HFONT> font(dc, CreateFontIndirectA(&scaled));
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

void FollowTheScreens(HWND window);
void EndOfDrag(HWND window);

INT_PTR OnTimer(HWND window) {
    RefreshClockTexts();
    if (moving) return FALSE;
    FollowTheScreens(window);
    const POINT centre = {static_cast<LONG>(static_cast<UINT>(GetSystemMetrics(SM_CXSCREEN)) / 2),
                          static_cast<LONG>(static_cast<UINT>(GetSystemMetrics(SM_CYSCREEN)) / 2)};
    HWND desktop = DesktopUnder(centre);
    if (desktop != nullptr) {
        const RECT nothing = {0, 0, 0, 0};
        RedrawWindow(window, &nothing, nullptr, RDW_INTERNALPAINT);
        // Showing a window raises it above every other: the clock is shown
        // in the same step that puts it onto the desktop, and only when hidden.
        KeepOnDesktop(window, desktop, !IsWindowVisible(window));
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

// The drag by the oval: what the system's default handling of the caption
// click does, less the activation. That handling makes the window active
// before it runs the move loop (Windows and Wine alike), and the clock
// would then lie over the user's windows (Wine's X11 driver raises the X
// window of whatever takes the keyboard focus) and take their keys. The
// move loop runs from the click's position, as it would from the caption.
INT_PTR OnCaptionButtonDown(HWND window, WPARAM hit) {
    if (hit != HTCAPTION) return FALSE;
    const DWORD at = GetMessagePos();
    inOwnMoveLoop = true;
    SendMessageA(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, static_cast<LPARAM>(at));
    inOwnMoveLoop = false;
    // "Exit" during the drag has closed the clock: nothing more is saved.
    if (TeardownHasRun() || !IsWindow(window)) return TRUE;
    EndOfDrag(window);
    SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
    return TRUE;
}

// Made active without being asked (the window in front closed and the
// system chose the clock next): the front goes on to the user's window
// before the clock takes the keyboard focus.
INT_PTR OnActivate(HWND window, WPARAM state, HWND previous) {
    if (LOWORD(state) == WA_INACTIVE) return FALSE;
    HWND to = FrontToHandOn(previous, DesktopRoot());
    if (to == nullptr) return FALSE;
    SetForegroundWindow(to);
    // Handled: the dialog's default handling would give the clock the focus,
    // and with it the activation, again.
    SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
    return TRUE;
}

INT_PTR OnRightButtonDown(LPARAM where) {
    if (InOval(static_cast<uint32_t>(where), clockDpi))
        PostMessageA(MainWindow, kTrayNotifyMessage, kTrayIconId, WM_RBUTTONUP);
    return FALSE;
}

INT_PTR OnEnterSizeMove(HWND window) {
    moving = true;
    RECT position;
    GetWindowRect(window, &position);
    dragStart = {position.left, position.top};
    dragStarted = true;
    return FALSE;
}

// A drag has ended and the window lies where the user dropped it.
void EndOfDrag(HWND window) {
    RECT position;
    GetWindowRect(window, &position);
    // The move loop starts at the click itself: a click on the oval that
    // moved nothing is no new place, and on a smaller screen the clock may
    // lie where it is shown, not where the user put it.
    const bool clicked = dragStarted && position.left == dragStart.x && position.top == dragStart.y;
    dragStarted = false;
    if (!clicked) {
        // A drag into a corner can leave only a sliver of the oval on the
        // screen, and the clock could then never be taken hold of again.
        const POINT kept = KeptOnScreenAfterDrag({position.left, position.top}, clockDpi);
        ClockSettings.XLocation = kept.x;
        ClockSettings.YLocation = kept.y;
        SaveSettings();
    }
    // Shown where the saved place puts it, once the move loop is over.
    seenCount = CurrentWorkAreas(seenAreas, kMaxMonitors);
    PostMessageA(window, kShowAtPlace, 0, 0);
}

INT_PTR OnExitSizeMove(HWND window) {
    moving = false;
    if (TeardownHasRun()) return FALSE;  // "Exit" during the drag: nothing more is saved
    // A move loop the oval did not start ends here, as the system places it.
    if (!inOwnMoveLoop) EndOfDrag(window);
    return FALSE;
}

// Shows the clock where the saved place puts it on the work areas given,
// and remembers them.
void ShowAtPlaceOn(HWND window, const ClockRect* areas, size_t count) {
    if (areas != seenAreas) {
        for (size_t i = 0; i < count; ++i) seenAreas[i] = areas[i];
        seenCount = count;
    }
    POINT place;
    if (!PlaceOnScreens(seenAreas, seenCount, clockDpi, &place)) return;
    RECT now;
    GetWindowRect(window, &now);
    if (place.x != now.left || place.y != now.top)
        SetWindowPos(window, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The screens changed (resolution, a monitor gone or back) or the taskbar
// moved: the clock shows at its saved place if it can, else wholly on the
// nearest work area, and the saved place stays the user's.
INT_PTR OnScreensChanged(HWND window) {
    if (moving || TeardownHasRun()) return FALSE;  // the end of the drag applies its own rule
    ClockRect areas[kMaxMonitors];
    ShowAtPlaceOn(window, areas, CurrentWorkAreas(areas, kMaxMonitors));
    return FALSE;
}

// On a tick: only when the work areas differ from those last placed by.
void FollowTheScreens(HWND window) {
    ClockRect areas[kMaxMonitors];
    const size_t count = CurrentWorkAreas(areas, kMaxMonitors);
    bool same = count == seenCount;
    for (size_t i = 0; same && i < count; ++i)
        same = areas[i].left == seenAreas[i].left && areas[i].top == seenAreas[i].top &&
               areas[i].right == seenAreas[i].right && areas[i].bottom == seenAreas[i].bottom;
    if (!same) ShowAtPlaceOn(window, areas, count);
}

INT_PTR OnShowAtPlace(HWND window) {
    if (!moving && !TeardownHasRun()) ShowAtPlaceOn(window, seenAreas, seenCount);
    return FALSE;
}

INT_PTR OnHitTest(HWND window) {
    if (!LookingThroughTheClock()) return FALSE;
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
    case kShowAtPlace: return OnShowAtPlace(window);
    case WM_PAINT: return OnPaint(window);
    case WM_TIMER: return OnTimer(window);
    case WM_LBUTTONDOWN: return OnLeftButtonDown(window, lParam);
    case WM_NCLBUTTONDOWN: return OnCaptionButtonDown(window, wParam);
    case WM_ACTIVATE: return OnActivate(window, wParam, reinterpret_cast<HWND>(lParam));
    case WM_RBUTTONDOWN: return OnRightButtonDown(lParam);
    case WM_ENTERSIZEMOVE: return OnEnterSizeMove(window);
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
