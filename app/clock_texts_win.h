#pragma once
#include "win.h"

// Re-formats DateText, RamText and TimeText from the local time and memory status.
void RefreshClockTexts();

// Puts source in the place of the system's local time (GetLocalTime) for
// every refresh; nullptr gives the system's back. A clock of its own can
// then run a day of ticks in seconds, which Wine's time (out of reach of
// libfaketime) never does.
using LocalTimeSource = void (*)(SYSTEMTIME* now);
void ReplaceLocalTimeSource(LocalTimeSource source);

// DateText's rule for any date: the locale's "ddd' . 'MMM' . 'dd" in one
// call, cut to whole characters. out holds at least kClockTextSize bytes.
void FormatDateText(const SYSTEMTIME& date, char* out);

// A clock text in UTF-16, for the drawing and window calls; returns its length.
// The texts are the locale's ANSI text: the A drawing calls would map them
// through the code page of the font's character set, which for the clock's
// fonts is 1252 whatever the locale (a Russian "вс" would show as "âñ").
int WidenClockText(const char* text, wchar_t* out, int capacity);
