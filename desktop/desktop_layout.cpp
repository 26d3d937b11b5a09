#include "desktop_layout.h"

namespace {
ClockRect Scaled(const ClockRect& r, uint32_t dpi) noexcept {
    return {ScaleToDpi(r.left, dpi), ScaleToDpi(r.top, dpi), ScaleToDpi(r.right, dpi), ScaleToDpi(r.bottom, dpi)};
}
TextOrigin Scaled(const TextOrigin& o, uint32_t dpi) noexcept { return {ScaleToDpi(o.x, dpi), ScaleToDpi(o.y, dpi)}; }
}  // namespace

DesktopLayout ScaledDesktopLayout(uint32_t dpi) noexcept {
    return {ScaleToDpi(kDesktopClockWidth, dpi), ScaleToDpi(kDesktopClockHeight, dpi), Scaled(kOval, dpi),
            Scaled(kDateOrigin, dpi),           Scaled(kTimeOrigin, dpi),          Scaled(kRamOrigin, dpi)};
}

bool InOval(uint32_t lParam, uint32_t dpi) noexcept {
    const ClockRect oval = Scaled(kOval, dpi);
    const int x = static_cast<int>(lParam & 0xffff);
    const int y = static_cast<int>(lParam >> 16 & 0xffff);
    return x >= oval.left && x < oval.right && y >= oval.top && y < oval.bottom;
}

bool FirstPlacement(uint32_t screenWidth, int32_t* x, uint32_t dpi) noexcept {
    const uint32_t width = static_cast<uint32_t>(ScaleToDpi(kDesktopClockWidth, dpi));
    if (screenWidth <= width) return false;
    *x = static_cast<int32_t>(screenWidth - width);
    return true;
}

ClockRect ClockRectAt(int32_t x, int32_t y, uint32_t dpi) noexcept {
    const auto edge = [](int32_t from, int32_t size) {
        return from > INT32_MAX - size ? INT32_MAX : from + size;
    };
    return {x, y, edge(x, ScaleToDpi(kDesktopClockWidth, dpi)), edge(y, ScaleToDpi(kDesktopClockHeight, dpi))};
}
