/*
 * Drives the program from outside its process. Program starts the executable, finds its main
 * window by class and by owning process id, and ends it with the tray menu's exit command; its
 * destructor terminates it only if it still runs. Mouse input, screenshots and the X stacking go
 * through host tools started by RunUnix, while keys go through SendInput. Window lookups poll
 * every 50 ms until a timeout, with at least one try even at a zero timeout.
 */
#include "e2e.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "tests/wine/support.h"

std::string CaldrinVedaPath() { return ProgramFolder() + "\\CaldrinVeda.exe"; }

// The command line repeats the quoted path as its first argument. The wait of up to 10 s lets the
// new process reach its first wait for input.
Program::Program(const std::string& executable) {
    const std::string path = executable.empty() ? CaldrinVedaPath() : executable;
    std::string command = "\"" + path + "\"";
    STARTUPINFOA startup = {sizeof startup};
    CreateProcessA(path.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_);
    WaitForInputIdle(process_.hProcess, 10000);
}

// A process that never started leaves hProcess null, so nothing is closed; one still running is
// ended with exit code 1.
Program::~Program() {
    if (process_.hProcess == nullptr) return;
    if (Running()) TerminateProcess(process_.hProcess, 1);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

// Every window of the class is checked, not only the first, because another running copy may own
// one; only a window of this process counts.
HWND Program::MainWindow(DWORD timeoutMs) const {
    const DWORD start = GetTickCount();
    do {
        HWND window = nullptr;
        while ((window = FindWindowExA(nullptr, window, "DTClockClass", nullptr)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == process_.dwProcessId) return window;
        }
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

bool Program::Running() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

// Waits at most 1 s for the window; when none is found, nothing is posted and the process keeps
// running.
void Program::Quit() const {
    HWND window = MainWindow(1000);
    if (window != nullptr) PostMessageA(window, WM_COMMAND, 1003, 0);
}

// Returns STILL_ACTIVE both on a timeout and when the exit code cannot be read.
DWORD Program::WaitExit(DWORD timeoutMs) {
    if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

bool RunUnix(std::initializer_list<std::string> argv) {
    // Wine's own way to start a host program (winebrowser uses it). It is a
    // WINAPI function that takes its arguments off the stack: called as
    // __cdecl, the caller's stack is 8 bytes off after every call.
    using Spawn = LONG(WINAPI*)(char* const argv[], int wait);
    static const Spawn spawn = LookUpFunction<Spawn>("ntdll.dll", "__wine_unix_spawnvp");
    if (spawn == nullptr) return false;
    // The strings are copied so their buffers can be passed as writable char*. The list ends with
    // a null pointer, wait 1 blocks until the host program ends, and only a zero return counts as
    // success.
    std::vector<std::string> args(argv);
    std::vector<char*> pointers;
    for (std::string& a : args) pointers.push_back(&a[0]);
    pointers.push_back(nullptr);
    return spawn(pointers.data(), 1) == 0;
}

// Without CV_BUILD_DIR the folder is /tmp/screenshots; mkdir -p makes it on every call, and the
// path returned is a host path.
std::string SaveScreenshot(const std::string& name) {
    char folder[1024] = {};
    GetEnvironmentVariableA("CV_BUILD_DIR", folder, sizeof folder);
    const std::string dir = std::string(folder[0] != 0 ? folder : "/tmp") + "/screenshots";
    RunUnix({"/bin/mkdir", "-p", dir});
    const std::string path = dir + "/" + name + ".png";
    RunUnix({"/usr/bin/import", "-window", "root", path});
    return path;
}

// Polls the stored Dswitch without sleeping, so a change seen 120 ms after posting returns 120.
DWORD DateOffTakesEffectMs(HWND main) {
    const int32_t dateOff = StoredSetting("Dswitch");
    const DWORD posted = GetTickCount();
    PostMessageA(main, WM_COMMAND, 1017, 0);
    while (GetTickCount() - posted < 3000)
        if (StoredSetting("Dswitch") != dateOff) return GetTickCount() - posted;
    return kNoEffect;
}

HWND VisibleMenu(DWORD timeoutMs) { return WaitForWindow("#32768", nullptr, timeoutMs); }

void PressKeys(std::initializer_list<WORD> keys) {
    // Injected as hardware input: it goes wherever the keyboard goes,
    // here the menu loop or the dialog in front.
    for (WORD key : keys) {
        // Each key is a down and an up event in one SendInput call, with 80 ms before the next
        // key.
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wVk = input[1].ki.wVk = key;
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
        Sleep(80);
    }
}

// A bar from (0,738) to (1024,768) gives (1014,753).
POINT TrayIconPoint() {
    RECT bar = {};
    GetWindowRect(FindWindowA("Shell_TrayWnd", nullptr), &bar);
    return {bar.right - 10, (bar.top + bar.bottom) / 2};
}

HWND HighlightTrayRow(int row) {
    const POINT icon = TrayIconPoint();
    RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(icon.x), std::to_string(icon.y), "click", "3"});
    HWND menu = VisibleMenu();
    if (menu == nullptr) return nullptr;
    Sleep(200);
    for (int i = 0; i < row; ++i) PressKeys({VK_DOWN});
    Sleep(200);
    return menu;
}

namespace {

struct Found {
    HWND owner;
    HWND clock;
};

// A clock is an untitled dialog-class window owned by main. Returning FALSE stops EnumWindows at
// the first match.
BOOL CALLBACK FindClock(HWND window, LPARAM param) {
    auto* found = reinterpret_cast<Found*>(param);
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    char title[8] = {};
    GetWindowTextA(window, title, sizeof title);  // message boxes and dialogs have one
    if (std::string(name) == "#32770" && title[0] == '\0' && GetWindow(window, GW_OWNER) == found->owner) {
        found->clock = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND DesktopClockOf(HWND main, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        Found found = {main, nullptr};
        EnumWindows(FindClock, reinterpret_cast<LPARAM>(&found));
        if (found.clock != nullptr) return found.clock;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

// The X window that Wine's X11 driver made for a top-level window.
unsigned long XWindowOf(HWND window) {
    // A window without this property gives 0.
    return static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(GetPropA(window, "__wine_x11_whole_window")));
}

// The X windows of the top-level windows, from the top of the stacking down,
// as xwininfo lists the children of Wine's desktop window.
std::vector<unsigned long> XStacking() {
    // Runs xwininfo through sh so its output can be redirected to a file, which is then read back.
    // Only indented lines that start with 0x are taken, so header lines such as "xwininfo: Window
    // id: 0x..." are skipped.
    char prefix[MAX_PATH] = {};
    GetEnvironmentVariableA("CV_TEST_PREFIX", prefix, sizeof prefix);
    const std::string file = std::string(prefix) + "/x-stacking.txt";
    std::ostringstream command;
    command << "/usr/bin/xwininfo -children -id 0x" << std::hex << XWindowOf(GetDesktopWindow()) << " > '" << file
            << "'";
    std::vector<unsigned long> stacking;
    if (!RunUnix({"/bin/sh", "-c", command.str()})) return stacking;
    const std::vector<unsigned char> bytes = ReadWholeFile(HostPath(file));
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find_first_not_of(' ');
        if (at != std::string::npos && at > 0 && line.compare(at, 2, "0x") == 0)
            stacking.push_back(std::strtoul(line.c_str() + at, nullptr, 16));
    }
    return stacking;
}

// Scans the caption band, from 150 pixels in from the left edge to 60 pixels before the right
// edge, for exact matches with the caption text colour. left stays INT32_MAX when nothing matches.
OverlayInk InkOn(HWND window) {
    RECT w;
    GetWindowRect(window, &w);
    const COLORREF text = GetSysColor(COLOR_CAPTIONTEXT);
    OverlayInk ink;
    HDC screen = GetDC(nullptr);
    const int bottom = w.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    for (int y = w.top; y < bottom; ++y)
        for (int x = w.left + 150; x < w.right - 60; ++x)
            if (GetPixel(screen, x, y) == text) {
                ++ink.pixels;
                ink.left = std::min(ink.left, x);
            }
    ReleaseDC(nullptr, screen);
    return ink;
}

// A window third from the top gives 2.
int ZIndex(HWND window) {
    int i = 0;
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT), ++i)
        if (w == window) return i;
    return -1;
}

// From (825,252) to (525,252), the pointer stops at (675,252) on the way.
void DragWithTheMouse(POINT from, POINT to) {
    RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(from.x), std::to_string(from.y), "mousedown", "1"});
    Sleep(200);
    RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string((from.x + to.x) / 2), std::to_string((from.y + to.y) / 2)});
    Sleep(150);
    RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(to.x), std::to_string(to.y)});
    Sleep(200);
    RunUnix({"/usr/bin/xdotool", "mouseup", "1"});
}
