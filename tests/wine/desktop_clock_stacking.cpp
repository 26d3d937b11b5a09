// The desktop clock shows only while the desktop lies under the screen's
// centre: found past the shell's empty "WorkerW", hidden under a window over
// the centre, hidden without a desktop.
#include "desktop_clock_fixture.h"

namespace {

// Whether the first top-level "WorkerW" in the Z-order holds no view, as
// the shell keeps one ahead of the one that does.
bool EmptyWorkerWComesFirst() {
    HWND first = FindWindowExA(nullptr, nullptr, "WorkerW", nullptr);
    return first != nullptr && FindWindowExA(first, nullptr, "SHELLDLL_DefView", nullptr) == nullptr;
}

TEST_F(DesktopClock, ShownOnlyWhileTheDesktopIsUnderTheCentre) {
    for (ShellLayout layout : {ShellLayout::Progman, ShellLayout::WorkerW}) {
        const char* name = layout == ShellLayout::Progman ? "progman" : "WorkerW";
        const bool workerW = layout == ShellLayout::WorkerW;
        DesktopStandIn desktop(layout);
        ASSERT_NE(desktop.ListView(), nullptr) << name;
        OpenDesktopClock(MainWindow);
        PumpMessages(1200);
        EXPECT_TRUE(IsWindowVisible(DesktopClockWindow)) << name;
        // The clock found the view past the empty "WorkerW", while it ticked.
        if (workerW) {
            EXPECT_TRUE(EmptyWorkerWComesFirst());
        }
        // A one-pixel window over the centre hides the clock...
        const int cx = GetSystemMetrics(SM_CXSCREEN) / 2, cy = GetSystemMetrics(SM_CYSCREEN) / 2;
        // (Not a STATIC: it answers HTTRANSPARENT, and WindowFromPoint looks through it.)
        HWND dot = CreateTestWindow("dot", WS_POPUP, WS_EX_TOPMOST, cx, cy, 1, 1);
        PumpMessages(1200);
        EXPECT_FALSE(IsWindowVisible(DesktopClockWindow)) << name;
        // ...one that leaves the centre free does not.
        MoveWindow(dot, cx + 1, cy + 1, 50, 50, TRUE);
        PumpMessages(1200);
        EXPECT_TRUE(IsWindowVisible(DesktopClockWindow)) << name;
        if (workerW) {
            EXPECT_TRUE(EmptyWorkerWComesFirst());
        }
        DestroyWindow(dot);
        CloseDesktopClock();
    }
}

TEST_F(DesktopClock, WorkerWLayoutHasTheViewOutsideProgman) {
    DesktopStandIn desktop(ShellLayout::WorkerW);
    ASSERT_NE(FindWindowA("progman", nullptr), nullptr);
    EXPECT_EQ(FindWindowExA(FindWindowA("progman", nullptr), nullptr, "SHELLDLL_DefView", nullptr), nullptr);
    EXPECT_TRUE(EmptyWorkerWComesFirst());
    const int cx = GetSystemMetrics(SM_CXSCREEN) / 2, cy = GetSystemMetrics(SM_CYSCREEN) / 2;
    EXPECT_EQ(WindowFromPoint({cx, cy}), desktop.ListView());
}

TEST_F(DesktopClock, HiddenWithoutADesktop) {
    OpenDesktopClock(MainWindow);
    EXPECT_TRUE(IsWindowVisible(DesktopClockWindow)) << "visible from its creation";
    PumpMessages(1200);
    EXPECT_FALSE(IsWindowVisible(DesktopClockWindow));
}

}  // namespace
