// The date text in a Russian locale (the test runs with LANG=ru_RU.UTF-8),
// where a month next to its day takes another form than a month alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/clock_texts.h"
#include "app/clock_texts_win.h"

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
