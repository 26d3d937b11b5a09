// A stand-in for the Windows shell's desktop under Wine, which has none:
// the window chain "progman" -> "SHELLDLL_DefView" -> "SysListView32" over the
// whole screen, kept at the bottom of the Z-order. The desktop clock looks for
// exactly this chain to decide whether the desktop is in front.
//
// It runs until its window is closed or the Wine session ends.
#include "../app/win.h"

namespace {

constexpr COLORREF kDesktopColour = RGB(58, 110, 165);

LRESULT CALLBACK ProgmanProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_WINDOWPOSCHANGING:
        // Stay under every other window, whatever asks otherwise.
        reinterpret_cast<WINDOWPOS*>(lParam)->hwndInsertAfter = HWND_BOTTOM;
        return 0;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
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

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    Register("Progman", ProgmanProc, instance);
    Register("SHELLDLL_DefView", DefViewProc, instance);
    const int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    // Leave Wine's taskbar uncovered, as the real desktop does.
    RECT taskbar;
    HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
    if (tray != nullptr && GetWindowRect(tray, &taskbar) && taskbar.top > height / 2) height = taskbar.top;
    // Owned by a hidden window, so that no taskbar button shows for it.
    HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    HWND progman = CreateWindowExA(WS_EX_TOOLWINDOW, "Progman", "Program Manager", WS_POPUP | WS_CLIPCHILDREN, 0,
                                   0, width, height, owner, nullptr, instance, nullptr);
    HWND defView = CreateWindowExA(0, "SHELLDLL_DefView", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                   width, height, progman, nullptr, instance, nullptr);
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "FolderView", WS_CHILD | WS_VISIBLE | LVS_ICON, 0, 0, width,
                                height, defView, nullptr, instance, nullptr);
    SendMessageA(list, LVM_SETBKCOLOR, 0, kDesktopColour);
    SetWindowPos(progman, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
