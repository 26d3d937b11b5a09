// Where the running program shows its desktop clock: through real changes of
// the screen's size, after real drags with the mouse, with the taskbar at
// the right, and when it is switched off and on. The place is read from the
// screen, several times over a few seconds, not only from the saved settings.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "desktop_clock_fixture.h"

namespace {

// The taskbar as it shows, or an empty rectangle.
RECT TaskbarRect() {
    RECT r = {};
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    if (taskbar != nullptr && IsWindowVisible(taskbar)) GetWindowRect(taskbar, &r);
    return r;
}

// The primary screen less the taskbar's band, as a person sees it (the
// taskbar at the bottom or at the right).
RECT ShownWorkArea() {
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const RECT t = TaskbarRect();
    if (t.left <= 0 && t.right >= work.right && t.top > 0 && t.top < work.bottom) work.bottom = t.top;
    if (t.top <= 0 && t.bottom >= work.bottom && t.left > 0 && t.left < work.right) work.right = t.left;
    return work;
}

std::string Place(LONG x, LONG y) { return std::to_string(x) + "," + std::to_string(y); }

// The place the clock shows at 1, 2 and 4 seconds from now, "x,y" each, and
// whether the whole clock lay on the work area every time.
struct Samples {
    std::string places[3];
    bool wholeOnScreen = true;
};
Samples SamplePlace(HWND clock) {
    Samples s;
    DWORD waited = 0;
    const DWORD at[] = {1000, 2000, 4000};
    for (int i = 0; i < 3; ++i) {
        Sleep(at[i] - waited);
        waited = at[i];
        s.places[i] = PlaceOf(clock);
        RECT r, work = ShownWorkArea();
        GetWindowRect(clock, &r);
        s.wholeOnScreen = s.wholeOnScreen && r.left >= work.left && r.top >= work.top && r.right <= work.right &&
                          r.bottom <= work.bottom;
    }
    return s;
}

void SavePlace(DWORD x, DWORD y) {
    WriteSetting("XLocation", REG_DWORD, &x, 4);
    WriteSetting("YLocation", REG_DWORD, &y, 4);
}

class DesktopPlace : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        const DWORD noInfoPage = 0xffffffff;
        WriteSetting("ShowHow", REG_DWORD, &noInfoPage, 4);
    }
    DesktopStandIn desktop_;
};

// Where a clock saved at (x, y) shows on a smaller screen: wholly on the work
// area, moved no more than it must be.
std::string WhollyOn(const RECT& work, LONG x, LONG y) {
    const LONG toX = x + 340 > work.right ? work.right - 340 : x;
    const LONG toY = y + 158 > work.bottom ? work.bottom - 158 : y;
    return Place(toX, toY);
}

// The screen changed while the program runs, step by step; after each step
// the clock shows wholly on the smaller screens, and at the user's place
// when the full size is back, and stays so. Nothing is saved meanwhile.
TEST_F(DesktopPlace, ThroughChangesOfTheScreenSize) {
    const struct {
        const char* what;
        DWORD x, y;
        std::initializer_list<SIZE> sizes;
    } cases[] = {
        {"the middle, to 640 x 480 and back", 600, 400, {{640, 480}, {1024, 768}}},
        {"near the right and bottom edges", 684, 590, {{640, 480}, {1024, 768}}},
        {"down in two steps and back", 600, 400, {{800, 600}, {640, 480}, {1024, 768}}},
    };
    for (const auto& c : cases) {
        DeleteSettingsKey();
        SavePlace(c.x, c.y);
        Program program;
        HWND clock = DesktopClockOf(program.MainWindow());
        ASSERT_NE(clock, nullptr) << c.what;
        Sleep(1000);
        ASSERT_EQ(PlaceOf(clock), Place(c.x, c.y)) << c.what;
        ScreenSize screen;
        for (const SIZE& size : c.sizes) {
            ASSERT_TRUE(screen.Set(size.cx, size.cy)) << c.what;
            const Samples s = SamplePlace(clock);
            const RECT work = ShownWorkArea();
            const std::string expected = WhollyOn(work, c.x, c.y);
            for (const std::string& place : s.places)
                EXPECT_EQ(place, expected) << c.what << ", at " << size.cx << " x " << size.cy << " (work area "
                                           << work.right << " x " << work.bottom << ")";
            EXPECT_TRUE(s.wholeOnScreen) << c.what << ", at " << size.cx << " x " << size.cy;
            EXPECT_EQ(SavedPlace(), Place(c.x, c.y)) << c.what << ": the user's place is kept";
        }
        EXPECT_EQ(PlaceOf(clock), Place(c.x, c.y)) << c.what << ": back at the user's place";
        program.Quit();
        EXPECT_EQ(program.WaitExit(), 0u);
    }
}

