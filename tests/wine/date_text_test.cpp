// The date text in a Russian locale (the test runs with LANG=ru_RU.UTF-8),
// where a month next to its day takes another form than a month alone, and
// whose letters lie outside code page 1252.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/app_win.h"
#include "app/clock_texts.h"
#include "app/clock_texts_win.h"
#include "app/settings.h"
#include "desktop/desktop_clock_win.h"
#include "support.h"
#include "titlebar/caption_win.h"

#include <map>
#include <vector>

namespace {

SYSTEMTIME Date(WORD year, WORD month, WORD day) {
    SYSTEMTIME date = {};
    date.wYear = year;
    date.wMonth = month;
    date.wDay = day;
    date.wDayOfWeek = 0;  // the platform works it out
    return date;
}

std::string Formatted(const SYSTEMTIME& date, const char* picture) {
    char text[256] = {};
    GetDateFormatA(LOCALE_USER_DEFAULT, 0, &date, picture, text, sizeof text);
    return text;
}

// Where text of one colour lies, cut to its bounding box: one string per row.
using Mask = std::vector<std::string>;

Mask TextMask(HDC dc, int width, int height, COLORREF text) {
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (GetPixel(dc, x, y) == text) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    Mask mask;
    for (int y = top; y <= bottom; ++y) {
        std::string row;
        for (int x = left; x <= right; ++x) row += GetPixel(dc, x, y) == text ? '#' : '.';
        mask.push_back(row);
    }
    return mask;
}

// The line drawn as the overlay draws it, by the A or the W call.
Mask Drawn(const char* ansi, const wchar_t* wide, COLORREF text, COLORREF background) {
    const MemoryPicture picture(400, 40, &CaptionFont);
    HDC memory = picture.Dc();
    HBRUSH brush = CreateSolidBrush(background);
    const RECT all = {0, 0, 400, 40};
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    SetTextColor(memory, text);
    SetBkMode(memory, TRANSPARENT);
    // Each character at the advance measured for it, as the overlay draws.
    int advances[64];
    if (wide != nullptr) {
        const int length = lstrlenW(wide);
        MeasureOverlayStrip(memory, wide, length, advances);
        ExtTextOutW(memory, 5, 5, 0, nullptr, wide, static_cast<UINT>(length), advances);
    } else {
        const int length = lstrlenA(ansi);
        SIZE size;
        GetTextExtentExPointA(memory, ansi, length, 0, nullptr, advances, &size);
        for (int i = length - 1; i > 0; --i) advances[i] -= advances[i - 1];
        ExtTextOutA(memory, 5, 5, 0, nullptr, ansi, static_cast<UINT>(length), advances);
    }
    return TextMask(memory, 400, 40, text);
}

// The outline of a date line as the desktop clock's path takes it, by the A
// or the W call, in the band above the time line.
HRGN DateOutline(const char* ansi, const wchar_t* wide, const LOGFONTA* logFont) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    SetBkMode(dc, TRANSPARENT);
    HFONT font = CreateFontIndirectA(logFont);
    HGDIOBJ previous = SelectObject(dc, font);
    BeginPath(dc);
    if (wide != nullptr)
        TextOutW(dc, 3, 0, wide, lstrlenW(wide));
    else
        TextOutA(dc, 3, 0, ansi, lstrlenA(ansi));
    EndPath(dc);
    HRGN outline = PathToRegion(dc);
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return outline;
}

void KeepDateBand(HRGN region) {
    HRGN band = CreateRectRgn(0, 0, 340, 43);
    CombineRgn(region, region, band, RGN_AND);
    DeleteObject(band);
}

}  // namespace

TEST(DateText, MonthInContextAsOnePictureGivesIt) {
    ASSERT_EQ(PRIMARYLANGID(GetUserDefaultLangID()), LANG_RUSSIAN) << "run with LANG=ru_RU.UTF-8";
    ASSERT_EQ(GetACP(), 1251u);
    for (const SYSTEMTIME& date : {Date(2026, 5, 15), Date(2026, 3, 8), Date(2026, 12, 13)}) {
        char text[kClockTextSize];
        FormatDateText(date, text);
        EXPECT_EQ(text, Formatted(date, "ddd' . 'MMM' . 'dd").substr(0, kDateTextMax));
    }
    // May beside its day is "мая"; the month alone would be "май".
    const SYSTEMTIME may15 = Date(2026, 5, 15);
    char text[kClockTextSize];
    FormatDateText(may15, text);
    EXPECT_NE(std::strstr(text, "\xec\xe0\xff"), nullptr) << text;
    const std::string apart =
        Formatted(may15, "ddd") + " . " + Formatted(may15, "MMM") + " . " + Formatted(may15, "dd");
    EXPECT_NE(text, apart.substr(0, kDateTextMax));
}

