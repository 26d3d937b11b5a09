#pragma once
// The running program's desktop clock on the stand-in desktop: the fixture
// and helpers that the e2e desktop_*_test.cpp files share.
#include <gtest/gtest.h>

#include "e2e.h"
#include "tests/wine/support.h"

// The program's desktop clock once it has had time to show (two ticks).
inline HWND ShownClockOf(HWND main) {
    HWND clock = DesktopClockOf(main);
    if (clock != nullptr) Sleep(1200);
    return clock;
}

inline POINT ScreenCentre() { return {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2}; }

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        const DWORD noInfoPage = 0xffffffff;  // switching the clock on shows no page
        WriteSetting("ShowHow", REG_DWORD, &noInfoPage, 4);
    }
    DesktopStandIn desktop_;
};
