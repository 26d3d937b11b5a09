#pragma once
// Process-wide state of the application shell and the main window's entry
// points. What the lower layers share with it is in program_win.h.
#include "program_win.h"
#include "win.h"

constexpr UINT_PTR kDisplayTimerId = 1;
constexpr UINT kDisplayTimerMs = 100;
constexpr UINT_PTR kAnnouncerTimerId = 2;
constexpr UINT kAnnouncerTimerMs = 1000;

extern NOTIFYICONDATAA TrayIconRecord;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);



// Start-up: single-instance test, common controls, class, hidden window.
// Returns the main window, or nullptr when another instance already runs.
HWND StartCaldrinVeda();
// The program: start-up and the message loop; returns the exit code.
int RunCaldrinVeda();
