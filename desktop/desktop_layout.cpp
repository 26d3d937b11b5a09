/*
 * Turns the 96-DPI constants of the layout into pixels at a given DPI and answers the clock's
 * placement questions: clicks on the oval, the first placement, where a saved place shows on the
 * current work areas, the work area under Wine, and where the clock goes in the Z-order. Saved
 * positions may lie anywhere in the 32-bit range, so sums are widened to 64 bits or doubles, or
 * clamped at INT32_MAX. ShownPlace is built on OvalReachable and BringClockInto, which in turn
 * rest on OvalAt and SpanInto.
 */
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
    // The coordinates are taken as unsigned 16-bit words, so a negative coordinate such as -1
    // becomes 65535 and always tests outside the oval.
    const int x = static_cast<int>(lParam & 0xffff);
    const int y = static_cast<int>(lParam >> 16 & 0xffff);
    return x >= oval.left && x < oval.right && y >= oval.top && y < oval.bottom;
}

bool FirstPlacement(uint32_t screenWidth, int32_t* x, uint32_t dpi) noexcept {
    const uint32_t width = static_cast<uint32_t>(ScaleToDpi(kDesktopClockWidth, dpi));
    // A screen exactly as wide as the clock also gives false; at 96 DPI a 1024-pixel screen gives
    // x = 1024 - 340 = 684.
    if (screenWidth <= width) return false;
    *x = static_cast<int32_t>(screenWidth - width);
    return true;
}

ClockRect ClockRectAt(int32_t x, int32_t y, uint32_t dpi) noexcept {
    const auto edge = [](int32_t from, int32_t size) {
        // Compares against INT32_MAX - size before adding, so that x + size never overflows; an
        // edge past the range becomes INT32_MAX.
        return from > INT32_MAX - size ? INT32_MAX : from + size;
    };
    return {x, y, edge(x, ScaleToDpi(kDesktopClockWidth, dpi)), edge(y, ScaleToDpi(kDesktopClockHeight, dpi))};
}

bool FirstPlacementIn(const ClockRect& workArea, int32_t* x, uint32_t dpi) noexcept {
    // Widened so that right - left cannot overflow for a work area spread across the whole range.
    const int64_t width = ScaleToDpi(kDesktopClockWidth, dpi);
    const int64_t right = workArea.right;
    if (right - workArea.left <= width) return false;
    *x = static_cast<int32_t>(right - width);
    return true;
}

