// A stand-in for the Windows shell's desktop under Wine, which has none:
// the window chain "progman" -> "SHELLDLL_DefView" -> "SysListView32" over the
// whole screen, kept at the bottom of the Z-order. The desktop clock looks for
// this chain to decide whether the desktop is in front.
//
//   desktop_standin            the chain as above
//   desktop_standin --workerw  the layout of Windows 8 and later with, for
//                              example, a wallpaper slideshow: "progman" holds
//                              nothing, and "SHELLDLL_DefView" lies in a
//                              top-level "WorkerW" just above it; another,
//                              empty and hidden "WorkerW" is kept ahead of
//                              it in the Z-order, as the shell keeps one
//
// It runs until its window is closed or the Wine session ends.
#include <initializer_list>

#include "../app/front_win.h"
#include "../app/win.h"

namespace {

constexpr COLORREF kDesktopColour = RGB(58, 110, 165);

HWND progman;
HWND viewHolder;  // "progman" itself, or the "WorkerW" that holds the view
HWND emptyWorker;  // --workerw: the "WorkerW" that holds nothing

// Hands the front on as the clock's own windows do: to previous, the window
// that was active, or else to the highest window above the desktop that the
// user can see and work in; false when there is none.
bool HandOnTheFront(HWND previous) {
    HWND to = FrontToHandOn(previous, progman);
    return to != nullptr && SetForegroundWindow(to);
}

// The screen less Wine's taskbar at the bottom, as the real desktop leaves it.
RECT DesktopRect() {
    RECT r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT taskbar;
    HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
    if (tray != nullptr && IsWindowVisible(tray) && GetWindowRect(tray, &taskbar) && taskbar.top > r.bottom / 2 &&
        taskbar.top < r.bottom)
        r.bottom = taskbar.top;
    return r;
}

// After a change of the screen's size the desktop covers the new screen
// (the taskbar moves onto it a moment after the change's notice, so this
// is checked again on every tick).
void CoverTheScreen() {
    const RECT want = DesktopRect();
    const int width = want.right - want.left, height = want.bottom - want.top;
    for (HWND window : {progman, viewHolder}) {
        RECT now;
        if (window == nullptr || !GetWindowRect(window, &now)) continue;
        if (now.left == want.left && now.top == want.top && now.right == want.right && now.bottom == want.bottom)
            continue;
        SetWindowPos(window, nullptr, want.left, want.top, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        if (HWND defView = FindWindowExA(window, nullptr, "SHELLDLL_DefView", nullptr))
            MoveWindow(defView, 0, 0, width, height, TRUE);
    }
}

LRESULT CALLBACK BottomProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_WINDOWPOSCHANGING: {
        // Stay under every other window, whatever asks otherwise; the
        // "WorkerW" that holds the view lies just above "progman".
        auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
        if (window == progman) {
            // A window stays above its owner: the hidden owner goes to the
            // bottom first, or "the bottom" would be just above wherever
            // the owner lies, over other programs' windows.
            if ((position->flags & SWP_NOZORDER) == 0)
                SetWindowPos(GetWindow(window, GW_OWNER), HWND_BOTTOM, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
            position->hwndInsertAfter = HWND_BOTTOM;
        } else if (window == viewHolder) {
            HWND above = GetWindow(progman, GW_HWNDPREV);
            if (above == window || above == nullptr)
                position->flags |= SWP_NOZORDER;
            else
                position->hwndInsertAfter = above;
        }
        return 0;
    }
    // Wine's X11 driver raises the X window of whatever takes the keyboard
    // focus above every other (it restacks the X window before it hands it
    // the focus), while Wine's own Z-order keeps the desktop at the bottom:
    // the list view, which takes the focus when it is clicked, left the
    // desktop covering every window on the screen though beneath them all in
    // Wine's order. The click goes no further than here; the desktop has no
    // icons to select.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATEANDEAT;
    // Made active without a click (the window in front hid or closed and
    // the system chose the desktop next): the front goes on to a window
    // before the desktop takes the keyboard focus, which under Wine would
    // raise it over every window on the screen.
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && HandOnTheFront(reinterpret_cast<HWND>(lParam))) return 0;
        break;
    case WM_DISPLAYCHANGE: CoverTheScreen(); break;
    case WM_DESTROY:
        if (window == progman) PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The shell keeps the desktop beneath every window, whatever happens to the
// Z-order around it (an owner brought forward with its owned windows can
// leave another program's window under the desktop here): a shown window
// found below it sends the desktop back to the bottom.
constexpr UINT_PTR kBottomTimer = 1;
constexpr UINT kBottomCheckMs = 100;

// The shell keeps an empty "WorkerW" ahead of the one with the view, and so
// the first "WorkerW" a search meets is never the one it looks for. Windows
// that come and go around the desktop reorder it here: it goes back just
// above the view's holder. Hidden, it changes nothing anyone sees.
void KeepTheEmptyWorkerWAhead() {
    if (emptyWorker == nullptr || FindWindowExA(nullptr, nullptr, "WorkerW", nullptr) == emptyWorker) return;
    HWND above = GetWindow(viewHolder, GW_HWNDPREV);
    SetWindowPos(emptyWorker, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void CALLBACK KeepAtTheBottom(HWND, UINT, UINT_PTR, DWORD) {
    CoverTheScreen();
    KeepTheEmptyWorkerWAhead();
    for (HWND w = GetWindow(progman, GW_HWNDNEXT); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == viewHolder || !IsWindowVisible(w)) continue;
        SetWindowPos(progman, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (viewHolder != progman)
            SetWindowPos(viewHolder, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
}

LRESULT CALLBACK DefViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) {
        HWND list = FindWindowExA(window, nullptr, WC_LISTVIEWA, nullptr);
        MoveWindow(list, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void Register(const char* name, WNDPROC procedure, HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    const bool workerW = lstrcmpA(commandLine, "--workerw") == 0;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    Register("Progman", BottomProc, instance);
    Register("WorkerW", BottomProc, instance);
    Register("SHELLDLL_DefView", DefViewProc, instance);
    const RECT desktop = DesktopRect();
    const int width = desktop.right, height = desktop.bottom;
    // Owned by a hidden window, so that no taskbar button shows for it.
    HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    progman = CreateWindowExA(WS_EX_TOOLWINDOW, "Progman", "Program Manager", WS_POPUP | WS_CLIPCHILDREN, 0, 0,
                              width, height, owner, nullptr, instance, nullptr);
    viewHolder = progman;
    if (workerW)
        viewHolder = CreateWindowExA(WS_EX_TOOLWINDOW, "WorkerW", "", WS_POPUP | WS_CLIPCHILDREN, 0, 0, width,
                                     height, owner, nullptr, instance, nullptr);
    HWND defView = CreateWindowExA(0, "SHELLDLL_DefView", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                   width, height, viewHolder, nullptr, instance, nullptr);
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "FolderView", WS_CHILD | WS_VISIBLE | LVS_ICON, 0, 0, width,
                                height, defView, nullptr, instance, nullptr);
    SendMessageA(list, LVM_SETBKCOLOR, 0, kDesktopColour);
    SetWindowPos(progman, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (workerW) {
        SetWindowPos(viewHolder, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // Hidden and made last, so on top of the Z-order: the lookup must go past it.
        emptyWorker =
            CreateWindowExA(WS_EX_TOOLWINDOW, "WorkerW", "", WS_POPUP, 0, 0, 0, 0, owner, nullptr, instance, nullptr);
    }
    SetTimer(nullptr, kBottomTimer, kBottomCheckMs, KeepAtTheBottom);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
