#pragma once
// The rules for writing the clock into another window's title behind a marker.
//
// A marked title is: the window's own title, the marker (four spaces and a
// tilde), three spaces, the clock line, two spaces. Only the whole five-byte
// marker counts, so a tilde of the window's own (C:\PROGRA~1) is never cut at.
#include <cstddef>

#include "clock_line.h"

constexpr char kTitleMarker[] = "    ~";
constexpr size_t kTitleMarkerLength = 5;
// The longest own title that still fits into the buffer with the marker and
// the longest clock part, with one byte to spare: a read that fills the whole
// buffer may have been cut, and such a title is never touched.
constexpr size_t kOwnTitleMax = kTitleBufferSize - 2 - kTitleMarkerLength - 3 - kClockLineMax - 2;

// Index of the marker's tilde in the first length bytes of title, or -1.
// The last character is never taken as the tilde.
long FindTitleMarker(const char* title, size_t length) noexcept;

// Clock on: rewrites the title read into buffer (length bytes, capacity
// kTitleBufferSize) to carry clockLine. Returns false when nothing may be written.
bool MarkTitle(char* buffer, size_t length, const char* clockLine) noexcept;

// Clock off: cuts the marker and the clock out of the title read into buffer.
// Returns false when the title holds no marker, or may have been cut short.
bool UnmarkTitle(char* buffer, size_t length) noexcept;
