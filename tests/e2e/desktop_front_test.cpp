// The program never takes the front from the user's window: a drag of the
// desktop clock with the real mouse, a tray command, the About box, and the
// desktop stand-in through changes of the screen's size. What shows is read
// from Wine's Z-order and from the X server's stacking, over many ticks, and
// the active window after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/version.h"
#include "e2e.h"
#include "tests/wine/support.h"

namespace {

// The position of a window's X window in the X stacking, 0 at the top.
int XIndex(const std::vector<unsigned long>& stacking, HWND window) {
    const auto at = std::find(stacking.begin(), stacking.end(), XWindowOf(window));
    return at == stacking.end() ? -1 : static_cast<int>(at - stacking.begin());
}

std::string Title(HWND window) {
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    return std::string(name) + " \"" + title + "\"";
}

// Samples, every 300 ms for about three seconds, whether the user's window
// is active and whether each of the windows lies above the clock in Wine's
// order and in the X stacking; the first fault seen, or "".
std::string FaultOver(HWND clock, HWND active, std::initializer_list<HWND> above) {
    for (int sample = 0; sample < 10; ++sample) {
        PumpMessages(300);
        const std::string at = "sample " + std::to_string(sample) + ": ";
        HWND front = GetForegroundWindow();
        if (front != active) return at + "active is " + Title(front) + ", not " + Title(active);
        if (!IsWindowVisible(clock)) continue;
        const std::vector<unsigned long> x = XStacking();
        for (HWND w : above) {
            if (ZIndex(w) > ZIndex(clock)) return at + "the clock above " + Title(w) + " in Wine's order";
            if (XIndex(x, w) < 0 || XIndex(x, w) > XIndex(x, clock))
                return at + "the clock above " + Title(w) + " in the X stacking";
        }
    }
    return "";
}


class Front : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        const DWORD noInfoPage = 0xffffffff;
        WriteSetting("ShowHow", REG_DWORD, &noInfoPage, 4);
        const DWORD x = 684, y = 10;
        WriteSetting("XLocation", REG_DWORD, &x, 4);
        WriteSetting("YLocation", REG_DWORD, &y, 4);
        program_ = std::make_unique<Program>();
        main_ = program_->MainWindow();
        ASSERT_NE(main_, nullptr);
        clock_ = DesktopClockOf(main_);
        ASSERT_NE(clock_, nullptr);
        // The user's window, away from the screen's centre and the clock.
        working_ = CreateTestWindow("Working", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 20, 420, 420, 200);
        PumpMessages(1200);
        SetForegroundWindow(working_);
        PumpMessages(300);
        ASSERT_EQ(GetForegroundWindow(), working_);
        ASSERT_TRUE(IsWindowVisible(clock_));
    }
    void TearDown() override {
        DestroyWindow(working_);
        if (program_ && program_->Running()) {
            program_->Quit();
            EXPECT_EQ(program_->WaitExit(), 0u);
        }
    }
    // With the user's window in front, opens the tray menu from the icon and
    // chooses row with the mouse; false when no menu showed.
    bool ChooseWithTheMouse(int row) {
        SetForegroundWindow(working_);
        PumpMessages(300);
        HWND menu = HighlightTrayRow(row);
        if (menu == nullptr) return false;
        ClickHighlightedRow(menu);
        return true;
    }
    // Clicks the highlighted row of the open menu with the mouse.
    static void ClickHighlightedRow(HWND menu) {
        RECT r;
        GetWindowRect(menu, &r);
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        HDC screen = GetDC(nullptr);
        int top = -1, bottom = -1;
        for (int y = r.top; y < r.bottom; ++y)
            if (GetPixel(screen, r.right - 6, y) == highlight) {
                if (top < 0) top = y;
                bottom = y;
            }
        ReleaseDC(nullptr, screen);
        ASSERT_GE(top, 0) << "no highlighted row";
        RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(r.left + 40), std::to_string((top + bottom) / 2)});
        Sleep(200);
        RunUnix({"/usr/bin/xdotool", "click", "1"});
    }
    DesktopStandIn desktop_;
    std::unique_ptr<Program> program_;
    HWND main_ = nullptr;
    HWND clock_ = nullptr;
    HWND working_ = nullptr;
};

