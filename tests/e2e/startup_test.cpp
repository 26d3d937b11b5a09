// The shipped program, started as a user starts it.
#include <gtest/gtest.h>

#include "app/version.h"
#include "e2e.h"

// The title must carry the built version, and the window stays hidden as a popup that lets mouse
// input pass through (WS_EX_TRANSPARENT).
TEST(Startup, HiddenMainWindowWithTitle) {
    Program program;
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    char title[64] = {};
    GetWindowTextA(main, title, sizeof title);
    EXPECT_STREQ(title, "Caldrin Veda " CV_VERSION);
    EXPECT_FALSE(IsWindowVisible(main));
    const LONG style = GetWindowLongA(main, GWL_STYLE);
    EXPECT_EQ(style & WS_POPUP, WS_POPUP);
    EXPECT_NE(GetWindowLongA(main, GWL_EXSTYLE) & WS_EX_TRANSPARENT, 0);
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}

// The second copy must exit with code zero within ten seconds, while the first keeps running and
// FindWindowA still finds its main window.
TEST(Startup, SecondStartEndsAtOnceFirstRunsOn) {
    Program first;
    HWND main = first.MainWindow();
    ASSERT_NE(main, nullptr);
    Program second;
    EXPECT_EQ(second.WaitExit(10000), 0u);
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(FindWindowA("DTClockClass", nullptr), main);
    first.Quit();
    EXPECT_EQ(first.WaitExit(), 0u);
}

TEST(Startup, DestroyMessageEndsWithExitCodeZero) {
    Program program;
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    // WM_DESTROY is sent straight to the window, not through Quit, so handling it alone must end
    // the process with code zero.
    SendMessageA(main, WM_DESTROY, 0, 0);
    EXPECT_EQ(program.WaitExit(), 0u);
}
