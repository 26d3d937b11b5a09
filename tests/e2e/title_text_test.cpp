// Aero Glass mode of the running program on another program's window.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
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

namespace {
// Waits up to timeoutMs for the window's title to satisfy test.
bool WaitForTitle(HWND window, const std::function<bool(const std::wstring&)>& test, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        if (test(WideTitle(window))) return true;
        PumpMessages(20);
    } while (GetTickCount() - start < timeoutMs);
    return false;
}
bool HasClock(const std::wstring& title) { return title.find(L"    ~   ") != std::wstring::npos; }
}  // namespace

TEST(TitleTextMode, UnicodeTitleOfAnotherProgramComesBack) {
    DeleteSettingsKey();
    Program program;
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    const std::wstring own = L"Отчёт — 報告書 ✓";
    WindowThread other(own);
    PostMessageA(main, WM_COMMAND, 1019, 0);  // "Windows Aero Glass mode on if checked"
    ASSERT_TRUE(WaitForTitle(other.Window(), HasClock, 3000));
    const std::wstring marked = WideTitle(other.Window());
    EXPECT_EQ(marked.compare(0, own.size() + 8, own + L"    ~   "), 0);
    EXPECT_NE(marked.find(L" - MB Free: "), std::wstring::npos);
    SaveScreenshot("title-text-unicode");

    PostMessageA(main, WM_COMMAND, 1009, 0);  // "Titlebar clock off if checked"
    EXPECT_TRUE(WaitForTitle(other.Window(), [](const std::wstring& t) { return !HasClock(t); }, 3000));
    EXPECT_EQ(WideTitle(other.Window()), own);
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}

// The clock keeps writing the title of a program in front that has stopped
// answering, or it is switched off then and takes its part out of that
// title: either way the menu keeps working, and once the program answers
// again its title comes back whole.
TEST(TitleTextMode, HungProgramInFrontDoesNotFreezeTheClock) {
    for (const bool offWhileHung : {false, true}) {
        const char* what = offWhileHung ? "switched off while the program hangs" : "on while the program hangs";
        DeleteSettingsKey();
        Program program;
        HWND main = program.MainWindow();
        ASSERT_NE(main, nullptr) << what;
        const std::wstring own = L"Busy program";
        WindowThread busy(own);
        PostMessageA(main, WM_COMMAND, 1019, 0);  // "Windows Aero Glass mode on if checked"
        ASSERT_TRUE(WaitForTitle(busy.Window(), HasClock, 3000)) << what;

        // The clock's ticks now try to write the title of a window that does not answer.
        busy.Hang(4000);
        Sleep(500);
        if (offWhileHung) {
            PostMessageA(main, WM_COMMAND, 1009, 0);  // "Titlebar clock off if checked"
            Sleep(300);  // ticks that would take the clock out of the hung title
        }
        // Ten menu commands in a row. The clock leaves the hung program alone
        // for a while: a write tried on every tick would hold each command up
        // to a write's time limit.
        DWORD total = 0;
        for (int i = 0; i < 10; ++i) {
            const int32_t dateOff = StoredSetting("Dswitch");
            const DWORD posted = GetTickCount();
            PostMessageA(main, WM_COMMAND, 1017, 0);  // "Titlebar clock date off if checked"
            DWORD changed = 0;
            while (GetTickCount() - posted < 3000 && changed == 0)
                if (StoredSetting("Dswitch") != dateOff) changed = GetTickCount();
            ASSERT_NE(changed, 0u) << what << ": the menu command waited for the hung program";
            EXPECT_LT(changed - posted, 1000u) << what;
            total += changed - posted;
        }
        std::printf("%s: ten menu commands took effect after %lu ms in all\n", what, static_cast<unsigned long>(total));
        EXPECT_LT(total, 500u) << what << ": the clock waited for the hung program on its ticks";

        // Once the program answers again, the title still comes back whole.
        if (!offWhileHung) PostMessageA(main, WM_COMMAND, 1009, 0);  // "Titlebar clock off if checked"
        EXPECT_TRUE(WaitForTitle(busy.Window(), [&](const std::wstring& t) { return t == own; }, 8000))
            << what << ": title stayed as it was";
        program.Quit();
        EXPECT_EQ(program.WaitExit(), 0u) << what;
    }
}
