// The desktop clock at the tier's DPI: its size and shape in proportion,
// the scaled oval, and a change of the monitor's DPI.
#include <gtest/gtest.h>

#include <vector>

#include "app/app_win.h"
#include "app/clock_texts.h"
#include "app/settings.h"
#include "desktop/desktop_clock_win.h"
#include "dpi_tier.h"
#include "support.h"

namespace {

std::vector<MSG> posted;

class DesktopClockAtDpi : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        ClockSettings = InitialSettings();
        ClockSettings.XLocation = 40;
        ClockSettings.YLocation = 30;
        ModuleInstance = GetModuleHandleA(nullptr);
        ClockBrush = CreateSolidBrush(RGB(200, 40, 40));
        ASSERT_TRUE(SelectDesktopFontSet(0));
        MainWindow = CreateTrayRecorder(&posted);
        OpenDesktopClock(MainWindow);
        ShowWindow(DesktopClockWindow, SW_SHOW);
        KillTimer(DesktopClockWindow, kDesktopTimerId);
        lstrcpyA(ClockTexts.DateText, "Sun . Dec . 13");
        SetTimeText("10:08:00");
        lstrcpyA(ClockTexts.RamText, "MB Free: 2000");
        Rebuild();
    }
    void TearDown() override {
        CloseDesktopClock();
        DestroyWindow(MainWindow);
        DeleteObject(ClockBrush);
        UnloadDesktopFont();
        PumpMessages(50);
    }
    static void Rebuild() {
        InvalidateRect(DesktopClockWindow, nullptr, FALSE);
        UpdateWindow(DesktopClockWindow);
    }
    static RECT ShapeBox() {
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        GetWindowRgn(DesktopClockWindow, region);
        const RECT box = RegionBox(region);
        DeleteObject(region);
        return box;
    }
    static SIZE WindowSize() {
        RECT r;
        GetWindowRect(DesktopClockWindow, &r);
        return {r.right - r.left, r.bottom - r.top};
    }
};

// The shape's bounds at 96 DPI, built independently from the 96-DPI layout
// of the digital set.
RECT ShapeBoxAt96() {
    HRGN region = ExpectedClockRegion("Sun . Dec . 13", "10:08:00", "MB Free: 2000", 0, ALTERNATE);
    const RECT box = RegionBox(region);
    DeleteObject(region);
    return box;
}

TEST_F(DesktopClockAtDpi, SizeAndShapeInProportion) {
    const SIZE size = WindowSize();
    EXPECT_EQ(size.cx, Scaled(340));
    EXPECT_EQ(size.cy, Scaled(158));
    RECT r;
    GetWindowRect(DesktopClockWindow, &r);
    EXPECT_EQ(r.left, 40) << "a saved position is in screen pixels";
    EXPECT_EQ(r.top, 30);
    // Glyph outlines of a larger font are not exactly the small ones scaled:
    // a pixel per 96 DPI of slack.
    ExpectInProportion(ShapeBox(), ShapeBoxAt96(), TierDpi(), static_cast<int>(TierDpi() / 96), "shape");
}

TEST_F(DesktopClockAtDpi, TheScaledOvalAloneAnswersClicks) {
    const struct {
        int x, y;  // 96-DPI client pixels, scaled
        bool answers;
    } cases[] = {{325, 152, true},  {316, 147, true},  {334, 157, true},
                 {313, 152, false}, {325, 144, false}, {20, 60, false}};
    for (const auto& c : cases) {
        posted.clear();
        SendMessageA(DesktopClockWindow, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(Scaled(c.x), Scaled(c.y)));
        PumpMessages(50);
        EXPECT_EQ(posted.size(), c.answers ? 1u : 0u) << c.x << "," << c.y;
    }
    // The balloon's tool is the scaled oval too.
    HWND balloon = FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr);
    while (balloon != nullptr && GetWindow(balloon, GW_OWNER) != DesktopClockWindow)
        balloon = FindWindowExA(nullptr, balloon, TOOLTIPS_CLASSA, nullptr);
    ASSERT_NE(balloon, nullptr);
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    ASSERT_TRUE(SendMessageA(balloon, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(tool.rect.left, Scaled(315));
    EXPECT_EQ(tool.rect.top, Scaled(146));
    EXPECT_EQ(tool.rect.right, Scaled(335));
    EXPECT_EQ(tool.rect.bottom, Scaled(158));
}

// Per-monitor DPI: Windows tells a window moved to a monitor of another
// scaling with WM_DPICHANGED. Wine has one DPI for all monitors, so the
// message is sent here as Windows would send it.
TEST_F(DesktopClockAtDpi, FollowsTheMonitorsDpi) {
    const UINT other = TierDpi() == 192 ? 120 : 192;
    // The suggested size is the old one scaled; the clock takes its own
    // layout's size at the new DPI whatever it is given.
    RECT suggested = {70, 50, 70 + 333, 50 + 111};
    SendMessageA(DesktopClockWindow, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(other, other),
                 reinterpret_cast<LPARAM>(&suggested));
    Rebuild();
    RECT r;
    GetWindowRect(DesktopClockWindow, &r);
    EXPECT_EQ(r.left, 70);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, ScaleToDpi(340, other));
    EXPECT_EQ(r.bottom - r.top, ScaleToDpi(158, other));
    ExpectInProportion(ShapeBox(), ShapeBoxAt96(), other, static_cast<int>(other / 96), "shape after the change");
    posted.clear();
    SendMessageA(DesktopClockWindow, WM_RBUTTONDOWN, MK_RBUTTON,
                 MAKELPARAM(ScaleToDpi(325, other), ScaleToDpi(152, other)));
    PumpMessages(50);
    EXPECT_EQ(posted.size(), 1u) << "the oval at the new scale";
}

}  // namespace
