// How the running program's desktop clock looks: in its colour, in both font
// sets, translucent, and what happens when its font files are missing.
#include <gtest/gtest.h>

#include <string>

#include "app/version.h"
#include "desktop_clock_fixture.h"

namespace {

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
