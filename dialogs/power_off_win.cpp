// Switching the computer off, after asking.
#include "dialogs_win.h"

#include "../app/app_win.h"

void PowerOffComputer(HWND mainWindow) {
    SetForegroundWindow(mainWindow);
    // No is the default: a stray Enter after the double click must not end
    // every program on the computer without asking.
    if (MessageBoxA(mainWindow, "Shut computer down now?", kProgramTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
        IDYES)
        return;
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
    ExitWindowsEx(EWX_SHUTDOWN | EWX_FORCE | EWX_POWEROFF, 0);
}