// A drag of the clock by its oval, with another window over part of the
// clock's new place: the move loop runs and ends where the button is
// released, and after the drop the same window is active and both windows
// lie above the clock.
TEST_F(Front, ADragOfTheClockLeavesTheUsersWindowActiveAndAbove) {
    HWND over = CreateTestWindow("Over the new place", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 300, 150, 200, 150);
    SetForegroundWindow(working_);
    PumpMessages(600);
    ASSERT_EQ(GetForegroundWindow(), working_);
    // The clock from (684, 10) to (380, 200): under both windows in part.
    DragWithTheMouse({684 + 325, 10 + 152}, {380 + 325, 200 + 152});
    PumpMessages(300);
    RECT r;
    GetWindowRect(clock_, &r);
    EXPECT_EQ(r.left, 380);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(StoredSetting("XLocation"), 380);
    EXPECT_EQ(FaultOver(clock_, working_, {working_, over}), "");
    SaveScreenshot("desktop-clock-dragged-beneath");
    DestroyWindow(over);
}

// Tray commands chosen with the mouse that open no window: the window in
// front before the menu is in front after it, and the caption overlay paints
// on it again.
TEST_F(Front, ATrayCommandThatOpensNothingGivesTheFrontBack) {
    const struct {
        const char* what;
        int row;
    } cases[] = {
        {"Copy time display to clipboard", 3},
        {"Desktop standard font on if checked", kStandardFont},
        {"Titlebar clock ram off if checked", kRamOff},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ChooseWithTheMouse(c.row)) << c.what << ": no menu";
        PumpMessages(1000);
        EXPECT_EQ(VisibleMenu(0), nullptr) << c.what << ": the menu stayed open";
        EXPECT_EQ(GetForegroundWindow(), working_) << c.what << ": active is " << Title(GetForegroundWindow());
        RedrawWindow(working_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        PumpMessages(500);
        EXPECT_GT(InkOn(working_).pixels, 20) << c.what << ": no caption overlay on the window in front";
    }
}

// A window that a command opens has the front while it is open; closed
// again as a person closes it (the About box by Enter on its Close button,
// the calendar by a click on its close box), the user's window is in front.
TEST_F(Front, AfterAWindowOfACommandTheUsersWindowIsInFront) {
    const struct {
        const char* what;
        int row;
        const char* title;
    } cases[] = {
        {"the About box", kAboutRow, "Caldrin Veda " CV_VERSION},
        {"the calendar", kCalendarRow, "Popup calendar"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ChooseWithTheMouse(c.row)) << c.what << ": no menu";
        HWND opened = WaitForWindow("#32770", c.title);
        ASSERT_NE(opened, nullptr) << c.what;
        PumpMessages(500);
        EXPECT_EQ(GetForegroundWindow(), opened) << c.what << " takes the front while it is open";
        if (c.row == kAboutRow) {
            PressKeys({VK_RETURN});
        } else {
            RECT r;
            GetWindowRect(opened, &r);
            const int border = GetSystemMetrics(SM_CXFRAME), button = GetSystemMetrics(SM_CXSIZE);
            const int x = r.right - border - button / 2, y = r.top + border + GetSystemMetrics(SM_CYCAPTION) / 2;
            RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
        }
        PumpMessages(1000);
        ASSERT_FALSE(IsWindow(opened)) << c.what;
        EXPECT_EQ(FaultOver(clock_, working_, {working_}), "") << c.what;
    }
}

