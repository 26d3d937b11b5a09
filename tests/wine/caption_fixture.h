#pragma once
// What the caption overlay's tests share: where the line must land on a
// window, the caption strip the overlay could touch, and the fixture that
// opens test windows and ticks the overlay. The tests, one program
// (wine_caption_test): caption_test.cpp (painting), caption_left_behind.cpp
// (a window that leaves the front) and caption_mirrored.cpp (right-to-left
// windows).
#include <gtest/gtest.h>

#include <vector>

#include "app/clock_texts.h"
#include "app/settings.h"
#include "titlebar/caption_layout.h"
#include "titlebar/caption_win.h"
#include "titlebar/clock_line.h"
#include "support.h"

namespace caption_test {

struct Overlay {
    RECT rect;  // window coordinates
    CaptionPlacement place;
    SIZE text;
};

// Where the overlay must land on window, from the text measured in the caption font.
inline Overlay ExpectedOverlay(HWND window) {
    char line[kClockLineBufferSize];
    *AppendClockLine(line) = '\0';
    wchar_t wide[kClockLineBufferSize];
    const int length = MultiByteToWideChar(CP_ACP, 0, line, -1, wide, kClockLineBufferSize) - 1;
    const MemoryPicture memory(0, 0, &CaptionFont);
    Overlay o{};
    int advances[kClockLineBufferSize];
    const OverlayStrip strip = MeasureOverlayStrip(memory.Dc(), wide, length, advances);
    o.text = {strip.width, strip.height};
    RECT client;
    GetClientRect(window, &client);
    o.place = PlaceCaptionText({client.right, static_cast<uint32_t>(GetSystemMetrics(SM_CXSIZE)),
                                GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CYFRAME)},
                               o.text.cx, o.text.cy, ClockSettings.WinType != 0);
    o.rect = {o.place.right - o.text.cx, o.place.top, o.place.right, o.place.top + o.text.cy};
    return o;
}

// The caption strip of a window: everything the overlay could touch.
inline RECT CaptionStrip(HWND window) {
    RECT w;
    GetWindowRect(window, &w);
    return {0, 0, w.right - w.left, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) + 2};
}

class Caption : public ::testing::Test {
protected:
    void SetUp() override {
        ClockSettings = InitialSettings();
        SelectCaptionFont(false);
        SetClockTexts({"Sun . Dec . 13", nullptr, 2048000000ull, 13, 5, 9});
        reference_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        for (HWND w : windows_) DestroyWindow(w);
        DestroyWindow(reference_);
        PumpMessages(50);
    }
    HWND Window(const char* title, DWORD style = WS_OVERLAPPEDWINDOW, DWORD ex = WS_EX_WINDOWEDGE) {
        HWND w = CreateTestWindow(title, style, ex);
        windows_.push_back(w);
        PumpMessages(200);
        return w;
    }
    void Tick() { DrawCaptionClock(reference_); }
    HWND reference_ = nullptr;
    std::vector<HWND> windows_;
};

}  // namespace caption_test
