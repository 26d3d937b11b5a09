#pragma once
#include "win.h"

// Re-formats DateText, RamText and TimeText from the local time and memory status.
void RefreshClockTexts();

// DateText's rule for any date: the locale's "ddd' . 'MMM' . 'dd" in one
// call, cut to whole characters. out holds at least kClockTextSize bytes.
void FormatDateText(const SYSTEMTIME& date, char* out);