// A window sent to the bottom (as a person does with Alt+Esc) lies between
// the desktop and the clock's hidden owner: the clock goes beneath it.
TEST_F(Front, AWindowSentToTheBottomStaysAboveTheClock) {
    RECT c;
    GetWindowRect(clock_, &c);
    HWND over = CreateTestWindow("Sent to the bottom", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, c.left - 100, 0, 300, 250);
    PumpMessages(600);
    SetWindowPos(over, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetForegroundWindow(working_);
    // The desktop goes back beneath it at once, the clock at its next tick.
    PumpMessages(700);
    EXPECT_EQ(FaultOver(clock_, working_, {working_, over}), "");
    DestroyWindow(over);
}

// The clock made active while the window in front was minimized: the front
// goes on to a window the user can see and work in, not to one above it
// that is minimized (it would take the keys from out of sight) or that
// never takes the front (WS_EX_NOACTIVATE, as an on-screen keyboard).
TEST_F(Front, TheClockMadeActiveHandsTheFrontToAWindowInSight) {
    const struct {
        const char* what;
        DWORD exStyle;
        int show;
    } cases[] = {
        {"minimized", WS_EX_WINDOWEDGE, SW_SHOWMINNOACTIVE},
        {"no activation", WS_EX_WINDOWEDGE | WS_EX_NOACTIVATE, SW_SHOWNOACTIVATE},
    };
    for (const auto& c : cases) {
        HWND inSight = CreateTestWindow("In sight", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 460, 420, 300, 200);
        HWND above = CreateTestWindow(c.what, WS_OVERLAPPEDWINDOW, c.exStyle, 40, 40, 300, 200);
        ShowWindow(above, c.show);
        SetForegroundWindow(working_);
        PumpMessages(300);
        // The user's window minimized while it is in front.
        ShowWindow(working_, SW_SHOWMINNOACTIVE);
        PumpMessages(300);
        ASSERT_TRUE(IsIconic(working_)) << c.what;
        SetForegroundWindow(clock_);
        PumpMessages(600);
        HWND front = GetForegroundWindow();
        EXPECT_EQ(front, inSight) << c.what << ": active is " << Title(front) << (IsIconic(front) ? ", minimized" : "");
        DestroyWindow(above);
        DestroyWindow(inSight);
        ShowWindow(working_, SW_RESTORE);
        PumpMessages(300);
    }
}

// The desktop stand-in through a drag and changes of the screen's size: it
// stays beneath every window, the clock shows above it, and it covers the
// screen (less the taskbar) after each change.
TEST_F(Front, TheDesktopStaysBeneathThroughChangesOfTheScreenSize) {
    HWND desktop = FindWindowA("Progman", nullptr);
    ASSERT_NE(desktop, nullptr);
    DragWithTheMouse({684 + 325, 10 + 152}, {300 + 325, 60 + 152});
    PumpMessages(500);
    DEVMODEA mode = {};
    mode.dmSize = sizeof mode;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    const SIZE sizes[] = {{800, 600}, {1024, 768}};
    for (const SIZE& size : sizes) {
        mode.dmPelsWidth = size.cx;
        mode.dmPelsHeight = size.cy;
        ASSERT_EQ(ChangeDisplaySettingsA(&mode, 0), DISP_CHANGE_SUCCESSFUL);
        for (int sample = 0; sample < 8; ++sample) {
            PumpMessages(400);
            const std::string at = std::to_string(size.cx) + " x " + std::to_string(size.cy) + ", sample " +
                                   std::to_string(sample) + ": ";
            EXPECT_NE(GetForegroundWindow(), desktop) << at << "the desktop is active";
            const std::vector<unsigned long> x = XStacking();
            for (HWND w = GetTopWindow(nullptr); w != nullptr && w != desktop; w = GetWindow(w, GW_HWNDNEXT)) {
                RECT a, b, both;
                GetWindowRect(w, &a);
                GetWindowRect(desktop, &b);
                if (!IsWindowVisible(w) || !IntersectRect(&both, &a, &b)) continue;
                EXPECT_LT(XIndex(x, w), XIndex(x, desktop)) << at << Title(w) << " under the desktop in X";
            }
            EXPECT_TRUE(IsWindowVisible(clock_)) << at << "the clock hidden";
            // Wine lifts the desktop over the clock in its own order for a
            // moment when the X server shows it a piece of itself around the
            // clock (here the desktop's new size); the stand-in goes back
            // beneath on its next tick. Only a lasting place beneath counts.
            if (ZIndex(clock_) > ZIndex(desktop)) PumpMessages(600);
            EXPECT_LT(ZIndex(clock_), ZIndex(desktop)) << at;
        }
        RECT r, taskbar = {};
        GetWindowRect(desktop, &r);
        GetWindowRect(FindWindowA("Shell_TrayWnd", nullptr), &taskbar);
        EXPECT_EQ(r.right, size.cx) << "the desktop's width after the change";
        EXPECT_EQ(r.bottom, taskbar.top) << "the desktop reaches the taskbar after the change";
        SaveScreenshot("desktop-after-" + std::to_string(size.cx));
    }
}

}  // namespace
