#include "clock_texts_win.h"

#include "clock_texts.h"
#include "win.h"

void RefreshClockTexts() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    // The locale's own abbreviations, the same that the picture
    // "ddd' . 'MMM' . 'dd" would give in one call.
    char day[kClockTextSize] = {};
    char month[kClockTextSize] = {};
    GetDateFormatA(LOCALE_USER_DEFAULT, 0, &now, "ddd", day, sizeof day);
    GetDateFormatA(LOCALE_USER_DEFAULT, 0, &now, "MMM", month, sizeof month);
    MEMORYSTATUSEX memory;
    memory.dwLength = sizeof memory;
    if (!GlobalMemoryStatusEx(&memory)) memory.ullAvailPhys = 0;
    SetClockTexts({day, month, now.wDay, memory.ullAvailPhys, now.wHour, now.wMinute, now.wSecond});
}
