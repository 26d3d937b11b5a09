// Aero Glass mode of the running program on another program's window.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e.h"
#include "tests/wine/support.h"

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
    // The screenshot held this thread: a write that waited for it in vain
    // leaves this window alone for a second.
    const std::wstring ownWide(own.begin(), own.end());
    EXPECT_TRUE(WaitForTitle(window, [&](const std::wstring& t) { return t == ownWide; }, 3000));
    GetWindowTextA(window, title, sizeof title);
    EXPECT_EQ(std::string(title), own);
    SaveScreenshot("title-text-restored");
    DestroyWindow(window);
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}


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
            const DWORD took = DateOffTakesEffectMs(main);
            ASSERT_NE(took, kNoEffect) << what << ": the menu command waited for the hung program";
            EXPECT_LT(took, 1000u) << what;
            total += took;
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

// Windows taken in turn keep their clock while they are behind; when the
// clock stops, every one of them gets its own title back, exactly, and no
// later tick writes the clock into it again.
TEST(TitleTextMode, EveryTitleComesBackWhenTheClockStops) {
    const std::wstring owns[] = {L"Report.txt - Editor", L"Отчёт — 報告書 ✓", L"C:\\PROGRA~1\\Tool - Viewer",
                                 L"表 ~ 計算    ~", L"Ünïcödé"};
    const struct {
        const char* what;
        std::function<void(Program&, HWND)> stop;
    } cases[] = {
        {"Exit", [](Program& p, HWND) { p.Quit(); EXPECT_EQ(p.WaitExit(), 0u); }},
        {"end of the session",
         [](Program&, HWND main) {
             DWORD_PTR result = 0;
             SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 5000, &result);
             SendMessageTimeoutA(main, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 5000, &result);
         }},
        {"Aero Glass mode off", [](Program&, HWND main) { PostMessageA(main, WM_COMMAND, 1019, 0); }},
        {"title bar clock off", [](Program&, HWND main) { PostMessageA(main, WM_COMMAND, 1009, 0); }},
    };
    for (const auto& c : cases) {
        DeleteSettingsKey();
        Program program;
        HWND main = program.MainWindow();
        ASSERT_NE(main, nullptr) << c.what;
        PostMessageA(main, WM_COMMAND, 1019, 0);  // "Windows Aero Glass mode on if checked"
        std::vector<std::unique_ptr<WindowThread>> windows;
        for (const std::wstring& own : owns) {
            windows.push_back(std::make_unique<WindowThread>(own));
            ASSERT_TRUE(WaitForTitle(windows.back()->Window(), HasClock, 3000)) << c.what;
        }
        for (const auto& w : windows)
            EXPECT_TRUE(HasClock(WideTitle(w->Window()))) << c.what << ": a window behind keeps its clock";

        c.stop(program, main);
        for (size_t i = 0; i < windows.size(); ++i) {
            const std::wstring& own = owns[i];
            EXPECT_TRUE(WaitForTitle(windows[i]->Window(), [&](const std::wstring& t) { return t == own; }, 3000))
                << c.what << ": window " << i;
        }
        PumpMessages(500);  // five ticks more
        for (size_t i = 0; i < windows.size(); ++i)
            EXPECT_EQ(WideTitle(windows[i]->Window()), owns[i]) << c.what << ": window " << i;
        if (program.Running()) {
            program.Quit();
            EXPECT_EQ(program.WaitExit(), 0u) << c.what;
        }
    }
}

// Programs that have stopped answering hold up the clean-up for about a
// second at most, however many they are; once they answer again, their
// titles come back too.
TEST(TitleTextMode, HungProgramsHoldUpGivingTitlesBackASecondAtMost) {
    DeleteSettingsKey();
    Program program;
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_COMMAND, 1019, 0);  // "Windows Aero Glass mode on if checked"
    std::vector<std::wstring> owns;
    std::vector<std::unique_ptr<WindowThread>> windows;
    // Ten that will hang, each of which alone could take a write's whole time limit.
    for (int i = 0; i < 11; ++i) {
        owns.push_back(L"Program " + std::to_wstring(i) + L" ✓");
        windows.push_back(std::make_unique<WindowThread>(owns.back()));
        ASSERT_TRUE(WaitForTitle(windows.back()->Window(), HasClock, 3000)) << i;
    }
    for (size_t i = 1; i < windows.size(); ++i) windows[i]->Hang(4000);
    const DWORD hungAt = GetTickCount();

    const int32_t dateOff = StoredSetting("Dswitch");
    const DWORD posted = GetTickCount();
    PostMessageA(main, WM_COMMAND, 1019, 0);  // Aero Glass mode off: the titles are given back
    PostMessageA(main, WM_COMMAND, 1017, 0);  // "Titlebar clock date off if checked", saved at once
    DWORD changed = 0;
    while (GetTickCount() - posted < 5000 && changed == 0)
        if (StoredSetting("Dswitch") != dateOff) changed = GetTickCount();
    ASSERT_NE(changed, 0u) << "the clean-up waited for the hung programs";
    std::printf("the next command took effect after %lu ms\n", static_cast<unsigned long>(changed - posted));
    EXPECT_LT(changed - posted, 1500u);
    EXPECT_LT(changed - hungAt, 3500u) << "the programs answered again before the clean-up ended";

    while (GetTickCount() - hungAt < 4500) PumpMessages(50);
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
    for (size_t i = 0; i < windows.size(); ++i)
        EXPECT_TRUE(WaitForTitle(windows[i]->Window(), [&](const std::wstring& t) { return t == owns[i]; }, 3000))
            << i;
}
