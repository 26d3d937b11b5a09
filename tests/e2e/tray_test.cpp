// The tray icon and its menu, used as a person uses them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e.h"
#include "tests/wine/support.h"

namespace {

class Tray : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        main_ = program_.MainWindow();
        ASSERT_NE(main_, nullptr);
        Sleep(500);
    }
    void TearDown() override {
        if (program_.Running()) {
            program_.Quit();
            program_.WaitExit();
        }
    }
    void OpenMenuByMessage() {
        RunUnix({"/usr/bin/xdotool", "mousemove", "600", "400"});
        PostMessageA(main_, 1029, 1000, WM_RBUTTONUP);
    }
    Program program_;
    HWND main_ = nullptr;
};

TEST_F(Tray, PostedRightClickOpensTheMenuAtTheCursor) {
    OpenMenuByMessage();
    HWND menu = VisibleMenu();
    ASSERT_NE(menu, nullptr);
    RECT r;
    GetWindowRect(menu, &r);
    // Right-aligned at the cursor, top at the cursor's height, unless the
    // screen's edge pushed it.
    EXPECT_NEAR(r.right, 600, 2);
    EXPECT_TRUE(r.top == 400 || r.bottom <= GetSystemMetrics(SM_CYSCREEN)) << r.top;
    // 22 items and 6... 28 rows make a tall menu.
    EXPECT_GT(r.bottom - r.top, 22 * 12);
    SaveScreenshot("tray-menu");
    PressKeys({VK_ESCAPE});
    Sleep(300);
    EXPECT_EQ(VisibleMenu(300), nullptr);
}

TEST_F(Tray, RightClickOnTheTrayIconOpensTheMenu) {
    HWND tray = FindWindowA("Shell_TrayWnd", nullptr);
    ASSERT_NE(tray, nullptr);
    RECT bar;
    GetWindowRect(tray, &bar);
    // Ours is the only icon, at the right end of the taskbar.
    const int x = bar.right - 10;
    const int y = (bar.top + bar.bottom) / 2;
    RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "3"});
    HWND menu = VisibleMenu();
    ASSERT_NE(menu, nullptr);
    RECT r;
    GetWindowRect(menu, &r);
    EXPECT_LE(r.right, x + 2);
    EXPECT_GE(r.right, x - 2);
    SaveScreenshot("tray-menu-from-icon");
    PressKeys({VK_ESCAPE});
}

TEST_F(Tray, ChoosingTitlebarClockOffStoresIt) {
    OpenMenuByMessage();
    ASSERT_NE(VisibleMenu(), nullptr);
    // Eighth selectable row: About, two copies, two voices, date, ram, title bar clock.
    PressKeys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
    Sleep(500);
    EXPECT_EQ(StoredSetting("CDLonoff"), -1);
    // Nothing else changed.
    EXPECT_EQ(StoredSetting("Dswitch"), 0);
}

TEST_F(Tray, ExitFromTheMenuEndsWithCodeZero) {
    OpenMenuByMessage();
    ASSERT_NE(VisibleMenu(), nullptr);
    PressKeys({VK_UP, VK_RETURN});  // the last row
    EXPECT_EQ(program_.WaitExit(), 0u);
    // Exit writes no settings.
    DWORD value;
    EXPECT_FALSE(ReadSetting("CDLonoff", &value));
}

TEST_F(Tray, CaptionClockShowsOnAnotherProgramsWindowAndTicks) {
    HWND window = CreateTestWindow("Sample window", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 60, 80, 700, 300);
    ASSERT_EQ(GetForegroundWindow(), window);
    PumpMessages(400);
    RECT w;
    GetWindowRect(window, &w);
    const COLORREF textColour = GetSysColor(COLOR_CAPTIONTEXT);
    auto captionRight = [&] {
        // Read from the screen: the other process paints its own view of our window.
        std::vector<COLORREF> pixels;
        HDC dc = GetDC(nullptr);
        const int height = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        for (int y = w.top; y < w.top + height; ++y)
            for (int x = w.left + (w.right - w.left) / 3; x < w.right - 60; ++x) pixels.push_back(GetPixel(dc, x, y));
        ReleaseDC(nullptr, dc);
        return pixels;
    };
    std::vector<COLORREF> first = captionRight();
    int text = 0;
    for (COLORREF p : first) text += p == textColour;
    EXPECT_GT(text, 100);
    SaveScreenshot("caption-overlay");
    PumpMessages(1100);
    EXPECT_NE(captionRight(), first) << "the seconds did not move";
    DestroyWindow(window);
}

}  // namespace
