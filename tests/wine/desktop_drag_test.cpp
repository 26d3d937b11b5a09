// The end of a drag of the desktop clock by its oval, whichever way the
// system's move loop places the window: during the loop ("Show window
// contents while dragging" on), or only after WM_EXITSIZEMOVE (off, as is
// usual over Remote Desktop). Wine drags top-level windows in full whatever
// that setting says, so the loop is stood in for by one that places the
// window in either order, as the system's does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_win.h"
#include "app/settings.h"
#include "app/settings_win.h"
#include "desktop/desktop_clock_win.h"
#include "support.h"

namespace {

std::vector<MSG> recorded;

enum class Drop { BeforeExit, AfterExit, Nowhere };

WNDPROC clockProc;
Drop drop;
POINT dropAt;

// The move loop's messages in the system's order, the window placed where
// the user lets go of it before or after WM_EXITSIZEMOVE.
LRESULT CALLBACK StandInMoveLoop(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_SYSCOMMAND || (wParam & 0xFFF0) != SC_MOVE)
        return CallWindowProcA(clockProc, window, message, wParam, lParam);
    const auto place = [window] {
        SetWindowPos(window, nullptr, dropAt.x, dropAt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    SendMessageA(window, WM_ENTERSIZEMOVE, 0, 0);
    if (drop == Drop::BeforeExit) place();
    SendMessageA(window, WM_EXITSIZEMOVE, 0, 0);
    if (drop == Drop::AfterExit) place();
    return 0;
}

TEST(DesktopDrag, TheDropIsSavedAndKeptWhicheverOrderTheLoopPlacesTheWindow) {
    const struct {
        const char* what;
        Drop drop;
        const char* saved;
        const char* shown;
    } cases[] = {
        {"full-window drag: placed during the loop", Drop::BeforeExit, "321,234", "321,234"},
        {"outline drag: placed after WM_EXITSIZEMOVE", Drop::AfterExit, "321,234", "321,234"},
        {"a click on the oval that moved nothing", Drop::Nowhere, "none", "200,100"},
    };
    for (const auto& c : cases) {
        DeleteSettingsKey();
        ClockSettings = InitialSettings();
        ClockSettings.XLocation = 200;
        ClockSettings.YLocation = 100;
        ModuleInstance = GetModuleHandleA(nullptr);
        ClockBrush = CreateSolidBrush(RGB(200, 40, 40));
        ASSERT_TRUE(SelectDesktopFontSet(0));
        MainWindow = CreateTrayRecorder(&recorded);
        OpenDesktopClock(MainWindow);
        ShowWindow(DesktopClockWindow, SW_SHOW);
        PumpMessages(100);
        ASSERT_EQ(PlaceOf(DesktopClockWindow), "200,100") << c.what;
        clockProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            DesktopClockWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StandInMoveLoop)));
        drop = c.drop;
        dropAt = {321, 234};
        // The user presses on the oval; the clock runs the move loop.
        SendMessageA(DesktopClockWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(325, 152));
        PumpMessages(200);  // the clock's own ticks and posted messages
        EXPECT_EQ(SavedPlace(), c.saved) << c.what;
        EXPECT_EQ(PlaceOf(DesktopClockWindow), c.shown) << c.what;
        SetWindowLongPtrA(DesktopClockWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(clockProc));
        CloseDesktopClock();
        DestroyWindow(MainWindow);
        DeleteObject(ClockBrush);
        UnloadDesktopFont();
        PumpMessages(50);
    }
}

}  // namespace
