// The desktop clock of the running program, on the stand-in desktop.
#include <gtest/gtest.h>

#include <string>

#include "app/version.h"
#include "e2e.h"
#include "tests/wine/support.h"

namespace {

struct Found {
    HWND owner;
    HWND clock;
};

BOOL CALLBACK FindClock(HWND window, LPARAM param) {
    auto* found = reinterpret_cast<Found*>(param);
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    char title[8] = {};
    GetWindowTextA(window, title, sizeof title);  // message boxes and dialogs have one
    if (std::string(name) == "#32770" && title[0] == '\0' && GetWindow(window, GW_OWNER) == found->owner) {
        found->clock = window;
        return FALSE;
    }
    return TRUE;
}

HWND DesktopClockOf(HWND main, DWORD timeoutMs = 5000) {
    const DWORD start = GetTickCount();
    do {
        Found found = {main, nullptr};
        EnumWindows(FindClock, reinterpret_cast<LPARAM>(&found));
        if (found.clock != nullptr) return found.clock;
        Sleep(50);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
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

class Desktop : public ::testing::Test {
protected:
    void SetUp() override { DeleteSettingsKey(); }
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
        HWND clock = DesktopClockOf(program.MainWindow());
        ASSERT_NE(clock, nullptr);
        Sleep(1200);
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
