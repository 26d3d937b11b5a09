#include "title_marker.h"

#include <cstring>

long FindTitleMarker(const char* title, size_t length) noexcept {
    if (length < kTitleMarkerLength + 1) return -1;
    // The tilde may sit at index length - 2 at the latest.
    for (size_t start = 0; start + kTitleMarkerLength < length; ++start) {
        if (std::memcmp(title + start, kTitleMarker, kTitleMarkerLength) == 0)
            return static_cast<long>(start + kTitleMarkerLength - 1);
    }
    return -1;
}

namespace {
bool MayHaveBeenCut(size_t length) noexcept { return length >= kTitleBufferSize - 1; }
}  // namespace

bool MarkTitle(char* buffer, size_t length, const char* clockLine) noexcept {
    if (MayHaveBeenCut(length)) return false;
    const size_t lineLength = std::strlen(clockLine);
    const long tilde = FindTitleMarker(buffer, length);
    size_t clockPart;
    if (tilde >= 0) {
        clockPart = static_cast<size_t>(tilde) + 1;
    } else {
        if (length > kOwnTitleMax) return false;
        clockPart = length + kTitleMarkerLength;
    }
    if (clockPart + 3 + lineLength + 2 + 1 > kTitleBufferSize) return false;
    if (tilde < 0) std::memcpy(buffer + length, kTitleMarker, kTitleMarkerLength);
    char* out = buffer + clockPart;
    std::memcpy(out, "   ", 3);
    std::memcpy(out + 3, clockLine, lineLength);
    std::memcpy(out + 3 + lineLength, "  ", 3);
    return true;
}

bool UnmarkTitle(char* buffer, size_t length) noexcept {
    if (MayHaveBeenCut(length)) return false;
    const long tilde = FindTitleMarker(buffer, length);
    if (tilde < 0) return false;
    buffer[tilde - 4] = '\0';
    return true;
}
