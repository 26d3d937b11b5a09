// The caption overlay on a window that leaves the front: nothing of the
// clock's strip stays on its caption behind, and it is redrawn no more than
// it must be.
#include <vector>

#include "caption_fixture.h"

namespace caption_test {
namespace {

// Two windows side by side, captions clear of each other; the left one is
// the one that leaves the front. Their titles and sizes are the same, so the
// left one's caption, behind, must look exactly as it did before any tick.
struct SideBySide {
    HWND left, right;
    RECT strip;                          // the caption strip of either
    std::vector<COLORREF> leftInactive;  // the left one's caption behind, untouched by the clock
};

// Paints that reach the left window, to count what the clock costs it: of
// its caption, and of its client area (a WM_PAINT that only carries a frame's
// repaint has nothing to update in the client area).
int framePaints, clientPaints;
WNDPROC testWindowProc;
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCPAINT) ++framePaints;
    RECT update;
    if (message == WM_PAINT && GetUpdateRect(window, &update, FALSE) && !IsRectEmpty(&update)) ++clientPaints;
    return CallWindowProcA(testWindowProc, window, message, wParam, lParam);
}

// How many pixels of the caption strip differ from how it looked.
int Changed(const std::vector<COLORREF>& now, const std::vector<COLORREF>& before) {
    if (now.size() != before.size()) return -1;
    int changed = 0;
    for (size_t i = 0; i < now.size(); ++i) changed += now[i] != before[i];
    return changed;
}

class CaptionBehind : public Caption {
protected:
    SideBySide Open() {
        SideBySide s{};
        s.left = CreateTestWindow("", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 10, 100, 480, 300);
        s.right = CreateTestWindow("", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 520, 100, 480, 300);
        windows_.push_back(s.left);
        windows_.push_back(s.right);
        testWindowProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(s.left, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProc)));
        PumpMessages(200);
        s.strip = CaptionStrip(s.left);
        s.leftInactive = Pixels(s.left, s.strip);
        SetForegroundWindow(s.left);
        PumpMessages(200);
        EXPECT_EQ(GetForegroundWindow(), s.left);
        EXPECT_GT(Changed(Pixels(s.left, s.strip), s.leftInactive), 0) << "the caption in front looks as behind";
        return s;
    }
    void TearDown() override {
        ReplaceCaptionStepAfterLookUp(nullptr);
        Caption::TearDown();
    }
};

HWND switchTo;

// The window in front leaves it between the tick's look-up and its copy: it
// has painted its inactive caption by then, and the clock's strip lands on it.
TEST_F(CaptionBehind, AWindowThatLeavesTheFrontDuringATickKeepsNothing) {
    const SideBySide s = Open();
    switchTo = s.right;
    ReplaceCaptionStepAfterLookUp([](HWND) { SetForegroundWindow(switchTo); });
    framePaints = clientPaints = 0;
    Tick();
    ReplaceCaptionStepAfterLookUp(nullptr);
    ASSERT_EQ(GetForegroundWindow(), s.right);
    ASSERT_GT(Changed(Pixels(s.left, s.strip), s.leftInactive), 50) << "no strip landed behind: the switch came too late";
    PumpMessages(200);
    EXPECT_EQ(Changed(Pixels(s.left, s.strip), s.leftInactive), 0) << "pixels of the clock's strip stayed on the caption behind";
    // Later ticks paint the window in front and leave the one behind alone.
    for (int i = 0; i < 10; ++i) Tick();
    PumpMessages(100);
    EXPECT_EQ(Changed(Pixels(s.left, s.strip), s.leftInactive), 0);
    // One right after the copy, and one at the next tick: under Wine the copy
    // can reach the screen after the window has answered the first.
    EXPECT_EQ(framePaints, 2) << "redraws of the caption behind";
    EXPECT_EQ(clientPaints, 0) << "only the caption is redrawn";
}

// A strip that lands behind after the tick has looked (the window's own
// program was slow to paint its inactive caption) is wiped by the next tick
// that finds another window in front: one redraw of the caption, no more.
TEST_F(CaptionBehind, TheNextTickRedrawsTheCaptionOfTheWindowThatLeftOnce) {
    const SideBySide s = Open();
    Tick();
    ASSERT_GT(Changed(Pixels(s.left, s.strip), s.leftInactive), 0);
    SetForegroundWindow(s.right);
    PumpMessages(200);
    ASSERT_EQ(GetForegroundWindow(), s.right);
    ASSERT_EQ(Changed(Pixels(s.left, s.strip), s.leftInactive), 0) << "the window did not paint its caption behind";
    // The late strip, as the clock's copy would leave it.
    HDC dc = GetWindowDC(s.left);
    const RECT late = {s.strip.right - 300, 6, s.strip.right - 80, 18};
    FillRect(dc, &late, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(s.left, dc);
    ASSERT_GT(Changed(Pixels(s.left, s.strip), s.leftInactive), 0);
    // The window in front gets no clock from now on (no maximize box), so no
    // painting of it makes the ticks forget the one behind.
    SetWindowLongA(s.right, GWL_STYLE, GetWindowLongA(s.right, GWL_STYLE) & ~WS_MAXIMIZEBOX);
    ASSERT_FALSE(IsCaptionTarget(s.right));
    framePaints = clientPaints = 0;
    for (int i = 0; i < 10; ++i) {
        Tick();
        PumpMessages(20);
    }
    EXPECT_EQ(Changed(Pixels(s.left, s.strip), s.leftInactive), 0) << "pixels of the late strip stayed on the caption behind";
    EXPECT_EQ(framePaints, 1) << "redraws of the caption behind in ten ticks";
    EXPECT_EQ(clientPaints, 0) << "only the caption is redrawn";
}

}  // namespace
}  // namespace caption_test
