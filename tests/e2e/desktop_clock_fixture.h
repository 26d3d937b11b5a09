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

// The position of a top-level window in the Z-order, 0 at the top.
inline int ZIndex(HWND window) {
    int i = 0;
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT), ++i)
        if (w == window) return i;
    return -1;
}

class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        const DWORD noInfoPage = 0xffffffff;  // switching the clock on shows no page
        WriteSetting("ShowHow", REG_DWORD, &noInfoPage, 4);
    }
    DesktopStandIn desktop_;
};
