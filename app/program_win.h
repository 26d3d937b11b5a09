#pragma once
// What every part of the program shares: its name, window class and
// resources, and the process-wide handles. They belong to the ground, below
// the faces and the shell: the shell fills the handles in at start-up, the
// faces and the settings only use them.
#include "win.h"
#include "app/version.h"

// The name and version, as the main window, the tray tip and the boxes show them.
constexpr char kProgramTitle[] = "Caldrin Veda " CV_VERSION;
constexpr char kMainClassName[] = "DTClockClass";

constexpr UINT kTrayNotifyMessage = WM_USER + 5;  // 1029
constexpr UINT kTrayIconId = 1000;
constexpr WORD kIconResource = 500;
constexpr WORD kSoundResource = 800;

extern HINSTANCE ModuleInstance;
extern HWND MainWindow;
extern HBRUSH ClockBrush;
// Built by the tray; "Start with Windows" in the settings ticks its item too.
extern HMENU TrayMenu;

// The executable's full path; false when it does not fit into size bytes.
bool ExecutablePath(char* out, size_t size);
// A file that ships beside the executable, by its name with a leading
// backslash ("\\DTFont1.fnt"); false when the full path does not fit.
bool FileBesideExecutable(const char* relativeName, char* out, size_t size);

// Icon 500, the program's clock face.
inline HICON ProgramIcon() { return LoadIconA(ModuleInstance, MAKEINTRESOURCEA(kIconResource)); }
