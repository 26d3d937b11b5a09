#pragma once
// Starts CaldrinVeda.exe from the build folder and talks to it as other
// programs can: windows, messages, the registry.
#include <string>

#include "app/win.h"

class Program {
public:
    explicit Program(const std::string& executable = "");
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The main window, waited for up to timeoutMs.
    HWND MainWindow(DWORD timeoutMs = 15000) const;
    bool Running() const;
    // Exits through the tray menu's exit command.
    void Quit() const;
    DWORD WaitExit(DWORD timeoutMs = 15000);

private:
    PROCESS_INFORMATION process_{};
};

#include <initializer_list>

std::string CaldrinVedaPath();

// Runs a Linux program (xdotool, import) from inside Wine and waits for it.
bool RunUnix(std::initializer_list<std::string> argv);
// The X display as a person sees it, saved as <build>/screenshots/<name>.png.
std::string SaveScreenshot(const std::string& name);

// The popup menu window that is showing, if any.
HWND VisibleMenu(DWORD timeoutMs = 3000);
// Presses keys (virtual-key codes) as a person would.
void PressKeys(std::initializer_list<WORD> keys);
// The right end of the taskbar, where the program's is the only tray icon.
POINT TrayIcon();
