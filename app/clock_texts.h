#pragma once
// The three clock texts every face shows, and the rules that format them.
// The platform side (clock_texts_win.cpp) only gathers the inputs: the local
// time, the locale's abbreviations and the memory status.
#include <cstddef>
#include <cstdint>

constexpr size_t kClockTextSize = 50;
constexpr size_t kDateTextMax = 14;

struct ClockTextsRecord {
    char DateText[kClockTextSize];
    char TimeText[kClockTextSize];
    char RamText[kClockTextSize];
};

// Written only on the user-interface thread. Other threads read the hour and
// minute through ReadHourMinute, never the buffers themselves.
extern ClockTextsRecord ClockTexts;

// Decimal text of value; out holds at least 12 bytes.
void IntToDecimal(int32_t value, char* out) noexcept;
// Value of a text of decimal digits; the empty text gives 0.
int32_t DecimalToInt(const char* text) noexcept;

// How many bytes each character of the ANSI code page takes, by its first
// byte: 2 for the lead bytes of a double-byte code page, 2 to 4 for the
// sequences of UTF-8 (Windows' optional UTF-8 code page); 0 or 1 is one byte.
struct CharacterWidths {
    uint8_t bytes[256];
};

// The widths of the ANSI code page from what the platform tells of it:
// whether it is UTF-8 (code page 65001, whose lead bytes it does not list),
// and otherwise its lead-byte ranges, pairs of first and last byte up to a
// zero pair, in at most count bytes (CPINFO's LeadByte).
CharacterWidths AnsiCodePageWidths(bool utf8, const uint8_t* leadByteRanges, size_t count) noexcept;

// The date as the locale formatted it, cut to at most 14 bytes of whole
// characters: a character that would not fit is left out entirely. widths
// may be null for a single-byte code page.
void CutDateText(const char* formatted, const CharacterWidths* widths, char* out) noexcept;
// "MB Free: " and the free physical memory in units of 1,024,000 bytes.
void ComposeRamText(uint64_t availablePhysical, char* out) noexcept;
// "hh:mm:ss" on the 12-hour clock, from a 24-hour time.
void ComposeTimeText(int hour24, int minute, int second, char* out) noexcept;

struct ClockInputs {
    const char* formattedDate;  // the whole "ddd' . 'MMM' . 'dd" picture, uncut
    const CharacterWidths* widths;
    uint64_t availablePhysical;
    int hour24, minute, second;
};
// Re-formats all three texts, in the order date, free memory, time, and
// publishes the hour and minute for other threads.
void SetClockTexts(const ClockInputs& inputs) noexcept;

// Fills TimeText from a ready "hh:mm:ss" text and publishes it.
void SetTimeText(const char* text) noexcept;

struct HourMinute {
    int32_t hour;    // as TimeText shows it, 1 to 12
    int32_t minute;  // 0 to 59
};
// Hour and minute of one and the same refresh, safe from any thread.
HourMinute ReadHourMinute() noexcept;
