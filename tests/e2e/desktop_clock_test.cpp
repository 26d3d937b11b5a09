// The desktop clock of the running program, on the stand-in desktop.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "app/version.h"
#include "e2e.h"
#include "tests/wine/support.h"

namespace {

// The program's desktop clock once it has had time to show (two ticks).
HWND ShownClockOf(HWND main) {
    HWND clock = DesktopClockOf(main);
    if (clock != nullptr) Sleep(1200);
    return clock;
}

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

// Pixels of the clock's window rectangle that show colour.
int PixelsOf(HWND clock, COLORREF colour) {
    RECT r;
    GetWindowRect(clock, &r);
    HDC screen = GetDC(nullptr);
    int n = 0;
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2) n += GetPixel(screen, x, y) == colour;
    ReleaseDC(nullptr, screen);
    return n;
}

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

POINT ScreenCentre() { return {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2}; }

// The position of a top-level window in the Z-order, 0 at the top.
int ZIndex(HWND window) {
    int i = 0;
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT), ++i)
        if (w == window) return i;
    return -1;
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

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        const DWORD noInfoPage = 0xffffffff;  // switching the clock on shows no page
        WriteSetting("ShowHow", REG_DWORD, &noInfoPage, 4);
    }
    DesktopStandIn desktop_;
};

const COLORREF kOrange = RGB(255, 128, 0);

TEST_F(Desktop, ShowsAtTheTopRightInItsColourInBothFontSets) {
    for (DWORD set : {0u, 1u}) {
        const DWORD colour = kOrange;
        WriteSetting("TextColor", REG_DWORD, &colour, 4);
        WriteSetting("FontUsed", REG_DWORD, &set, 4);
        Program program;
        HWND clock = DesktopClockOf(program.MainWindow());
        ASSERT_NE(clock, nullptr);
        Sleep(1500);
        EXPECT_TRUE(IsWindowVisible(clock));
        RECT r;
        GetWindowRect(clock, &r);
        EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(r.top, 10);
        EXPECT_GT(PixelsOf(clock, kOrange), 400) << set;
        EXPECT_EQ(ScreenPixel(r.left + 1, r.bottom - 2), ScreenPixel(r.left - 5, r.bottom - 2))
            << "the desktop shows between the glyphs";
        SaveScreenshot(set == 0 ? "desktop-clock-digital" : "desktop-clock-standard");
        program.Quit();
        EXPECT_EQ(program.WaitExit(), 0u);
    }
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

TEST_F(Desktop, OffAndOnMakesANewWindowAtTheSavedPosition) {
    const DWORD x = 111, y = 222, shown = static_cast<DWORD>(-1);
    WriteSetting("XLocation", REG_DWORD, &x, 4);
    WriteSetting("YLocation", REG_DWORD, &y, 4);
    WriteSetting("ShowHow", REG_DWORD, &shown, 4);  // no info page in the way
    Program program;
    HWND main = program.MainWindow();
    HWND first = DesktopClockOf(main);
    ASSERT_NE(first, nullptr);
    SendMessageA(main, WM_COMMAND, 1008, 0);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(StoredSetting("DTConoff"), -1);
    SendMessageA(main, WM_COMMAND, 1008, 0);
    HWND second = DesktopClockOf(main);
    ASSERT_NE(second, nullptr);
    RECT r;
    GetWindowRect(second, &r);
    EXPECT_EQ(r.left, 111);
    EXPECT_EQ(r.top, 222);
    program.Quit();
    program.WaitExit();
}

// Wine on an X server without a compositor cannot blend: it draws layered
// windows opaque. What reaches the window manager is checked instead.
TEST_F(Desktop, TransparencyMakesANewTranslucentWindow) {
    const DWORD colour = kOrange;
    WriteSetting("TextColor", REG_DWORD, &colour, 4);
    Program program;
    HWND main = program.MainWindow();
    HWND opaque = DesktopClockOf(main);
    ASSERT_NE(opaque, nullptr);
    BYTE alpha = 0;
    COLORREF key = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(opaque, &key, &alpha, &flags));
    EXPECT_EQ(alpha, 255);
    PostMessageA(main, WM_COMMAND, 1007, 0);
    Sleep(1500);
    EXPECT_FALSE(IsWindow(opaque));
    HWND clock = DesktopClockOf(main);
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(GetLayeredWindowAttributes(clock, &key, &alpha, &flags));
    EXPECT_EQ(alpha, 125);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA)) << "no colour key";
    EXPECT_EQ(StoredSetting("Transparent"), -1);
    // Opaque under Xvfb, but in its colour and its glyph shape.
    Sleep(1000);
    RECT r;
    GetWindowRect(clock, &r);
    EXPECT_GT(PixelsOf(clock, kOrange), 400);
    EXPECT_EQ(ScreenPixel(r.left + 1, r.bottom - 2), ScreenPixel(r.left - 5, r.bottom - 2))
        << "the desktop shows between the glyphs";
    SaveScreenshot("desktop-clock-transparent");
    program.Quit();
    program.WaitExit();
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

