// For any title without a marker of its own: clock on then off gives the
// title back whenever it fits, no marker is ever doubled, and nothing is
// written outside the buffer (AddressSanitizer guards the exact buffer).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "titlebar/title_marker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* lines[] = {"Sun . Dec . 13 - 01:05:09 - MB Free: 2000", "01:05:09",
                           "Wednesday . Se - 12:00:00 - MB Free: 4294967295"};
    const char* line = lines[data[0] % 3];
    ++data;
    --size;
    size_t length = size < kTitleBufferSize - 1 ? size : kTitleBufferSize - 1;
    std::unique_ptr<char[]> buffer(new char[kTitleBufferSize]);
    std::memcpy(buffer.get(), data, length);
    // Titles are C strings: a NUL ends them.
    length = strnlen(buffer.get(), length);
    buffer[length] = '\0';
    const bool ownMarker = std::strstr(buffer.get(), kTitleMarker) != nullptr;
    const std::unique_ptr<char[]> original(new char[length + 1]);
    std::memcpy(original.get(), buffer.get(), length + 1);

    if (!MarkTitle(buffer.get(), length, line)) {
        if (!ownMarker && length <= kOwnTitleMax) std::abort();  // it fit but was not marked
        return 0;
    }
    const size_t markedLength = std::strlen(buffer.get());
    if (markedLength >= kTitleBufferSize) std::abort();
    if (!ownMarker) {
        const char* first = std::strstr(buffer.get(), kTitleMarker);
        if (first == nullptr || std::strstr(first + 1, kTitleMarker) != nullptr) std::abort();
    }
    if (ownMarker) return 0;
    // A second tick must not grow the title.
    if (!MarkTitle(buffer.get(), markedLength, line) || std::strlen(buffer.get()) != markedLength) std::abort();
    if (!UnmarkTitle(buffer.get(), markedLength)) std::abort();
    if (std::strcmp(buffer.get(), original.get()) != 0) std::abort();
    return 0;
}
