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

// The first placement in the primary monitor's work area: its right edge less
// the clock's width, and its top plus 10 (x 684, y 10 on a 1024-pixel screen
// with the taskbar at the bottom). false, and no change, when the work area
// is no wider than the clock.
bool FirstPlacementIn(const ClockRect& workArea, int32_t* x, int32_t* y, uint32_t dpi = kBaseDpi) noexcept;

// The oval, the only handle by which the clock is dragged or its menu opened,
// in screen pixels with the clock at (x, y).
ClockRect OvalAt(int32_t x, int32_t y, uint32_t dpi = kBaseDpi) noexcept;
// Whether that oval lies wholly inside one of the work areas: otherwise the
// clock can not be taken hold of.
bool OvalReachable(int32_t x, int32_t y, uint32_t dpi, const ClockRect* workAreas, size_t count) noexcept;
// Moves the clock by the least distance that brings its oval wholly inside
// the work area (a work area smaller than the oval gets its top-left corner).
void BringOvalInto(const ClockRect& workArea, int32_t* x, int32_t* y, uint32_t dpi = kBaseDpi) noexcept;

// The clock's screen rectangle at a saved position, at that DPI. A position from a
// hand-edited registry may lie near the ends of the range: the right and
// bottom edges stop at the largest value instead of wrapping round.
ClockRect ClockRectAt(int32_t x, int32_t y, uint32_t dpi = kBaseDpi) noexcept;
