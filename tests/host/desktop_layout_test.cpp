#include "desktop/desktop_layout.h"

#include <gtest/gtest.h>

TEST(DesktopLayout, OvalHitTest) {
    const struct {
        int x, y;
        bool inside;
    } cases[] = {
        {315, 146, true}, {334, 157, true}, {325, 150, true}, {314, 150, false}, {335, 150, false},
        {320, 145, false}, {320, 158, false}, {3, 0, false}, {0xffff, 150, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InOval(static_cast<uint32_t>(c.y) << 16 | static_cast<uint32_t>(c.x)), c.inside) << c.x << "," << c.y;
}

TEST(DesktopLayout, FirstPlacement) {
    int32_t x = 7;
    EXPECT_TRUE(FirstPlacement(1024, &x));
    EXPECT_EQ(x, 684);
    EXPECT_TRUE(FirstPlacement(341, &x));
    EXPECT_EQ(x, 1);
    x = 7;
    EXPECT_FALSE(FirstPlacement(340, &x));
    EXPECT_FALSE(FirstPlacement(0, &x));
    EXPECT_EQ(x, 7);
}

TEST(DesktopLayout, ClockRectAtStopsAtTheEndsOfTheRange) {
    const struct {
        int32_t x, y;
        ClockRect expected;
    } cases[] = {
        {0, 10, {0, 10, 340, 168}},
        {-200, -50, {-200, -50, 140, 108}},
        {INT32_MIN, INT32_MIN, {INT32_MIN, INT32_MIN, INT32_MIN + 340, INT32_MIN + 158}},
        {INT32_MAX - 340, INT32_MAX - 158, {INT32_MAX - 340, INT32_MAX - 158, INT32_MAX, INT32_MAX}},
        {INT32_MAX - 339, INT32_MAX, {INT32_MAX - 339, INT32_MAX, INT32_MAX, INT32_MAX}},
    };
    for (const auto& c : cases) {
        const ClockRect r = ClockRectAt(c.x, c.y);
        EXPECT_EQ(r.left, c.expected.left) << c.x << "," << c.y;
        EXPECT_EQ(r.top, c.expected.top) << c.x << "," << c.y;
        EXPECT_EQ(r.right, c.expected.right) << c.x << "," << c.y;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.x << "," << c.y;
    }
}

// The first placement sets x alone: a clock dragged flush to the left edge
// at y = 400 reopens at the right, still at y = 400.
TEST(DesktopLayout, FirstPlacementInTheWorkArea) {
    const struct {
        ClockRect work;
        uint32_t dpi;
        bool placed;
        int32_t x;
    } cases[] = {
        {{0, 0, 1024, 738}, 96, true, 684},     // taskbar at the bottom: as on a whole screen
        {{0, 0, 964, 768}, 96, true, 624},      // taskbar at the right: the oval stays clear of it
        {{0, 40, 1024, 768}, 96, true, 684},    // taskbar at the top
        {{-1280, 0, 0, 1024}, 96, true, -340},  // a primary monitor left of the origin
        {{0, 0, 1536, 1112}, 144, true, 1026},  // 150 %: the clock is 510 wide
        {{0, 0, 340, 600}, 96, false, 0},       // no wider than the clock: nothing changes
    };
    for (const auto& c : cases) {
        int32_t x = 0;
        EXPECT_EQ(FirstPlacementIn(c.work, &x, c.dpi), c.placed) << c.work.right;
        EXPECT_EQ(x, c.x) << c.work.right;
    }
}

// The user's place on screens that change: a place whose oval shows stays,
// even with the rest of the clock off the screen; one whose oval does not
// shows wholly on the nearest work area, at the least move; the same saved
// place shows as saved once the screens can show its oval again.
TEST(DesktopLayout, ShownPlaceOnChangingScreens) {
    const ClockRect full[] = {{0, 0, 1024, 738}};                       // taskbar at the bottom
    const ClockRect small[] = {{0, 0, 640, 450}};                       // a lower resolution
    const ClockRect right[] = {{0, 0, 964, 768}};                       // taskbar at the right
    const ClockRect left[] = {{60, 0, 1024, 768}};                      // taskbar at the left
    const ClockRect top[] = {{0, 40, 1024, 768}};                       // taskbar at the top
    const ClockRect two[] = {{0, 0, 1024, 738}, {-1280, -200, 0, 824}};  // a monitor left of the primary one
    const ClockRect narrow[] = {{0, 0, 320, 220}};                      // narrower than the clock
    const ClockRect cramped[] = {{0, 0, 300, 120}};                     // narrower and lower
    const ClockRect tiny[] = {{0, 0, 10, 10}};                          // no room for the oval
    // Below and right of the primary one: from (1050, 500) the lower monitor
    // is 200 pixels down, the primary one 390 to the left. A choice by the
    // signed sum of the offsets (-390 against +200) would take the primary.
    const ClockRect diagonal[] = {{0, 0, 1000, 700}, {1000, 700, 2000, 1400}};
    const struct {
        const char* what;
        const ClockRect* areas;
        size_t count;
        int32_t x, y;
        bool known;
        int32_t toX, toY;
    } cases[] = {
        {"saved place shows", full, 1, 600, 400, true, 600, 400},
        {"shrunk: wholly on the screen at the least move", small, 1, 600, 400, true, 640 - 340, 450 - 158},
        {"back to the full size: the saved place again", full, 1, 600, 400, true, 600, 400},
        {"only down past the bottom", small, 1, 100, 400, true, 100, 450 - 158},
        {"taskbar moved over the oval at the right", right, 1, 684, 10, true, 964 - 340, 10},
        {"taskbar at the left leaves a place right of it", left, 1, 684, 10, true, 684, 10},
        {"taskbar at the left, oval under it", left, 1, -300, 10, true, 60, 10},
        {"taskbar at the top, oval under it", top, 1, 300, -130, true, 300, 40},
        {"taskbar at the top, only the date line under it", top, 1, 300, 0, true, 300, 0},
        {"partly off the screen, its oval on it: kept", full, 1, -300, -140, true, -300, -140},
        {"on the left monitor", two, 2, -600, -300, true, -600, -300},
        {"across the seam: wholly onto the nearer monitor", two, 2, -330, 10, true, -340, 10},
        {"left monitor gone: wholly onto the primary", full, 1, -600, 300, true, 0, 300},
        {"upper monitor gone: wholly onto the primary", full, 1, 100, -500, true, 100, 0},
        {"both gone, at the top left", full, 1, -900, -700, true, 0, 0},
        {"nearest by distance, not by the sum of the offsets", diagonal, 2, 1050, 500, true, 1050, 700},
        {"narrower than the clock: the oval alone across", narrow, 1, 0, 10, true, 320 - 335, 10},
        {"narrower than the clock, off to the right and below", narrow, 1, 100, 400, true, 320 - 335, 220 - 158},
        {"smaller than the clock both ways: the oval alone", cramped, 1, 600, 400, true, 300 - 335, 120 - 158},
        {"a place from a hand-edited registry", full, 1, INT32_MAX, INT32_MIN, true, 684, 0},
        {"no monitor known: where it is", full, 0, 5000, 5000, false, 5000, 5000},
        {"no work area holds the oval", tiny, 1, 5000, 5000, false, 5000, 5000},
    };
    for (const auto& c : cases) {
        int32_t x = c.x, y = c.y;
        EXPECT_EQ(ShownPlace(c.areas, c.count, &x, &y), c.known) << c.what;
        EXPECT_EQ(x, c.toX) << c.what;
        EXPECT_EQ(y, c.toY) << c.what;
    }
    // At 150 % the clock is 510 x 237: wholly on the smaller screen.
    int32_t x = 600, y = 400;
    EXPECT_TRUE(ShownPlace(small, 1, &x, &y, 144));
    EXPECT_EQ(x, 640 - 510);
    EXPECT_EQ(y, 450 - 237);
}

// The work area as the screen shows it: what the system reports, kept to
// its monitor, and under Wine an area reckoned from where the taskbar was
// before a change put right by where it is now. On Windows the reported
// area holds whatever the taskbar does: an auto-hide taskbar, shown as its
// 2-pixel edge or slid in, leaves the whole monitor, and another program's
// app bar stays cut out.
TEST(DesktopLayout, ActualWorkArea) {
    const ClockRect big = {0, 0, 1024, 768}, small = {0, 0, 640, 480};
    const ClockRect bottom = {0, 748, 1024, 768}, smallBottom = {0, 460, 640, 480};
    const ClockRect rightBar = {964, 0, 1024, 768}, topBar = {0, 0, 1024, 30}, leftBar = {0, 0, 60, 768};
    const ClockRect oldBottom = {0, 748, 1024, 768};  // the taskbar before the screen shrank
    const ClockRect floating = {200, 300, 500, 330};
    const ClockRect hiddenBar = {0, 766, 1024, 808}, bottomAutoHide = {0, 728, 1024, 768};
    const struct {
        const char* what;
        ClockRect monitor, work;
        const ClockRect* taskbar;
        ClockRect expected;
        bool underWine = true;
    } cases[] = {
        {"as reported", big, {0, 0, 1024, 748}, &bottom, {0, 0, 1024, 748}},
        {"shrunk: the old bottom, past the monitor", small, {0, 0, 640, 748}, &smallBottom, {0, 0, 640, 460}},
        {"shrunk, the taskbar not yet moved", small, {0, 0, 640, 748}, &oldBottom, {0, 0, 640, 480}},
        {"grown: the small screen's taskbar band left out", big, {0, 0, 1024, 460}, &bottom, {0, 0, 1024, 748}},
        {"taskbar at the right, the whole monitor reported", big, big, &rightBar, {0, 0, 964, 768}},
        {"taskbar at the right, Wine's empty area", big, {0, 768, 1024, 768}, &rightBar, {0, 0, 964, 768}},
        {"taskbar at the top", big, {0, 0, 1024, 768}, &topBar, {0, 30, 1024, 768}},
        {"taskbar at the left", big, {0, 0, 1024, 748}, &leftBar, {60, 0, 1024, 768}},
        {"no taskbar", big, {0, 0, 1024, 748}, nullptr, {0, 0, 1024, 748}},
        {"a floating bar is no edge", big, {0, 0, 1024, 748}, &floating, {0, 0, 1024, 748}},
        {"taskbar on another monitor", {1024, 0, 2048, 768}, {1024, 0, 2048, 768}, &bottom, {1024, 0, 2048, 768}},
        {"two bands reported (another program's bar): as reported", big, {0, 40, 1024, 748}, &bottom,
         {0, 40, 1024, 748}},
        {"no work area reported: the monitor", big, {0, 0, 0, 0}, nullptr, big},
        {"Windows: auto-hide taskbar hidden", big, big, &hiddenBar, big, false},
        {"Windows: auto-hide taskbar slid in", big, big, &bottomAutoHide, big, false},
        {"Windows: another program's app bar at the top", big, {0, 30, 1024, 768}, &bottom, {0, 30, 1024, 768}, false},
        {"Windows: taskbar and app bar", big, {0, 30, 1024, 748}, &bottom, {0, 30, 1024, 748}, false},
        {"Windows: kept to the monitor", small, {0, 0, 640, 748}, &smallBottom, small, false},
        {"Windows: no work area reported: the monitor", big, {0, 0, 0, 0}, nullptr, big, false},
    };
    for (const auto& c : cases) {
        const ClockRect r = ActualWorkArea(c.monitor, c.work, c.taskbar, c.underWine);
        EXPECT_EQ(r.left, c.expected.left) << c.what;
        EXPECT_EQ(r.top, c.expected.top) << c.what;
        EXPECT_EQ(r.right, c.expected.right) << c.what;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
    }
}

// The oval (315, 146)-(335, 158) at 96 DPI is the clock's only handle.
TEST(DesktopLayout, OvalReachableOnlyWhollyInsideAWorkArea) {
    const ClockRect one[] = {{0, 0, 1024, 738}};
    const ClockRect two[] = {{0, 0, 1024, 738}, {-1280, -200, 0, 824}};
    const struct {
        const ClockRect* areas;
        size_t count;
        int32_t x, y;
        bool reachable;
    } cases[] = {
        {one, 1, 684, 10, true},
        {one, 1, 689, 10, true},     // the oval's right edge on the screen's
        {one, 1, 690, 10, false},    // one pixel past it
        {one, 1, 1000, 10, false},   // saved on a 1280-pixel screen: a sliver of glyphs shows, no oval
        {one, 1, -315, -146, true},  // the oval at the top left corner
        {one, 1, -316, 10, false},
        {one, 1, 10, 580, true},     // the oval just above the taskbar
        {one, 1, 10, 581, false},    // under the taskbar
        {two, 2, -600, -300, true},  // negative, on a monitor left of the primary one
        {two, 2, -330, 10, false},   // the oval across the two monitors' seam
        {one, 1, INT32_MAX, INT32_MAX, false},
        {one, 1, INT32_MIN, INT32_MIN, false},
        {one, 0, 684, 10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OvalReachable(c.x, c.y, 96, c.areas, c.count), c.reachable) << c.x << "," << c.y;
    // At 192 DPI the oval lies at (630, 292)-(670, 316).
    EXPECT_TRUE(OvalReachable(1024 - 670, 0, 192, one, 1));
    EXPECT_FALSE(OvalReachable(1024 - 669, 0, 192, one, 1));
}

TEST(DesktopLayout, BringOvalIntoMovesTheLeastDistance) {
    const ClockRect work = {0, 0, 1024, 738};
    const struct {
        int32_t x, y, toX, toY;
    } cases[] = {
        {684, 10, 684, 10},          // already inside: no move
        {-330, -150, -315, -146},    // dragged to the top left corner: the oval comes back to it
        {1000, 700, 689, 580},       // off the bottom right
        {200, 650, 200, 580},        // under the taskbar: only up
        {INT32_MIN, INT32_MAX, -315, 580},
    };
    for (const auto& c : cases) {
        int32_t x = c.x, y = c.y;
        BringOvalInto(work, &x, &y);
        EXPECT_EQ(x, c.toX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.toY) << c.x << "," << c.y;
        EXPECT_TRUE(OvalReachable(x, y, 96, &work, 1));
    }
}

// Windows puts a window placed after a topmost one into the topmost band:
// the clock must never be placed there (Wine keeps such a window out of the
// band when the next window is not topmost, so only this rule shows it).
TEST(DesktopLayout, NeverPlacedAfterATopmostWindow) {
    const struct {
        bool isItself, exists, topmost;
        ZPlace place;
    } cases[] = {
        {false, true, false, ZPlace::AfterIt},
        {false, true, true, ZPlace::TopOfOthers},  // a sticky note alone above the desktop
        {false, false, false, ZPlace::TopOfOthers},
        {true, true, false, ZPlace::Stay},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceJustAfter(c.isItself, c.exists, c.topmost), c.place) << c.isItself << c.exists << c.topmost;
}
