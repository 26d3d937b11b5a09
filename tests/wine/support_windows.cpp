// Windows the tests open and read: a plain test window, a program's window as
// other programs make it (on a thread of its own, which can hang), a stand-in
// for the main window that records tray notifications, this thread's windows,
// a window's Unicode title, the pixels of a window and of the screen, and
// the desktop clock's shape built independently of the clock.
#include "support.h"

#include <vector>

#include "app/app_win.h"
#include "desktop/desktop_clock_win.h"

namespace {
LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

HWND CreateTestWindow(const char* title, DWORD style, DWORD exStyle, int x, int y, int width, int height) {
    // The class is registered once per process and reused by every later test window.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        // COLOR_WINDOW + 1 is how a system colour is named as a class brush.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = "CaldrinVedaTestWindow";
        RegisterClassA(&windowClass);
        registered = true;
    }
    HWND window = CreateWindowExA(exStyle, "CaldrinVedaTestWindow", title, style, x, y, width, height, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    UpdateWindow(window);
    // 100 ms of messages let the window paint and take activation before the caller looks at it.
    PumpMessages(100);
    return window;
}

namespace {
BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}
}  // namespace

int CountThreadWindows() {
    int count = 0;
    // Only top-level windows of the calling thread are enumerated, so children are not counted.
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

namespace {
// One pointer is shared by every recorder window; the last CreateTrayRecorder call decides which
// vector receives.
std::vector<MSG>* trayRecord;

LRESULT CALLBACK TrayRecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only kTrayNotifyMessage is recorded, with the window that received it; every message still
    // goes on to DefWindowProcA.
    if (message == kTrayNotifyMessage && trayRecord != nullptr) trayRecord->push_back({window, message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

HWND CreateTrayRecorder(std::vector<MSG>* into) {
    trayRecord = into;
    into->clear();
    WNDCLASSA recorder = {};
    recorder.lpfnWndProc = TrayRecorderProc;
    recorder.hInstance = GetModuleHandleA(nullptr);
    recorder.lpszClassName = "MainWindowRecorder";
    RegisterClassA(&recorder);  // fails harmlessly after the first time
    // The popup has no size and is never shown: it receives posts and puts nothing on the screen.
    return CreateWindowExA(0, recorder.lpszClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           recorder.hInstance, nullptr);
}

std::vector<COLORREF> Pixels(HWND window, const RECT& r) {
    std::vector<COLORREF> pixels;
    // The window DC puts 0,0 at the window's outer corner, caption and frame included.
    HDC dc = GetWindowDC(window);
    // The pixel at x,y sits at index (y - r.top) * (r.right - r.left) + (x - r.left): for r = {10,
    // 20, 14, 22} that gives 8 pixels, and 12,21 is at index 6.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(window, dc);
    return pixels;
}

// thread_ is declared after the atomics, so they are set before Run starts. The constructor then
// waits until Run publishes window_, which happens only after the window is shown.
WindowThread::WindowThread(const std::wstring& title, const RECT& place)
    : thread_([this, title, place] { Run(title, place); }) {
    while (window_ == nullptr) Sleep(5);
    PumpMessages(100);
}

WindowThread::~WindowThread() {
    // Run sees stop_ within about 5 ms and destroys the window on its own thread, the one that
    // made it.
    stop_ = true;
    thread_.join();
}

// Hang returns only once the thread has started to sleep, so the caller's next message meets a
// hung window.
void WindowThread::Hang(DWORD ms) {
    hangMs_ = ms;
    while (!hanging_) Sleep(1);
}

void WindowThread::Run(const std::wstring& title, const RECT& place) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"CaldrinVedaUnicodeTestWindow";
    RegisterClassW(&windowClass);  // fails harmlessly for every window after the first
    HWND window = CreateWindowExW(WS_EX_WINDOWEDGE, windowClass.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
                                  place.left, place.top, place.right - place.left, place.bottom - place.top,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    UpdateWindow(window);
    window_ = window;
    while (!stop_) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // exchange takes the request and clears it, so each Hang gives one sleep.
        if (const DWORD hang = hangMs_.exchange(0)) {
            hanging_ = true;
            Sleep(hang);
            hanging_ = false;
        }
        // Waits up to 5 ms for new input, so the loop neither spins nor misses stop_ for long.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    DestroyWindow(window);
}

std::wstring WideTitle(HWND window) {
    wchar_t buffer[4096] = {};
    // Titles longer than 4095 characters are cut short.
    GetWindowTextW(window, buffer, 4096);
    return buffer;
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
}

HRGN ExpectedClockRegion(const char* date, const char* time, const char* ram, int set, int fillMode) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    SetBkMode(dc, TRANSPARENT);
    // fillMode decides how overlapping outlines, such as a glyph's hole inside its outline, fill
    // when the path becomes a region.
    SetPolyFillMode(dc, fillMode);
    // What is drawn between BeginPath and EndPath becomes outlines in the path, not pixels.
    BeginPath(dc);
    Ellipse(dc, 315, 146, 335, 158);
    // The date and RAM lines use the set's small font and the time its large one, at fixed places.
    const DesktopFontSet& fonts = kDesktopFontSets[set];
    const struct {
        const LOGFONTA* font;
        int x, y;
        const char* text;
    } lines[] = {{&fonts.small, 3, 0, date}, {&fonts.large, 0, 43, time}, {&fonts.small, 3, 111, ram}};
    for (const auto& line : lines) {
        HFONT font = CreateFontIndirectA(line.font);
        HGDIOBJ previous = SelectObject(dc, font);
        TextOutA(dc, line.x, line.y, line.text, lstrlenA(line.text));
        SelectObject(dc, previous);
        DeleteObject(font);
    }
    EndPath(dc);
    // The caller owns the region and deletes it.
    HRGN region = PathToRegion(dc);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return region;
}

ScreenSize::ScreenSize(DWORD settleMs) : settleMs_(settleMs) {
    mode_.dmSize = sizeof mode_;
    // The current mode is recorded whole; Set changes only its width and height, and Restore goes
    // back to the size recorded here.
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode_);
    width_ = mode_.dmPelsWidth;
    height_ = mode_.dmPelsHeight;
}

bool ScreenSize::Set(DWORD width, DWORD height) {
    mode_.dmPelsWidth = width;
    mode_.dmPelsHeight = height;
    mode_.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    // Flags of 0 change the mode for now only, without storing it in the registry.
    const bool changed = ChangeDisplaySettingsA(&mode_, 0) == DISP_CHANGE_SUCCESSFUL;
    // The messages are pumped even when the change failed.
    if (settleMs_ != 0) PumpMessages(settleMs_);
    return changed;
}

std::string PlaceOf(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    // These are the screen coordinates of the outer rectangle, frame included.
    return std::to_string(r.left) + "," + std::to_string(r.top);
}
