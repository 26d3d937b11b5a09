#include "clock_texts_win.h"

#include "clock_texts.h"

namespace {

// Day and month names are at most 80 characters each, two bytes apiece in a
// double-byte code page: room for the longest date any locale can give.
constexpr int kFormattedDateSize = 2 * 2 * 80 + 16;

// One picture, not "ddd" and "MMM" apart: with the day beside it the
// platform gives the month's in-context form (Russian "мая", not "май").
void FormatDatePicture(const SYSTEMTIME& date, char (&formatted)[kFormattedDateSize]) {
    if (GetDateFormatA(LOCALE_USER_DEFAULT, 0, &date, "ddd' . 'MMM' . 'dd", formatted,
                       kFormattedDateSize) == 0)
        formatted[0] = '\0';
}

// The ANSI code page is fixed for the life of the process: read its
// character widths once.
const CharacterWidths& AnsiCharacterWidths() {
    static const CharacterWidths set = [] {
        CPINFO info = {};
        const bool utf8 = GetACP() == CP_UTF8;
        if (!utf8 && !GetCPInfo(CP_ACP, &info)) info = {};
        return AnsiCodePageWidths(utf8, info.LeadByte, MAX_LEADBYTES);
    }();
    return set;
}

LocalTimeSource replacedTimeSource;

}  // namespace

void ReplaceLocalTimeSource(LocalTimeSource source) { replacedTimeSource = source; }

void FormatDateText(const SYSTEMTIME& date, char* out) {
    char formatted[kFormattedDateSize];
    FormatDatePicture(date, formatted);
    CutDateText(formatted, &AnsiCharacterWidths(), out);
}

void RefreshClockTexts() {
    SYSTEMTIME now;
    if (replacedTimeSource != nullptr)
        replacedTimeSource(&now);
    else
        GetLocalTime(&now);
    char date[kFormattedDateSize];
    FormatDatePicture(now, date);
    MEMORYSTATUSEX memory;
    memory.dwLength = sizeof memory;
    if (!GlobalMemoryStatusEx(&memory)) memory.ullAvailPhys = 0;
    SetClockTexts({date, &AnsiCharacterWidths(), memory.ullAvailPhys, now.wHour, now.wMinute, now.wSecond});
}

int WidenClockText(const char* text, wchar_t* out, int capacity) {
    const int written = MultiByteToWideChar(CP_ACP, 0, text, -1, out, capacity);
    if (written == 0) {
        out[0] = L'\0';
        return 0;
    }
    return written - 1;
}
