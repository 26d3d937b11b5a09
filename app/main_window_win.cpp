// The hidden main window: owner of the tray icon, the timers and the clock faces.
#include "app_win.h"
#include "clock_texts_win.h"
#include "settings.h"
#include "settings_win.h"
#include "system_dlls_win.h"
#include "tray_retry.h"
#include "tray_win.h"
#include "../titlebar/caption_win.h"
#include "../titlebar/title_text_win.h"
#include "../speech/announcer_win.h"
#include "../desktop/desktop_clock_win.h"

NOTIFYICONDATAA TrayIconRecord;

namespace {

constexpr char kFontMessage[] =
    "CDL Veda font files DTFont1.fnt or DTFont2.fnt not found.\n\rThis program will use the system default font.";

// Explorer broadcasts this when it (re)starts; every tray icon must be added again.
UINT taskbarCreatedMessage;


void TickFromSettings() {
    if (ClockSettings.SpeakTime == 1)
        SetTick(kCmdSpeakMale, true);
    else if (ClockSettings.SpeakTime == 2)
        SetTick(kCmdSpeakFemale, true);
    if (ClockSettings.AutoRun != 0) SetTick(kCmdAutoStart, true);
    if (ClockSettings.Transparent != 0) SetTick(kCmdTransparency, true);
    if (ClockSettings.WinType != 0) SetTick(kCmdClassicMode, true);
    SelectCaptionFont(ClockSettings.WinType != 0);
    if (ClockSettings.CDLonoff != 0) SetTick(kCmdTitlebarClockOff, true);
    if (ClockSettings.Dswitch != 0) SetTick(kCmdDateOff, true);
    if (ClockSettings.Rswitch != 0) SetTick(kCmdRamOff, true);
    if (ClockSettings.VistaAero != 0) SetTick(kCmdAeroGlass, true);
}

LRESULT OnCreate(HWND window) {
    // Recorded before the font message's loop, in which "Exit" can already
    // arrive from another program (the uninstaller closes a running clock).
    MainWindow = window;
    SetTornDown(false);
    LoadSettings();
    BuildTrayMenu();
    const bool digital = ClockSettings.FontUsed == 0;
    SetTick(digital ? kCmdDigitalFont : kCmdStandardFont, true);
    // Until this box is dismissed there is no tray icon and no timer.
    if (!SelectDesktopFontSet(digital ? 0 : 1)) MessageBoxA(window, kFontMessage, kProgramTitle, MB_OK);
    if (TeardownHasRun()) return 0;  // the quit message is waiting in the queue
    TickFromSettings();
    ClockBrush = CreateSolidBrush(static_cast<COLORREF>(ClockSettings.TextColor));
    if (ClockSettings.DTConoff != 0) {
        SetTick(kCmdDesktopClockOff, true);
    } else {
        OpenDesktopClock(window);
        // Shown without taking the focus: it lies on the desktop.
        ShowWindow(DesktopClockWindow, SW_SHOWNA);
    }
    SendMessageA(window, WM_SIZE, SIZE_MINIMIZED, 0);
    SetTimer(window, kAnnouncerTimerId, kAnnouncerTimerMs, AnnouncerTimerProc);
    SetTimer(window, kDisplayTimerId, kDisplayTimerMs, nullptr);
    return 0;
}

// The tray shows small icons: loaded at the system's small-icon size rather
// than left to the shell to shrink from 32 x 32 (or, at high DPI, to stretch).
// Loaded once; every re-add of the icon uses the same handle.
HICON TrayIcon() {
    static const HICON icon = static_cast<HICON>(LoadImageA(ModuleInstance, MAKEINTRESOURCEA(kIconResource), IMAGE_ICON,
                                                            GetSystemMetrics(SM_CXSMICON),
                                                            GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    return icon;
}

// Retries of an add that failed; timer 4, with a procedure of its own, so
// that its ticks never reach the window procedure as display ticks.
constexpr UINT_PTR kTrayRetryTimerId = 4;
TrayRetry trayRetry;

void StopTrayRetry() {
    trayRetry.Added();
    KillTimer(MainWindow, kTrayRetryTimerId);
}

void CALLBACK TrayRetryProc(HWND, UINT, UINT_PTR, DWORD) {
    if (TeardownHasRun() || !trayRetry.TryAgain(GetTickCount())) {
        KillTimer(MainWindow, kTrayRetryTimerId);
        return;
    }
    // An add that ran out of time may have gone through after all: then
    // the icon is there, and only a change of it succeeds.
    if (NotifyIcon(NIM_MODIFY, &TrayIconRecord) || NotifyIcon(NIM_ADD, &TrayIconRecord)) StopTrayRetry();
}

void AddTrayIcon(HWND window) {
    TrayIconRecord = {};
    TrayIconRecord.cbSize = NOTIFYICONDATAA_V1_SIZE;  // the 88-byte original record
    TrayIconRecord.hWnd = window;
    TrayIconRecord.uID = kTrayIconId;
    TrayIconRecord.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    TrayIconRecord.uCallbackMessage = kTrayNotifyMessage;
    TrayIconRecord.hIcon = TrayIcon();
    lstrcpyA(TrayIconRecord.szTip, kProgramTitle);
    ShowWindow(window, SW_HIDE);
    if (NotifyIcon(NIM_ADD, &TrayIconRecord)) return;
    trayRetry.Failed(GetTickCount());
    SetTimer(window, kTrayRetryTimerId, kTrayRetryPeriodMs, TrayRetryProc);
}

LRESULT OnSize(HWND window, WPARAM sizeType) {
    if (sizeType == SIZE_MINIMIZED) AddTrayIcon(window);
    return 0;
}

LRESULT OnTimer() {
    GiveFrontBack();
    RefreshClockTexts();
    if (ClockSettings.VistaAero != 0)
        SetTitleClock();
    else
        DrawCaptionClock(MainWindow);
    return 0;
}

// Set by the program's own message loop (the tests run the main window in
// loops of their own, which must go on after an "Exit").
bool endsTheProcess;

// A nested loop that takes the quit message of an "Exit" and goes on (a
// dialog being dragged by its caption, for one) would leave the program
// running without its icon. A second after the teardown the process ends,
// whatever loop it is in.
constexpr UINT kExitGraceMs = 1000;
void CALLBACK EndAfterGrace(HWND, UINT, UINT_PTR, DWORD) { ExitProcess(0); }

LRESULT OnDestroy(HWND window) {
    // It runs once, however often WM_DESTROY arrives.
    if (TeardownHasRun()) return 0;
    SetTornDown(true);
    UnloadDesktopFont();
    DeleteObject(ClockBrush);
    KillTimer(window, kDisplayTimerId);
    KillTimer(window, kAnnouncerTimerId);
    KillTimer(window, kTrayRetryTimerId);  // no icon comes back after "Exit"
    GiveBackTitles();
    PostQuitMessage(0);
    if (endsTheProcess) SetTimer(nullptr, 0, kExitGraceMs, EndAfterGrace);
    return 0;
}

// The session ends, and the process with it, without an "Exit": the clock
// comes out of the titles now, and no later tick writes it into one again.
LRESULT OnEndSession(HWND window, WPARAM ending) {
    if (ending == 0) return 0;
    KillTimer(window, kDisplayTimerId);
    GiveBackTitles();
    return 0;
}

}  // namespace



LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(window);
    case WM_DESTROY: return OnDestroy(window);
    case WM_SIZE: return OnSize(window, wParam);
    case WM_TIMER: return OnTimer();
    case WM_ENDSESSION: return OnEndSession(window, wParam);
    case WM_COMMAND: RunMenuCommand(wParam, lParam); return 0;
    case kTrayNotifyMessage: OnTrayNotify(wParam, lParam); return 0;
    }
    if (message == taskbarCreatedMessage && taskbarCreatedMessage != 0 && TrayIconRecord.cbSize != 0) {
        NotifyIcon(NIM_ADD, &TrayIconRecord);
        StopTrayRetry();  // the shell is there now, and has the icon
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND StartCaldrinVeda() {
    if (FindWindowA(kMainClassName, nullptr) != nullptr) return nullptr;
    ModuleInstance = GetModuleHandleA(nullptr);
    InitDateControls();
    taskbarCreatedMessage = RegisterWindowMessageA("TaskbarCreated");

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_BYTEALIGNWINDOW | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = ModuleInstance;
    windowClass.hIcon = ProgramIcon();
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kMainClassName;
    windowClass.hIconSm = ProgramIcon();
    RegisterClassExA(&windowClass);

    MainWindow = CreateWindowExA(WS_EX_TRANSPARENT, kMainClassName, kProgramTitle, WS_POPUP, 0, 0, 0, 0,
                                 nullptr, nullptr, ModuleInstance, nullptr);
    return MainWindow;
}

int RunCaldrinVeda() {
    endsTheProcess = true;
    if (StartCaldrinVeda() == nullptr) return 0;
    MSG message = {};
    // The teardown ends the loop too: its quit message may have been taken
    // by a nested loop that the dispatch just returned from.
    while (!TeardownHasRun() && GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    ExitProcess(TeardownHasRun() ? 0 : static_cast<UINT>(message.wParam));
}
