/*
 * Helpers for the Wine tests: registry access to the settings key and the Run value, message
 * pumping and driving of modal dialogs, counters of free GDI and USER slots, kernel handles,
 * windows, threads and heap use, and child processes including copies of this program. Some helper
 * objects hold state for their lifetime: GdiTableFull keeps the GDI table nearly full,
 * DesktopStandIn keeps a desktop process running, WindowThread keeps a window on its own thread,
 * and MemoryPicture keeps a memory DC. The slot counters fill a system table until creation fails
 * and then release everything, so they change nothing lasting. The layout checks measure dialog
 * texts and calendar hit tests and report each problem as a line of text, so an empty string means
 * nothing was found.
 */
#include "support.h"

#include <algorithm>
#include <thread>
#include <vector>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include "app/app_win.h"
#include "app/settings_win.h"
#include "app/version.h"
#include "desktop/desktop_clock_win.h"
#include "dialogs/dialogs_win.h"
#include "titlebar/caption_win.h"

// The result is ignored, so a key that is already missing is not an error.
void DeleteSettingsKey() {
    RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
}

// If the Run key cannot be opened there is no value to delete, so the function simply returns.
void DeleteRunValue() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, kRunValueName);
    RegCloseKey(key);
}

// Returns true only when the value exists and holds exactly four bytes; because RRF_RT_ANY accepts
// any type, a four-byte REG_BINARY also counts, while a longer value fails with ERROR_MORE_DATA.
bool ReadSetting(const char* name, DWORD* value) {
    DWORD size = sizeof *value;
    return RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_ANY, nullptr, value, &size) ==
               ERROR_SUCCESS &&
           size == sizeof *value;
}

// Creates the key if it is missing and stores raw bytes of any type and size, so tests can plant
// values of the wrong type or length; every result is ignored.
void WriteSetting(const char* name, DWORD type, const void* bytes, DWORD size) {
    HKEY key;
    RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(bytes), size);
    RegCloseKey(key);
}

// Returns the data bytes exactly as the registry counts them, terminating null included; it
// returns false when the key or value is missing or when the type is not REG_SZ.
bool ReadRunValue(std::string* data) {
    char buffer[4096];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    const LONG result = RegQueryValueExA(key, kRunValueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ) return false;
    data->assign(buffer, size);
    return true;
}

// Starts from a marker value, so a failed read returns something easy to spot while EXPECT_TRUE
// records the failure.
int32_t StoredSetting(const char* name) {
    DWORD value = 0xDEADBEEF;
    EXPECT_TRUE(ReadSetting(name, &value)) << name;
    return static_cast<int32_t>(value);
}

