// The desktop clock's shape, made of its font's glyphs and the oval, in
// both font sets; its colour; and its transparency, which only the layered
// window's attributes change.
#include <vector>

#include "desktop_clock_fixture.h"

namespace {

int CountPoints(HRGN region, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += PtInRegion(region, x, y) ? 1 : 0;
    return n;
}

TEST_F(DesktopClock, ShapeIsTheGlyphsAndTheOval) {
    OpenFrozen("Sun . Dec . 13", "10:08:00", "MB Free: 2000");
    HRGN actual = WindowRegion();
    HRGN expected = ExpectedClockRegion("Sun . Dec . 13", "10:08:00", "MB Free: 2000", 0, ALTERNATE);
    EXPECT_TRUE(EqualRgn(actual, expected));
    EXPECT_TRUE(PtInRegion(actual, 325, 152)) << "the oval's centre";
    EXPECT_FALSE(PtInRegion(actual, 316, 147)) << "the oval's corner lies outside the ellipse";
    // Glyph ink in each of the three lines, nothing in the gaps beside the oval.
    EXPECT_GT(CountPoints(actual, {0, 0, 340, 40}), 500);
    EXPECT_GT(CountPoints(actual, {0, 43, 340, 110}), 1500);
    EXPECT_GT(CountPoints(actual, {0, 111, 300, 158}), 500);
    DeleteObject(actual);
    DeleteObject(expected);
}

// Points outside the region that cannot be reached from the edge of r
// without crossing it: the enclosed counters of glyphs like 0 and 8.
int EnclosedPoints(HRGN region, const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<char> state(static_cast<size_t>(w * h), 0);  // 0 open, 1 ink, 2 reached
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) state[y * w + x] = PtInRegion(region, r.left + x, r.top + y) ? 1 : 0;
    std::vector<int> stack;
    for (int x = 0; x < w; ++x) stack.insert(stack.end(), {x, (h - 1) * w + x});
    for (int y = 0; y < h; ++y) stack.insert(stack.end(), {y * w, y * w + w - 1});
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        if (state[at] != 0) continue;
        state[at] = 2;
        const int x = at % w, y = at / w;
        if (x > 0) stack.push_back(at - 1);
        if (x < w - 1) stack.push_back(at + 1);
        if (y > 0) stack.push_back(at - w);
        if (y < h - 1) stack.push_back(at + w);
    }
    int enclosed = 0;
    for (char s : state) enclosed += s == 0;
    return enclosed;
}

TEST_F(DesktopClock, CountersStayHoles) {
    // The standard face has closed counters (the digital one draws separate segments).
    SelectDesktopFontSet(1);
    OpenFrozen("", "00:08:08", "");
    HRGN actual = WindowRegion();
    EXPECT_GT(EnclosedPoints(actual, {0, 40, 340, 112}), 300);
    DeleteObject(actual);
}

TEST_F(DesktopClock, FontSwitchShowsAtTheNextRebuild) {
    OpenFrozen("Sun . Dec . 13", "10:08:00", "MB Free: 2000");
    HRGN digital = WindowRegion();
    SelectDesktopFontSet(1);
    HRGN unchanged = WindowRegion();
    EXPECT_TRUE(EqualRgn(digital, unchanged)) << "no redraw of its own";
    Rebuild();
    HRGN standard = WindowRegion();
    HRGN expected = ExpectedClockRegion("Sun . Dec . 13", "10:08:00", "MB Free: 2000", 1, ALTERNATE);
    EXPECT_FALSE(EqualRgn(digital, standard));
    EXPECT_TRUE(EqualRgn(standard, expected));
    for (HRGN r : {digital, unchanged, standard, expected}) DeleteObject(r);
}

TEST_F(DesktopClock, LayeredAttributesFollowTransparency) {
    for (int32_t transparent : {0, -1}) {
        ClockSettings.Transparent = transparent;
        OpenDesktopClock(MainWindow);
        COLORREF key = 77;
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(DesktopClockWindow, &key, &alpha, &flags));
        EXPECT_EQ(alpha, transparent != 0 ? 125 : 255);
        EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA)) << "no colour key";
        EXPECT_NE(GetWindowLongA(DesktopClockWindow, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
        CloseDesktopClock();
    }
}

// A client point whose neighbours are all inside (or all outside) the region.
POINT PointWellInside(HRGN region, bool inside) {
    for (int y = 2; y < 156; ++y)
        for (int x = 2; x < 338; ++x) {
            bool all = true;
            for (int dy = -2; dy <= 2 && all; ++dy)
                for (int dx = -2; dx <= 2 && all; ++dx) all = (PtInRegion(region, x + dx, y + dy) != FALSE) == inside;
            if (all) return {x, y};
        }
    return {-1, -1};
}

// Xvfb has no compositor, so Wine draws the translucent clock opaque: its
// glyphs show in its colour, and between them the desktop shows.
TEST_F(DesktopClock, TranslucentClockKeepsItsShapeInEveryColour) {
    DesktopStandIn desktop;
    ASSERT_NE(desktop.ListView(), nullptr);
    for (COLORREF colour : {RGB(200, 40, 40), RGB(1, 0, 0)}) {
        DeleteObject(ClockBrush);
        ClockBrush = CreateSolidBrush(colour);
        ClockSettings.Transparent = -1;
        ClockSettings.XLocation = 200;
        ClockSettings.YLocation = 100;
        OpenFrozen("Sun . Dec . 13", "10:08:00", "MB Free: 2000");
        PumpMessages(300);
        HRGN actual = WindowRegion();
        HRGN expected = ExpectedClockRegion("Sun . Dec . 13", "10:08:00", "MB Free: 2000", 0, ALTERNATE);
        EXPECT_TRUE(EqualRgn(actual, expected)) << colour;
        const POINT ink = PointWellInside(actual, true), gap = PointWellInside(actual, false);
        ASSERT_GE(ink.x, 0);
        ASSERT_GE(gap.x, 0);
        EXPECT_EQ(ScreenPixel(200 + ink.x, 100 + ink.y), colour) << "glyph at " << ink.x << "," << ink.y;
        EXPECT_EQ(ScreenPixel(200 + gap.x, 100 + gap.y), ScreenPixel(195, 100 + gap.y))
            << "the desktop between the glyphs at " << gap.x << "," << gap.y;
        DeleteObject(actual);
        DeleteObject(expected);
        CloseDesktopClock();
    }
}

TEST_F(DesktopClock, BackgroundIsTheClockBrush) {
    OpenDesktopClock(MainWindow);
    HDC dc = GetDC(DesktopClockWindow);
    EXPECT_EQ(SendMessageA(DesktopClockWindow, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(DesktopClockWindow)),
              reinterpret_cast<LRESULT>(ClockBrush));
    ReleaseDC(DesktopClockWindow, dc);
}

}  // namespace
