// The caption overlay at the tier's DPI: its text in proportion, where it
// sits on the caption, narrow captions, and the GDI objects of a tick after
// the window in front changed DPI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/app_win.h"
#include "app/clock_texts.h"
#include "app/dpi_win.h"
#include "app/settings.h"
#include "dpi_tier.h"
#include "support.h"
#include "titlebar/caption_win.h"

namespace {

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

}  // namespace
