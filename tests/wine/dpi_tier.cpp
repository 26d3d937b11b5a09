// The program at the display scaling of its Wine prefix: CV_DPI is the DPI
// that the prefix was booted with (LogPixels), and the same checks run at
// every DPI of the table in cmake/windows.cmake. Every size is compared with
// its 96-DPI counterpart, scaled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_win.h"
#include "app/clock_texts.h"
#include "app/dpi_scale.h"
#include "app/dpi_win.h"
#include "app/settings.h"
#include "desktop/desktop_clock_win.h"
#include "desktop/desktop_layout.h"
#include "dialogs/dialogs_win.h"
#include "titlebar/caption_win.h"
#include "support.h"

namespace {

UINT TierDpi() {
    const char* dpi = std::getenv("CV_DPI");
    return dpi != nullptr ? static_cast<UINT>(std::atoi(dpi)) : 96;
}

// 96-DPI pixels at the tier's DPI.
int Scaled(int pixels) { return ScaleToDpi(pixels, TierDpi()); }

RECT RegionBox(HRGN region) {
    RECT box = {};
    GetRgnBox(region, &box);
    return box;
}

// Each edge within tolerance pixels of the 96-DPI edge, scaled.
void ExpectInProportion(const RECT& actual, const RECT& at96, UINT dpi, int tolerance, const char* what) {
    EXPECT_NEAR(actual.left, ScaleToDpi(at96.left, dpi), tolerance) << what;
    EXPECT_NEAR(actual.top, ScaleToDpi(at96.top, dpi), tolerance) << what;
    EXPECT_NEAR(actual.right, ScaleToDpi(at96.right, dpi), tolerance) << what;
    EXPECT_NEAR(actual.bottom, ScaleToDpi(at96.bottom, dpi), tolerance) << what;
}

// What the shipped program declares, read back the way the system reads it
// when the program starts: from the activation context of its manifest.
// (Wine runs every program DPI aware, so the awareness itself shows nothing here.)
std::wstring ManifestSetting(const wchar_t* nameSpace, const wchar_t* name) {
    const std::string exe = ProgramFolder() + "\\CaldrinVeda.exe";
    ACTCTXA context = {};
    context.cbSize = sizeof context;
    context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.lpSource = exe.c_str();
    context.lpResourceName = MAKEINTRESOURCEA(1);
    HANDLE handle = CreateActCtxA(&context);
    if (handle == INVALID_HANDLE_VALUE) return L"<no manifest>";
    wchar_t value[128] = {};
    SIZE_T written = 0;
    const bool found = QueryActCtxSettingsW(0, handle, nameSpace, name, value, 128, &written) != FALSE;
    ReleaseActCtx(handle);
    return found ? value : L"<not set>";
}

TEST(DpiTier, ProgramDeclaresPerMonitorAwarenessWithFallbacks) {
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY)), TierDpi()) << "LogPixels of the prefix";
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(ManifestSetting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
              L"PerMonitorV2, PerMonitor");
    EXPECT_EQ(ManifestSetting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), L"true/pm");
}

// --- The caption overlay ---

// The ink height of text drawn in white on black with a Tahoma of that cell height.
int InkHeight(const char* text, LONG cellHeight, LONG weight) {
    LOGFONTA logFont = CaptionFont;
    logFont.lfHeight = cellHeight;
    logFont.lfWeight = weight;
    const MemoryPicture picture(1200, 200, &logFont);
    HDC dc = picture.Dc();
    RECT all = {0, 0, 1200, 200};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 10, 10, text, lstrlenA(text));
    int top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 1200; ++x)
            if (GetPixel(dc, x, y) == RGB(255, 255, 255)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom - top + 1;
}

class CaptionAtDpi : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ClockSettings = InitialSettings();
        ClockSettings.WinType = GetParam() ? -1 : 0;
        SelectCaptionFont(GetParam());
        SetClockTexts({"Sun . Dec . 13", nullptr, 2048000000ull, 13, 5, 9});
        reference_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        window_ = CreateTestWindow("Notes", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 40, 60, 940, 300);
        PumpMessages(200);
    }
    void TearDown() override {
        DestroyWindow(window_);
        DestroyWindow(reference_);
        PumpMessages(50);
    }
    // The window's caption and what lies around it: its whole width, and
    // 60 pixels (at 96 DPI) from its top.
    RECT CaptionBand() const {
        RECT outer;
        GetWindowRect(window_, &outer);
        return {0, 0, outer.right - outer.left, Scaled(60)};
    }
    HWND reference_ = nullptr;
    HWND window_ = nullptr;
};

