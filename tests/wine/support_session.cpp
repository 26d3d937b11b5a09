// The Wine session the tests run in: the program's settings in the registry,
// waiting for windows and pumping messages, the clipboard, the program's
// folder, running programs (this one's copies included), the desktop
// stand-in and the program's main window made anew.
#include "support.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_win.h"
#include "app/settings_win.h"

void DeleteSettingsKey() {
    RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
}

void DeleteRunValue() {
    HKEY key;
    // When the Run key cannot be opened, there is nothing to delete.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, kRunValueName);
    RegCloseKey(key);
}

bool ReadSetting(const char* name, DWORD* value) {
    DWORD size = sizeof *value;
    // RRF_RT_ANY accepts any type, and the size check keeps only values of exactly four bytes: a
    // two-byte binary value reads as absent.
    return RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_ANY, nullptr, value, &size) ==
               ERROR_SUCCESS &&
           size == sizeof *value;
}

void WriteSetting(const char* name, DWORD type, const void* bytes, DWORD size) {
    HKEY key;
    // The key is created when missing, so a write also works after DeleteSettingsKey.
    RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
    RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(bytes), size);
    RegCloseKey(key);
}

bool ReadRunValue(std::string* data) {
    char buffer[4096];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    const LONG result = RegQueryValueExA(key, kRunValueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    // Only REG_SZ is accepted: a REG_EXPAND_SZ value reads as absent.
    if (result != ERROR_SUCCESS || type != REG_SZ) return false;
    // size counts the bytes stored, so data keeps a terminating null when the stored value has
    // one.
    data->assign(buffer, size);
    return true;
}

int32_t StoredSetting(const char* name) {
    // value keeps this start value when the read fails; EXPECT_TRUE marks the test failed without
    // stopping it, so the value is still returned.
    DWORD value = 0xDEADBEEF;
    EXPECT_TRUE(ReadSetting(name, &value)) << name;
    return static_cast<int32_t>(value);
}

HWND WaitForWindow(const char* className, const char* title, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    // Polls every 25 ms. The do-while checks at least once even for a timeout of 0, and the
    // unsigned difference stays right when GetTickCount wraps.
    do {
        HWND window = FindWindowA(className, title);
        // A hidden window of that class and title is not taken.
        if (window != nullptr && IsWindowVisible(window)) return window;
        Sleep(25);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

void WhileModal(const std::function<void()>& open, const std::function<void(HWND)>& poke, const char* title) {
    // "#32770" is the class of standard dialogs. The helper captures by reference, which holds
    // because join waits for it before this function returns.
    std::thread helper([&] { poke(WaitForWindow("#32770", title)); });
    open();
    helper.join();
}

std::string ClipboardText() {
    std::string text = "<unreadable>";
    // With no owner window, the clipboard is opened for this thread; a failure to open it and an
    // absent CF_TEXT both give "<unreadable>".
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

void PumpMessages(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT is removed and dropped, so a quit posted by code under test ends nothing
            // here.
            if (message.message == WM_QUIT) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // An ms of 0 gives one pass over the queue; otherwise passes repeat, 5 ms apart, until ms
        // has passed.
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

HWND RestartMainWindow() {
    if (MainWindow != nullptr && IsWindow(MainWindow)) DestroyWindow(MainWindow);
    // MainWindow is cleared even when the window was already gone, so start-up sees none.
    MainWindow = nullptr;
    // One pass delivers what the destruction posted before the new window is made.
    PumpMessages(0);
    return StartCaldrinVeda();
}

std::string ProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // Everything after the last backslash is the file name: "C:\t\run.exe" gives "C:\t".
    return folder.substr(0, folder.rfind('\\'));
}

std::wstring ProgramFolderW() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.rfind(L'\\'));
}

void CreateFolders(const std::string& folder) {
    // The search starts at 3 to pass the drive root "C:\". For "C:\a\b" it makes "C:\a", then the
    // whole path, and stops once find answers npos; folders that already exist just fail to be
    // made.
    for (size_t at = folder.find('\\', 3);; at = folder.find('\\', at + 1)) {
        CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
        if (at == std::string::npos) break;
    }
}

DWORD RunProgram(const std::string& path, const std::string& arguments, DWORD timeoutMs, bool ownOutput) {
    // The path is quoted so that a name with spaces, such as "test copy.exe", stays one argument.
    std::string command = "\"" + path + "\" " + arguments;
    STARTUPINFOA startup = {sizeof startup};
    if (ownOutput) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION process;
    // CreateProcessA may write into the command line, hence the mutable string; handles are
    // inherited only when the child uses this program's standard handles, and 97 means it could
    // not start.
    if (!CreateProcessA(path.c_str(), &command[0], nullptr, nullptr, ownOutput, 0, nullptr, nullptr, &startup,
                        &process))
        return 97;
    // On a timeout the child keeps running and its exit code reads STILL_ACTIVE; 99 stays only
    // when GetExitCodeProcess fails.
    WaitForSingleObject(process.hProcess, timeoutMs);
    DWORD exitCode = 99;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

std::string CopySelf(const std::string& folder) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    CreateFolders(folder);
    const std::string copy = folder + "\\test copy.exe";
    // FALSE lets an existing copy be overwritten.
    return CopyFileA(self, copy.c_str(), FALSE) ? copy : std::string();
}

DWORD RunSelfCopy(const std::string& folder, const std::string& filter, bool ownOutput) {
    const std::string copy = CopySelf(folder);
    // 98 means the copy failed; 120000 ms gives the copy two minutes.
    if (copy.empty()) return 98;
    return RunProgram(copy, "--gtest_filter=" + filter, 120000, ownOutput);
}

std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    // Write sharing is granted so that the file opens while others hold it for writing.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    // Only the low 32 bits of the size are used; the vector is then cut to what ReadFile
    // delivered, which is empty when the read fails.
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    if (!bytes.empty()) ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(read);
    CloseHandle(file);
    return bytes;
}

std::string HostPath(const std::string& unixPath) {
    // "/tmp/a b" becomes "Z:\tmp\a b".
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

DesktopStandIn::DesktopStandIn(ShellLayout layout) {
    const std::string path = ProgramFolder() + "\\desktop_standin.exe";
    std::string command = "\"" + path + "\"" + (layout == ShellLayout::WorkerW ? " --workerw" : "");
    STARTUPINFOA startup = {sizeof startup};
    // A failed start leaves process_ zeroed, which the destructor checks for.
    CreateProcessA(path.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_);
    // Waits up to 100 times 50 ms, that is 5 seconds, for the list view, then pumps messages for
    // 200 ms.
    for (int i = 0; i < 100 && ListView() == nullptr; ++i) Sleep(50);
    PumpMessages(200);
}

DesktopStandIn::~DesktopStandIn() {
    if (process_.hProcess == nullptr) return;
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND DesktopStandIn::ListView() const {
    // progman is tried first, then each top-level WorkerW in turn until one holds the DefView; the
    // result is nullptr when none does.
    HWND defView = FindWindowExA(FindWindowA("progman", nullptr), nullptr, "SHELLDLL_DefView", nullptr);
    for (HWND worker = nullptr; defView == nullptr;) {
        worker = FindWindowExA(nullptr, worker, "WorkerW", nullptr);
        if (worker == nullptr) return nullptr;
        defView = FindWindowExA(worker, nullptr, "SHELLDLL_DefView", nullptr);
    }
    return FindWindowExA(defView, nullptr, "SysListView32", nullptr);
}

std::string SavedPlace() {
    DWORD x = 0, y = 0;
    if (!ReadSetting("XLocation", &x) || !ReadSetting("YLocation", &y)) return "none";
    // Read as signed, a place left of or above the primary screen shows as negative, such as -100.
    return std::to_string(static_cast<int32_t>(x)) + "," + std::to_string(static_cast<int32_t>(y));
}