TEST(DateText, RefreshUsesTheSameRule) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    RefreshClockTexts();
    char text[kClockTextSize];
    FormatDateText(now, text);
    EXPECT_STREQ(ClockTexts.DateText, text);
}

// The caption overlay shows the locale's letters ("вс . дек.") and not the
// code page 1252 letters of the same bytes ("âñ . äåê.").
TEST(DateText, CaptionShowsTheLocalesLetters) {
    ClockSettings = InitialSettings();
    ClockSettings.Rswitch = -1;  // date and time only
    SelectCaptionFont(false);
    const char* date = "\xe2\xf1 . \xe4\xe5\xea. . 13";
    SetClockTexts({date, nullptr, 0, 13, 5, 9});
    const char* line = "\xe2\xf1 . \xe4\xe5\xea. . 13 - 01:05:09";
    const wchar_t* wideLine = L"\x432\x441 . \x434\x435\x43a. . 13 - 01:05:09";

    HWND reference = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    HWND window = CreateTestWindow("");
    PumpMessages(200);
    ASSERT_EQ(GetForegroundWindow(), window);
    DrawCaptionClock(reference);

    RECT frame;
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left;
    const int height = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) + 2;
    const COLORREF text = GetSysColor(COLOR_CAPTIONTEXT);
    HDC dc = GetWindowDC(window);
    // The caption's colour where the overlay copies it from.
    std::map<COLORREF, int> colours;
    for (int x = width / 3; x < width / 2; ++x) ++colours[GetPixel(dc, x, height / 2)];
    COLORREF background = 0;
    for (const auto& c : colours)
        if (c.first != text && c.second > colours[background]) background = c.first;
    const Mask shown = TextMask(dc, width, height, text);
    ReleaseDC(window, dc);
    DestroyWindow(window);
    DestroyWindow(reference);

    // The date at the line's left end; the caption buttons further right
    // share the text colour.
    const auto dateOf = [](Mask mask) {
        for (std::string& row : mask) row.resize(60, '.');
        return mask;
    };
    const Mask asLocale = dateOf(Drawn(nullptr, wideLine, text, background));
    const Mask asLatin1 = dateOf(Drawn(line, nullptr, text, background));
    ASSERT_NE(asLocale, asLatin1) << "the two letter sets look alike in this font";
    EXPECT_EQ(dateOf(shown), asLocale);
}

// The desktop clock's shape holds the locale's letters too.
TEST(DateText, DesktopClockShowsTheLocalesLetters) {
    ClockSettings = InitialSettings();
    ModuleInstance = GetModuleHandleA(nullptr);
    ClockBrush = CreateSolidBrush(RGB(200, 40, 40));
    ASSERT_TRUE(SelectDesktopFontSet(1));  // the standard set has Cyrillic letters
    MainWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    OpenDesktopClock(MainWindow);
    ShowWindow(DesktopClockWindow, SW_SHOW);
    KillTimer(DesktopClockWindow, kDesktopTimerId);
    const char* date = "\xe2\xf1 . \xe4\xe5\xea. . 13";
    lstrcpyA(ClockTexts.DateText, date);
    InvalidateRect(DesktopClockWindow, nullptr, FALSE);
    UpdateWindow(DesktopClockWindow);
    HRGN shown = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(DesktopClockWindow, shown);
    KeepDateBand(shown);

    HRGN asLocale = DateOutline(nullptr, L"\x432\x441 . \x434\x435\x43a. . 13", DesktopSmallFont);
    HRGN asLatin1 = DateOutline(date, nullptr, DesktopSmallFont);
    KeepDateBand(asLocale);
    KeepDateBand(asLatin1);
    EXPECT_FALSE(EqualRgn(asLocale, asLatin1)) << "the two letter sets look alike in this font";
    EXPECT_TRUE(EqualRgn(shown, asLocale));

    DeleteObject(shown);
    DeleteObject(asLocale);
    DeleteObject(asLatin1);
    CloseDesktopClock();
    DestroyWindow(MainWindow);
    DeleteObject(ClockBrush);
    UnloadDesktopFont();
}
