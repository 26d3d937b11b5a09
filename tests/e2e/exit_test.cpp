// "Exit" of the shipped program from inside a loop that keeps its quit
// message: the program's last resort ends the process all the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/program_win.h"
#include "e2e.h"
#include "tests/wine/support.h"

namespace {

// "Exit" while the About box is dragged by its caption, the button held, as
// the uninstaller sends it. The move loop takes the quit message and ends
// the drag without passing it on; the About box's own loop then goes on as if
// nothing had happened. Nothing of the program runs again to see the quit,
// so only its last resort ends the process, a second after the teardown.
TEST(Exit, FromAMoveLoopInsideTheAboutBoxTheProcessEndsWithinTheBound) {
    DeleteSettingsKey();
    Program program;
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_COMMAND, 1006, 0);  // "About Caldrin Veda"
    HWND about = WaitForWindow("#32770", kProgramTitle);
    ASSERT_NE(about, nullptr);
    Sleep(500);
    RECT r;
    GetWindowRect(about, &r);
    const std::string x = std::to_string(r.left + 60), y = std::to_string(r.top + 10);
    RunUnix({"/usr/bin/xdotool", "mousemove", x, y, "mousedown", "1"});
    Sleep(200);
    RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(r.left + 100), std::to_string(r.top + 50)});
    Sleep(300);
    const DWORD posted = GetTickCount();
    PostMessageA(main, WM_COMMAND, 1003, 0);  // "Exit Caldrin Veda"
    // The button is let go at once: the drag is over, the About box stays.
    Sleep(100);
    RunUnix({"/usr/bin/xdotool", "mouseup", "1"});
    const DWORD code = program.WaitExit(3000);
    const DWORD took = GetTickCount() - posted;
    EXPECT_EQ(code, 0u) << "still running " << took << " ms after Exit";
    // A second of grace, and a margin for a loaded machine.
    EXPECT_LT(took, 2500u);
    std::printf("the process ended %lu ms after Exit\n", static_cast<unsigned long>(took));
}

}  // namespace