// Polls every 25 ms for a visible window with this class and title; it checks at least once even
// with a zero timeout and returns nullptr once the time has passed.
HWND WaitForWindow(const char* className, const char* title, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        HWND window = FindWindowA(className, title);
        if (window != nullptr && IsWindowVisible(window)) return window;
        Sleep(25);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

// open blocks until the modal dialog closes, so a helper thread waits for the dialog (class
// #32770) and hands it to poke; poke must close the dialog or open never returns, and it receives
// nullptr when no dialog appears. The by-reference captures stay valid because the thread is
// joined before the function returns.
void WhileModal(const std::function<void()>& open, const std::function<void(HWND)>& poke, const char* title) {
    std::thread helper([&] { poke(WaitForWindow("#32770", title)); });
    open();
    helper.join();
}

// Returns "<unreadable>" when the clipboard cannot be opened or holds no CF_TEXT data.
std::string ClipboardText() {
    std::string text = "<unreadable>";
    if (!OpenClipboard(nullptr)) return text;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* locked = data != nullptr ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    if (locked != nullptr) {
        text = locked;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

// Dispatches every queued message of the calling thread for at least ms milliseconds; with 0 it
// makes a single pass. WM_QUIT is dropped rather than dispatched.
void PumpMessages(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

// Measures free GDI capacity by creating brushes until creation fails and then deleting them all.
// The reserve keeps the vector from reallocating while the table fills.
long FreeGdiSlots() {
    std::vector<HBRUSH> brushes;
    brushes.reserve(70000);
    for (;;) {
        HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
        if (brush == nullptr) break;
        brushes.push_back(brush);
    }
    for (HBRUSH brush : brushes) DeleteObject(brush);
    return static_cast<long>(brushes.size());
}

// Fills the GDI table and then frees `leave` brushes, so that many slots stay free while the
// object lives (fewer if fewer brushes could be made); the destructor frees the rest.
GdiTableFull::GdiTableFull(long leave) {
    brushes_.reserve(70000);
    for (;;) {
        HBRUSH brush = CreateSolidBrush(RGB(3, 2, 1));
        if (brush == nullptr) break;
        brushes_.push_back(brush);
    }
    for (long i = 0; i < leave && !brushes_.empty(); ++i) {
        DeleteObject(brushes_.back());
        brushes_.pop_back();
    }
}

GdiTableFull::~GdiTableFull() {
    for (HGDIOBJ brush : brushes_) DeleteObject(brush);
}

// Runs the caption overlay's GDI calls once for each font variant, 13 high and bold, then 14 high
// and normal; it only reads from front and draws on mainWindow, and it releases every object it
// creates.
void WarmUpOverlayCalls(HWND mainWindow, HWND front) {
    HDC mainDc = GetWindowDC(mainWindow);
    HDC target = GetWindowDC(front);
    for (bool classic : {false, true}) {
        LOGFONTA font = CaptionFont;
        font.lfHeight = classic ? 13 : 14;
        font.lfWeight = classic ? FW_BOLD : FW_NORMAL;
        HDC memory = CreateCompatibleDC(mainDc);
        HFONT made = CreateFontIndirectA(&font);
        HGDIOBJ oldFont = SelectObject(memory, made);
        HBITMAP bitmap = CreateCompatibleBitmap(mainDc, 300, 20);
        HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        const wchar_t line[] = L"Sun . Dec . 13 - 01:05:09 - MB Free: 1953";
        const int length = lstrlenW(line);
        // Holds one advance per character; the line is shorter than 64 characters.
        int advances[64];
        MeasureOverlayStrip(memory, line, length, advances);
        // Stretches a one-pixel column and then a one-pixel row of front's caption across the
        // strip as its background.
        StretchBlt(memory, 0, 0, 300, 20, target, 200, 6, 1, 20, SRCCOPY | NOMIRRORBITMAP);
        StretchBlt(memory, 0, 0, 300, 20, target, 200, 6, 300, 1, SRCCOPY | NOMIRRORBITMAP);
        SetTextColor(memory, GetSysColor(COLOR_CAPTIONTEXT));
        SetBkMode(memory, TRANSPARENT);
        ExtTextOutW(memory, 0, 0, ETO_CLIPPED, nullptr, line, static_cast<UINT>(length), advances);
        // Drawn on a window of this program's own, not on front's caption.
        BitBlt(mainDc, 0, 0, 300, 20, memory, 0, 0, SRCCOPY | NOMIRRORBITMAP);
        SelectObject(memory, oldBitmap);
        DeleteObject(bitmap);
        SelectObject(memory, oldFont);
        DeleteObject(made);
        DeleteDC(memory);
    }
    ReleaseDC(front, target);
    ReleaseDC(mainWindow, mainDc);
}

// Creates up to 4096 events, takes the highest handle value and divides it by 4, since handle
// values step by 4, to get the number of slots below it, then subtracts the probe's own events;
// for example, a top of 0x5000 gives 5120 slots, minus 4096 events leaves 1024 handles in use.
long KernelHandlesInUse() {
    // Far more than the program holds, so that the probe's top lies above
    // every handle in use.
    constexpr long kProbe = 4096;
    std::vector<HANDLE> probe;
    probe.reserve(kProbe);
    uintptr_t top = 0;
    for (long i = 0; i < kProbe; ++i) {
        HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (event == nullptr) break;
        probe.push_back(event);
        top = std::max(top, reinterpret_cast<uintptr_t>(event));
    }
    for (HANDLE event : probe) CloseHandle(event);
    return static_cast<long>(top / 4) - static_cast<long>(probe.size());
}

namespace {
// Windows of other processes are skipped together with their children.
BOOL CALLBACK CountOwnWindow(HWND window, LPARAM count) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId()) return TRUE;
    ++*reinterpret_cast<long*>(count);
    EnumChildWindows(window, CountOwnWindow, count);
    return TRUE;
}
}  // namespace

// Counts top-level windows and message-only windows, the latter found under HWND_MESSAGE, each
// together with its children.
long WindowsOfThisProcess() {
    long count = 0;
    EnumWindows(CountOwnWindow, reinterpret_cast<LPARAM>(&count));
    // Message-only windows are not top-level windows of the desktop.
    for (HWND window = nullptr; (window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr)) != nullptr;)
        CountOwnWindow(window, reinterpret_cast<LPARAM>(&count));
    return count;
}

// Does the same as FreeGdiSlots for the USER table, using popup menus.
long FreeUserSlots() {
    std::vector<HMENU> menus;
    menus.reserve(70000);
    for (;;) {
        HMENU menu = CreatePopupMenu();
        if (menu == nullptr) break;
        menus.push_back(menu);
    }
    for (HMENU menu : menus) DestroyMenu(menu);
    return static_cast<long>(menus.size());
}

// Counts threads of this process from a toolhelp snapshot, or returns -1 when no snapshot can be
// taken.
long ThreadsOfThisProcess() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    long count = 0;
    THREADENTRY32 entry = {sizeof entry};
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    CloseHandle(snapshot);
    return count;
}

