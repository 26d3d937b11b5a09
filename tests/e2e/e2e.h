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

std::string CaldrinVedaPath();
// Saves the screen of the virtual desktop as a BMP under the build's screenshot folder.
std::string SaveScreenshot(const char* name);
