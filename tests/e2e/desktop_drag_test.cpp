// The running program's desktop clock dragged by its oval with the real
// mouse: where a drag ends and what it saves, the oval over the screen's
// centre, a drag into a corner, and "Exit" in the middle of a drag.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "desktop_clock_fixture.h"

namespace {

// Presses the left button at (x, y), moves through the points and rests at
// the last for restMs with the button held.
void HoldDrag(int x, int y, std::initializer_list<POINT> through, DWORD restMs) {
    RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"});
    Sleep(200);
    for (const POINT& p : through) {
        RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y)});
        Sleep(150);
    }
    Sleep(restMs);
}
void Release() {
    RunUnix({"/usr/bin/xdotool", "mouseup", "1"});
    Sleep(600);
}

TEST_F(Desktop, DragTheOvalAndTheClockStaysThere) {
    RECT before;
    {
        Program program;
        HWND clock = ShownClockOf(program.MainWindow());
        ASSERT_NE(clock, nullptr);
        GetWindowRect(clock, &before);
        const int x = before.left + 325, y = before.top + 152;
        RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"});
        Sleep(200);
        RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(x - 150), std::to_string(y + 90)});
        Sleep(200);
        RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(x - 300), std::to_string(y + 200)});
        Sleep(200);
        RunUnix({"/usr/bin/xdotool", "mouseup", "1"});
        Sleep(500);
        RECT after;
        GetWindowRect(clock, &after);
        EXPECT_EQ(after.left, before.left - 300);
        EXPECT_EQ(after.top, before.top + 200);
        EXPECT_EQ(StoredSetting("XLocation"), after.left);
        EXPECT_EQ(StoredSetting("YLocation"), after.top);
        SaveScreenshot("desktop-clock-dragged");
        program.Quit();
        ASSERT_EQ(program.WaitExit(), 0u);
    }
    Program again;
    HWND clock = DesktopClockOf(again.MainWindow());
    ASSERT_NE(clock, nullptr);
    RECT restarted;
    GetWindowRect(clock, &restarted);
    EXPECT_EQ(restarted.left, before.left - 300);
    EXPECT_EQ(restarted.top, before.top + 200);
    again.Quit();
    again.WaitExit();
}

// "Exit" while the user drags one of the program's own windows by its
// caption: that move loop takes the quit message, and the program must end
// all the same.
TEST_F(Desktop, ExitWhileTheCalendarIsDraggedEndsTheProgram) {
    Program program;
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_COMMAND, 1002, 0);
    HWND calendar = WaitForWindow("#32770", "Popup calendar");
    ASSERT_NE(calendar, nullptr);
    Sleep(500);
    RECT r;
    GetWindowRect(calendar, &r);
    HoldDrag(r.left + 100, r.top + 10, {{r.left + 140, r.top + 40}}, 300);
    PostMessageA(main, WM_COMMAND, 1003, 0);
    const DWORD code = program.WaitExit(2500);
    Release();
    EXPECT_EQ(code, 0u) << "still running after Exit";
    Program again;
    EXPECT_NE(again.MainWindow(5000), nullptr) << "the next start found the old instance";
    again.Quit();
    again.WaitExit();
}

// With its own oval over the screen's centre the clock still sees the desktop
// under it: it stays shown, tick after tick.
TEST_F(Desktop, AGlyphOverTheCentreDoesNotHideTheClock) {
    const POINT centre = ScreenCentre();
    const DWORD x = static_cast<DWORD>(centre.x - 325), y = static_cast<DWORD>(centre.y - 152);
    WriteSetting("XLocation", REG_DWORD, &x, 4);
    WriteSetting("YLocation", REG_DWORD, &y, 4);
    Program program;
    HWND clock = ShownClockOf(program.MainWindow());
    ASSERT_NE(clock, nullptr);
    ASSERT_EQ(WindowFromPoint(centre), clock) << "the oval lies over the centre";
    for (int sample = 0; sample < 10; ++sample) {
        EXPECT_TRUE(IsWindowVisible(clock)) << "sample " << sample;
        Sleep(300);
    }
    // A window over the centre, above the clock, still hides it.
    HWND window = CreateTestWindow("Over the centre", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, centre.x - 50,
                                   centre.y - 50, 200, 200);
    PumpMessages(1200);
    EXPECT_FALSE(IsWindowVisible(clock));
    DestroyWindow(window);
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}

