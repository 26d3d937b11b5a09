// The desktop clock window on the real window manager: placement, shape,
// layered attributes, the desktop test, the oval, and leaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_win.h"
#include "app/clock_texts.h"
#include "app/dpi_win.h"
#include "app/settings.h"
#include "app/settings_win.h"
#include "desktop/desktop_clock_win.h"
#include "desktop/desktop_layout.h"
#include "desktop/desktop_placement_win.h"
#include "support.h"

namespace {

std::vector<MSG> recorded;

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

int CountPoints(HRGN region, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += PtInRegion(region, x, y) ? 1 : 0;
    return n;
}

TEST_F(DesktopClock, PlacedAtTheStoredPosition) {
    ClockSettings.XLocation = 123;
    ClockSettings.YLocation = 45;
    OpenDesktopClock(MainWindow);
    RECT r;
    GetWindowRect(DesktopClockWindow, &r);
    EXPECT_EQ(r.left, 123);
    EXPECT_EQ(r.top, 45);
    EXPECT_EQ(r.right - r.left, 340);
    EXPECT_EQ(r.bottom - r.top, 158);
    DWORD stored;
    EXPECT_FALSE(ReadSetting("XLocation", &stored)) << "a placed clock saves nothing";
}

// Wine has one DPI for every monitor. Here the screen right of x = 300
// stands for a second monitor at 150 % beside a primary one at 100 %.
UINT SecondMonitorAt150(POINT point) { return point.x >= 300 ? 144 : 96; }

// The clock opens at the DPI of the monitor under its saved position, which
// need not be the primary monitor's.
TEST_F(DesktopClock, OpensAtTheDpiOfTheMonitorUnderItsPosition) {
    ReplaceMonitorDpiLookup(SecondMonitorAt150);
    const struct {
        int32_t x, y;
        UINT dpi;
    } cases[] = {{400, 100, 144}, {100, 100, 96}};
    for (const auto& c : cases) {
        ClockSettings.XLocation = c.x;
        ClockSettings.YLocation = c.y;
        OpenDesktopClock(MainWindow);
        RECT r;
        GetWindowRect(DesktopClockWindow, &r);
        const DesktopLayout layout = ScaledDesktopLayout(c.dpi);
        EXPECT_EQ(r.left, c.x) << c.dpi;
        EXPECT_EQ(r.top, c.y) << c.dpi;
        EXPECT_EQ(r.right - r.left, layout.width) << c.dpi;
        EXPECT_EQ(r.bottom - r.top, layout.height) << c.dpi;
        CloseDesktopClock();
    }
}

// The clock is taken hold of only by its oval. A saved place whose oval does
// not lie wholly on a work area (a monitor unplugged, a lower resolution)
// shows the whole clock at the least move onto the work area, and nothing is
// saved; one whose oval shows stays, negative ones and ones partly off the
// screen too.
TEST_F(DesktopClock, PlaceWithoutAReachableOvalShowsAtTheLeastMove) {
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int32_t right = work.right - 340, bottom = work.bottom - 158;  // the whole clock at the edge
    const int32_t ovalAtTheRight = work.right - 335;
    const struct {
        int32_t x, y, shownX, shownY;
    } cases[] = {
        {5000, 5000, right, bottom},
        {-5000, 300, 0, 300},
        {INT32_MAX - 100, INT32_MIN, right, 0},
        {work.right - 1, 100, right, 100},     // a sliver of glyphs shows, the oval does not
        {work.right - 334, 100, right, 100},   // the oval one pixel past the right edge
        {-316, 100, 0, 100},                   // ... past the left edge
        {100, work.bottom - 157, 100, bottom}, // ... under the taskbar
        {-339, -157, 0, 0},
        {ovalAtTheRight, 100, ovalAtTheRight, 100},  // the oval's right edge on the work area's
        {-315, -146, -315, -146},              // the oval in the top left corner
        {-200, 50, -200, 50},
        {100, bottom, 100, bottom},
    };
    for (const auto& c : cases) {
        DeleteSettingsKey();
        ClockSettings.XLocation = c.x;
        ClockSettings.YLocation = c.y;
        OpenDesktopClock(MainWindow);
        RECT r;
        GetWindowRect(DesktopClockWindow, &r);
        EXPECT_EQ(r.left, c.shownX) << c.x << "," << c.y;
        EXPECT_EQ(r.top, c.shownY) << c.x << "," << c.y;
        DWORD stored = 0;
        EXPECT_FALSE(ReadSetting("XLocation", &stored)) << c.x << "," << c.y << ": nothing saved";
        EXPECT_EQ(ClockSettings.XLocation, c.x) << "the user's place is kept";
        EXPECT_EQ(ClockSettings.YLocation, c.y) << "the user's place is kept";
        CloseDesktopClock();
    }
}

// The screen at a size for a while: (width, height), or back to the one it had.
class ScreenSize {
public:
    ScreenSize() {
        mode_.dmSize = sizeof mode_;
        EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode_);
        width_ = mode_.dmPelsWidth;
        height_ = mode_.dmPelsHeight;
    }
    ~ScreenSize() { Restore(); }
    bool Set(DWORD width, DWORD height) {
        mode_.dmPelsWidth = width;
        mode_.dmPelsHeight = height;
        mode_.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
        const bool changed = ChangeDisplaySettingsA(&mode_, 0) == DISP_CHANGE_SUCCESSFUL;
        PumpMessages(500);
        return changed;
    }
    bool Restore() { return Set(width_, height_); }

private:
    DEVMODEA mode_ = {};
    DWORD width_ = 0, height_ = 0;
};

