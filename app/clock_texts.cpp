/*
 * Formats the date, free-memory and time texts into the shared ClockTexts record, and publishes
 * the time's hour and minute for other threads. SetClockTexts runs the three formatters in turn
 * and then publishes, while SetTimeText replaces only the time and publishes it too.
 * ReadHourMinute turns the published word back into numbers, so readers off the user-interface
 * thread never touch the buffers. The decimal and code-page helpers hold no state.
 */
#include "clock_texts.h"

#include <atomic>
#include <cstring>

ClockTextsRecord ClockTexts = {};

namespace {

// The hour and minute characters of TimeText, packed into one word so that a
// reader on another thread always gets both from the same refresh.
std::atomic<uint32_t> publishedHourMinute{0};

// Takes characters 0, 1, 3 and 4, skipping the colon: "09:41:07" packs '0', '9', '4', '1' from low
// byte to high. A text shorter than five bytes publishes 0.
void PublishHourMinute(const char* timeText) noexcept {
    uint32_t packed = 0;
    const size_t length = std::strlen(timeText);
    if (length >= 5) {
        packed = static_cast<uint32_t>(static_cast<unsigned char>(timeText[0])) |
                 static_cast<uint32_t>(static_cast<unsigned char>(timeText[1])) << 8 |
                 static_cast<uint32_t>(static_cast<unsigned char>(timeText[3])) << 16 |
                 static_cast<uint32_t>(static_cast<unsigned char>(timeText[4])) << 24;
    }
    // One store of the whole word, so a reader sees either the old pair or the new one, never a
    // mix of the two.
    publishedHourMinute.store(packed, std::memory_order_release);
}

void TwoDigits(int value, char* out) noexcept {
    // The % 10 keeps the tens place a digit for values of 100 and more; only the last two digits
    // show.
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

void IntToDecimal(int32_t value, char* out) noexcept {
    if (value == 0) {
        out[0] = '0';
        out[1] = '\0';
        return;
    }
    uint32_t magnitude = static_cast<uint32_t>(value);
    if (value < 0) {
        *out++ = '-';
        // The negation is done on the unsigned magnitude, so -2147483648 gives 2147483648 without
        // signed overflow.
        magnitude = 0u - magnitude;
    }
    char* end = out;
    while (magnitude > 0) {
        *end++ = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    *end = '\0';
    // Digits came out least significant first, and the span after any sign is reversed in place:
    // -305 is written "-503" and turned into "-305".
    for (char *low = out, *high = end - 1; low < high; ++low, --high) {
        const char swap = *low;
        *low = *high;
        *high = swap;
    }
}

int32_t DecimalToInt(const char* text) noexcept {
    uint32_t value = 0;  // unsigned so that overlong input wraps instead of overflowing
    for (; *text != '\0'; ++text) value = value * 10 + static_cast<uint32_t>(*text - '0');
    return static_cast<int32_t>(value);
}

CharacterWidths AnsiCodePageWidths(bool utf8, const uint8_t* leadByteRanges, size_t count) noexcept {
    CharacterWidths widths{};
    if (utf8) {
        // 0xC0, 0xC1 and 0xF5 and above start no sequence that UTF-8 allows.
        for (int b = 0xc2; b <= 0xdf; ++b) widths.bytes[b] = 2;
        for (int b = 0xe0; b <= 0xef; ++b) widths.bytes[b] = 3;
        for (int b = 0xf0; b <= 0xf4; ++b) widths.bytes[b] = 4;
        return widths;
    }
    // Pairs are read until a zero first byte or until fewer than two bytes remain; each pair marks
    // its first through last byte, inclusive, as a two-byte lead.
    for (size_t i = 0; i + 1 < count && leadByteRanges[i] != 0; i += 2)
        for (int b = leadByteRanges[i]; b <= leadByteRanges[i + 1]; ++b) widths.bytes[b] = 2;
    return widths;
}

void CutDateText(const char* formatted, const CharacterWidths* widths, char* out) noexcept {
    size_t length = 0;
    while (formatted[length] != '\0') {
        const unsigned char first = static_cast<unsigned char>(formatted[length]);
        size_t width = widths != nullptr && widths->bytes[first] > 1 ? widths->bytes[first] : 1;
        // A sequence that the text ends inside is kept byte by byte.
        for (size_t i = 1; i < width; ++i)
            if (formatted[length + i] == '\0') width = 1;
        // With 13 bytes taken and a two-byte character next, 15 > 14, so the text ends at 13
        // bytes.
        if (length + width > kDateTextMax) break;
        length += width;
    }
    std::memcpy(out, formatted, length);
    out[length] = '\0';
}

void ComposeRamText(uint64_t availablePhysical, char* out) noexcept {
    static const char kPrefix[] = "MB Free: ";
    std::memcpy(out, kPrefix, sizeof kPrefix - 1);
    // Integer division: 2,048,000,000 free bytes give 2000.
    const uint32_t units = static_cast<uint32_t>(availablePhysical / 1024000u);
    IntToDecimal(static_cast<int32_t>(units), out + sizeof kPrefix - 1);
}

void ComposeTimeText(int hour24, int minute, int second, char* out) noexcept {
    int hour12 = hour24 % 12;
    // Hour 0 and hour 12 both show as 12; hour 13 shows as 1.
    if (hour12 == 0) hour12 = 12;
    TwoDigits(hour12, out);
    out[2] = ':';
    TwoDigits(minute, out + 3);
    out[5] = ':';
    TwoDigits(second, out + 6);
    out[8] = '\0';
}

void SetClockTexts(const ClockInputs& inputs) noexcept {
    CutDateText(inputs.formattedDate, inputs.widths, ClockTexts.DateText);
    ComposeRamText(inputs.availablePhysical, ClockTexts.RamText);
    ComposeTimeText(inputs.hour24, inputs.minute, inputs.second, ClockTexts.TimeText);
    PublishHourMinute(ClockTexts.TimeText);
}

void SetTimeText(const char* text) noexcept {
    // Cut to kClockTextSize - 1 bytes so that the terminator always fits.
    const size_t length = std::strlen(text) < kClockTextSize - 1 ? std::strlen(text) : kClockTextSize - 1;
    std::memcpy(ClockTexts.TimeText, text, length);
    ClockTexts.TimeText[length] = '\0';
    PublishHourMinute(ClockTexts.TimeText);
}

HourMinute ReadHourMinute() noexcept {
    const uint32_t packed = publishedHourMinute.load(std::memory_order_acquire);
    // Before any refresh, and after a text too short to pack, the word is 0, and both give 0 and
    // 0.
    if (packed == 0) return {0, 0};
    const char hour[3] = {static_cast<char>(packed & 0xff), static_cast<char>(packed >> 8 & 0xff), '\0'};
    const char minute[3] = {static_cast<char>(packed >> 16 & 0xff), static_cast<char>(packed >> 24), '\0'};
    return {DecimalToInt(hour), DecimalToInt(minute)};
}