// A start on the smaller screen, then the full size while the program runs.
TEST_F(DesktopPlace, AStartOnASmallerScreenThenTheFullSize) {
    SavePlace(600, 400);
    ScreenSize screen;
    ASSERT_TRUE(screen.Set(640, 480));
    Sleep(1000);
    Program program;
    HWND clock = DesktopClockOf(program.MainWindow());
    ASSERT_NE(clock, nullptr);
    Samples s = SamplePlace(clock);
    for (const std::string& place : s.places) EXPECT_EQ(place, WhollyOn(ShownWorkArea(), 600, 400));
    EXPECT_TRUE(s.wholeOnScreen);
    ASSERT_TRUE(screen.Set(1024, 768));
    s = SamplePlace(clock);
    for (const std::string& place : s.places) EXPECT_EQ(place, "600,400") << "the full size";
    EXPECT_EQ(SavedPlace(), "600,400");
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}

// Drags with the real mouse from the oval's centre (325, 152 in the clock):
// straight across, straight down, and past one edge of the screen. Each ends
// with the clock shown where it was saved, the oval wholly on the screen.
TEST_F(DesktopPlace, DragsEndWhereTheyAreSaved) {
    const struct {
        const char* what;
        int dx, dy;  // of the pointer; the end is clipped to the screen
        bool pastTheEdge;
    } cases[] = {
        {"straight across", -300, 0, false},
        {"straight down", 0, 300, false},
        {"a short way up and across", -120, -60, false},
        {"past the right edge", 0, 0, true},
    };
    for (const auto& c : cases) {
        DeleteSettingsKey();
        SavePlace(500, 100);
        Program program;
        HWND clock = DesktopClockOf(program.MainWindow());
        ASSERT_NE(clock, nullptr) << c.what;
        Sleep(1200);
        ASSERT_TRUE(IsWindowVisible(clock)) << c.what;
        const POINT from = {500 + 325, 100 + 152};
        // Past the edge: the oval's centre 5 pixels from the right edge, so
        // that its right half lies off the screen.
        const POINT to = c.pastTheEdge ? POINT{GetSystemMetrics(SM_CXSCREEN) - 5, 300}
                                       : POINT{from.x + c.dx, from.y + c.dy};
        DragWithTheMouse(from, to);
        const std::string expected =
            c.pastTheEdge ? Place(GetSystemMetrics(SM_CXSCREEN) - 335, 300 - 152) : Place(to.x - 325, to.y - 152);
        const Samples s = SamplePlace(clock);
        EXPECT_EQ(SavedPlace(), expected) << c.what;
        for (const std::string& place : s.places) EXPECT_EQ(place, expected) << c.what << ": shown";
        program.Quit();
        EXPECT_EQ(program.WaitExit(), 0u);
    }
}

// The taskbar at the right of the screen (as a person docks it there): the
// first start puts the clock left of it, not under it.
TEST_F(DesktopPlace, TheFirstStartBesideATaskbarAtTheRight) {
    HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
    ASSERT_NE(taskbar, nullptr);
    RECT was;
    GetWindowRect(taskbar, &was);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(taskbar, nullptr, width - 60, 0, 60, height, SWP_NOZORDER | SWP_NOACTIVATE);
    Sleep(300);
    ASSERT_EQ(ShownWorkArea().right, width - 60);
    {
        Program program;
        HWND clock = DesktopClockOf(program.MainWindow());
        ASSERT_NE(clock, nullptr);
        const Samples s = SamplePlace(clock);
        for (const std::string& place : s.places) EXPECT_EQ(place, Place(width - 60 - 340, 10)) << "shown";
        EXPECT_EQ(SavedPlace(), Place(width - 60 - 340, 10));
        program.Quit();
        EXPECT_EQ(program.WaitExit(), 0u);
    }
    SetWindowPos(taskbar, nullptr, was.left, was.top, was.right - was.left, was.bottom - was.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// On a smaller screen a drag that leaves the oval under the taskbar at the
// bottom ends with the oval just above it, saved and shown.
TEST_F(DesktopPlace, ADragUnderTheTaskbarOfASmallerScreen) {
    SavePlace(100, 100);
    Program program;
    HWND clock = DesktopClockOf(program.MainWindow());
    ASSERT_NE(clock, nullptr);
    ScreenSize screen;
    ASSERT_TRUE(screen.Set(640, 480));
    Sleep(1500);
    ASSERT_TRUE(IsWindowVisible(clock));
    ASSERT_EQ(PlaceOf(clock), "100,100");
    const RECT work = ShownWorkArea();
    ASSERT_LT(work.bottom, 480) << "no taskbar at the bottom";
    // The oval's centre 5 pixels into the taskbar.
    DragWithTheMouse({100 + 325, 100 + 152}, {300, work.bottom + 5});
    const std::string expected = Place(300 - 325, work.bottom - 158);
    const Samples s = SamplePlace(clock);
    EXPECT_EQ(SavedPlace(), expected);
    for (const std::string& place : s.places) EXPECT_EQ(place, expected) << "shown";
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}

// Switched off and on from the tray menu's command, the clock is a new
// window at its saved place.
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

}  // namespace
