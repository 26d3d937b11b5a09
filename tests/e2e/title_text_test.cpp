// Aero Glass mode of the running program on another program's window.
#include <gtest/gtest.h>

#include <string>

#include "e2e.h"
#include "tests/wine/support.h"

TEST(TitleTextMode, ClockInTheTitleAndBackOut) {
    DeleteSettingsKey();
    Program program;
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    const std::string own = "Report.txt - C:\\DOCUME~1\\Editor";
    HWND window = CreateTestWindow(own.c_str(), WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 60, 80, 800, 300);
    PostMessageA(main, WM_COMMAND, 1019, 0);  // "Windows Aero Glass mode on if checked"
    PumpMessages(800);
    char title[1024] = {};
    GetWindowTextA(window, title, sizeof title);
    const std::string marked = title;
    ASSERT_EQ(marked.compare(0, own.size() + 8, own + "    ~   "), 0) << marked;
    EXPECT_NE(marked.find(" - MB Free: "), std::string::npos) << marked;
    EXPECT_EQ(marked.substr(marked.size() - 2), "  ");
    SaveScreenshot("title-text-mode");

    PostMessageA(main, WM_COMMAND, 1009, 0);  // "Titlebar clock off if checked"
    PumpMessages(500);
    GetWindowTextA(window, title, sizeof title);
    EXPECT_EQ(std::string(title), own);
    SaveScreenshot("title-text-restored");
    DestroyWindow(window);
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}