// The primary monitor's work area as it is now (Wine's SPI_GETWORKAREA keeps
// the size the session started with).
RECT PrimaryWorkArea() {
    MONITORINFO monitor = {sizeof monitor};
    GetMonitorInfoA(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

// A place saved as a drag saves it, and read by the program as at start.
void SavePlace(DWORD x, DWORD y) {
    WriteSetting("XLocation", REG_DWORD, &x, 4);
    WriteSetting("YLocation", REG_DWORD, &y, 4);
    LoadSettings();
}

// The saved place as the registry holds it, "x,y", or "none".
std::string SavedPlace() {
    DWORD x = 0, y = 0;
    if (!ReadSetting("XLocation", &x) || !ReadSetting("YLocation", &y)) return "none";
    return std::to_string(static_cast<int32_t>(x)) + "," + std::to_string(static_cast<int32_t>(y));
}

std::string PlaceOf(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return std::to_string(r.left) + "," + std::to_string(r.top);
}

// A smaller screen for a while (a game, a projector, a remote session) must
// not lose the user's place: the clock shows as near to it as the small
// screen allows, nothing is saved, and with the full size back the clock
// is where the user put it.
TEST_F(DesktopClock, ASmallerScreenForAWhileKeepsTheUsersPlace) {
    const DWORD x = 600, y = 200;
    SavePlace(x, y);
    OpenDesktopClock(MainWindow);
    EXPECT_EQ(PlaceOf(DesktopClockWindow), "600,200");
    ScreenSize screen;
    ASSERT_TRUE(screen.Set(640, 480));
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    const RECT small = PrimaryWorkArea();
    EXPECT_EQ(PlaceOf(DesktopClockWindow),
              std::to_string(small.right - 340) + "," + std::to_string(std::min<LONG>(200, small.bottom - 158)));
    EXPECT_EQ(SavedPlace(), "600,200") << "shrunk";
    // A click on the oval runs the move loop even when nothing moves: the
    // place it is shown at is still not the user's.
    SendMessageA(DesktopClockWindow, WM_ENTERSIZEMOVE, 0, 0);
    SendMessageA(DesktopClockWindow, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(SavedPlace(), "600,200") << "a click on the oval that moved nothing";
    ASSERT_TRUE(screen.Restore());
    EXPECT_EQ(PlaceOf(DesktopClockWindow), "600,200") << "the full size back, work area " << PrimaryWorkArea().right << "x" << PrimaryWorkArea().bottom;
    EXPECT_EQ(SavedPlace(), "600,200") << "restored";
    // A drag that the user ends is the one thing that saves a place.
    SetWindowPos(DesktopClockWindow, nullptr, 321, 234, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(DesktopClockWindow, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(SavedPlace(), "321,234");
}

// The same at start: a start at a size where the saved place cannot show,
// then a start at the full size.
TEST_F(DesktopClock, AStartOnASmallerScreenKeepsTheUsersPlace) {
    const DWORD x = 600, y = 200;
    ScreenSize screen;
    ASSERT_TRUE(screen.Set(640, 480));
    SavePlace(x, y);
    OpenDesktopClock(MainWindow);
    const RECT small = PrimaryWorkArea();
    EXPECT_EQ(PlaceOf(DesktopClockWindow),
              std::to_string(small.right - 340) + "," + std::to_string(std::min<LONG>(200, small.bottom - 158)));
    EXPECT_EQ(SavedPlace(), "600,200") << "the start on the small screen";
    CloseDesktopClock();
    ASSERT_TRUE(screen.Restore());
    LoadSettings();
    OpenDesktopClock(MainWindow);
    EXPECT_EQ(PlaceOf(DesktopClockWindow), "600,200") << "the start at the full size, work area " << PrimaryWorkArea().right << "x" << PrimaryWorkArea().bottom;
    EXPECT_EQ(SavedPlace(), "600,200");
}

// Work areas that a test controls: Wine's shell puts back any work area that
// is set, so a taskbar moved to the right is stood for by this lookup.
ClockRect testWorkArea;
size_t TestWorkAreas(ClockRect* areas, size_t max) {
    if (max == 0 || testWorkArea.right <= testWorkArea.left) return 0;  // an empty list
    areas[0] = testWorkArea;
    return 1;
}

// The taskbar moved to the right, over the clock's oval: Windows broadcasts
// WM_SETTINGCHANGE with SPI_SETWORKAREA in wParam. The clock moves just far
// enough to show wholly, saves nothing, and goes back when the taskbar
// does; a failed monitor list leaves it where it is.
TEST_F(DesktopClock, TheTaskbarMovedOverTheOval) {
    ClockSettings.XLocation = 684;
    ClockSettings.YLocation = 10;
    OpenDesktopClock(MainWindow);
    ASSERT_EQ(PlaceOf(DesktopClockWindow), "684,10");
    ReplaceWorkAreasLookup(TestWorkAreas);
    const struct {
        ClockRect work;
        UINT change;
        const char* shown;
    } steps[] = {
        {{0, 0, 964, 768}, WM_SETTINGCHANGE, "624,10"},   // the taskbar at the right, 60 wide
        {{0, 0, 1024, 738}, WM_SETTINGCHANGE, "684,10"},  // back at the bottom
        {{0, 0, 964, 768}, WM_SETTINGCHANGE, "624,10"},
        {{0, 0, 0, 0}, WM_DISPLAYCHANGE, "624,10"},        // no monitor known: it stays
        {{0, 0, 1024, 738}, WM_DISPLAYCHANGE, "684,10"},
    };
    for (const auto& step : steps) {
        testWorkArea = step.work;
        if (step.change == WM_SETTINGCHANGE) {
            DWORD_PTR answer = 0;
            SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETWORKAREA, reinterpret_cast<LPARAM>(""),
                                SMTO_ABORTIFHUNG, 2000, &answer);
        } else {
            SendMessageA(DesktopClockWindow, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
        }
        PumpMessages(100);
        EXPECT_EQ(PlaceOf(DesktopClockWindow), step.shown) << step.work.right << " wide";
        DWORD stored = 0;
        EXPECT_FALSE(ReadSetting("XLocation", &stored)) << "nothing saved";
    }
}

TEST_F(DesktopClock, FirstRunPlacementIsSavedAtOnce) {
    OpenDesktopClock(MainWindow);
    RECT r;
    GetWindowRect(DesktopClockWindow, &r);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int expected = work.right - 340;
    EXPECT_EQ(r.left, expected);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(StoredSetting("XLocation"), expected);
    EXPECT_EQ(StoredSetting("YLocation"), 10);
}

// A clock dragged flush to the left edge (x = 0) at y = 400 reopens at the
// right, at the same height, and both values are saved.
TEST_F(DesktopClock, AClockSavedAtXZeroKeepsItsY) {
    const DWORD x = 0, y = 400;
    SavePlace(x, y);
    OpenDesktopClock(MainWindow);
    const RECT work = PrimaryWorkArea();
    const std::string expected = std::to_string(work.right - 340) + ",400";
    EXPECT_EQ(PlaceOf(DesktopClockWindow), expected);
    EXPECT_EQ(SavedPlace(), expected);
}

TEST_F(DesktopClock, ShapeIsTheGlyphsAndTheOval) {
    OpenFrozen("Sun . Dec . 13", "10:08:00", "MB Free: 2000");
    HRGN actual = WindowRegion();
    HRGN expected = ExpectedClockRegion("Sun . Dec . 13", "10:08:00", "MB Free: 2000", 0, ALTERNATE);
    EXPECT_TRUE(EqualRgn(actual, expected));
    EXPECT_TRUE(PtInRegion(actual, 325, 152)) << "the oval's centre";
    EXPECT_FALSE(PtInRegion(actual, 316, 147)) << "the oval's corner lies outside the ellipse";
    // Glyph ink in each of the three lines, nothing in the gaps beside the oval.
    EXPECT_GT(CountPoints(actual, {0, 0, 340, 40}), 500);
    EXPECT_GT(CountPoints(actual, {0, 43, 340, 110}), 1500);
    EXPECT_GT(CountPoints(actual, {0, 111, 300, 158}), 500);
    DeleteObject(actual);
    DeleteObject(expected);
}

// Points outside the region that cannot be reached from the edge of r
// without crossing it: the enclosed counters of glyphs like 0 and 8.
int EnclosedPoints(HRGN region, const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<char> state(static_cast<size_t>(w * h), 0);  // 0 open, 1 ink, 2 reached
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) state[y * w + x] = PtInRegion(region, r.left + x, r.top + y) ? 1 : 0;
    std::vector<int> stack;
    for (int x = 0; x < w; ++x) stack.insert(stack.end(), {x, (h - 1) * w + x});
    for (int y = 0; y < h; ++y) stack.insert(stack.end(), {y * w, y * w + w - 1});
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        if (state[at] != 0) continue;
        state[at] = 2;
        const int x = at % w, y = at / w;
        if (x > 0) stack.push_back(at - 1);
        if (x < w - 1) stack.push_back(at + 1);
        if (y > 0) stack.push_back(at - w);
        if (y < h - 1) stack.push_back(at + w);
    }
    int enclosed = 0;
    for (char s : state) enclosed += s == 0;
    return enclosed;
}

TEST_F(DesktopClock, CountersStayHoles) {
    // The standard face has closed counters (the digital one draws separate segments).
    SelectDesktopFontSet(1);
    OpenFrozen("", "00:08:08", "");
    HRGN actual = WindowRegion();
    EXPECT_GT(EnclosedPoints(actual, {0, 40, 340, 112}), 300);
    DeleteObject(actual);
}

TEST_F(DesktopClock, FontSwitchShowsAtTheNextRebuild) {
    OpenFrozen("Sun . Dec . 13", "10:08:00", "MB Free: 2000");
    HRGN digital = WindowRegion();
    SelectDesktopFontSet(1);
    HRGN unchanged = WindowRegion();
    EXPECT_TRUE(EqualRgn(digital, unchanged)) << "no redraw of its own";
    Rebuild();
    HRGN standard = WindowRegion();
    HRGN expected = ExpectedClockRegion("Sun . Dec . 13", "10:08:00", "MB Free: 2000", 1, ALTERNATE);
    EXPECT_FALSE(EqualRgn(digital, standard));
    EXPECT_TRUE(EqualRgn(standard, expected));
    for (HRGN r : {digital, unchanged, standard, expected}) DeleteObject(r);
}

TEST_F(DesktopClock, LayeredAttributesFollowTransparency) {
    for (int32_t transparent : {0, -1}) {
        ClockSettings.Transparent = transparent;
        OpenDesktopClock(MainWindow);
        COLORREF key = 77;
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(GetLayeredWindowAttributes(DesktopClockWindow, &key, &alpha, &flags));
        EXPECT_EQ(alpha, transparent != 0 ? 125 : 255);
        EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA)) << "no colour key";
        EXPECT_NE(GetWindowLongA(DesktopClockWindow, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
        CloseDesktopClock();
    }
}

// A client point whose neighbours are all inside (or all outside) the region.
POINT PointWellInside(HRGN region, bool inside) {
    for (int y = 2; y < 156; ++y)
        for (int x = 2; x < 338; ++x) {
            bool all = true;
            for (int dy = -2; dy <= 2 && all; ++dy)
                for (int dx = -2; dx <= 2 && all; ++dx) all = (PtInRegion(region, x + dx, y + dy) != FALSE) == inside;
            if (all) return {x, y};
        }
    return {-1, -1};
}

// Xvfb has no compositor, so Wine draws the translucent clock opaque: its
// glyphs show in its colour, and between them the desktop shows.
TEST_F(DesktopClock, TranslucentClockKeepsItsShapeInEveryColour) {
    DesktopStandIn desktop;
    ASSERT_NE(desktop.ListView(), nullptr);
    for (COLORREF colour : {RGB(200, 40, 40), RGB(1, 0, 0)}) {
        DeleteObject(ClockBrush);
        ClockBrush = CreateSolidBrush(colour);
        ClockSettings.Transparent = -1;
        ClockSettings.XLocation = 200;
        ClockSettings.YLocation = 100;
        OpenFrozen("Sun . Dec . 13", "10:08:00", "MB Free: 2000");
        PumpMessages(300);
        HRGN actual = WindowRegion();
        HRGN expected = ExpectedClockRegion("Sun . Dec . 13", "10:08:00", "MB Free: 2000", 0, ALTERNATE);
        EXPECT_TRUE(EqualRgn(actual, expected)) << colour;
        const POINT ink = PointWellInside(actual, true), gap = PointWellInside(actual, false);
        ASSERT_GE(ink.x, 0);
        ASSERT_GE(gap.x, 0);
        EXPECT_EQ(ScreenPixel(200 + ink.x, 100 + ink.y), colour) << "glyph at " << ink.x << "," << ink.y;
        EXPECT_EQ(ScreenPixel(200 + gap.x, 100 + gap.y), ScreenPixel(195, 100 + gap.y))
            << "the desktop between the glyphs at " << gap.x << "," << gap.y;
        DeleteObject(actual);
        DeleteObject(expected);
        CloseDesktopClock();
    }
}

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

TEST_F(DesktopClock, TheOvalAloneAnswersClicks) {
    ClockSettings.XLocation = 200;
    ClockSettings.YLocation = 100;
    OpenFrozen("Sun . Dec . 13", "10:08:00", "MB Free: 2000");
    const LPARAM glyph = MAKELPARAM(20, 60), inOval = MAKELPARAM(325, 152), besideOval = MAKELPARAM(314, 152);
    for (LPARAM where : {glyph, besideOval}) {
        SendMessageA(DesktopClockWindow, WM_RBUTTONDOWN, MK_RBUTTON, where);
        SendMessageA(DesktopClockWindow, WM_LBUTTONDOWN, MK_LBUTTON, where);
    }
    PumpMessages(100);
    EXPECT_TRUE(recorded.empty());
    RECT r;
    GetWindowRect(DesktopClockWindow, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 100);
    SendMessageA(DesktopClockWindow, WM_RBUTTONDOWN, MK_RBUTTON, inOval);
    PumpMessages(100);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].hwnd, MainWindow);
    EXPECT_EQ(recorded[0].wParam, 1000u);
    EXPECT_EQ(recorded[0].lParam, WM_RBUTTONUP);
}

TEST_F(DesktopClock, EndOfAMoveSavesThePosition) {
    OpenDesktopClock(MainWindow);
    SetWindowPos(DesktopClockWindow, nullptr, 321, 234, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(DesktopClockWindow, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(StoredSetting("XLocation"), 321);
    EXPECT_EQ(StoredSetting("YLocation"), 234);
}

TEST_F(DesktopClock, BackgroundIsTheClockBrush) {
    OpenDesktopClock(MainWindow);
    HDC dc = GetDC(DesktopClockWindow);
    EXPECT_EQ(SendMessageA(DesktopClockWindow, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(DesktopClockWindow)),
              reinterpret_cast<LRESULT>(ClockBrush));
    ReleaseDC(DesktopClockWindow, dc);
}

TEST_F(DesktopClock, BalloonIsReArmedAfterItPops) {
    OpenDesktopClock(MainWindow);
    HWND balloon = FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr);
    while (balloon != nullptr && GetWindow(balloon, GW_OWNER) != DesktopClockWindow)
        balloon = FindWindowExA(nullptr, balloon, TOOLTIPS_CLASSA, nullptr);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(SendMessageA(balloon, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(balloon, TTM_GETMAXTIPWIDTH, 0, 0), 200);
    EXPECT_NE(GetWindowLongA(balloon, GWL_STYLE) & TTS_BALLOON, 0);
    NMHDR pop = {balloon, 0, static_cast<UINT>(TTN_POP)};
    SendMessageA(DesktopClockWindow, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&pop));
    PumpMessages(100);
    EXPECT_EQ(SendMessageA(balloon, TTM_GETTOOLCOUNT, 0, 0), 1) << "one tool, re-added";
    EXPECT_NE(GetWindowLongA(balloon, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

TEST_F(DesktopClock, NoLeaksOverRebuildsAndRecreations) {
    OpenFrozen("Sun . Dec . 13", "10:08:00", "MB Free: 2000");
    Rebuild();
    CloseDesktopClock();
    OpenFrozen("Sun . Dec . 13", "10:08:00", "MB Free: 2000");
    PumpMessages(100);
    const int windows = CountThreadWindows();
    const long before = FreeGdiSlots();
    for (int i = 0; i < 1000; ++i) Rebuild();
    for (int i = 0; i < 20; ++i) {
        RecreateDesktopClock(MainWindow);
        Rebuild();
    }
    PumpMessages(200);
    EXPECT_EQ(FreeGdiSlots(), before);
    EXPECT_EQ(CountThreadWindows(), windows) << "balloons or clocks piled up";
}

}  // namespace

namespace {

// Runs inside a copy of this program on a virtual desktop 320 pixels wide
// (see the test below) and writes what it found to CV_NARROW_RESULT.
TEST(DesktopClockNarrowChild, FirstRunOnANarrowScreen) {
    const char* resultPath = std::getenv("CV_NARROW_RESULT");
    if (resultPath == nullptr) GTEST_SKIP() << "runs on a narrow desktop of its own";
    DeleteSettingsKey();
    ClockSettings = InitialSettings();
    ModuleInstance = GetModuleHandleA(nullptr);
    ClockBrush = CreateSolidBrush(RGB(200, 40, 40));
    MainWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    OpenDesktopClock(MainWindow);
    RECT r = {};
    GetWindowRect(DesktopClockWindow, &r);
    DWORD stored = 0;
    const bool saved = ReadSetting("XLocation", &stored);
    char result[128];
    wsprintfA(result, "width=%d left=%d top=%d saved=%d", GetSystemMetrics(SM_CXSCREEN), static_cast<int>(r.left),
              static_cast<int>(r.top), saved ? 1 : 0);
    HANDLE file = CreateFileA(resultPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, result, lstrlenA(result), &written, nullptr);
    CloseHandle(file);
    CloseDesktopClock();
}

TEST(DesktopClockNarrow, NothingIsSavedOnAScreen340WideOrLess) {
    const std::string folder = "C:\\narrow screen";
    const std::string copy = CopySelf(folder);
    ASSERT_FALSE(copy.empty());
    const std::string resultPath = folder + "\\result.txt";
    DeleteFileA(resultPath.c_str());
    SetEnvironmentVariableA("CV_NARROW_RESULT", resultPath.c_str());
    // Wine's explorer runs the program on a desktop of its own, 320 x 240.
    RunProgram("C:\\windows\\explorer.exe",
               "/desktop=narrow,320x240 \"" + copy + "\" --gtest_filter=DesktopClockNarrowChild.*",
               60000);
    SetEnvironmentVariableA("CV_NARROW_RESULT", nullptr);
    std::string result;
    for (int i = 0; i < 100 && result.empty(); ++i, Sleep(100)) {
        const std::vector<unsigned char> bytes = ReadWholeFile(resultPath);
        result.assign(bytes.begin(), bytes.end());
    }
    // x = 0 is no place, and a screen no wider than the clock has none to give
    // it: nothing is saved. The oval is brought onto the screen.
    EXPECT_EQ(result, "width=320 left=-15 top=10 saved=0");
}

}  // namespace
