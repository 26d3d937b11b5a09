// The running program's desktop clock lies beneath other programs' windows:
// windows opened after it, the clock coming back when the screen's centre is
// uncovered or made anew, and the program's own calendar brought forward.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "desktop_clock_fixture.h"

namespace {

// Another program's window over the left part of the clock, leaving the
// screen's centre free.
HWND WindowOverTheClock(HWND clock) {
    RECT c;
    GetWindowRect(clock, &c);
    return CreateTestWindow("Over the clock", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, c.left - 100, 0, 300, 250);
}

// The program's clock shown, and another program's window over its left part.
void ShowWithAWindowOverTheClock(HWND main, HWND* clock, HWND* window) {
    *clock = ShownClockOf(main);
    ASSERT_NE(*clock, nullptr);
    *window = WindowOverTheClock(*clock);
    PumpMessages(600);
}

// A screen point on a glyph of the clock, inside its shape, left of
// maxX (client pixels). Whatever the time reads, the date line's first letter
// and the time's first digit lie there.
POINT OnAGlyph(HWND clock, int maxX) {
    RECT r;
    GetWindowRect(clock, &r);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(clock, region);
    POINT found = {-1, -1};
    for (int y = 1; y < 157 && found.x < 0; ++y)
        for (int x = 1; x < maxX && found.x < 0; ++x) {
            bool all = true;
            for (int d = -1; d <= 1 && all; ++d) all = PtInRegion(region, x + d, y) && PtInRegion(region, x, y + d);
            if (all) found = {r.left + x, r.top + y};
        }
    DeleteObject(region);
    return found;
}

// The top-level windows from the top down to the desktop, for a failure
// message: class, title, and whether each is shown.
std::string ZOrderText() {
    std::string text;
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        char name[32] = {}, title[32] = {};
        GetClassNameA(w, name, sizeof name);
        GetWindowTextA(w, title, sizeof title);
        char owner[32] = {};
        if (HWND o = GetWindow(w, GW_OWNER)) GetClassNameA(o, owner, sizeof owner);
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        text += std::string(IsWindowVisible(w) ? " [" : " (") + name + " \"" + title + "\"" +
                ((GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 ? " topmost" : "") +
                (owner[0] != 0 ? std::string(" owned by ") + owner : "") + " pid " + std::to_string(pid) +
                (IsWindowVisible(w) ? "]" : ")");
        if (lstrcmpiA(name, "Progman") == 0) break;
    }
    return text;
}

// The desktop clock beneath windows, read from the Z-order every 150 ms for
// four and a half seconds (nine of its ticks), not once: the samples in which
// it showed, and those in which it lay above one of the windows.
struct Beneath {
    int shown = 0;
    int above = 0;
    std::string firstAbove;
};
Beneath SampleBeneath(HWND main, std::initializer_list<HWND> windows) {
    Beneath b;
    for (int sample = 0; sample < 30; ++sample) {
        PumpMessages(150);
        HWND clock = DesktopClockOf(main, 0);
        if (clock == nullptr || !IsWindowVisible(clock)) continue;
        ++b.shown;
        for (HWND w : windows) {
            if (ZIndex(clock) > ZIndex(w)) continue;
            if (b.above++ == 0) b.firstAbove = "sample " + std::to_string(sample) + ":" + ZOrderText();
            break;
        }
    }
    return b;
}

// The clock lies on the desktop: a window opened after it, over it, stays
// above it however many ticks pass, and takes the clicks at its glyphs.
TEST_F(Desktop, WindowsOpenedLaterStayAboveTheClock) {
    Program program;
    HWND clock = ShownClockOf(program.MainWindow());
    ASSERT_NE(clock, nullptr);
    HWND window = WindowOverTheClock(clock);
    const POINT glyph = OnAGlyph(clock, 190);
    ASSERT_GE(glyph.x, 0) << "no glyph in the clock's left half";
    for (int tick = 0; tick < 6; ++tick) {
        PumpMessages(500);
        EXPECT_TRUE(IsWindowVisible(clock)) << tick;
        EXPECT_LT(ZIndex(window), ZIndex(clock)) << "tick " << tick << ": the clock rose above the window";
        // Wine lifts the desktop over the clock in its own order for a moment
        // when the X server shows it a piece of itself around the clock's new
        // glyphs; the stand-in goes back beneath on its next 100 ms tick, and
        // the screen never shows it. Only a lasting place beneath counts.
        if (ZIndex(clock) > ZIndex(FindWindowA("Progman", nullptr))) PumpMessages(250);
        EXPECT_LT(ZIndex(clock), ZIndex(FindWindowA("Progman", nullptr))) << "tick " << tick;
        EXPECT_EQ(WindowFromPoint(glyph), window) << "tick " << tick;
    }
    // A real click there reaches the window: it becomes the active one.
    HWND other = CreateTestWindow("Elsewhere", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 20, 400, 300, 200);
    ASSERT_EQ(GetForegroundWindow(), other);
    RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(glyph.x), std::to_string(glyph.y), "click", "1"});
    PumpMessages(500);
    EXPECT_EQ(GetForegroundWindow(), window);
    SaveScreenshot("desktop-clock-under-a-window");
    DestroyWindow(other);
    DestroyWindow(window);
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}