// A drag that rests with the clock over the centre ends where the button is
// released, and that position is saved.
TEST_F(Desktop, ADragRestingOverTheCentreEndsWhereReleased) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        DeleteSettingsKey();
        Program program;
        HWND clock = ShownClockOf(program.MainWindow());
        ASSERT_NE(clock, nullptr);
        RECT before;
        GetWindowRect(clock, &before);
        const POINT centre = ScreenCentre();
        const int x = before.left + 325, y = before.top + 152;
        // The oval's centre onto the screen's, then on by (40 + attempt, 30).
        HoldDrag(x, y, {{centre.x + 20, centre.y}, {centre.x, centre.y}}, 2000);
        EXPECT_TRUE(IsWindowVisible(clock)) << attempt << ": hidden in the middle of the drag";
        const int endX = centre.x + 40 + attempt, endY = centre.y + 30;
        RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(endX), std::to_string(endY)});
        Sleep(200);
        Release();
        RECT after;
        GetWindowRect(clock, &after);
        EXPECT_EQ(after.left, endX - 325) << attempt;
        EXPECT_EQ(after.top, endY - 152) << attempt;
        EXPECT_EQ(StoredSetting("XLocation"), endX - 325) << attempt;
        EXPECT_EQ(StoredSetting("YLocation"), endY - 152) << attempt;
        program.Quit();
        ASSERT_EQ(program.WaitExit(), 0u) << attempt;
    }
}

// A drag into a corner that leaves only a sliver of the oval on the screen
// brings the clock back until the whole oval shows, and saves that.
TEST_F(Desktop, ADragIntoTheCornerKeepsTheOvalOnTheScreen) {
    Program program;
    HWND clock = ShownClockOf(program.MainWindow());
    ASSERT_NE(clock, nullptr);
    RECT before;
    GetWindowRect(clock, &before);
    HoldDrag(before.left + 325, before.top + 152, {{300, 100}, {2, 2}}, 300);
    Release();
    RECT after;
    GetWindowRect(clock, &after);
    EXPECT_EQ(after.left, -315) << "the oval's left edge at the screen's";
    EXPECT_EQ(after.top, -146) << "the oval's top edge at the screen's";
    EXPECT_EQ(StoredSetting("XLocation"), -315);
    EXPECT_EQ(StoredSetting("YLocation"), -146);
    // And a person can take hold of it again.
    HoldDrag(10, 6, {{200, 200}, {400, 300}}, 300);
    Release();
    GetWindowRect(clock, &after);
    EXPECT_EQ(after.left, 400 - 325);
    EXPECT_EQ(after.top, 300 - 152);
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}

// "Exit" while a drag is held (the uninstaller sends it, whatever the user
// is doing): the program ends at once, and the next start runs.
TEST_F(Desktop, ExitDuringAHeldDragEndsTheProgram) {
    {
        Program program;
        HWND main = program.MainWindow();
        HWND clock = ShownClockOf(main);
        ASSERT_NE(clock, nullptr);
        RECT r;
        GetWindowRect(clock, &r);
        HoldDrag(r.left + 325, r.top + 152, {{r.left + 200, r.top + 200}}, 300);
        PostMessageA(main, WM_COMMAND, 1003, 0);
        const DWORD code = program.WaitExit(1500);
        Release();
        EXPECT_EQ(code, 0u) << "still running after Exit";
        DWORD stored = 0;
        ReadSetting("XLocation", &stored);
        EXPECT_EQ(static_cast<LONG>(stored), r.left) << "the drag cut short by Exit saves nothing";
    }
    Program again;
    HWND main = again.MainWindow(5000);
    EXPECT_NE(main, nullptr) << "the next start found an old instance and quit";
    EXPECT_TRUE(again.Running());
    again.Quit();
    EXPECT_EQ(again.WaitExit(), 0u);
}

}  // namespace