TEST_P(CaptionAtDpi, OverlayIsScaledAndSitsOnTheCaptionBetweenTitleAndButtons) {
    const bool classic = GetParam();
    ASSERT_EQ(GetForegroundWindow(), window_);
    RECT outer;
    GetWindowRect(window_, &outer);
    const RECT strip = CaptionBand();
    const std::vector<COLORREF> before = Pixels(window_, strip);
    DrawCaptionClock(reference_);
    const std::vector<COLORREF> after = Pixels(window_, strip);

    // Everything the tick changed, in window coordinates, and the title's
    // right end (the caption text colour already there).
    const COLORREF textColour = GetSysColor(COLOR_CAPTIONTEXT);
    int titleRight = -1;
    for (int y = strip.top; y < strip.bottom; ++y)
        for (int x = strip.left; x < strip.right / 2; ++x)
            if (before[static_cast<size_t>(y * strip.right + x)] == textColour) titleRight = std::max(titleRight, x);
    ASSERT_GT(titleRight, 0) << "no title drawn";
    RECT changed = {strip.right, strip.bottom, -1, -1};
    RECT ink = changed;
    for (int y = strip.top; y < strip.bottom; ++y)
        for (int x = strip.left; x < strip.right; ++x) {
            const size_t at = static_cast<size_t>(y * strip.right + x);
            if (after[at] == before[at]) continue;
            changed = {std::min<LONG>(changed.left, x), std::min<LONG>(changed.top, y),
                       std::max<LONG>(changed.right, x + 1), std::max<LONG>(changed.bottom, y + 1)};
            if (after[at] == textColour)
                ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x + 1),
                       std::max<LONG>(ink.bottom, y + 1)};
        }
    ASSERT_GT(ink.right, ink.left) << "no text was drawn";

    // The text height in proportion: the ink of the 96-DPI font (13 or 14
    // pixels), scaled, within a pixel and a half of 96-DPI rounding.
    const int inkAt96 = InkHeight("Sun . Dec . 13 - 01:05:09 - MB Free: 2000", classic ? 13 : 14,
                                  classic ? FW_BOLD : FW_NORMAL);
    EXPECT_NEAR((ink.bottom - ink.top) * 96.0 / TierDpi(), inkAt96, 1.5) << "ink " << ink.bottom - ink.top;

    // Inside the caption band, right of the title and clear of the buttons:
    // every corner of what changed is caption by the window's own hit test.
    EXPECT_GT(changed.left, titleRight + 1);
    for (const POINT corner : {POINT{changed.left, changed.top}, POINT{changed.right - 1, changed.top},
                               POINT{changed.left, changed.bottom - 1}, POINT{changed.right - 1, changed.bottom - 1}}) {
        const LPARAM screen = MAKELPARAM(outer.left + corner.x, outer.top + corner.y);
        EXPECT_EQ(SendMessageA(window_, WM_NCHITTEST, 0, screen), HTCAPTION)
            << corner.x << "," << corner.y << " of " << changed.left << "," << changed.top << "-" << changed.right
            << "," << changed.bottom;
    }

    // The background is the caption's own colour at the overlay's left end:
    // no white box and no piece of a button or frame.
    const COLORREF caption = before[static_cast<size_t>((ink.top + ink.bottom) / 2 * strip.right + changed.left - 2)];
    int background = 0, total = 0;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x, ++total)
            background += after[static_cast<size_t>(y * strip.right + x)] == caption;
    EXPECT_GT(background, total / 3) << "caption colour " << std::hex << caption;
    for (int y = changed.top; y < changed.bottom; ++y)
        EXPECT_EQ(after[static_cast<size_t>(y * strip.right + changed.left - 1)], caption) << "left end, row " << y;
}

// Narrow windows, at this scaling: where the line does not fit between the
// icon and the buttons, nothing is painted; where it fits, it starts right
// of the icon.
TEST_P(CaptionAtDpi, NarrowCaptionsGetNothingAndWideOnesStartRightOfTheIcon) {
    const int dpi = TierDpi();
    enum Expect { kNothing, kEither, kPainted };
    const struct {
        int width;  // at 96 DPI
        Expect expect;
    } cases[] = {{112, kNothing}, {261, kEither}, {420, kPainted}, {600, kPainted}};
    for (const auto& c : cases) {
        const int width = c.width;
        SetWindowPos(window_, nullptr, 0, 0, Scaled(width), Scaled(200), SWP_NOMOVE | SWP_NOZORDER);
        PumpMessages(200);
        const RECT strip = CaptionBand();
        const std::vector<COLORREF> before = Pixels(window_, strip);
        DrawCaptionClock(reference_);
        const std::vector<COLORREF> after = Pixels(window_, strip);
        int left = strip.right;
        for (int y = strip.top; y < strip.bottom; ++y)
            for (int x = strip.left; x < strip.right; ++x)
                if (after[static_cast<size_t>(y * strip.right + x)] != before[static_cast<size_t>(y * strip.right + x)])
                    left = std::min(left, x);
        if (c.expect == kNothing) {
            EXPECT_EQ(after, before) << width << " pixels at 96 DPI get nothing";
            continue;
        }
        if (c.expect == kEither && left == strip.right) continue;  // nothing painted: no room
        ASSERT_LT(left, strip.right) << width << " pixels at 96 DPI: room enough, yet nothing painted";
        EXPECT_GE(left, CaptionTextLeft(window_, static_cast<UINT>(dpi))) << width << " pixels at 96 DPI";
    }
}

