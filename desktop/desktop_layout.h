#pragma once
// Fixed geometry of the desktop clock, in client pixels (the window has no
// frame, so client and window coordinates coincide).
#include <cstdint>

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

// Whether a click's client coordinates, as a mouse message's lParam carries
// them, fall into the oval's rectangle.
bool InOval(uint32_t lParam) noexcept;

// The first placement: screen width - 340, or no change (false) on a screen
// 340 pixels wide or less.
bool FirstPlacement(uint32_t screenWidth, int32_t* x) noexcept;

// The clock's screen rectangle at a saved position. A position from a
// hand-edited registry may lie near the ends of the range: the right and
// bottom edges stop at the largest value instead of wrapping round.
ClockRect ClockRectAt(int32_t x, int32_t y) noexcept;
