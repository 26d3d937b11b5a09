#pragma once
// The rules for writing the clock into another window's title behind a marker.
//
// A marked title is: the window's own title, the marker (four spaces and a
// tilde), three spaces, the clock line, two spaces. Only the whole five-unit
// marker counts, so a tilde of the window's own (C:\PROGRA~1) is never cut at.
// The own title may hold markers too ("abc    ~"): the clock's marker is the
// last one, and only when what follows it is a clock part as written here.
//
// The rules work on any code unit: char for ANSI titles, 16-bit units for
// UTF-16 titles (char16_t here, wchar_t in the Windows build).
#include <cstddef>

#include "clock_line.h"

template <typename Unit>
constexpr Unit kTitleMarker[] = {' ', ' ', ' ', ' ', '~', 0};
constexpr size_t kTitleMarkerLength = 5;
// The longest own title that still fits into the buffer with the marker and
// the longest clock part, with one unit to spare: a read that fills the whole
// buffer may have been cut, and such a title is never touched.
constexpr size_t kOwnTitleMax = kTitleBufferSize - 2 - kTitleMarkerLength - 3 - kClockLineMax - 2;

// Index of the tilde of the last whole marker in the first length units of
// title, or -1. The last unit is never taken as the tilde.
template <typename Unit>
long FindTitleMarker(const Unit* title, size_t length) noexcept;

// Index of the tilde of the clock's own marker: the last whole marker, when
// what follows it is three spaces, a clock line and two spaces. Otherwise -1,
// and any marker in the title is the window's own text.
template <typename Unit>
long FindClockMarker(const Unit* title, size_t length) noexcept;

// Clock on: rewrites the title read into buffer (length units, capacity
// kTitleBufferSize) to carry clockLine. Returns false when nothing may be written.
template <typename Unit>
bool MarkTitle(Unit* buffer, size_t length, const Unit* clockLine) noexcept;

// Clock off: cuts the marker and the clock out of the title read into buffer.
// Returns false when the title is not marked, or may have been cut short.
template <typename Unit>
bool UnmarkTitle(Unit* buffer, size_t length) noexcept;

extern template long FindTitleMarker(const char*, size_t) noexcept;
extern template long FindClockMarker(const char*, size_t) noexcept;
extern template bool MarkTitle(char*, size_t, const char*) noexcept;
extern template bool UnmarkTitle(char*, size_t) noexcept;
extern template long FindTitleMarker(const char16_t*, size_t) noexcept;
extern template long FindClockMarker(const char16_t*, size_t) noexcept;
extern template bool MarkTitle(char16_t*, size_t, const char16_t*) noexcept;
extern template bool UnmarkTitle(char16_t*, size_t) noexcept;
extern template long FindTitleMarker(const wchar_t*, size_t) noexcept;
extern template long FindClockMarker(const wchar_t*, size_t) noexcept;
extern template bool MarkTitle(wchar_t*, size_t, const wchar_t*) noexcept;
extern template bool UnmarkTitle(wchar_t*, size_t) noexcept;
