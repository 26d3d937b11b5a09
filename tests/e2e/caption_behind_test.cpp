// The caption overlay of the running program on the windows of another
// program that take the front in turn: what the screen shows on the captions
// of the windows behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "e2e.h"
#include "tests/wine/support.h"

namespace {

// Six windows of the same size and title in a grid, captions clear of each
// other: behind, each caption looks exactly as every other one behind.
const RECT kPlaces[] = {{10, 8, 510, 238},    {514, 8, 1014, 238},   {10, 246, 510, 476},
                        {514, 246, 1014, 476}, {10, 484, 510, 714}, {514, 484, 1014, 714}};
constexpr size_t kWindows = sizeof kPlaces / sizeof kPlaces[0];

// The caption strip of a window as the screen shows it. The clock paints on
// the screen, not into this program's picture of its own window, so the
// strip is read from the screen.
std::vector<COLORREF> CaptionOnScreen(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left;
    const int height = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) + 2;
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const COLORREF* pixels = static_cast<const COLORREF*>(bits);
    std::vector<COLORREF> strip(pixels, pixels + width * height);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return strip;
}

int Changed(const std::vector<COLORREF>& now, const std::vector<COLORREF>& before) {
    if (now.size() != before.size()) return -1;
    int changed = 0;
    for (size_t i = 0; i < now.size(); ++i) changed += now[i] != before[i];
    return changed;
}

// Pixels of a caption strip inside box that differ from look: the clock's
// ink on a caption behind. A window's own repaint in progress (its icon and
// buttons not drawn yet) changes nothing there.
int InkIn(const RECT& box, HWND window, const std::vector<COLORREF>& now, const std::vector<COLORREF>& look) {
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left;
    if (now.size() != look.size()) return -1;
    int ink = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) ink += now[y * width + x] != look[y * width + x];
    return ink;
}

// Waits up to timeoutMs for the caption of window to differ from look;
// returns the milliseconds it took, or timeoutMs + 1.
DWORD UntilCaptionDiffers(HWND window, const std::vector<COLORREF>& look, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        if (Changed(CaptionOnScreen(window), look) > 0) return GetTickCount() - start;
        Sleep(5);
    } while (GetTickCount() - start < timeoutMs);
    return timeoutMs + 1;
}

// Until the moment, on a clock finer than Sleep's.
void WaitUntil(const LARGE_INTEGER& moment) {
    LARGE_INTEGER now;
    for (QueryPerformanceCounter(&now); now.QuadPart < moment.QuadPart; QueryPerformanceCounter(&now))
        if (moment.QuadPart - now.QuadPart > 0) Sleep(0);
}

class CaptionBehind : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        main_ = program_.MainWindow();
        ASSERT_NE(main_, nullptr);
        for (const RECT& place : kPlaces) windows_.push_back(std::make_unique<WindowThread>(L"", place));
        // The looks of a caption in front and behind without the clock.
        PostMessageA(main_, WM_COMMAND, 1009, 0);  // "Titlebar clock off if checked"
        Sleep(200);
        Front(1);
        Front(0);
        Sleep(300);
        active_ = CaptionOnScreen(Window(0));
        inactive_ = CaptionOnScreen(Window(1));
        ASSERT_GT(Changed(active_, inactive_), 0);
        for (size_t i = 2; i < windows_.size(); ++i) ASSERT_EQ(Changed(CaptionOnScreen(Window(i)), inactive_), 0);
        PostMessageA(main_, WM_COMMAND, 1009, 0);
        ASSERT_LT(UntilCaptionDiffers(Window(0), active_, 1000), 1000u) << "the clock shows in front";
        // Where the clock paints, on every window alike.
        const std::vector<COLORREF> painted = CaptionOnScreen(Window(0));
        RECT r;
        GetWindowRect(Window(0), &r);
        const int width = r.right - r.left;
        overlay_ = {width, static_cast<LONG>(painted.size() / width), 0, 0};
        for (size_t i = 0; i < painted.size(); ++i)
            if (painted[i] != active_[i]) {
                const LONG x = static_cast<LONG>(i % width), y = static_cast<LONG>(i / width);
                overlay_ = {std::min(overlay_.left, x), std::min(overlay_.top, y), std::max(overlay_.right, x + 1),
                            std::max(overlay_.bottom, y + 1)};
            }
        ASSERT_GT(overlay_.right - overlay_.left, 100) << "the clock's line in front";
    }
    void TearDown() override {
        if (program_.Running()) {
            program_.Quit();
            program_.WaitExit();
        }
    }
    HWND Window(size_t i) const { return windows_[i]->Window(); }
    void Front(size_t i) const { SetForegroundWindow(Window(i)); }

    Program program_;
    HWND main_ = nullptr;
    std::vector<std::unique_ptr<WindowThread>> windows_;
    std::vector<COLORREF> active_, inactive_;
    RECT overlay_{};  // the clock's strip, in window coordinates
};