// Sums the busy blocks and their bytes over at most 64 process heaps; GetProcessHeaps returns the
// total count, which can exceed 64, hence the second bound. Each heap is locked while it is
// walked, and a heap that cannot be locked is skipped.
HeapUse HeapInUse() {
    HeapUse use = {0, 0};
    HANDLE heaps[64];
    const DWORD count = GetProcessHeaps(64, heaps);
    for (DWORD i = 0; i < count && i < 64; ++i) {
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry = {};
        while (HeapWalk(heaps[i], &entry))
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
                ++use.blocks;
                use.bytes += entry.cbData;
            }
        HeapUnlock(heaps[i]);
    }
    return use;
}

// Destroys any current main window and pumps once so the messages from the destroy are handled,
// then starts a new instance and returns its window.
HWND RestartMainWindow() {
    if (MainWindow != nullptr && IsWindow(MainWindow)) DestroyWindow(MainWindow);
    MainWindow = nullptr;
    PumpMessages(0);
    return StartCaldrinVeda();
}

namespace {
LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

// The class is registered on the first call only; each window is shown, brought to the front and
// given 100 ms of messages so it has painted before use.
HWND CreateTestWindow(const char* title, DWORD style, DWORD exStyle, int x, int y, int width, int height) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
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
    PumpMessages(100);
    return window;
}

// Returns the folder of the running executable without a trailing backslash.
std::string ProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.rfind('\\'));
}

std::wstring ProgramFolderW() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'\\'));
}

// Creates each folder along the path, searching from index 3 to skip "C:\"; for "C:\a\b" it
// creates "C:\a" and then, when find returns npos, the whole path. Folders that already exist make
// CreateDirectoryA fail, which is ignored.
void CreateFolders(const std::string& folder) {
    for (size_t at = folder.find('\\', 3);; at = folder.find('\\', at + 1)) {
        CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
        if (at == std::string::npos) break;
    }
}

