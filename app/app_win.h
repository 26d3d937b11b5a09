#pragma once
// Process-wide state of the application shell and the main window's entry points.
#include "win.h"
#include "app/version.h"

// The name and version, as the main window, the tray tip and the boxes show them.
constexpr char kProgramTitle[] = "Caldrin Veda " CV_VERSION;
constexpr char kMainClassName[] = "DTClockClass";

constexpr UINT kTrayNotifyMessage = WM_USER + 5;  // 1029
constexpr UINT kTrayIconId = 1000;
constexpr UINT_PTR kDisplayTimerId = 1;
constexpr UINT kDisplayTimerMs = 100;
constexpr UINT_PTR kAnnouncerTimerId = 2;
constexpr UINT kAnnouncerTimerMs = 1000;
constexpr WORD kIconResource = 500;
constexpr WORD kSoundResource = 800;

extern HINSTANCE ModuleInstance;
extern HWND MainWindow;
extern HBRUSH ClockBrush;
extern NOTIFYICONDATAA TrayIconRecord;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Whether "Exit" has torn the program down. Modal loops go on dispatching
// menu commands; once this is true, whoever returns from one saves nothing
// and makes or touches no window or GDI object.
bool TeardownHasRun();

// Start-up: single-instance test, common controls, class, hidden window.
// Returns the main window, or nullptr when another instance already runs.
HWND StartCaldrinVeda();
// The program: start-up and the message loop; returns the exit code.
int RunCaldrinVeda();

// The executable's full path; false when it does not fit into size bytes.
bool ExecutablePath(char* out, size_t size);
// A file that ships beside the executable, by its name with a leading
// backslash ("\\DTFont1.fnt"); false when the full path does not fit.
bool FileBesideExecutable(const char* relativeName, char* out, size_t size);

// Icon 500, the program's clock face.
inline HICON ProgramIcon() { return LoadIconA(ModuleInstance, MAKEINTRESOURCEA(kIconResource)); }
