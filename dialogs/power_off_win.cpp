// Switching the computer off, after asking.
#include "dialogs_win.h"

#include "../app/program_win.h"

#include <reason.h>

namespace {

constexpr char kQuestion[] = "Shut computer down now?";
// The question is open: its message box loop runs the tray meanwhile.
bool asking;

BOOL CALLBACK FindQuestion(HWND window, LPARAM found) {
    char className[8] = {};
    GetClassNameA(window, className, sizeof className);
    if (lstrcmpA(className, "#32770") != 0 || FindWindowExA(window, nullptr, "Static", kQuestion) == nullptr)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

void PowerOffComputer(HWND mainWindow) {
    // One question at a time: another double click brings the open one to
    // the front instead of stacking a second on top of it.
    if (asking) {
        HWND open = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindQuestion, reinterpret_cast<LPARAM>(&open));
        if (open != nullptr) SetForegroundWindow(open);
        return;
    }
    SetForegroundWindow(mainWindow);
    // No is the default: a stray Enter after the double click must not end
    // every program on the computer without asking.
    asking = true;
    const int answer = MessageBoxA(mainWindow, kQuestion, kProgramTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    asking = false;
    if (answer != IDYES || TeardownHasRun()) return;
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        HANDLE token = nullptr;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
            TOKEN_PRIVILEGES privileges = {};
            privileges.PrivilegeCount = 1;
            LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid);
            privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
            TOKEN_PRIVILEGES previous = {};
            DWORD previousLength = 0;
            AdjustTokenPrivileges(token, FALSE, &privileges, sizeof privileges, &previous, &previousLength);
            CloseHandle(token);
        }
    }
    // Every program is asked first and can save its work, or refuse: only a
    // program that does not answer is ended without being asked (EWX_FORCE
    // would end them all so, unsaved documents lost). The reason tells the
    // event log that the user chose it.
    ExitWindowsEx(EWX_POWEROFF | EWX_FORCEIFHUNG, SHTDN_REASON_FLAG_PLANNED | SHTDN_REASON_MAJOR_OTHER);
}
