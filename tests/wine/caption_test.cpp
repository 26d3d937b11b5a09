// The caption overlay, painted on real windows and read back pixel by pixel:
// the line on the caption's background, the windows that get none, where it
// samples the background, narrow captions and the icon's room, and its GDI
// objects over many ticks. Wine's virtual desktop draws captions itself, so
// GetPixel sees them. A window that leaves the front: caption_left_behind.cpp;
// right-to-left windows: caption_mirrored.cpp.
#include <algorithm>
#include <vector>

#include "caption_fixture.h"

namespace caption_test {
namespace {

TEST_F(Caption, PaintsTheLineOnTheCaptionBackground) {
    HWND window = Window("");
    ASSERT_EQ(GetForegroundWindow(), window);
    const Overlay o = ExpectedOverlay(window);
    const COLORREF textColour = GetSysColor(COLOR_CAPTIONTEXT);
    // The background the overlay copies: the caption just right of it.
    HDC dc = GetWindowDC(window);
    const COLORREF background = GetPixel(dc, o.place.sampleX, o.place.sampleY + o.text.cy / 2);
    ReleaseDC(window, dc);
    ASSERT_NE(background, textColour);
    for (COLORREF p : Pixels(window, o.rect)) ASSERT_NE(p, textColour) << "text before the tick";

    Tick();
    int text = 0, back = 0;
    for (COLORREF p : Pixels(window, o.rect)) {
        text += p == textColour;
        back += p == background;
    }
    EXPECT_GT(text, 50);
    EXPECT_GT(back, (o.text.cx * o.text.cy) / 3);
    EXPECT_EQ(CurrentForegroundWindow, window);
    // Nothing outside the rectangle on the caption row changes colour to the text's.
    RECT left = {o.rect.left - 20, o.rect.top, o.rect.left, o.rect.bottom};
    for (COLORREF p : Pixels(window, left)) EXPECT_NE(p, textColour);
}

TEST_F(Caption, NothingChangesWhenNotATarget) {
    struct Case {
        const char* what;
        DWORD style;
        DWORD exStyle;
        bool clockOff;
        bool noEdges;
    };
    const Case cases[] = {
        {"clock off", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, true, false},
        {"no maximize box", WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX, WS_EX_WINDOWEDGE, false, false},
        // Windows adds WS_EX_WINDOWEDGE to every captioned window; a popup
        // with a maximize box has neither edge style.
        {"neither edge style", WS_POPUP | WS_BORDER | WS_SYSMENU | WS_MAXIMIZEBOX, 0, false, true},
    };
    for (const Case& c : cases) {
        ClockSettings.CDLonoff = c.clockOff ? -1 : 0;
        HWND window = Window(c.what, c.style, c.exStyle);
        ASSERT_EQ((GetWindowLongA(window, GWL_EXSTYLE) & (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)) == 0, c.noEdges);
        ASSERT_EQ(GetForegroundWindow(), window) << c.what;
        const RECT strip = CaptionStrip(window);
        const std::vector<COLORREF> before = Pixels(window, strip);
        CurrentForegroundWindow = nullptr;
        Tick();
        EXPECT_EQ(Pixels(window, strip), before) << c.what;
        // The clock off stops before it even looks for the foreground window.
        EXPECT_EQ(CurrentForegroundWindow == nullptr, c.clockOff) << c.what;
    }
}

TEST_F(Caption, NothingChangesUnderAToolbarAtTheTopLeft) {
    WNDCLASSA toolbarClass = {};
    toolbarClass.lpfnWndProc = DefWindowProcA;
    toolbarClass.hInstance = GetModuleHandleA(nullptr);
    toolbarClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    toolbarClass.lpszClassName = "toolBARwindow32";
    RegisterClassA(&toolbarClass);
    HWND window = Window("under a toolbar");
    HWND toolbar = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, "toolBARwindow32", "", WS_POPUP | WS_VISIBLE,
                                   0, 0, 40, 40, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    windows_.push_back(toolbar);
    PumpMessages(100);
    const POINT corner = {10, 10};
    ASSERT_EQ(WindowFromPoint(corner), toolbar);
    SetForegroundWindow(window);
    PumpMessages(100);
    ASSERT_EQ(GetForegroundWindow(), window);
    const RECT strip = CaptionStrip(window);
    const std::vector<COLORREF> before = Pixels(window, strip);
    Tick();
    EXPECT_EQ(Pixels(window, strip), before);
    EXPECT_FALSE(IsCaptionTarget(window));
    DestroyWindow(toolbar);
    windows_.pop_back();
    PumpMessages(100);
    EXPECT_TRUE(IsCaptionTarget(window));
}

TEST_F(Caption, ClassicAndStandardSampleWhereTheyShould) {
    const COLORREF marker = RGB(250, 20, 30);
    for (bool classic : {false, true}) {
        ClockSettings.WinType = classic ? -1 : 0;
        SelectCaptionFont(classic);
        HWND window = Window(classic ? "classic" : "standard");
        ClockSettings.Dswitch = ClockSettings.Rswitch = -1;  // a short line: "01:05:09"
        const Overlay o = ExpectedOverlay(window);
        HDC dc = GetWindowDC(window);
        if (classic) {
            for (int x = o.rect.left; x < o.rect.right; ++x) SetPixel(dc, x, o.place.sampleY, marker);
            EXPECT_EQ(o.place.sampleY, o.place.top + 12);
        } else {
            for (int y = o.rect.top; y < o.rect.bottom; ++y) SetPixel(dc, o.place.sampleX, y, marker);
            EXPECT_EQ(o.place.sampleX, o.place.right + 10);
        }
        ReleaseDC(window, dc);
        Tick();
        int marked = 0;
        for (COLORREF p : Pixels(window, o.rect)) marked += p == marker;
        EXPECT_GT(marked, (o.text.cx * o.text.cy) / 3) << (classic ? "classic" : "standard");
        DestroyWindow(window);
        windows_.pop_back();
        ClockSettings.Dswitch = ClockSettings.Rswitch = 0;
    }
}

// A bold face inks past the advance that the text extent measures: the strip
// must hold every pixel of the line, or its last digit shows as a sliver.
TEST_F(Caption, EveryPixelOfTheLineFallsInsideTheStrip) {
    const wchar_t* lines[] = {L"Sun . Dec . 13 - 01:05:09 - MB Free: 2342", L"01:05:09", L"MB Free: 1777",
                              L"MB Free: 9", L"Wed . Jan . 05 - 12:59:58", L"W",
                              // Spanish: a "j" inks left of its cell.
                              L"jue. . ene. . 05 - 12:59:58", L"j"};
    for (bool classic : {true, false}) {
        SelectCaptionFont(classic);
        const MemoryPicture picture(800, 40, &CaptionFont);
        HDC memory = picture.Dc();
        for (const wchar_t* line : lines) {
            const int length = lstrlenW(line);
            int advances[64];
            const OverlayStrip strip = MeasureOverlayStrip(memory, line, length, advances);
            // Drawn into a much wider picture, 100 pixels in, as the overlay draws it into its strip.
            const RECT all = {0, 0, 800, 40};
            FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            SetTextColor(memory, RGB(0, 0, 0));
            SetBkMode(memory, TRANSPARENT);
            ExtTextOutW(memory, 100 + strip.textX, 0, 0, nullptr, line, static_cast<UINT>(length), advances);
            int first = 800, last = -1;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 800; ++x)
                    if (GetPixel(memory, x, y) != RGB(255, 255, 255)) {
                        first = std::min(first, x);
                        last = std::max(last, x);
                    }
            ASSERT_GE(last, 0);
            EXPECT_GE(first, 100) << (classic ? "classic: " : "standard: ") << "ink left of the strip";
            EXPECT_LT(last, 100 + strip.width) << (classic ? "classic: " : "standard: ") << "ink right of the strip, "
                                               << last - 100 - strip.width + 1 << " columns";
        }
    }
}

// A narrow window has no room between its icon and its buttons: nothing is
// painted, rather than the line running over the icon and the frame.
TEST_F(Caption, NarrowWindowsGetNothing) {
    for (int width : {112, 200, 261}) {
        HWND window = Window("narrow");
        SetWindowPos(window, nullptr, 0, 0, width, 200, SWP_NOMOVE | SWP_NOZORDER);
        PumpMessages(200);
        ASSERT_EQ(GetForegroundWindow(), window);
        const RECT strip = CaptionStrip(window);
        const std::vector<COLORREF> before = Pixels(window, strip);
        Tick();
        EXPECT_EQ(Pixels(window, strip), before) << width << " pixels wide";
        DestroyWindow(window);
        windows_.pop_back();
    }
    // Wide enough, and the line starts right of the icon.
    HWND window = Window("wide");
    SetWindowPos(window, nullptr, 0, 0, 420, 200, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages(200);
    const Overlay o = ExpectedOverlay(window);
    ASSERT_GE(o.rect.left, CaptionTextLeft(window, 96));
    const RECT strip = CaptionStrip(window);
    const std::vector<COLORREF> before = Pixels(window, strip);
    Tick();
    EXPECT_NE(Pixels(window, strip), before);
}

// The right end of the icon in a caption, as the screen shows it: the last
// column, near the left end, whose pixels differ from the caption's own
// colour (the window's title is empty).
int IconRightEnd(HWND window) {
    RECT w;
    GetWindowRect(window, &w);
    const int width = w.right - w.left;
    const RECT strip = CaptionStrip(window);
    const std::vector<COLORREF> p = Pixels(window, strip);
    int right = 0;
    for (int y = GetSystemMetrics(SM_CYFRAME) + 2; y < strip.bottom - 3; ++y) {
        const COLORREF caption = p[static_cast<size_t>(y * width + width / 2)];
        for (int x = 6; x < 60; ++x)
            if (p[static_cast<size_t>(y * width + x)] != caption) right = std::max(right, x + 1);
    }
    return right;
}

// On a narrow window the line must fit between the caption's text start and
// the buttons: right of the icon on an ordinary window, right of the frame
// on a tool window, which has no icon. Each window is sized so that the line
// would start at a chosen column: over the icon, just right of the frame, or
// well clear of the icon.
TEST_F(Caption, TheIconsRoomDecidesOnNarrowCaptions) {
    HWND probe = Window("");
    const int iconRight = IconRightEnd(probe);
    WINDOWINFO info = {sizeof info};
    GetWindowInfo(probe, &info);
    const int frame = static_cast<int>(info.cxWindowBorders);
    const OverlayStrip text = [&] {
        const Overlay o = ExpectedOverlay(probe);
        return OverlayStrip{o.text.cx, o.text.cy, 0};
    }();
    DestroyWindow(probe);
    windows_.clear();
    ASSERT_GT(iconRight, frame + 10) << "no icon found in the caption";
    // The line's right end lies a fixed distance left of the client area's right end.
    const int32_t fromRight =
        -PlaceCaptionText({0, static_cast<uint32_t>(GetSystemMetrics(SM_CXSIZE)), GetSystemMetrics(SM_CYCAPTION),
                           GetSystemMetrics(SM_CYFRAME)},
                          text.width, text.height, false)
             .right;
    const int button = GetSystemMetrics(SM_CXSIZE);
    const struct {
        const char* what;
        bool tool;
        int lineLeft;  // the column where the line would start
        bool painted;
    } cases[] = {
        {"ordinary, over the icon", false, iconRight - 4, false},
        {"ordinary, just right of the frame", false, frame + 2, false},
        {"tool window, just right of the frame", true, frame + 2, true},
        {"ordinary, clear of the icon", false, iconRight + button, true},
        {"tool window, clear of where an icon would be", true, iconRight + button, true},
    };
    for (const auto& c : cases) {
        const DWORD ex = WS_EX_WINDOWEDGE | (c.tool ? WS_EX_TOOLWINDOW : 0);
        HWND window = Window("", WS_OVERLAPPEDWINDOW, ex);
        // Client width R puts the line's left end at R - fromRight - width.
        const int clientRight = c.lineLeft + text.width + fromRight;
        RECT outer, client;
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        const int width = clientRight + (outer.right - outer.left) - client.right;
        SetWindowPos(window, nullptr, 0, 0, width, 200, SWP_NOMOVE | SWP_NOZORDER);
        PumpMessages(200);
        GetClientRect(window, &client);
        ASSERT_EQ(client.right, clientRight) << c.what;
        ASSERT_EQ(GetForegroundWindow(), window) << c.what;
        const RECT strip = CaptionStrip(window);
        const std::vector<COLORREF> before = Pixels(window, strip);
        Tick();
        const std::vector<COLORREF> after = Pixels(window, strip);
        int left = strip.right;
        for (int y = 0; y < strip.bottom; ++y)
            for (int x = 0; x < strip.right; ++x)
                if (after[static_cast<size_t>(y * strip.right + x)] != before[static_cast<size_t>(y * strip.right + x)])
                    left = std::min(left, x);
        if (!c.painted) {
            EXPECT_EQ(left, strip.right) << c.what << ": painted from column " << left << " (the icon ends at "
                                         << iconRight << ")";
        } else {
            EXPECT_LT(left, strip.right) << c.what << ": nothing painted";
            if (!c.tool) {
                EXPECT_GE(left, iconRight) << c.what << ": painted over the icon";
            }
        }
        DestroyWindow(window);
        windows_.pop_back();
    }
}

TEST_F(Caption, NoGdiObjectLeaksOverAThousandTicks) {
    HWND window = Window("leak gauge");
    Tick();  // Wine makes some objects lazily on first use
    const long before = FreeGdiSlots();
    for (int i = 0; i < 1000; ++i) Tick();
    EXPECT_EQ(FreeGdiSlots(), before);
    (void)window;
}

TEST_F(Caption, AwkwardForegroundWindowsNeitherCrashNorLeak) {
    HWND minimised = Window("minimised");
    ShowWindow(minimised, SW_MINIMIZE);
    PumpMessages(100);
    Tick();
    const long before = FreeGdiSlots();
    for (int i = 0; i < 50; ++i) Tick();
    HWND tiny = Window("zero-sized", WS_OVERLAPPEDWINDOW);
    SetWindowPos(tiny, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
    for (int i = 0; i < 50; ++i) Tick();
    DestroyWindow(tiny);
    windows_.pop_back();
    for (int i = 0; i < 50; ++i) Tick();  // the foreground window is gone
    EXPECT_EQ(FreeGdiSlots(), before);
}

}  // namespace
}  // namespace caption_test
