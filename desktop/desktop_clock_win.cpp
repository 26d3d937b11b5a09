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
    toolRecord.uFlags = TTF_SUBCLASS;
    toolRecord.hwnd = window;
    toolRecord.uId = kToolId;
    const ClockRect oval = ScaledDesktopLayout(clockDpi).oval;
    toolRecord.rect = {oval.left, oval.top, oval.right, oval.bottom};
    toolRecord.lpszText = const_cast<char*>(kHelpText);
}

void ArmBalloon(HWND window) {
    SetWindowPos(balloon, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    FillToolRecord(window);
    SendMessageA(balloon, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&toolRecord));
    SendMessageA(balloon, TTM_SETMAXTIPWIDTH, 0, ScaleToDpi(kTipWidth, clockDpi));
}

// After a monitor was unplugged or the resolution lowered, the saved position
// may lie on no screen at all, where the clock can not even be dragged back:
// it then opens where a first run puts it. Any position that shows at least
// partly stays, negative ones too (a monitor left of the primary one).
void PlaceOnAScreen() {
    const ClockRect at = ClockRectAt(ClockSettings.XLocation, ClockSettings.YLocation, clockDpi);
    const RECT opening = {at.left, at.top, at.right, at.bottom};
    if (MonitorFromRect(&opening, MONITOR_DEFAULTTONULL) != nullptr) return;
    const ClockSettingsRecord initial = InitialSettings();
    ClockSettings.XLocation = initial.XLocation;
    ClockSettings.YLocation = initial.YLocation;
    clockDpi = OpeningDpi();  // the primary monitor's, where a first run goes
    FirstPlacement(static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN)), &ClockSettings.XLocation, clockDpi);
    SaveSettings();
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
    if (ClockSettings.XLocation == 0 &&
        FirstPlacement(static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN)), &ClockSettings.XLocation, clockDpi))
        SaveSettings();
    PlaceOnAScreen();
    const DesktopLayout layout = ScaledDesktopLayout(clockDpi);
    MoveWindow(window, ClockSettings.XLocation, ClockSettings.YLocation, layout.width, layout.height, FALSE);
    balloon = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_BALLOON | TTS_NOPREFIX, 0, 0, 0, 0, window,
                              nullptr, ModuleInstance, nullptr);
    ArmBalloon(window);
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

bool IsDesktopUnder(const POINT& centre, const char* viewClass) {
    HWND view = DesktopView(viewClass);
    return view != nullptr && WindowFromPoint(centre) == view;
}

INT_PTR OnTimer(HWND window) {
    RefreshClockTexts();
    const POINT centre = {static_cast<LONG>(static_cast<UINT>(GetSystemMetrics(SM_CXSCREEN)) / 2),
                          static_cast<LONG>(static_cast<UINT>(GetSystemMetrics(SM_CYSCREEN)) / 2)};
    if (IsDesktopUnder(centre, "SysListView32") || IsDesktopUnder(centre, "Internet Explorer_Server")) {
        const RECT nothing = {0, 0, 0, 0};
        RedrawWindow(window, &nothing, nullptr, RDW_INTERNALPAINT);
        ShowWindow(window, SW_SHOWNA);
    } else {
        ShowWindow(window, SW_HIDE);
    }
    return FALSE;
}

INT_PTR OnLeftButtonDown(HWND window, LPARAM where) {
    // Dragging by the oval: the system's move loop does the rest.
    if (InOval(static_cast<uint32_t>(where), clockDpi)) SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    return FALSE;
}

INT_PTR OnRightButtonDown(LPARAM where) {
    if (InOval(static_cast<uint32_t>(where), clockDpi))
        PostMessageA(MainWindow, kTrayNotifyMessage, kTrayIconId, WM_RBUTTONUP);
    return FALSE;
}

INT_PTR OnExitSizeMove(HWND window) {
    RECT position;
    GetWindowRect(window, &position);
    ClockSettings.XLocation = position.left;
    ClockSettings.YLocation = position.top;
    SaveSettings();
    return FALSE;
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
    case WM_EXITSIZEMOVE: return OnExitSizeMove(window);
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

void RecreateDesktopClock(HWND owner) {
    CloseDesktopClock();
    OpenDesktopClock(owner);
}