ClockRect OvalAt(int32_t x, int32_t y, uint32_t dpi) noexcept {
    const ClockRect oval = Scaled(kOval, dpi);
    const auto at = [](int32_t from, int32_t offset) {
        // The offsets are the oval's scaled edges, which are not negative, so only the upper end
        // needs a clamp.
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
    // The oval must lie inside one single area: an oval that straddles two adjacent monitors
    // counts as unreachable.
    for (size_t i = 0; i < count; ++i) {
        const ClockRect& a = workAreas[i];
        if (oval.left >= a.left && oval.top >= a.top && oval.right <= a.right && oval.bottom <= a.bottom) return true;
    }
    return false;
}

namespace {
// The least move of position that brings the span [position + from,
// position + to) inside [low, high), in 64 bits: a hand-edited position may
// lie anywhere in the range.
int32_t SpanInto(int32_t position, int32_t from, int32_t to, int32_t low, int32_t high) noexcept {
    int64_t at = position;
    // Example: position 1000 with the span 315..335 in 0..1024 moves to 689, since 1335 > 1024.
    // The low end is checked last, so when the span is wider than the range its start lands on
    // low.
    if (at + to > high) at = static_cast<int64_t>(high) - to;
    if (at + from < low) at = static_cast<int64_t>(low) - from;
    return static_cast<int32_t>(at);
}
}  // namespace

void BringOvalInto(const ClockRect& workArea, int32_t* x, int32_t* y, uint32_t dpi) noexcept {
    const ClockRect oval = Scaled(kOval, dpi);
    *x = SpanInto(*x, oval.left, oval.right, workArea.left, workArea.right);
    *y = SpanInto(*y, oval.top, oval.bottom, workArea.top, workArea.bottom);
}

void BringClockInto(const ClockRect& workArea, int32_t* x, int32_t* y, uint32_t dpi) noexcept {
    const DesktopLayout layout = ScaledDesktopLayout(dpi);
    const int64_t wide = static_cast<int64_t>(workArea.right) - workArea.left;
    const int64_t high = static_cast<int64_t>(workArea.bottom) - workArea.top;
    // Example: a work area 300 pixels wide at 96 DPI cannot take the 340-pixel clock, so only the
    // oval's span 315..335 is brought inside along x.
    if (wide >= layout.width)
        *x = SpanInto(*x, 0, layout.width, workArea.left, workArea.right);
    else
        *x = SpanInto(*x, layout.oval.left, layout.oval.right, workArea.left, workArea.right);
    if (high >= layout.height)
        *y = SpanInto(*y, 0, layout.height, workArea.top, workArea.bottom);
    else
        *y = SpanInto(*y, layout.oval.top, layout.oval.bottom, workArea.top, workArea.bottom);
}

bool ShownPlace(const ClockRect* workAreas, size_t count, int32_t* x, int32_t* y, uint32_t dpi) noexcept {
    if (OvalReachable(*x, *y, dpi, workAreas, count)) return true;
    bool found = false;
    double nearest = 0;
    int32_t bestX = *x, bestY = *y;
    // Each work area is tried on its own, and the one needing the shortest move wins.
    for (size_t i = 0; i < count; ++i) {
        int32_t toX = *x, toY = *y;
        BringClockInto(workAreas[i], &toX, &toY, dpi);
        if (!OvalReachable(toX, toY, dpi, &workAreas[i], 1)) continue;  // smaller than the oval
        // The length of the move, not the sum of its offsets: in doubles, as a
        // hand-edited place may lie anywhere in the range.
        const double dx = static_cast<double>(toX) - *x, dy = static_cast<double>(toY) - *y;
        // The squared distance orders the moves just as the distance does, so no square root is
        // needed. On a tie the strict < keeps the earlier area.
        const double distance = dx * dx + dy * dy;
        if (!found || distance < nearest) {
            found = true;
            nearest = distance;
            bestX = toX;
            bestY = toY;
        }
    }
    // Reached with no area found when count is zero or every area is smaller than the oval.
    if (!found) return false;
    *x = bestX;
    *y = bestY;
    return true;
}

namespace {
// A rectangle with zero or negative width or height counts as empty.
bool Empty(const ClockRect& r) noexcept { return r.right <= r.left || r.bottom <= r.top; }
ClockRect Intersection(const ClockRect& a, const ClockRect& b) noexcept {
    return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
            a.bottom < b.bottom ? a.bottom : b.bottom};
}
}  // namespace

ClockRect ActualWorkArea(const ClockRect& monitor, const ClockRect& systemWork, const ClockRect* taskbar,
                         bool underWine) noexcept {
    ClockRect work = Intersection(systemWork, monitor);
    // A reported area that does not overlap its monitor at all is replaced by the whole monitor.
    if (Empty(work)) work = monitor;
    if (!underWine) return work;
    // How many sides of the reported area differ from the monitor's.
    const int cut = (work.left != monitor.left) + (work.top != monitor.top) + (work.right != monitor.right) +
                    (work.bottom != monitor.bottom);
    // Goes on with cut 0 as well: that is the stale case where the area is the whole monitor and
    // the taskbar's band is not yet left out.
    if (taskbar == nullptr || cut > 1) return work;
    const ClockRect& t = *taskbar;
    const bool spansX = t.left <= monitor.left && t.right >= monitor.right;
    const bool spansY = t.top <= monitor.top && t.bottom >= monitor.bottom;
    ClockRect band = monitor;
    // Example: on the monitor 0,0,1920,1080 a taskbar at 0,1040,1920,1080 spans x and starts
    // inside the monitor, so the band's bottom becomes 1040.
    if (spansX && t.top > monitor.top && t.top < monitor.bottom && t.bottom >= monitor.bottom)
        band.bottom = t.top;  // at the bottom
    else if (spansX && t.bottom < monitor.bottom && t.bottom > monitor.top && t.top <= monitor.top)
        band.top = t.bottom;  // at the top
    else if (spansY && t.left > monitor.left && t.left < monitor.right && t.right >= monitor.right)
        band.right = t.left;  // at the right
    else if (spansY && t.right < monitor.right && t.right > monitor.left && t.left <= monitor.left)
        band.left = t.right;  // at the left
    else
        return work;  // not along an edge of this monitor (hidden, on another one, floating)
    return band;
}

ZPlace PlaceJustAfter(bool isItself, bool exists, bool topmost) noexcept {
    // isItself is checked first, so a window after itself stays even if it is topmost.
    if (isItself) return ZPlace::Stay;
    if (!exists || topmost) return ZPlace::TopOfOthers;
    return ZPlace::AfterIt;
}
