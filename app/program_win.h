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

// The executable's full path, wide: an ANSI path turns every character of
// the folder outside the code page into '?' (a user name in another
// script). False when it does not fit into size characters.
bool ExecutablePath(wchar_t* out, size_t size);
// A file that ships beside the executable, by its name with a leading
// backslash ("\\DTFont1.fnt"); false when the full path does not fit.
bool FileBesideExecutable(const char* relativeName, wchar_t* out, size_t size);

// Icon 500, the program's clock face.
inline HICON ProgramIcon() { return LoadIconA(ModuleInstance, MAKEINTRESOURCEA(kIconResource)); }

// Whether "Exit" has torn the program down. Modal loops go on dispatching
// menu commands; once this is true, whoever returns from one saves nothing
// and makes or touches no window or GDI object.
bool TeardownHasRun();
// Called when a nested loop (a menu, a dialog, a drag) has returned: a loop
// that took the quit message of an "Exit" made inside it does not always post
// it again, and the main loop must see it.
void PassOnQuitAfterNestedLoop();
// The teardown sets it (and a new main window clears it).
void SetTornDown(bool tornDown);
