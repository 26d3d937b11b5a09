#pragma once
// The desktop clock's place on the desktop: the monitors' work areas, the
// user's place as the screens can show it, the first placement, the
// desktop's own windows, and the clock's place in the Z-order just above
// the desktop.
#include <cstddef>

#include "desktop_layout.h"
#include "../app/win.h"

// Work areas of every monitor (the screen without the taskbar) as the screen
// shows them now, at most max of them; how many there are, 0 when the monitor list is empty or failed.
size_t CurrentWorkAreas(ClockRect* areas, size_t max);
// Puts lookup in the place of the system's answer to CurrentWorkAreas;
// nullptr gives the system's back. Wine's shell resets a changed work area:
// a lookup of its own stands for a moved taskbar there.
using WorkAreasLookup = size_t (*)(ClockRect* areas, size_t max);
void ReplaceWorkAreasLookup(WorkAreasLookup lookup);

// The first placement of a clock saved at x = 0 (XLocation): at the right
// of the primary monitor's work area, its y kept; saved at once. Nothing
// changes on a screen no wider than the clock.
void PlaceFirstRun(UINT dpi);
// Where the clock shows for the saved place (XLocation, YLocation) on the
// work areas given (CurrentWorkAreas): the saved place, or the whole clock
// at the least move onto the nearest work area. Nothing is saved. false when
// no monitor is known: the clock then stays where it is.
bool PlaceOnScreens(const ClockRect* areas, size_t count, UINT dpi, POINT* place);
constexpr size_t kMaxMonitors = 16;
// The end of a drag at place: a clock whose oval is partly off the screen is
// brought back onto the nearest monitor's work area, just far enough.
POINT KeptOnScreenAfterDrag(POINT place, UINT dpi);

// The desktop's own top-level window when its view lies under centre, or
// nullptr. While it looks, LookingThroughTheClock() is true: the clock then
// answers hit tests as if it were not there, so that its own glyph over the
// centre never counts as a window covering the desktop.
HWND DesktopUnder(POINT centre);
bool LookingThroughTheClock();
// The desktop's own top-level window, wherever the shell keeps its view.
HWND DesktopRoot();

// Keeps the clock just above the desktop, beneath every program's window:
// puts it there when it lies anywhere else. show: it is hidden and shows in
// the same step, so that it is never shown above the others first.
void KeepOnDesktop(HWND clock, HWND desktop, bool show = false);
// True while KeepOnDesktop places the clock: every other change of its place
// in the Z-order (a show, an activation) is refused by the clock.
bool SinkingOntoDesktop();
