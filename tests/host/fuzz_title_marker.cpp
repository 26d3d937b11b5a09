// For any title, ANSI or UTF-16: clock on, a second tick and off give the
// title back exactly whenever it fits; the clock's marker is always the last
// one; a title that already ends in a clock part loses just that part; and
// nothing is written outside the buffer (AddressSanitizer guards the exact buffer).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "titlebar/title_marker.h"

namespace {

const char* const kLines[] = {"Sun . Dec . 13 - 01:05:09 - MB Free: 2000", "01:05:09",
                              "Wednesday . Se - 12:00:00 - MB Free: -2147483648"};
constexpr size_t kLineCount = 3;

template <typename Unit>
size_t Length(const Unit* text) {
    size_t length = 0;
    while (text[length] != 0) ++length;
    return length;
}

template <typename Unit>
struct Line {
    explicit Line(const char* ascii) {
        size_t i = 0;
        for (; ascii[i] != 0; ++i) units[i] = static_cast<Unit>(ascii[i]);
        units[i] = 0;
    }
    Unit units[64];
};

template <typename Unit>
void Check(const uint8_t* data, size_t size, unsigned pick) {
    const Line<Unit> line(kLines[pick % kLineCount]);
    const Line<Unit> nextLine(kLines[(pick + 1) % kLineCount]);
    size_t length = size / sizeof(Unit);
    if (length > kTitleBufferSize - 1) length = kTitleBufferSize - 1;
    std::unique_ptr<Unit[]> buffer(new Unit[kTitleBufferSize]);
    std::memcpy(buffer.get(), data, length * sizeof(Unit));
    // Titles are C strings: a NUL ends them.
    for (size_t i = 0; i < length; ++i)
        if (buffer[i] == 0) length = i;
    buffer[length] = 0;
    const std::unique_ptr<Unit[]> original(new Unit[length + 1]);
    std::memcpy(original.get(), buffer.get(), (length + 1) * sizeof(Unit));
    const long ownClock = FindClockMarker(buffer.get(), length);

    // Whether the title with the marker and the clock part still reads back whole.
    const auto fits = [](size_t tilde, const Unit* clockLine) {
        return tilde + 1 + 3 + Length(clockLine) + 2 < kTitleBufferSize - 1;
    };
    if (!MarkTitle(buffer.get(), length, line.units)) {
        if (ownClock < 0 && length <= kOwnTitleMax && fits(length + 4, line.units)) std::abort();  // not marked
        if (ownClock >= 0 && fits(static_cast<size_t>(ownClock), line.units)) std::abort();
        return;
    }
    const size_t markedLength = Length(buffer.get());
    if (markedLength >= kTitleBufferSize) std::abort();
    const long tilde = FindClockMarker(buffer.get(), markedLength);
    if (tilde != (ownClock >= 0 ? ownClock : static_cast<long>(length) + 4)) std::abort();
    if (FindTitleMarker(buffer.get(), markedLength) != tilde) std::abort();
    // A second tick rewrites only the clock part.
    if (MarkTitle(buffer.get(), markedLength, nextLine.units)) {
        if (Length(buffer.get()) != static_cast<size_t>(tilde) + 1 + 3 + Length(nextLine.units) + 2) std::abort();
    } else if (fits(static_cast<size_t>(tilde), nextLine.units)) {
        std::abort();
    }
    if (!UnmarkTitle(buffer.get(), Length(buffer.get()))) std::abort();
    const size_t own = ownClock >= 0 ? static_cast<size_t>(ownClock) - 4 : length;
    if (Length(buffer.get()) != own || std::memcmp(buffer.get(), original.get(), own * sizeof(Unit)) != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned pick = data[0];
    ++data;
    --size;
    if (pick & 0x80)
        Check<char16_t>(data, size, pick);
    else
        Check<char>(data, size, pick);
    return 0;
}
