// The dialogs and the tray icon at the tier's DPI.
#include <gtest/gtest.h>

#include "app/app_win.h"
#include "app/settings.h"
#include "dialogs/dialogs_win.h"
#include "dpi_tier.h"
#include "support.h"

namespace {

TEST(DialogsAtDpi, EveryTextFitsItsControl) {
    ClockSettings = InitialSettings();
    ModuleInstance = GetModuleHandleA(nullptr);
    MainWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(CutTextsOfEveryDialog(MainWindow), "");
    DestroyWindow(MainWindow);
}

// The help lines lie over the calendar; no month title, day or "Today" line
// may lie under them, at any scaling.
TEST(DialogsAtDpi, CalendarMonthsStayClearOfTheHelpLines) {
    ClockSettings = InitialSettings();
    ModuleInstance = GetModuleHandleA(nullptr);
    MainWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    HWND calendar = OpenPopupCalendar(MainWindow);
    ASSERT_NE(calendar, nullptr);
    PumpMessages(300);
    EXPECT_EQ(MonthsUnderHelpTexts(calendar), "");
    HWND control = FindWindowExA(calendar, nullptr, MONTHCAL_CLASSA, nullptr);
    SYSTEMTIME range[2] = {};
    EXPECT_GE(SendMessageA(control, MCM_GETMONTHRANGE, GMR_VISIBLE, reinterpret_cast<LPARAM>(range)), 1)
        << "at least one whole month shows";
    DestroyWindow(calendar);
    DestroyWindow(MainWindow);
}

TEST(TrayIconAtDpi, LoadedAtTheSmallIconSize) {
    DeleteSettingsKey();
    const DWORD off = 0xffffffff;
    WriteSetting("DTConoff", REG_DWORD, &off, 4);
    ASSERT_NE(RestartMainWindow(), nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(TrayIconRecord.hIcon, &info));
    BITMAP mask = {};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_EQ(mask.bmWidth, GetSystemMetrics(SM_CXSMICON));
    // A colour icon's mask is as high as the icon.
    EXPECT_EQ(mask.bmHeight, GetSystemMetrics(SM_CYSMICON));
    DestroyWindow(MainWindow);
    MainWindow = nullptr;
}

}  // namespace
