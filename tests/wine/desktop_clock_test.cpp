// The desktop clock window on the real window manager: its oval (the one
// place that answers clicks, its balloon), the end of a move, and its objects
// over rebuilds. The program wine_desktop_clock_test also holds, beside this
// file, desktop_clock_place.cpp (where it opens, through changes of the
// screens), desktop_clock_stacking.cpp (shown only over the desktop) and
// desktop_clock_fonts.cpp (shape, fonts, colour and transparency).
#include "desktop_clock_fixture.h"

namespace {

TEST_F(DesktopClock, TheOvalAloneAnswersClicks) {
    ClockSettings.XLocation = 200;
    ClockSettings.YLocation = 100;
    OpenFrozen("Sun . Dec . 13", "10:08:00", "MB Free: 2000");
    const LPARAM glyph = MAKELPARAM(20, 60), inOval = MAKELPARAM(325, 152), besideOval = MAKELPARAM(314, 152);
    for (LPARAM where : {glyph, besideOval}) {
        SendMessageA(DesktopClockWindow, WM_RBUTTONDOWN, MK_RBUTTON, where);
        SendMessageA(DesktopClockWindow, WM_LBUTTONDOWN, MK_LBUTTON, where);
    }
    PumpMessages(100);
    EXPECT_TRUE(recorded.empty());
    RECT r;
    GetWindowRect(DesktopClockWindow, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 100);
    SendMessageA(DesktopClockWindow, WM_RBUTTONDOWN, MK_RBUTTON, inOval);
    PumpMessages(100);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].hwnd, MainWindow);
    EXPECT_EQ(recorded[0].wParam, 1000u);
    EXPECT_EQ(recorded[0].lParam, WM_RBUTTONUP);
}

TEST_F(DesktopClock, EndOfAMoveSavesThePosition) {
    OpenDesktopClock(MainWindow);
    SetWindowPos(DesktopClockWindow, nullptr, 321, 234, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(DesktopClockWindow, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(StoredSetting("XLocation"), 321);
    EXPECT_EQ(StoredSetting("YLocation"), 234);
}

TEST_F(DesktopClock, BalloonIsReArmedAfterItPops) {
    OpenDesktopClock(MainWindow);
    HWND balloon = FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr);
    while (balloon != nullptr && GetWindow(balloon, GW_OWNER) != DesktopClockWindow)
        balloon = FindWindowExA(nullptr, balloon, TOOLTIPS_CLASSA, nullptr);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(SendMessageA(balloon, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(balloon, TTM_GETMAXTIPWIDTH, 0, 0), 200);
    EXPECT_NE(GetWindowLongA(balloon, GWL_STYLE) & TTS_BALLOON, 0);
    NMHDR pop = {balloon, 0, static_cast<UINT>(TTN_POP)};
    SendMessageA(DesktopClockWindow, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&pop));
    PumpMessages(100);
    EXPECT_EQ(SendMessageA(balloon, TTM_GETTOOLCOUNT, 0, 0), 1) << "one tool, re-added";
    EXPECT_NE(GetWindowLongA(balloon, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

TEST_F(DesktopClock, NoLeaksOverRebuildsAndRecreations) {
    OpenFrozen("Sun . Dec . 13", "10:08:00", "MB Free: 2000");
    Rebuild();
    CloseDesktopClock();
    OpenFrozen("Sun . Dec . 13", "10:08:00", "MB Free: 2000");
    PumpMessages(100);
    const int windows = CountThreadWindows();
    const long before = FreeGdiSlots();
    for (int i = 0; i < 1000; ++i) Rebuild();
    for (int i = 0; i < 20; ++i) {
        RecreateDesktopClock(MainWindow);
        Rebuild();
    }
    PumpMessages(200);
    EXPECT_EQ(FreeGdiSlots(), before);
    EXPECT_EQ(CountThreadWindows(), windows) << "balloons or clocks piled up";
}

}  // namespace
