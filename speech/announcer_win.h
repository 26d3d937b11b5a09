#pragma once
// The talking clock: a one-second timer that starts a worker thread per
// change of minute, and the worker that speaks the quarter hours.
#include <cstddef>

#include "announcer.h"
#include "../app/win.h"

extern AnnouncerState Announcer;

void CALLBACK AnnouncerTimerProc(HWND window, UINT message, UINT_PTR timerId, DWORD systemTime);
DWORD WINAPI AnnouncerWorker(LPVOID unused);

// The full path of a sound beside the executable; false, and nothing to
// play, when it does not fit into size bytes.
bool SoundFilePath(const char* relativeName, wchar_t* out, size_t size);

// The form of a sound's path that PlaySound can open: the path itself, or
// its short form (written to shortPath, 128 characters) when it is too long
// for mmio or names letters outside the ANSI code page; nullptr when no form
// fits.
const wchar_t* PlayablePath(const wchar_t* path, wchar_t* shortPath);
