// The caption overlay on a right-to-left (mirrored) window, read back from
// the screen against the same line on an ordinary window. The overlay at
// each display scaling is in dpi_tier.cpp.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "caption_fixture.h"

namespace caption_test {
namespace {

// The caption text pixels of a window's caption as the screen shows them,
// cut to their bounding box: a picture of what a person reads there.
std::vector<std::string> InkPicture(HWND window, int fromLeft, int fromRight) {
    RECT w;
    GetWindowRect(window, &w);
    const COLORREF text = GetSysColor(COLOR_CAPTIONTEXT);
    const int top = w.top, bottom = w.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int left = INT32_MAX, right = -1, high = INT32_MAX, low = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = w.left + fromLeft; x < w.right - fromRight; ++x)
            if (ScreenPixel(x, y) == text) {
                left = std::min(left, x), right = std::max(right, x);
                high = std::min(high, y), low = std::max(low, y);
            }
    std::vector<std::string> picture;
    for (int y = high; y <= low; ++y) {
        std::string row;
        for (int x = left; x <= right; ++x) row += ScreenPixel(x, y) == text ? '#' : '.';
        picture.push_back(row);
    }
    return picture;
}

// A right-to-left window's DC is mirrored: the line must still read left to
// right, pixel for pixel as on an ordinary window, beside its buttons.
TEST_F(Caption, MirroredWindowsShowTheLineUnmirrored) {
    ClockSettings.Rswitch = -1;  // a line that does not change between the two windows: date and time
    SetClockTexts({"Sun . Dec . 13", nullptr, 2048000000ull, 13, 5, 9});
    HWND ordinary = Window("");
    Tick();
    PumpMessages(100);  // the window's surface reaches the screen
    const std::vector<std::string> expected = InkPicture(ordinary, 30, 60);
    ASSERT_GT(expected.size(), 5u);
    DestroyWindow(ordinary);
    windows_.clear();
    HWND mirrored = Window("", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE | WS_EX_LAYOUTRTL);
    HDC dc = GetWindowDC(mirrored);
    ASSERT_NE(GetLayout(dc) & LAYOUT_RTL, 0u) << "Wine mirrors the window DC";
    ReleaseDC(mirrored, dc);
    Tick();
    PumpMessages(100);
    const std::vector<std::string> shown = InkPicture(mirrored, 60, 30);
    std::vector<std::string> reversed = shown;
    for (std::string& row : reversed) row.assign(row.rbegin(), row.rend());
    EXPECT_EQ(shown, expected) << (reversed == expected ? "the line reads backwards" : "the line differs");
}

}  // namespace
}  // namespace caption_test