INSTANTIATE_TEST_SUITE_P(StandardAndClassic, CaptionAtDpi, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& mode) {
                             return mode.param ? "Classic" : "Standard";
                         });

// A tick right after the window in front has changed to one drawn at
// another DPI makes its font at that DPI, and gives it back like every other
// object it makes: counted from before the first tick of a process (a copy
// of this program), the GDI table has as many free slots after it as before.
// Wine has one DPI for every monitor; a window made by a thread that is not
// DPI aware is drawn at 96 DPI, the others at the prefix's.
constexpr char kDpiChildVariable[] = "CV_DPI_GAUGE_CHILD";

HWND CreateUnawareWindow(const char* title) {
    // SetThreadDpiAwarenessContext and DPI_AWARENESS_CONTEXT_UNAWARE, which
    // the headers hide below Windows 10's version.
    using SetContextCall = HANDLE(WINAPI*)(HANDLE);
    const auto setContext = reinterpret_cast<SetContextCall>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext")));
    if (setContext == nullptr) return nullptr;
    const HANDLE previous = setContext(reinterpret_cast<HANDLE>(-1));
    HWND window = CreateTestWindow(title, WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 60, 400, 700, 250);
    setContext(previous);
    return window;
}

TEST(CaptionGdiAtDpiChild, TheTickAfterADpiChangeGivesBackWhatItMade) {
    if (std::getenv(kDpiChildVariable) == nullptr) GTEST_SKIP() << "runs in a copy of this program";
    ClockSettings = InitialSettings();
    SetClockTexts({"Sun . Dec . 13", nullptr, 2048000000ull, 13, 5, 9});
    HWND reference = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    HWND unaware = CreateUnawareWindow("at 96 DPI");
    ASSERT_NE(unaware, nullptr);
    HWND aware = CreateTestWindow("at the prefix's DPI", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 40, 60, 940, 300);
    if (WindowDpi(aware) == WindowDpi(unaware))
        GTEST_SKIP() << "both windows are drawn at " << WindowDpi(aware) << " DPI here";
    WarmUpOverlayCalls(reference, aware);
    WarmUpOverlayCalls(reference, unaware);
    const auto paintedByTick = [reference](HWND window) {
        SetForegroundWindow(window);
        PumpMessages(100);
        EXPECT_EQ(GetForegroundWindow(), window);
        RECT outer;
        GetWindowRect(window, &outer);
        const RECT strip = {0, 0, outer.right - outer.left, Scaled(60)};
        const std::vector<COLORREF> before = Pixels(window, strip);
        DrawCaptionClock(reference);
        return Pixels(window, strip) != before;
    };
    const long before = FreeGdiSlots();
    EXPECT_TRUE(paintedByTick(aware)) << WindowDpi(aware) << " DPI";
    EXPECT_TRUE(paintedByTick(unaware)) << WindowDpi(unaware) << " DPI";
    EXPECT_EQ(FreeGdiSlots(), before) << "after the tick at 96 DPI";
    EXPECT_TRUE(paintedByTick(aware)) << WindowDpi(aware) << " DPI";
    EXPECT_EQ(FreeGdiSlots(), before) << "after the tick back at " << WindowDpi(aware) << " DPI";
    DestroyWindow(aware);
    DestroyWindow(unaware);
    DestroyWindow(reference);
}

TEST(CaptionGdiAtDpi, TheTickAfterADpiChangeGivesBackWhatItMade) {
    SetEnvironmentVariableA(kDpiChildVariable, "1");
    EXPECT_EQ(RunSelfCopy("C:\\dpi gauge", "CaptionGdiAtDpiChild.*", true), 0u);
    SetEnvironmentVariableA(kDpiChildVariable, nullptr);
}

// --- The desktop clock ---

std::vector<MSG> posted;

