#include "app/clock_texts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

TEST(IntToDecimal, FormatsEdgeValues) {
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"}, {-5, "-5"}, {7, "7"}, {10, "10"}, {2000, "2000"},
        {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}, {-10, "-10"},
    };
    for (const auto& c : cases) {
        char out[12];
        std::memset(out, 'x', sizeof out);
        IntToDecimal(c.value, out);
        EXPECT_STREQ(out, c.text) << c.value;
    }
}

TEST(DecimalToInt, ReadsDigits) {
    EXPECT_EQ(DecimalToInt(""), 0);
    EXPECT_EQ(DecimalToInt("0"), 0);
    EXPECT_EQ(DecimalToInt("07"), 7);
    EXPECT_EQ(DecimalToInt("45"), 45);
    EXPECT_EQ(DecimalToInt("12"), 12);
    EXPECT_EQ(DecimalToInt("2147483647"), 2147483647);
}


TEST(ComposeTimeText, TwelveHourClock) {
    const struct {
        int h, m, s;
        const char* text;
    } cases[] = {
        {0, 30, 0, "12:30:00"}, {13, 5, 9, "01:05:09"}, {12, 0, 0, "12:00:00"},
        {11, 59, 59, "11:59:59"}, {23, 59, 59, "11:59:59"}, {1, 2, 3, "01:02:03"},
    };
    for (const auto& c : cases) {
        char out[kClockTextSize];
        ComposeTimeText(c.h, c.m, c.s, out);
        EXPECT_STREQ(out, c.text);
    }
}

TEST(CutDateText, KeepsAtMost14BytesOfWholeCharacters) {
    // The tables the program builds. Shift-JIS (932) as the platform lists its
    // lead bytes: 0x81-0x9F and 0xE0-0xFC start two-byte characters.
    const uint8_t sjisLeadBytes[12] = {0x81, 0x9f, 0xe0, 0xfc};
    const CharacterWidths sjis = AnsiCodePageWidths(false, sjisLeadBytes, sizeof sjisLeadBytes);
    // UTF-8, the code page Windows offers as an option, for which it lists none.
    const uint8_t noLeadBytes[12] = {};
    const CharacterWidths utf8 = AnsiCodePageWidths(true, noLeadBytes, sizeof noLeadBytes);
    const struct {
        const char* formatted;
        const CharacterWidths* widths;
        const char* kept;
    } cases[] = {
        {"Wed . Jan . 05", nullptr, "Wed . Jan . 05"},
        {"", nullptr, ""},
        // Longer than 14: the first 14 bytes, whatever they are.
        {"Mittw. . Sept. . 30", nullptr, "Mittw. . Sept."},
        {"\xcf\xf2 . \xec\xe0\xff\xff\xff\xff . 15", nullptr, "\xcf\xf2 . \xec\xe0\xff\xff\xff\xff . "},
        // 0xE0 in a single-byte code page is a letter like any other.
        {"abcdefghijklm\xe0\xe0", nullptr, "abcdefghijklm\xe0"},
        // A two-byte character across the 14th byte is left out whole.
        {"abcdefghijklm\x8c\x8e . 13", &sjis, "abcdefghijklm"},
        {"abcdefghijkl\x8c\x8e . 13", &sjis, "abcdefghijkl\x8c\x8e"},
        {"\x93\xfa . 12\x8c\x8e . 13", &sjis, "\x93\xfa . 12\x8c\x8e . 13"},
        // Trail bytes may look like lead bytes; only the position decides.
        {"\x93\x81\x93\x81\x93\x81\x93\x81\x93\x81\x93\x81\x93\x81\x93", &sjis,
         "\x93\x81\x93\x81\x93\x81\x93\x81\x93\x81\x93\x81\x93\x81"},
        // A lead byte that ends the text stands alone.
        {"abc\x8c", &sjis, "abc\x8c"},
        // Greek in UTF-8, "Κυρ . Δεκ . 13": the 14th byte is the first of "κ".
        {"\xce\x9a\xcf\x85\xcf\x81 . \xce\x94\xce\xb5\xce\xba . 13", &utf8,
         "\xce\x9a\xcf\x85\xcf\x81 . \xce\x94\xce\xb5"},
        {"ab . \xe5\x91\xa8\xe6\x97\xa5 . 13", &utf8, "ab . \xe5\x91\xa8\xe6\x97\xa5 . "},
        {"abcdefghijkl\xe6\x97\xa5", &utf8, "abcdefghijkl"},
        {"abcdefghij\xf0\x9f\x95\x90", &utf8, "abcdefghij\xf0\x9f\x95\x90"},
        {"abcdefghijk\xf0\x9f\x95\x90", &utf8, "abcdefghijk"},
        {"abc\xe6\x97", &utf8, "abc\xe6\x97"},
        // Chinese, "周日 . 十二月 . 13": "二" would take bytes 13 to 15.
        {"\xe5\x91\xa8\xe6\x97\xa5 . \xe5\x8d\x81\xe4\xba\x8c\xe6\x9c\x88 . 13", &utf8,
         "\xe5\x91\xa8\xe6\x97\xa5 . \xe5\x8d\x81"},
    };
    for (const auto& c : cases) {
        char out[kClockTextSize];
        std::memset(out, 'x', sizeof out);
        CutDateText(c.formatted, c.widths, out);
        EXPECT_STREQ(out, c.kept) << c.formatted;
    }
}

