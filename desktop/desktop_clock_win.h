#pragma once
// The glyph-shaped desktop clock and its two font sets.
#include "../app/win.h"

extern HWND DesktopClockWindow;

struct DesktopFontSet {
    const char* file;  // beside the executable
    LOGFONTA small;    // date and free-memory lines
    LOGFONTA large;    // time line
};
extern const DesktopFontSet kDesktopFontSets[2];  // 0 digital, 1 standard

// Makes a set current: unloads the current font file, loads the set's file
// (privately, by its full path beside the executable). Returns whether the
// file could be loaded.
bool SelectDesktopFontSet(int set);
// Unloads the current font file (at exit).
void UnloadDesktopFont();
extern const LOGFONTA* DesktopSmallFont;
extern const LOGFONTA* DesktopLargeFont;

void OpenDesktopClock(HWND owner);
void CloseDesktopClock();
void RecreateDesktopClock(HWND owner);
// Ends a drag of the clock that is under way (at "Exit").
void EndDesktopClockDrag();

INT_PTR CALLBACK DesktopClockProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr UINT_PTR kDesktopTimerId = 3;
constexpr UINT kDesktopTimerMs = 500;
