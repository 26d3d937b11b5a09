/*
 * Composes the title bar clock line from the current clock texts and the date and memory switches.
 * It writes into a caller's buffer without a terminator and returns the end.
 */
#include "clock_line.h"

#include <cstring>

#include "../app/clock_texts.h"
#include "../app/settings.h"

char TitleBuffer[kTitleBufferSize];

namespace {
// Returns the end, so calls chain; the caller must have room.
char* Put(char* out, const char* text) noexcept {
    const size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}
}  // namespace

// Example: with both parts on, "Sun . Dec . 13", "01:05:09" and "MB Free: 2000" give "Sun . Dec .
// 13 - 01:05:09 - MB Free: 2000".
char* ComposeClockLine(char* out, const char* date, const char* time, const char* ram, bool dateOff,
                       bool ramOff) noexcept {
    if (!dateOff) out = Put(Put(out, date), " - ");
    out = Put(out, time);
    if (!ramOff) out = Put(Put(out, " - "), ram);
    return out;
}

// Any nonzero switch turns its part off, so 1 and -1 both do.
char* AppendClockLine(char* position) noexcept {
    return ComposeClockLine(position, ClockTexts.DateText, ClockTexts.TimeText, ClockTexts.RamText,
                            ClockSettings.Dswitch != 0, ClockSettings.Rswitch != 0);
}