// Returns 97 when the process cannot start, otherwise its exit code after waiting up to timeoutMs;
// a child still running at that point reports STILL_ACTIVE. Handles are inherited only with
// ownOutput, so that the child writes into this program's output.
DWORD RunProgram(const std::string& path, const std::string& arguments, DWORD timeoutMs, bool ownOutput) {
    std::string command = "\"" + path + "\" " + arguments;
    STARTUPINFOA startup = {sizeof startup};
    if (ownOutput) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION process;
    if (!CreateProcessA(path.c_str(), &command[0], nullptr, nullptr, ownOutput, 0, nullptr, nullptr, &startup,
                        &process))
        return 97;
    WaitForSingleObject(process.hProcess, timeoutMs);
    DWORD exitCode = 99;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

// Copies this executable into folder as "test copy.exe", a name with a space, overwriting any
// earlier copy; returns an empty string on failure.
std::string CopySelf(const std::string& folder) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    CreateFolders(folder);
    const std::string copy = folder + "\\test copy.exe";
    return CopyFileA(self, copy.c_str(), FALSE) ? copy : std::string();
}

// Returns 98 when the copy fails; the child gets two minutes to run.
DWORD RunSelfCopy(const std::string& folder, const std::string& filter, bool ownOutput) {
    const std::string copy = CopySelf(folder);
    if (copy.empty()) return 98;
    return RunProgram(copy, "--gtest_filter=" + filter, 120000, ownOutput);
}

// Returns an empty vector when the file cannot be opened and trims the result to the bytes
// actually read; write sharing allows reading a file another process still has open for writing.
std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(read);
    CloseHandle(file);
    return bytes;
}

