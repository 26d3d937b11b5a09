#pragma once
// The desktop clock window on the real window manager, opened by the test
// program itself: the fixture that desktop_clock_test.cpp and the
// desktop_clock_*.cpp files beside it share (one program, wine_desktop_clock_test).
#include <gtest/gtest.h>

#include <vector>

#include "app/app_win.h"
#include "app/clock_texts.h"
#include "app/dpi_win.h"
#include "app/settings.h"
#include "app/settings_win.h"
#include "desktop/desktop_clock_win.h"
#include "desktop/desktop_placement_win.h"
#include "support.h"

// What the clock posts to the main window (its tray messages).
inline std::vector<MSG> recorded;

class DesktopClock : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        ClockSettings = InitialSettings();
        ModuleInstance = GetModuleHandleA(nullptr);
        ClockBrush = CreateSolidBrush(RGB(200, 40, 40));
        ASSERT_TRUE(SelectDesktopFontSet(0));
        MainWindow = CreateTrayRecorder(&recorded);
    }
    void TearDown() override {
        ReplaceMonitorDpiLookup(nullptr);
        ReplaceWorkAreasLookup(nullptr);
        if (IsWindow(DesktopClockWindow)) CloseDesktopClock();
        DestroyWindow(MainWindow);
        DeleteObject(ClockBrush);
        UnloadDesktopFont();
        PumpMessages(50);
    }
    // Opens the clock and freezes its texts, so that its shape is known.
    void OpenFrozen(const char* date, const char* time, const char* ram) {
        OpenDesktopClock(MainWindow);
        ShowWindow(DesktopClockWindow, SW_SHOW);
        KillTimer(DesktopClockWindow, kDesktopTimerId);
        lstrcpyA(ClockTexts.DateText, date);
        SetTimeText(time);
        lstrcpyA(ClockTexts.RamText, ram);
        Rebuild();
    }
    static void Rebuild() {
        InvalidateRect(DesktopClockWindow, nullptr, FALSE);
        UpdateWindow(DesktopClockWindow);
    }
    static HRGN WindowRegion() {
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        GetWindowRgn(DesktopClockWindow, region);
        return region;
    }
};