// The desktop stays beneath every window, as the shell keeps it: the
// program's own calendar brought forward (with its owner and the clock)
// leaves another program's window above the desktop.
TEST_F(Desktop, TheDesktopStaysBeneathEveryWindow) {
    Program program;
    HWND main = program.MainWindow();
    ASSERT_NE(ShownClockOf(main), nullptr);
    HWND window = CreateTestWindow("Beside the calendar", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 20, 60, 400, 200);
    PumpMessages(1200);
    PostMessageA(main, WM_COMMAND, 1002, 0);
    ASSERT_NE(WaitForWindow("#32770", "Popup calendar"), nullptr);
    PumpMessages(1000);  // the shell (here its stand-in) settles the desktop back at the bottom
    for (int tick = 0; tick < 4; ++tick) {
        PumpMessages(500);
        EXPECT_LT(ZIndex(window), ZIndex(FindWindowA("Progman", nullptr))) << "tick " << tick;
        EXPECT_EQ(WindowFromPoint({100, 150}), window) << "tick " << tick;
    }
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

// The program alone, without its font files; its path.
std::string ProgramWithoutFonts() {
    const std::string folder = "C:\\Caldrin without fonts";
    CreateFolders(folder);
    const std::string path = folder + "\\CaldrinVeda.exe";
    return CopyFileA(CaldrinVedaPath().c_str(), path.c_str(), FALSE) ? path : std::string();
}

TEST_F(Desktop, MissingFontFileIsReportedAndStartUpGoesOn) {
    const std::string path = ProgramWithoutFonts();
    ASSERT_FALSE(path.empty());
    Program program(path);
    HWND box = WaitForWindow("#32770", "Caldrin Veda " CV_VERSION, 10000);
    ASSERT_NE(box, nullptr);
    char text[256] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    EXPECT_STREQ(text, "CDL Veda font files DTFont1.fnt or DTFont2.fnt not found.\n\rThis program will use the system "
                       "default font.");
    SaveScreenshot("font-message");
    // No timer runs and no desktop clock exists until the box is answered.
    HWND main = program.MainWindow(1000);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(DesktopClockOf(main, 300), nullptr);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_NE(DesktopClockOf(main), nullptr);
    EXPECT_TRUE(program.Running());
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}

// The uninstaller closes a running clock by sending it "Exit", whatever it
// is showing.
TEST_F(Desktop, ExitWhileTheFontMessageIsOpenEndsStartUp) {
    const std::string path = ProgramWithoutFonts();
    ASSERT_FALSE(path.empty());
    Program program(path);
    ASSERT_NE(WaitForWindow("#32770", "Caldrin Veda " CV_VERSION, 10000), nullptr);
    HWND main = program.MainWindow(1000);
    ASSERT_NE(main, nullptr);
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(main, WM_COMMAND, 1003, 0, SMTO_NORMAL, 5000, &answer);
    EXPECT_EQ(program.WaitExit(5000), 0u);
    DWORD x = 0;
    EXPECT_FALSE(ReadSetting("XLocation", &x)) << "a desktop clock was opened (and placed) after the exit";
}

}  // namespace
