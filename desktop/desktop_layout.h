#pragma once
// Fixed geometry of the desktop clock, in client pixels (the window has no
// frame, so client and window coordinates coincide). The constants are the
// 96-DPI layout; on a monitor of another DPI every one of them is scaled.
#include <cstddef>
#include <cstdint>

#include "../app/dpi_scale.h"

constexpr int kDesktopClockWidth = 340;
constexpr int kDesktopClockHeight = 158;

struct ClockRect {
    int left, top, right, bottom;
};
// The small oval at the bottom right: drag handle and menu button.
constexpr ClockRect kOval = {315, 146, 335, 158};

struct TextOrigin {
    int x, y;
};
constexpr TextOrigin kDateOrigin = {3, 0};
constexpr TextOrigin kTimeOrigin = {0, 43};
constexpr TextOrigin kRamOrigin = {3, 111};

// The whole layout at one DPI.
struct DesktopLayout {
    int width, height;
    ClockRect oval;
    TextOrigin date, time, ram;
};
DesktopLayout ScaledDesktopLayout(uint32_t dpi) noexcept;

// Whether a click's client coordinates, as a mouse message's lParam carries
// them, fall into the oval's rectangle at that DPI.
bool InOval(uint32_t lParam, uint32_t dpi = kBaseDpi) noexcept;

// The first placement: screen width - the clock's width at that DPI (340 at
// 96 DPI), or no change (false) on a screen no wider than the clock.
bool FirstPlacement(uint32_t screenWidth, int32_t* x, uint32_t dpi = kBaseDpi) noexcept;

// The first placement of a clock saved at x = 0, in the primary monitor's
// work area: x becomes its right edge less the clock's width (684 on a
// 1024-pixel screen at 96 DPI), clear of a taskbar at the right; y stays
// what was saved. false, and no change, when the work area is no wider than
// the clock.
bool FirstPlacementIn(const ClockRect& workArea, int32_t* x, uint32_t dpi = kBaseDpi) noexcept;

// The oval, the only handle by which the clock is dragged or its menu opened,
// in screen pixels with the clock at (x, y).
ClockRect OvalAt(int32_t x, int32_t y, uint32_t dpi = kBaseDpi) noexcept;
// Whether that oval lies wholly inside one of the work areas: otherwise the
// clock can not be taken hold of.
bool OvalReachable(int32_t x, int32_t y, uint32_t dpi, const ClockRect* workAreas, size_t count) noexcept;
// Moves the clock by the least distance that brings its oval wholly inside
// the work area (a work area smaller than the oval gets its top-left corner).
void BringOvalInto(const ClockRect& workArea, int32_t* x, int32_t* y, uint32_t dpi = kBaseDpi) noexcept;

// Moves the clock by the least distance that brings the whole of it inside
// the work area; along a side where the work area is shorter than the clock,
// only its oval is brought in (a work area smaller than the oval gets the
// oval's top-left corner there).
void BringClockInto(const ClockRect& workArea, int32_t* x, int32_t* y, uint32_t dpi = kBaseDpi) noexcept;

// Where the clock shows for its saved place (x, y) on the screens as they
// are now. A place whose oval lies wholly on a work area is shown as saved,
// even with the rest of the clock off the screen (the user may have dragged
// it there). Otherwise the whole clock shows on the nearest work area, at
// the least move from the saved place (the oval alone where the work area is
// shorter than the clock), and the saved place stays the user's, to come
// back to once the screens can show its oval again. false, and no change,
// when no work area can hold the oval (an empty or failed monitor list): the
// clock then stays where it is.
bool ShownPlace(const ClockRect* workAreas, size_t count, int32_t* x, int32_t* y, uint32_t dpi = kBaseDpi) noexcept;

// The work area of a monitor as the screen shows it now, from what the
// system reports (systemWork) and, when taskbar is not null, where the
// taskbar lies. The reported area is kept to its monitor, and on Windows
// (underWine false) that is all: Windows' own area already leaves out the
// taskbar and every docked app bar, and takes in an auto-hide taskbar, which
// may slide in and out without the area changing.
// Under Wine (underWine true) the reported area may be stale: Wine reckons a
// monitor's work area from the taskbar's place at the moment the screen
// changes, before its taskbar has moved onto the new screen, and tells
// nobody when it has: the area then reaches past the monitor or leaves the
// old taskbar's band out. So there, a monitor whose reported area is the
// monitor less one side, with the taskbar along one of its edges, gets the
// monitor less the taskbar's band. Any other area (more bands, another
// program's bar) is taken as reported.
ClockRect ActualWorkArea(const ClockRect& monitor, const ClockRect& systemWork, const ClockRect* taskbar,
                         bool underWine) noexcept;

// The clock's screen rectangle at a saved position, at that DPI. A position from a
// hand-edited registry may lie near the ends of the range: the right and
// bottom edges stop at the largest value instead of wrapping round.
ClockRect ClockRectAt(int32_t x, int32_t y, uint32_t dpi = kBaseDpi) noexcept;

// Where a window that is to lie just after another one (above it in the
// Z-order) is put. Windows places a window after a topmost one in the
// topmost band (it becomes always-on-top itself), so after a topmost window
// it goes to the top of the other windows instead: with only topmost windows
// above the desktop, that is the same place. With nothing above, the top of
// the other windows too; after itself, it stays.
enum class ZPlace { Stay, AfterIt, TopOfOthers };
ZPlace PlaceJustAfter(bool isItself, bool exists, bool topmost) noexcept;
