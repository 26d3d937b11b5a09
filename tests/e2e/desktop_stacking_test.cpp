// The desktop (here its stand-in) stays beneath the windows in front of it in
// both orders that decide what a person sees: Wine's Z-order, and the X
// server's stacking of the X windows that Wine's X11 driver makes for them.
// It is clicked, with real mouse clicks, in the states a session goes
// through: the tray menu open and closed, the info page open, the info page
// closed by keys, and the last window in front closed; and with the
// program's own calendar brought forward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "desktop_clock_fixture.h"

namespace {

std::string Describe(HWND window) {
    char name[64] = {}, title[64] = {};
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, title, sizeof title);
    return std::string(name) + " \"" + title + "\"";
}

bool Overlap(HWND a, HWND b) {
    RECT ra, rb, both;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    return IntersectRect(&both, &ra, &rb) != FALSE;
}

// What is wrong with the desktop's place: shown windows that Wine's order
// puts beneath it, and shown windows over it that Wine puts above it but the
// X server stacks beneath it, where nothing of them can be seen.
std::string Misplaced(HWND desktop) {
    std::string wrong;
    const std::vector<unsigned long> x = XStacking();
    const auto desktopAt = std::find(x.begin(), x.end(), XWindowOf(desktop));
    if (x.empty() || desktopAt == x.end()) return "the desktop's X window is not among the X stacking";
    bool below = false;
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == desktop) {
            below = true;
            continue;
        }
        if (!IsWindowVisible(w) || !Overlap(w, desktop)) continue;
        if (below) {
            char name[16] = {};
            GetClassNameA(w, name, sizeof name);
            if (lstrcmpA(name, "WorkerW") != 0) wrong += " beneath it in Wine's order: " + Describe(w) + ";";
        } else if (std::find(x.begin(), desktopAt, XWindowOf(w)) == desktopAt) {
            wrong += " beneath it in the X stacking: " + Describe(w) + ";";
        }
    }
    return wrong;
}

// A real left click on the empty desktop, clear of every window of the test.
void ClickTheDesktop() {
    RunUnix({"/usr/bin/xdotool", "mousemove", "150", "600", "click", "1"});
    PumpMessages(300);
}

// The tray menu's row "Desktop clock off if checked", as the arrow keys count.
constexpr int kDesktopClockRow = 9;

class DesktopStacking : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();  // the info page shows when the desktop clock is switched on
        program_ = std::make_unique<Program>();
        main_ = program_->MainWindow();
        ASSERT_NE(main_, nullptr);
        desktop_ = FindWindowA("Progman", nullptr);
        ASSERT_NE(desktop_, nullptr);
        ASSERT_NE(XWindowOf(desktop_), 0u) << "Wine's X11 driver keeps no X window id";
        window_ = CreateTestWindow("In front", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 20, 60, 400, 200);
        PumpMessages(1500);  // the desktop clock shows
    }
    void TearDown() override {
        if (IsWindow(window_)) DestroyWindow(window_);
        program_->Quit();
        program_->WaitExit();
    }

    // Sampled over several of the stand-in's 100 ms ticks, not once, after
    // a second to settle: the stand-in puts itself back at the bottom of
    // Wine's order on a tick after a window moves below it (as when the
    // desktop clock places itself anew), and a busy machine can delay that
    // tick. The X stacking has no such grace: nothing lowers an X window.
    void ExpectBeneath(const char* state) {
        PumpMessages(1000);
        for (int sample = 0; sample < 3; ++sample) {
            PumpMessages(300);
            std::string wrong = Misplaced(desktop_);
            // Wine lifts the desktop in its own order when the X server shows
            // it a piece of itself beside a window that lies above it there
            // (the desktop clock's glyphs change every second), and the
            // stand-in puts itself back on its next 100 ms tick; the screen,
            // which follows the X stacking, never shows that. A wrong Wine
            // order counts once it outlasts two of those ticks.
            if (wrong.find("in Wine's order") != std::string::npos) {
                PumpMessages(250);
                wrong = Misplaced(desktop_);
            }
            EXPECT_EQ(wrong, "") << state << ", sample " << sample << ": the desktop lies above windows;" << wrong;
            if (!wrong.empty()) {
                SaveScreenshot("desktop-stacking-failed");
                return;
            }
        }
    }

    // The tray menu opened from the icon, the row reached with the arrow
    // keys and taken with Enter.
    void ChooseRow(int row) {
        const POINT icon = TrayIconPoint();
        RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(icon.x), std::to_string(icon.y), "click", "3"});
        ASSERT_NE(VisibleMenu(), nullptr);
        Sleep(200);
        for (int i = 0; i < row; ++i) PressKeys({VK_DOWN});
        PressKeys({VK_RETURN});
        PumpMessages(500);
    }

    std::unique_ptr<Program> program_;
    DesktopStandIn standIn_;
    HWND main_ = nullptr;
    HWND desktop_ = nullptr;
    HWND window_ = nullptr;
};

TEST_F(DesktopStacking, ClickedInEveryStateItStaysBeneathInBothOrders) {
    ExpectBeneath("at the start");

    const POINT icon = TrayIconPoint();
    RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(icon.x), std::to_string(icon.y), "click", "3"});
    ASSERT_NE(VisibleMenu(), nullptr);
    ClickTheDesktop();  // closes the menu
    ExpectBeneath("a click that closed the tray menu");
    ClickTheDesktop();
    ExpectBeneath("a click with the tray menu closed");

    ChooseRow(kDesktopClockRow);  // the desktop clock off
    ChooseRow(kDesktopClockRow);  // and on again: the info page shows
    HWND info = WaitForWindow("#32770", "Desktop Clock");
    ASSERT_NE(info, nullptr);
    ClickTheDesktop();
    ExpectBeneath("a click with the info page open");

    // Enter takes its default button, Close.
    SetForegroundWindow(info);
    PumpMessages(200);
    PressKeys({VK_RETURN});
    PumpMessages(500);
    ASSERT_FALSE(IsWindow(info)) << "Enter did not close the info page";
    ExpectBeneath("the info page closed by keys");
    ClickTheDesktop();
    ExpectBeneath("a click after the info page closed by keys");

    // Nothing in front any more: Wine looks for another window to activate.
    DestroyWindow(window_);
    ExpectBeneath("the last window in front closed");
    ClickTheDesktop();
    ExpectBeneath("a click with no window in front");
    // A window opened now is seen over the desktop.
    window_ = CreateTestWindow("Opened later", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 20, 60, 400, 200);
    ExpectBeneath("a window opened afterwards");
    SaveScreenshot("desktop-stacking");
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

}  // namespace