// Maps a Unix path onto Wine's Z: drive, so "/tmp/x" becomes "Z:\tmp\x".
std::string HostPath(const std::string& unixPath) {
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Starts desktop_standin.exe from the program folder, adding --workerw for the WorkerW layout,
// then waits up to 100 × 50 ms for its list view to appear before pumping messages.
DesktopStandIn::DesktopStandIn(ShellLayout layout) {
    const std::string path = ProgramFolder() + "\\desktop_standin.exe";
    std::string command = "\"" + path + "\"" + (layout == ShellLayout::WorkerW ? " --workerw" : "");
    STARTUPINFOA startup = {sizeof startup};
    CreateProcessA(path.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_);
    for (int i = 0; i < 100 && ListView() == nullptr; ++i) Sleep(50);
    PumpMessages(200);
}

// Skips cleanup when no process handle was recorded; otherwise it ends the process and waits up to
// 5 s before closing the handles.
DesktopStandIn::~DesktopStandIn() {
    if (process_.hProcess == nullptr) return;
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

// Looks for SHELLDLL_DefView under progman first and then under each top-level WorkerW in turn;
// returns that view's SysListView32, or nullptr when no such view exists.
HWND DesktopStandIn::ListView() const {
    HWND defView = FindWindowExA(FindWindowA("progman", nullptr), nullptr, "SHELLDLL_DefView", nullptr);
    for (HWND worker = nullptr; defView == nullptr;) {
        worker = FindWindowExA(nullptr, worker, "WorkerW", nullptr);
        if (worker == nullptr) return nullptr;
        defView = FindWindowExA(worker, nullptr, "SHELLDLL_DefView", nullptr);
    }
    return FindWindowExA(defView, nullptr, "SysListView32", nullptr);
}

namespace {
BOOL CALLBACK CountWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}
}  // namespace

// Counts the windows owned by the calling thread.
int CountThreadWindows() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

namespace {
// Shared with the window procedure and set by CreateTrayRecorder, so only one list records at a
// time.
std::vector<MSG>* trayRecord;

// Records only kTrayNotifyMessage; every message still reaches DefWindowProcA.
LRESULT CALLBACK TrayRecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTrayNotifyMessage && trayRecord != nullptr) trayRecord->push_back({window, message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

// Clears the list and points the recorder at it, then creates a zero-size popup window whose
// procedure appends to that list.
HWND CreateTrayRecorder(std::vector<MSG>* into) {
    trayRecord = into;
    into->clear();
    WNDCLASSA recorder = {};
    recorder.lpfnWndProc = TrayRecorderProc;
    recorder.hInstance = GetModuleHandleA(nullptr);
    recorder.lpszClassName = "MainWindowRecorder";
    RegisterClassA(&recorder);  // fails harmlessly after the first time
    return CreateWindowExA(0, recorder.lpszClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           recorder.hInstance, nullptr);
}

// Reads the pixels one at a time, row by row, in window coordinates; the right and bottom edges of
// r are excluded.
std::vector<COLORREF> Pixels(HWND window, const RECT& r) {
    std::vector<COLORREF> pixels;
    HDC dc = GetWindowDC(window);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(window, dc);
    return pixels;
}

// The texts of a dialog that its controls cut short: word-wrapped to the
// room a control gives its text, with the control's font, a text must not
// need more lines than the control shows.
std::string CutTexts(HWND dialog) {
    std::string cut;
    HDC dc = GetDC(dialog);
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        char className[32] = {}, text[512] = {};
        GetClassNameA(control, className, sizeof className);
        if (GetWindowTextA(control, text, sizeof text) == 0) continue;
        const LONG style = GetWindowLongA(control, GWL_STYLE);
        RECT box = {};
        GetClientRect(control, &box);
        // room starts at the client width; a check box loses the width of its box plus 2, and a
        // push button loses its two edges.
        LONG room = box.right;
        if (lstrcmpiA(className, "Static") == 0) {
            // Static text styles run from SS_LEFT to SS_RIGHT; any higher type is skipped.
            if ((style & SS_TYPEMASK) > SS_RIGHT) continue;  // icons and frames
        } else if (lstrcmpiA(className, "Button") == 0) {
            const LONG type = style & BS_TYPEMASK;
            if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)
                room -= GetSystemMetrics(SM_CXMENUCHECK) + 2;
            else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
                room -= 2 * GetSystemMetrics(SM_CXEDGE);
            else
                continue;
        } else {
            continue;
        }
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
        RECT need = {0, 0, room, 0};
        // DT_CALCRECT with DT_WORDBREAK sets need to the wrapped size without drawing: if it is
        // wider than room, a word cannot fit, and if it is taller than the control, lines are
        // hidden. Each such text yields a line like "OK (needs 40x16, has 36x14)".
        DrawTextA(dc, text, -1, &need, DT_CALCRECT | DT_WORDBREAK);
        SelectObject(dc, old);
        if (need.right > room || need.bottom > box.bottom)
            cut += std::string(text) + " (needs " + std::to_string(need.right) + "x" + std::to_string(need.bottom) +
                   ", has " + std::to_string(room) + "x" + std::to_string(box.bottom) + ")\n";
    }
    ReleaseDC(dialog, dc);
    return cut;
}

// Samples each help text's screen rectangle every 3 px across and every 2 px down, hit-tests each
// point against the calendar and reports every help text that lies over calendar parts.
std::string MonthsUnderHelpTexts(HWND dialog) {
    HWND calendar = FindWindowExA(dialog, nullptr, MONTHCAL_CLASSA, nullptr);
    if (calendar == nullptr) return "<no calendar>\n";
    std::string found;
    for (int id : {kCalendarHelp1, kCalendarHelp2, kCalendarHelp3}) {
        RECT help = {};
        GetWindowRect(GetDlgItem(dialog, id), &help);
        int hits = 0;
        std::string first;
        for (int y = help.top; y < help.bottom; y += 2)
            for (int x = help.left; x < help.right; x += 3) {
                MCHITTESTINFO test = {};
                test.cbSize = sizeof test;
                test.pt = {x, y};
                ScreenToClient(calendar, &test.pt);
                RECT client;
                GetClientRect(calendar, &client);
                // Points outside the calendar's client area are skipped before the hit test.
                if (!PtInRect(&client, test.pt)) continue;
                const UINT hit = static_cast<UINT>(SendMessageA(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&test)));
                // Titles, day names, dates and the "Today" line; the
                // background between the months may lie under a line.
                const bool part = (hit & 0xffff0000u) == MCHT_TITLE || hit == MCHT_TODAYLINK ||
                                  ((hit & 0xffff0000u) == MCHT_CALENDAR && hit != MCHT_CALENDARBK);
                if (!part) continue;
                if (hits++ == 0) first = std::to_string(test.pt.x) + "," + std::to_string(test.pt.y);
            }
        if (hits > 0)
            found += "help text " + std::to_string(id) + " over " + std::to_string(hits) + " points of the months, first at " +
                     first + "\n";
    }
    return found;
}