// The clock coming back (the centre uncovered) is never shown above a
// window that overlaps it, not even for a moment; nor does it take the
// focus when it opens or is made anew.
TEST_F(Desktop, ReappearingNeverAboveAndNeverActive) {
    Program program;
    HWND main = program.MainWindow();
    HWND clock = ShownClockOf(main);
    ASSERT_NE(clock, nullptr);
    EXPECT_NE(GetForegroundWindow(), clock) << "the clock took the focus when it opened";
    HWND window = WindowOverTheClock(clock);
    const POINT centre = ScreenCentre();
    for (int round = 0; round < 3; ++round) {
        HWND cover = CreateTestWindow("Over the centre", WS_POPUP | WS_VISIBLE, 0, centre.x - 20, centre.y - 20, 40, 40);
        PumpMessages(1200);
        ASSERT_FALSE(IsWindowVisible(clock)) << round;
        DestroyWindow(cover);
        SetForegroundWindow(window);
        bool shown = false;
        for (int sample = 0; sample < 60; ++sample) {
            PumpMessages(25);
            if (!IsWindowVisible(clock)) continue;
            shown = true;
            ASSERT_LT(ZIndex(window), ZIndex(clock)) << "round " << round << ", sample " << sample;
        }
        EXPECT_TRUE(shown) << round;
    }
    // Made anew (transparency), it takes no focus either.
    SetForegroundWindow(window);
    PostMessageA(main, WM_COMMAND, 1007, 0);
    PumpMessages(1500);
    HWND again = DesktopClockOf(main);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(GetForegroundWindow(), again) << "the new clock took the focus";
    // Whether the new clock lies above the window that was open before it is
    // left out: Wine's X11 driver stacks a window made after others above
    // them, and raises the clock in its own order when the X server shows
    // it a new glyph, until the clock's next tick puts it back (a limit of
    // Wine, named in the README). A window brought to the front after the
    // new clock, and one opened after it, lie above it: a place above them
    // that the clock's next tick does not end counts.
    SetForegroundWindow(window);
    HWND later = WindowOverTheClock(again);
    for (int tick = 0; tick < 6; ++tick) {
        PumpMessages(500);
        for (HWND w : {window, later}) {
            if (!IsWindowVisible(again) || ZIndex(w) < ZIndex(again)) continue;
            PumpMessages(600);
            EXPECT_LT(ZIndex(w), ZIndex(again)) << "tick " << tick << ": the clock stayed above a window";
        }
    }
    DestroyWindow(later);
    DestroyWindow(window);
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}

// The program's own calendar, open beside the clock, and another program's
// window over the clock: neither the calendar nor the hidden main window
// that owns both brings the clock above that window.
TEST_F(Desktop, TheCalendarDoesNotBringTheClockForward) {
    Program program;
    HWND main = program.MainWindow();
    HWND clock = nullptr, window = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowWithAWindowOverTheClock(main, &clock, &window));
    PostMessageA(main, WM_COMMAND, 1002, 0);
    HWND calendar = WaitForWindow("#32770", "Popup calendar");
    ASSERT_NE(calendar, nullptr);
    SetWindowPos(calendar, nullptr, 0, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);  // off the centre
    for (int tick = 0; tick < 8; ++tick) {
        PumpMessages(250);
        EXPECT_LT(ZIndex(calendar), ZIndex(clock)) << "tick " << tick;
        if (IsWindowVisible(clock)) {
            EXPECT_LT(ZIndex(window), ZIndex(clock)) << "tick " << tick;
        }
    }
    DestroyWindow(window);
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}

// The calendar chosen from the tray menu and closed again: its hidden owner,
// the main window, was brought forward with it, and the clock with its
// owner. The clock goes back beneath another program's window over it, with
// its owner, and stays there tick after tick.
TEST_F(Desktop, AfterTheCalendarTheClockGoesBackBeneath) {
    Program program;
    HWND main = program.MainWindow();
    HWND clock = nullptr, window = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowWithAWindowOverTheClock(main, &clock, &window));
    ASSERT_NE(HighlightTrayRow(kCalendarRow), nullptr);
    PressKeys({VK_RETURN});
    HWND calendar = WaitForWindow("#32770", "Popup calendar");
    ASSERT_NE(calendar, nullptr);
    // Windows brings the owner of a window that becomes active forward with
    // it, and the owner's other windows with the owner; Wine leaves the
    // owner where it is. The test moves it as Windows does.
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PumpMessages(800);
    PostMessageA(calendar, WM_CLOSE, 0, 0);
    PumpMessages(300);
    ASSERT_FALSE(IsWindow(calendar));
    SetForegroundWindow(window);  // the user goes back to work
    const Beneath b = SampleBeneath(main, {window});
    EXPECT_GT(b.shown, 20) << "the clock did not show";
    EXPECT_EQ(b.above, 0) << "above the window in " << b.above << " of " << b.shown << " samples; " << b.firstAbove;
    DestroyWindow(window);
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}

}  // namespace