// A switch that falls between the clock's look at the window in front and
// its copy onto that window's caption leaves the clock's strip on the window
// that has just gone behind, showing a time that no longer runs. The windows
// take the front in turn every 107 ms, so that over a hundred switches the
// switch falls at every millisecond of the 100 ms tick, six times over. Each
// window's caption is read just before it comes to the front again, four
// switches after it went behind: the clock wipes a strip at its next tick,
// and on a loaded machine a tick or the window's repaint may come late.
TEST_F(CaptionBehind, NoClockIsLeftOnTheCaptionOfAWindowBehind) {
    constexpr int kSwitches = 600;
    constexpr double kPeriodMs = 107;
    LARGE_INTEGER frequency, start;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    int seen = 0, stale = 0, firstStale = -1;
    for (int k = 0; k < kSwitches; ++k) {
        LARGE_INTEGER moment;
        moment.QuadPart = start.QuadPart + static_cast<LONGLONG>((k + 1) * kPeriodMs * frequency.QuadPart / 1000);
        WaitUntil(moment);
        Front((k + 1) % kWindows);
        // Behind for four switches now; in front again at the next.
        const size_t behind = (k + 2) % kWindows;
        if (k < static_cast<int>(kWindows) - 2) continue;
        HWND window = Window(behind);
        if (InkIn(overlay_, window, CaptionOnScreen(window), inactive_) == 0) continue;
        // On a loaded machine the clock itself may run late: a strip that
        // landed just now is wiped within a tick or two. One that stays is stale.
        ++seen;
        Sleep(300);
        const int ink = InkIn(overlay_, window, CaptionOnScreen(window), inactive_);
        // The switches go on at the same phases from here.
        QueryPerformanceCounter(&start);
        start.QuadPart -= static_cast<LONGLONG>((k + 1) * kPeriodMs * frequency.QuadPart / 1000);
        if (ink == 0) continue;
        if (stale++ == 0) {
            firstStale = k;
            SaveScreenshot("caption-stale-behind");
            std::printf("switch %d: %d pixels of the clock's strip on the caption behind\n", k, ink);
        }
    }
    std::printf("%d switches: the clock's strip seen on %d captions behind, still there 300 ms later on %d "
                "(the first at switch %d)\n",
                kSwitches, seen, stale, firstStale);
    EXPECT_EQ(stale, 0) << "captions behind that kept the clock's strip";
}

// The clock asks a window that has left the front to redraw its caption. A
// program that has stopped answering holds none of that up: the clock goes
// on to the window in front at once, and the menu keeps working.
TEST_F(CaptionBehind, AHungWindowBehindDelaysNothing) {
    Front(0);
    ASSERT_LT(UntilCaptionDiffers(Window(0), active_, 1000), 1000u);
    windows_[0]->Hang(4000);
    // Switched from a thread of its own, whatever the switch waits for.
    std::thread([this] { Front(1); }).detach();
    Sleep(50);
    // The clock's next tick paints the window now in front.
    const DWORD painted = UntilCaptionDiffers(Window(1), active_, 2000);
    std::printf("the window now in front had the clock %lu ms after the switch\n",
                static_cast<unsigned long>(painted + 50));
    EXPECT_LT(painted, 500u) << "the clock waited for the hung window behind";
    // Menu commands take effect at once while the hung window lies behind.
    DWORD total = 0;
    for (int i = 0; i < 10; ++i) {
        const DWORD took = DateOffTakesEffectMs(main_);
        ASSERT_NE(took, kNoEffect) << "the menu command waited for the hung window";
        total += took;
    }
    std::printf("ten menu commands took effect after %lu ms in all\n", static_cast<unsigned long>(total));
    EXPECT_LT(total, 1000u);
    Sleep(4000);  // the window answers again before it is destroyed
}

}  // namespace