// Checks the popup calendar first, then the about box and the info page; each modal dialog is
// opened through WhileModal, measured and closed with its button, and a dialog that never appears
// is noted as "<no title>".
std::string CutTextsOfEveryDialog(HWND owner) {
    std::string cut;
    HWND calendar = OpenPopupCalendar(owner);
    cut += calendar != nullptr ? CutTexts(calendar) : "<no calendar>\n";
    DestroyWindow(calendar);
    const struct {
        void (*show)(HWND);
        const char* title;
        int close;
    } modal[] = {{ShowAboutBox, "Caldrin Veda " CV_VERSION, kAboutClose}, {ShowInfoPage, "Desktop Clock", kInfoClose}};
    for (const auto& m : modal) {
        WhileModal([&] { m.show(owner); },
                   [&](HWND dialog) {
                       if (dialog == nullptr) {
                           cut += std::string("<no ") + m.title + ">\n";
                           return;
                       }
                       cut += CutTexts(dialog);
                       SendDlgItemMessageA(dialog, m.close, BM_CLICK, 0, 0);
                   },
                   m.title);
    }
    return cut;
}

// Blocks until the thread has published its window, then pumps for 100 ms.
WindowThread::WindowThread(const std::wstring& title, const RECT& place)
    : thread_([this, title, place] { Run(title, place); }) {
    while (window_ == nullptr) Sleep(5);
    PumpMessages(100);
}

WindowThread::~WindowThread() {
    stop_ = true;
    thread_.join();
}

// Returns only once the window thread is asleep, so the window is unresponsive when the caller
// carries on.
void WindowThread::Hang(DWORD ms) {
    hangMs_ = ms;
    while (!hanging_) Sleep(1);
}

// The handle is published only after the window is shown, which releases the constructor's wait.
// The loop pumps messages, performs any requested hang and then waits up to 5 ms for input, and
// the window is destroyed on the thread that created it.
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
        // exchange(0) takes each request exactly once, so one Hang call causes one pause.
        if (const DWORD hang = hangMs_.exchange(0)) {
            hanging_ = true;
            Sleep(hang);
            hanging_ = false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    DestroyWindow(window);
}

// Returns at most 4095 characters of the title.
std::wstring WideTitle(HWND window) {
    wchar_t buffer[4096] = {};
    GetWindowTextW(window, buffer, 4096);
    return buffer;
}

COLORREF ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return c;
}

// Creates a memory DC compatible with the screen; a bitmap is added only when both sizes are
// positive, and the font only when one is given. The destructor restores the previous objects
// before deleting them.
MemoryPicture::MemoryPicture(int width, int height, const LOGFONTA* font) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    if (width > 0 && height > 0) {
        bitmap_ = CreateCompatibleBitmap(screen, width, height);
        oldBitmap_ = SelectObject(dc_, bitmap_);
    }
    ReleaseDC(nullptr, screen);
    if (font != nullptr) {
        font_ = CreateFontIndirectA(font);
        oldFont_ = SelectObject(dc_, font_);
    }
}

MemoryPicture::~MemoryPicture() {
    if (font_ != nullptr) {
        SelectObject(dc_, oldFont_);
        DeleteObject(font_);
    }
    if (bitmap_ != nullptr) {
        SelectObject(dc_, oldBitmap_);
        DeleteObject(bitmap_);
    }
    DeleteDC(dc_);
}

// Builds the region the clock's outline should have: a path made of an ellipse and three text
// lines in the chosen font set (small date at 3,0, large time at 0,43, small RAM line at 3,111),
// turned into a region using fillMode. The caller owns the returned region.
HRGN ExpectedClockRegion(const char* date, const char* time, const char* ram, int set, int fillMode) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    SetBkMode(dc, TRANSPARENT);
    SetPolyFillMode(dc, fillMode);
    BeginPath(dc);
    Ellipse(dc, 315, 146, 335, 158);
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
    HRGN region = PathToRegion(dc);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return region;
}