class DesktopClockAtDpi : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        ClockSettings = InitialSettings();
        ClockSettings.XLocation = 40;
        ClockSettings.YLocation = 30;
        ModuleInstance = GetModuleHandleA(nullptr);
        ClockBrush = CreateSolidBrush(RGB(200, 40, 40));
        ASSERT_TRUE(SelectDesktopFontSet(0));
        MainWindow = CreateTrayRecorder(&posted);
        OpenDesktopClock(MainWindow);
        ShowWindow(DesktopClockWindow, SW_SHOW);
        KillTimer(DesktopClockWindow, kDesktopTimerId);
        lstrcpyA(ClockTexts.DateText, "Sun . Dec . 13");
        SetTimeText("10:08:00");
        lstrcpyA(ClockTexts.RamText, "MB Free: 2000");
        Rebuild();
    }
    void TearDown() override {
        CloseDesktopClock();
        DestroyWindow(MainWindow);
        DeleteObject(ClockBrush);
        UnloadDesktopFont();
        PumpMessages(50);
    }
    static void Rebuild() {
        InvalidateRect(DesktopClockWindow, nullptr, FALSE);
        UpdateWindow(DesktopClockWindow);
    }
    static RECT ShapeBox() {
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        GetWindowRgn(DesktopClockWindow, region);
        const RECT box = RegionBox(region);
        DeleteObject(region);
        return box;
    }
    static SIZE WindowSize() {
        RECT r;
        GetWindowRect(DesktopClockWindow, &r);
        return {r.right - r.left, r.bottom - r.top};
    }
};

// The shape's bounds at 96 DPI, built independently from the 96-DPI layout
// of the digital set.
RECT ShapeBoxAt96() {
    HRGN region = ExpectedClockRegion("Sun . Dec . 13", "10:08:00", "MB Free: 2000", 0, ALTERNATE);
    const RECT box = RegionBox(region);
    DeleteObject(region);
    return box;
}

TEST_F(DesktopClockAtDpi, SizeAndShapeInProportion) {
    const SIZE size = WindowSize();
    EXPECT_EQ(size.cx, Scaled(340));
    EXPECT_EQ(size.cy, Scaled(158));
    RECT r;
    GetWindowRect(DesktopClockWindow, &r);
    EXPECT_EQ(r.left, 40) << "a saved position is in screen pixels";
    EXPECT_EQ(r.top, 30);
    // Glyph outlines of a larger font are not exactly the small ones scaled:
    // a pixel per 96 DPI of slack.
    ExpectInProportion(ShapeBox(), ShapeBoxAt96(), TierDpi(), static_cast<int>(TierDpi() / 96), "shape");
}

TEST_F(DesktopClockAtDpi, TheScaledOvalAloneAnswersClicks) {
    const struct {
        int x, y;  // 96-DPI client pixels, scaled
        bool answers;
    } cases[] = {{325, 152, true},  {316, 147, true},  {334, 157, true},
                 {313, 152, false}, {325, 144, false}, {20, 60, false}};
    for (const auto& c : cases) {
        posted.clear();
        SendMessageA(DesktopClockWindow, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(Scaled(c.x), Scaled(c.y)));
        PumpMessages(50);
        EXPECT_EQ(posted.size(), c.answers ? 1u : 0u) << c.x << "," << c.y;
    }
    // The balloon's tool is the scaled oval too.
    HWND balloon = FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr);
    while (balloon != nullptr && GetWindow(balloon, GW_OWNER) != DesktopClockWindow)
        balloon = FindWindowExA(nullptr, balloon, TOOLTIPS_CLASSA, nullptr);
    ASSERT_NE(balloon, nullptr);
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    ASSERT_TRUE(SendMessageA(balloon, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(tool.rect.left, Scaled(315));
    EXPECT_EQ(tool.rect.top, Scaled(146));
    EXPECT_EQ(tool.rect.right, Scaled(335));
    EXPECT_EQ(tool.rect.bottom, Scaled(158));
}

// Per-monitor DPI: Windows tells a window moved to a monitor of another
// scaling with WM_DPICHANGED. Wine has one DPI for all monitors, so the
// message is sent here as Windows would send it.
TEST_F(DesktopClockAtDpi, FollowsTheMonitorsDpi) {
    const UINT other = TierDpi() == 192 ? 120 : 192;
    // The suggested size is the old one scaled; the clock takes its own
    // layout's size at the new DPI whatever it is given.
    RECT suggested = {70, 50, 70 + 333, 50 + 111};
    SendMessageA(DesktopClockWindow, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(other, other),
                 reinterpret_cast<LPARAM>(&suggested));
    Rebuild();
    RECT r;
    GetWindowRect(DesktopClockWindow, &r);
    EXPECT_EQ(r.left, 70);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, ScaleToDpi(340, other));
    EXPECT_EQ(r.bottom - r.top, ScaleToDpi(158, other));
    ExpectInProportion(ShapeBox(), ShapeBoxAt96(), other, static_cast<int>(other / 96), "shape after the change");
    posted.clear();
    SendMessageA(DesktopClockWindow, WM_RBUTTONDOWN, MK_RBUTTON,
                 MAKELPARAM(ScaleToDpi(325, other), ScaleToDpi(152, other)));
    PumpMessages(50);
    EXPECT_EQ(posted.size(), 1u) << "the oval at the new scale";
}

// --- Dialogs and the tray icon ---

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
