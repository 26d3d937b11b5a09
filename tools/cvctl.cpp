// A small remote control for a running Caldrin Veda, used by tools/run to
// show every face of the clock. It does only what any other program can:
// find the main window and post it what the tray menu would send.
//
//   cvctl command ID        a menu command (1001..1019), as if chosen
//   cvctl menu              open the tray menu at the mouse cursor
//   cvctl sample TITLE      show an ordinary window titled TITLE until killed
//   cvctl wait              wait until the clock's main window exists
//   cvctl running           whether the clock's main window exists now
#include <cstdlib>
#include <cstring>

#include "../app/win.h"

namespace {

HWND MainWindowOfClock(DWORD timeoutMs) {
    for (DWORD waited = 0;; waited += 100) {
        HWND window = FindWindowA("DTClockClass", nullptr);
        if (window != nullptr || waited >= timeoutMs) return window;
        Sleep(100);
    }
}

LRESULT CALLBACK SampleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) MoveWindow(GetWindow(window, GW_CHILD), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

int ShowSample(const char* title) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA sample = {};
    sample.lpfnWndProc = SampleProc;
    sample.hInstance = instance;
    sample.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    sample.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    sample.lpszClassName = "CaldrinVedaSample";
    RegisterClassA(&sample);
    // Placed clear of the screen's centre and of the desktop clock, so that
    // both clocks show; at a higher DPI on a screen as much larger.
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const auto px = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
    HWND window = CreateWindowExA(WS_EX_WINDOWEDGE, "CaldrinVedaSample", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  px(20), px(60), px(600), px(220), nullptr, nullptr, instance, nullptr);
    CreateWindowExA(0, "EDIT", "An ordinary window: its caption carries the clock.",
                    WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, px(600), px(220), window, nullptr, instance, nullptr);
    SetForegroundWindow(window);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "sample") == 0) return ShowSample(argv[2]);
    if (argc >= 2 && std::strcmp(argv[1], "running") == 0) return MainWindowOfClock(0) != nullptr ? 0 : 1;
    HWND clock = MainWindowOfClock(argc >= 2 && std::strcmp(argv[1], "wait") == 0 ? 20000 : 3000);
    if (clock == nullptr) return 1;
    if (argc >= 3 && std::strcmp(argv[1], "command") == 0)
        return PostMessageA(clock, WM_COMMAND, static_cast<WPARAM>(std::atoi(argv[2])), 0) ? 0 : 1;
    if (argc >= 2 && std::strcmp(argv[1], "menu") == 0)
        return PostMessageA(clock, WM_USER + 5, 1000, WM_RBUTTONUP) ? 0 : 1;
    return argc >= 2 && std::strcmp(argv[1], "wait") == 0 ? 0 : 2;
}