// How long a character is, by its first byte, in the tables the program
// builds from what the platform tells of its ANSI code page.
TEST(AnsiCodePageWidths, FromTheCodePagesFacts) {
    const uint8_t none[12] = {};
    const uint8_t sjis[12] = {0x81, 0x9f, 0xe0, 0xfc};
    const uint8_t gbk[12] = {0x81, 0xfe};
    const uint8_t endsAtZeroPair[12] = {0x81, 0x9f, 0, 0, 0xe0, 0xfc};
    const struct {
        const char* what;
        bool utf8;
        const uint8_t* leadBytes;
        uint8_t first;
        int width;  // 1 for a byte that starts no longer character
    } cases[] = {
        {"UTF-8 ASCII", true, none, 0x41, 1},
        {"UTF-8 trail byte", true, none, 0x80, 1},
        {"UTF-8 overlong lead", true, none, 0xc1, 1},
        {"UTF-8 two bytes", true, none, 0xc2, 2},
        {"UTF-8 two bytes, last lead", true, none, 0xdf, 2},
        {"UTF-8 three bytes (CJK)", true, none, 0xe0, 3},
        {"UTF-8 three bytes, last lead", true, none, 0xef, 3},
        {"UTF-8 four bytes", true, none, 0xf0, 4},
        {"UTF-8 four bytes, last lead", true, none, 0xf4, 4},
        {"UTF-8 past U+10FFFF", true, none, 0xf5, 1},
        {"UTF-8 0xFF", true, none, 0xff, 1},
        {"UTF-8 ignores listed lead bytes", true, gbk, 0x81, 1},
        {"single-byte code page", false, none, 0xe0, 1},
        {"Shift-JIS first range", false, sjis, 0x81, 2},
        {"Shift-JIS end of first range", false, sjis, 0x9f, 2},
        {"Shift-JIS between ranges", false, sjis, 0xa0, 1},
        {"Shift-JIS second range", false, sjis, 0xfc, 2},
        {"Shift-JIS past the ranges", false, sjis, 0xfd, 1},
        {"GBK", false, gbk, 0xfe, 2},
        {"ranges end at a zero pair", false, endsAtZeroPair, 0xe0, 1},
    };
    for (const auto& c : cases) {
        const CharacterWidths widths = AnsiCodePageWidths(c.utf8, c.leadBytes, 12);
        EXPECT_EQ(widths.bytes[c.first] > 1 ? widths.bytes[c.first] : 1, c.width) << c.what;
    }
}

TEST(ComposeRamText, UnitsOf1024000Bytes) {
    const struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {0, "MB Free: 0"},
        {1023999, "MB Free: 0"},
        {1024000, "MB Free: 1"},
        {2048000000ull, "MB Free: 2000"},
        {8ull << 30, "MB Free: 8388"},    // 8 GiB, past 32 bits of bytes
        {64ull << 30, "MB Free: 67108"},  // 64 GiB
    };
    for (const auto& c : cases) {
        char out[kClockTextSize];
        ComposeRamText(c.bytes, out);
        EXPECT_STREQ(out, c.text) << c.bytes;
    }
}

TEST(SetClockTexts, FillsAllThreeAndPublishesHourMinute) {
    SetClockTexts({"Thu . Feb . 29", nullptr, 4096000, 22, 45, 7});
    EXPECT_STREQ(ClockTexts.DateText, "Thu . Feb . 29");
    EXPECT_STREQ(ClockTexts.RamText, "MB Free: 4");
    EXPECT_STREQ(ClockTexts.TimeText, "10:45:07");
    const HourMinute now = ReadHourMinute();
    EXPECT_EQ(now.hour, 10);
    EXPECT_EQ(now.minute, 45);
}

// Readers on other threads must always see the hour and minute of one
// refresh. The writer flips between two times whose digits all differ, so
// any mix of the two shows up as a pair that was never written.
TEST(ReadHourMinute, NeverTornUnderConcurrentRefresh) {
    std::atomic<bool> stop{false};
    std::atomic<long> torn{0};
    std::atomic<long> reads{0};
    auto reader = [&] {
        while (!stop.load()) {
            const HourMinute hm = ReadHourMinute();
            const bool first = hm.hour == 9 && hm.minute == 59;
            const bool second = hm.hour == 10 && hm.minute == 0;
            if (!first && !second) ++torn;
            ++reads;
        }
    };
    SetTimeText("09:59:59");
    std::thread a(reader), b(reader);
    for (int i = 0; i < 200000; ++i) {
        SetClockTexts({"Mon . Jan . 01", nullptr, 0, 9, 59, 59});
        SetClockTexts({"Mon . Jan . 01", nullptr, 0, 10, 0, 0});
    }
    stop = true;
    a.join();
    b.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(reads.load(), 0);
}

TEST(SetTimeText, PublishesWhatTheTextShows) {
    SetTimeText("01:45:30");
    EXPECT_EQ(ReadHourMinute().hour, 1);
    EXPECT_EQ(ReadHourMinute().minute, 45);
    SetTimeText("");
    EXPECT_EQ(ReadHourMinute().hour, 0);
    EXPECT_EQ(ReadHourMinute().minute, 0);
}
