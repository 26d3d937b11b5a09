#pragma once
// DLLs from the system folder alone. A portable copy of the program may lie
// in Downloads, where a browser can leave a winmm.dll or a comctl32.dll
// beside it: the loader looks in the program's own folder first for every
// DLL that Windows does not count among its known DLLs, so such a DLL would
// run inside the clock at every logon. The program therefore imports
// statically only DLLs that every supported Windows counts as known
// (kernel32, user32, gdi32, advapi32, msvcrt), and loads every other one
// here, from the system folder.
#include "win.h"

#include <commdlg.h>
#include <mmsystem.h>

// First thing at start-up: every DLL loaded at run time from now on, and
// every DLL that those load in turn, comes from the system folder.
void LoadDllsFromTheSystemFolderOnly();

// A DLL of the system folder, never one of the same name elsewhere; nullptr
// when it can not be loaded.
HMODULE SystemLibrary(const wchar_t* name);

// The calls the program makes into those DLLs. Each answers as the call it
// stands for, and as a failure (FALSE) when its DLL could not be loaded.
BOOL InitDateControls();                                          // comctl32
BOOL NotifyIcon(DWORD message, NOTIFYICONDATAA* data);            // shell32
BOOL PlaySoundOf(const wchar_t* file, DWORD flags);               // winmm, a file
BOOL PlaySoundResource(WORD resource, HMODULE module, DWORD flags);  // winmm, a "WAVE" resource
BOOL ChooseColour(CHOOSECOLORA* choice);                          // comdlg32
// Whether the desktop window manager keeps window out of sight although it
// is shown (on another virtual desktop, a suspended store app); FALSE where
// there is no dwmapi or it cannot say.
BOOL WindowCloaked(HWND window);                                  // dwmapi
