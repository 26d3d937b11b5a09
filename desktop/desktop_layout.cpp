#include "desktop_layout.h"

bool InOval(uint32_t lParam) noexcept {
    const int x = static_cast<int>(lParam & 0xffff);
    const int y = static_cast<int>(lParam >> 16 & 0xffff);
    return x >= kOval.left && x < kOval.right && y >= kOval.top && y < kOval.bottom;
}

bool FirstPlacement(uint32_t screenWidth, int32_t* x) noexcept {
    if (screenWidth <= static_cast<uint32_t>(kDesktopClockWidth)) return false;
    *x = static_cast<int32_t>(screenWidth - kDesktopClockWidth);
    return true;
}

ClockRect ClockRectAt(int32_t x, int32_t y) noexcept {
    const auto edge = [](int32_t from, int32_t size) {
        return from > INT32_MAX - size ? INT32_MAX : from + size;
    };
    return {x, y, edge(x, kDesktopClockWidth), edge(y, kDesktopClockHeight)};
}
