#pragma once
// The title bar clock's line and where the caption overlay puts it.
#include <cstddef>
#include <cstdint>

#include "../app/clock_texts.h"

constexpr size_t kTitleBufferSize = 1024;
// Date, two separators, time and the longest free-memory text ("MB Free: "
// and a count of 2^31 units or more, which prints as "-2147483648").
constexpr size_t kClockLineMax = 14 + 3 + 8 + 3 + 20;
// Room for a line from any three texts the buffers can hold, and its
// terminator: the size for every buffer a clock line is composed into.
constexpr size_t kClockLineBufferSize = 3 * (kClockTextSize - 1) + 3 + 3 + 1;

// Writes the clock line at out without a terminator and returns the position
// after its last character: date and " - " unless dateOff, the time, and
// " - " and the free memory unless ramOff.
char* ComposeClockLine(char* out, const char* date, const char* time, const char* ram, bool dateOff,
                       bool ramOff) noexcept;

// ClockLine from the current clock texts and the Dswitch/Rswitch settings.
char* AppendClockLine(char* position) noexcept;

// The static text buffer the two title bar faces share.
extern char TitleBuffer[kTitleBufferSize];
