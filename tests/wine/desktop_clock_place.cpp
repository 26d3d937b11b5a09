// Where the desktop clock opens: its saved place, the DPI of the monitor
// under it, a place whose oval cannot be reached, smaller screens for a while,
// the taskbar moved over it, the first run and a screen no wider than it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/desktop_layout.h"
#include "desktop_clock_fixture.h"

namespace {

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

// A smaller screen for a while (a game, a projector, a remote session) must
// not lose the user's place: the clock shows as near to it as the small
// screen allows, nothing is saved, and with the full size back the clock
// is where the user put it.
TEST_F(DesktopClock, ASmallerScreenForAWhileKeepsTheUsersPlace) {
    const DWORD x = 600, y = 200;
    SavePlace(x, y);
    OpenDesktopClock(MainWindow);
    EXPECT_EQ(PlaceOf(DesktopClockWindow), "600,200");
    ScreenSize screen(500);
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
    ScreenSize screen(500);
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
