#include "title_marker.h"

#include "../app/clock_texts.h"

namespace {

template <typename Unit>
size_t Length(const Unit* text) noexcept {
    size_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

// Whether the count units at text are the ASCII text pattern.
template <typename Unit>
bool Matches(const Unit* text, const char* pattern, size_t count) noexcept {
    for (size_t i = 0; i < count; ++i)
        if (text[i] != static_cast<Unit>(pattern[i])) return false;
    return true;
}

template <typename Unit>
bool IsDigit(Unit unit) noexcept {
    return unit >= static_cast<Unit>('0') && unit <= static_cast<Unit>('9');
}

constexpr char kSeparator[] = " - ";
constexpr size_t kSeparatorLength = 3;
constexpr char kRamLead[] = " - MB Free: ";
constexpr size_t kRamLeadLength = 12;
constexpr size_t kRamDigitsMax = 10;
constexpr size_t kTimeLength = 8;  // hh:mm:ss

// Whether the length units at line are a clock line as ComposeClockLine writes
// it, read from its end: the free memory (unless switched off), the time, and
// the date with its separator (unless switched off).
template <typename Unit>
bool IsClockLine(const Unit* line, size_t length) noexcept {
    size_t end = length;
    size_t digits = 0;
    while (digits < end && digits <= kRamDigitsMax && IsDigit(line[end - 1 - digits])) ++digits;
    size_t ramStart = end - digits;
    if (ramStart > 0 && line[ramStart - 1] == static_cast<Unit>('-')) --ramStart;
    if (digits >= 1 && digits <= kRamDigitsMax && ramStart >= kRamLeadLength &&
        Matches(line + ramStart - kRamLeadLength, kRamLead, kRamLeadLength))
        end = ramStart - kRamLeadLength;
    if (end < kTimeLength) return false;
    const Unit* time = line + end - kTimeLength;
    for (size_t i = 0; i < kTimeLength; ++i) {
        const bool ok = i % 3 == 2 ? time[i] == static_cast<Unit>(':') : IsDigit(time[i]);
        if (!ok) return false;
    }
    end -= kTimeLength;
    if (end == 0) return true;
    // The date is the locale's text: only its buffer bounds it.
    return end >= kSeparatorLength && end - kSeparatorLength < kClockTextSize &&
           Matches(line + end - kSeparatorLength, kSeparator, kSeparatorLength);
}

// Three spaces, a clock line, two spaces: what follows the clock's marker.
template <typename Unit>
bool IsClockPart(const Unit* part, size_t length) noexcept {
    return length > 5 && Matches(part, "   ", 3) && Matches(part + length - 2, "  ", 2) &&
           IsClockLine(part + 3, length - 5);
}

bool MayHaveBeenCut(size_t length) noexcept { return length >= kTitleBufferSize - 1; }

}  // namespace

template <typename Unit>
long FindTitleMarker(const Unit* title, size_t length) noexcept {
    if (length < kTitleMarkerLength + 1) return -1;
    // The tilde may sit at index length - 2 at the latest.
    for (size_t start = length - kTitleMarkerLength; start-- > 0;) {
        if (Matches(title + start, kTitleMarker<char>, kTitleMarkerLength))
            return static_cast<long>(start + kTitleMarkerLength - 1);
    }
    return -1;
}

template <typename Unit>
long FindClockMarker(const Unit* title, size_t length) noexcept {
    const long tilde = FindTitleMarker(title, length);
    if (tilde < 0) return -1;
    const size_t part = static_cast<size_t>(tilde) + 1;
    return IsClockPart(title + part, length - part) ? tilde : -1;
}

template <typename Unit>
bool MarkTitle(Unit* buffer, size_t length, const Unit* clockLine) noexcept {
    if (MayHaveBeenCut(length)) return false;
    const size_t lineLength = Length(clockLine);
    const long tilde = FindClockMarker(buffer, length);
    size_t clockPart;
    if (tilde >= 0) {
        clockPart = static_cast<size_t>(tilde) + 1;
    } else {
        if (length > kOwnTitleMax) return false;
        clockPart = length + kTitleMarkerLength;
    }
    // The marked title must read back whole on the next tick, or it could
    // never be rewritten or switched off again.
    const size_t markedLength = clockPart + 3 + lineLength + 2;
    if (MayHaveBeenCut(markedLength)) return false;
    if (tilde < 0)
        for (size_t i = 0; i < kTitleMarkerLength; ++i) buffer[length + i] = kTitleMarker<Unit>[i];
    Unit* out = buffer + clockPart;
    for (size_t i = 0; i < 3; ++i) *out++ = static_cast<Unit>(' ');
    for (size_t i = 0; i < lineLength; ++i) *out++ = clockLine[i];
    for (size_t i = 0; i < 2; ++i) *out++ = static_cast<Unit>(' ');
    *out = 0;
    // Written only when the next tick and the switch-off will know the marker
    // as the clock's own, or the title would grow or be cut in the wrong place.
    return FindClockMarker(buffer, markedLength) == static_cast<long>(clockPart) - 1;
}

template <typename Unit>
bool UnmarkTitle(Unit* buffer, size_t length) noexcept {
    if (MayHaveBeenCut(length)) return false;
    const long tilde = FindClockMarker(buffer, length);
    if (tilde < 0) return false;
    buffer[tilde - 4] = 0;
    return true;
}

template long FindTitleMarker(const char*, size_t) noexcept;
template long FindClockMarker(const char*, size_t) noexcept;
template bool MarkTitle(char*, size_t, const char*) noexcept;
template bool UnmarkTitle(char*, size_t) noexcept;
template long FindTitleMarker(const char16_t*, size_t) noexcept;
template long FindClockMarker(const char16_t*, size_t) noexcept;
template bool MarkTitle(char16_t*, size_t, const char16_t*) noexcept;
template bool UnmarkTitle(char16_t*, size_t) noexcept;
template long FindTitleMarker(const wchar_t*, size_t) noexcept;
template long FindClockMarker(const wchar_t*, size_t) noexcept;
template bool MarkTitle(wchar_t*, size_t, const wchar_t*) noexcept;
template bool UnmarkTitle(wchar_t*, size_t) noexcept;
