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

bool FirstPlacementIn(const ClockRect& workArea, int32_t* x, uint32_t dpi) noexcept {
    const int64_t width = ScaleToDpi(kDesktopClockWidth, dpi);
    const int64_t right = workArea.right;
    if (right - workArea.left <= width) return false;
    *x = static_cast<int32_t>(right - width);
    return true;
}

ClockRect OvalAt(int32_t x, int32_t y, uint32_t dpi) noexcept {
    const ClockRect oval = Scaled(kOval, dpi);
    const auto at = [](int32_t from, int32_t offset) {
        const int64_t sum = static_cast<int64_t>(from) + offset;
        return static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum);
    };
    return {at(x, oval.left), at(y, oval.top), at(x, oval.right), at(y, oval.bottom)};
}

bool OvalReachable(int32_t x, int32_t y, uint32_t dpi, const ClockRect* workAreas, size_t count) noexcept {
    const ClockRect oval = OvalAt(x, y, dpi);
    // At the end of the range the oval is cut short by the clamp: never inside.
    if (oval.right - oval.left != ScaleToDpi(kOval.right - kOval.left, dpi) ||
        oval.bottom - oval.top != ScaleToDpi(kOval.bottom - kOval.top, dpi))
        return false;
    for (size_t i = 0; i < count; ++i) {
        const ClockRect& a = workAreas[i];
        if (oval.left >= a.left && oval.top >= a.top && oval.right <= a.right && oval.bottom <= a.bottom) return true;
    }
    return false;
}

void BringOvalInto(const ClockRect& workArea, int32_t* x, int32_t* y, uint32_t dpi) noexcept {
    const ClockRect oval = Scaled(kOval, dpi);
    // In 64 bits: a hand-edited position may lie anywhere in the range.
    const auto into = [](int32_t at, int32_t from, int32_t to, int32_t low, int32_t high) {
        int64_t position = at;
        if (position + to > high) position = static_cast<int64_t>(high) - to;
        if (position + from < low) position = static_cast<int64_t>(low) - from;
        return static_cast<int32_t>(position);
    };
    *x = into(*x, oval.left, oval.right, workArea.left, workArea.right);
    *y = into(*y, oval.top, oval.bottom, workArea.top, workArea.bottom);
}

bool ShownPlace(const ClockRect* workAreas, size_t count, int32_t* x, int32_t* y, uint32_t dpi) noexcept {
    if (OvalReachable(*x, *y, dpi, workAreas, count)) return true;
    bool found = false;
    double nearest = 0;
    int32_t bestX = *x, bestY = *y;
    for (size_t i = 0; i < count; ++i) {
        int32_t toX = *x, toY = *y;
        BringOvalInto(workAreas[i], &toX, &toY, dpi);
        if (!OvalReachable(toX, toY, dpi, &workAreas[i], 1)) continue;  // smaller than the oval
        // In doubles: a hand-edited place may lie anywhere in the range.
        const double dx = static_cast<double>(toX) - *x, dy = static_cast<double>(toY) - *y;
        const double distance = dx * dx + dy * dy;
        if (!found || distance < nearest) {
            found = true;
            nearest = distance;
            bestX = toX;
            bestY = toY;
        }
    }
    if (!found) return false;
    *x = bestX;
    *y = bestY;
    return true;
}

ZPlace PlaceJustAfter(bool isItself, bool exists, bool topmost) noexcept {
    if (isItself) return ZPlace::Stay;
    if (!exists || topmost) return ZPlace::TopOfOthers;
    return ZPlace::AfterIt;
}
