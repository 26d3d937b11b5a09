#include "app/clock_texts.h"
#include "app/settings.h"
#include "app/tray_menu.h"
#include "titlebar/caption_layout.h"
#include "titlebar/clock_line.h"
#include "titlebar/hung_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(ClockLine, FourForms) {
    const struct {
        bool dateOff, ramOff;
        const char* line;
    } cases[] = {
        {false, false, "Wed . Jan . 05 - 03:07:45 - MB Free: 2000"},
        {true, false, "03:07:45 - MB Free: 2000"},
        {false, true, "Wed . Jan . 05 - 03:07:45"},
        {true, true, "03:07:45"},
    };
    for (const auto& c : cases) {
        char buffer[64];
        char* end = ComposeClockLine(buffer, "Wed . Jan . 05", "03:07:45", "MB Free: 2000", c.dateOff, c.ramOff);
        EXPECT_EQ(std::string(buffer, end), c.line);
    }
}

TEST(ClockLine, AppendUsesTextsAndSwitches) {
    SetClockTexts({"Sun . Dec . 13", nullptr, 2048000000ull, 0, 30, 0});
    ClockSettings.Dswitch = -1;
    ClockSettings.Rswitch = 7;  // any non-zero value counts as set
    char buffer[64] = "ab";
    char* end = AppendClockLine(buffer + 2);
    EXPECT_EQ(std::string(buffer, end), "ab12:30:00");
    ClockSettings.Dswitch = 0;
    ClockSettings.Rswitch = 0;
    end = AppendClockLine(buffer);
    EXPECT_EQ(std::string(buffer, end), "Sun . Dec . 13 - 12:30:00 - MB Free: 2000");
    EXPECT_LE(static_cast<size_t>(end - buffer), kClockLineMax);
}

// The longest line real values make fits kClockLineMax, and a line from
// texts as long as their buffers allow fits the composing buffer (the
// sanitizer catches a write past it).
TEST(ClockLine, LongestTextsFitTheirBuffers) {
    SetClockTexts({"Mittw. . Sept. . 30", nullptr, (uint64_t{1} << 31) * 1024000u, 13, 5, 9});
    ASSERT_STREQ(ClockTexts.RamText, "MB Free: -2147483648");
    ClockSettings.Dswitch = 0;
    ClockSettings.Rswitch = 0;
    char line[kClockLineBufferSize];
    char* end = AppendClockLine(line);
    EXPECT_EQ(static_cast<size_t>(end - line), kClockLineMax);

    const std::string full(kClockTextSize - 1, 'W');
    for (char* text : {ClockTexts.DateText, ClockTexts.TimeText, ClockTexts.RamText})
        std::memcpy(text, full.c_str(), kClockTextSize);
    end = AppendClockLine(line);
    *end = '\0';
    EXPECT_EQ(std::strlen(line), 3 * full.size() + 6);
}

TEST(CaptionPlacement, RightEdgeFromButtonWidth) {
    const int32_t r = 800;
    EXPECT_EQ(PlaceCaptionText({r, 22, 18, 4}, 100, 13, false).right, r - 72);
    EXPECT_EQ(PlaceCaptionText({r, 23, 18, 4}, 100, 13, false).right, r - 71);
    EXPECT_EQ(PlaceCaptionText({r, 18, 18, 4}, 100, 13, false).right, r - 60);
    // Narrow windows wrap below zero like the platform's integers.
    EXPECT_EQ(PlaceCaptionText({10, 22, 18, 4}, 100, 13, false).right, -62);
}

TEST(CaptionPlacement, TopCentresInTheCaption) {
    EXPECT_EQ(PlaceCaptionText({800, 22, 18, 4}, 100, 13, false).top, 6);
    EXPECT_EQ(PlaceCaptionText({800, 22, 18, 4}, 100, 14, false).top, 5);
    EXPECT_EQ(PlaceCaptionText({800, 22, 18, 4}, 100, 19, false).top, 3);
}

TEST(CaptionPlacement, TallTextLandsFarAway) {
    const CaptionPlacement p = PlaceCaptionText({800, 22, 18, 4}, 100, 20, false);
    // (19 - 20) as unsigned, halved: 2^31 - 1, plus 3 wraps to about -2^31.
    EXPECT_EQ(static_cast<uint32_t>(p.top), 0x7fffffffu + 3u);
    EXPECT_LT(p.top, -2000000000);
}

TEST(CaptionPlacement, SampleRowOrColumn) {
    const CaptionPlacement classic = PlaceCaptionText({800, 22, 18, 4}, 150, 13, true);
    EXPECT_TRUE(classic.sampleRow);
    EXPECT_EQ(classic.sampleX, 800 - 72 - 150);
    EXPECT_EQ(classic.sampleY, 6 + 12);
    for (uint32_t b : {22u, 23u}) {
        const CaptionPlacement standard = PlaceCaptionText({800, b, 18, 4}, 150, 13, false);
        EXPECT_FALSE(standard.sampleRow);
        EXPECT_EQ(standard.sampleX, standard.right + 10) << b;
        EXPECT_EQ(standard.sampleY, standard.top);
    }
}

// The line must start right of the caption's own text start (frame and icon).
TEST(CaptionPlacement, FitsOnlyRightOfTheCaptionText) {
    const struct {
        int32_t clientRight, textWidth, textLeft;
        bool fits;
    } cases[] = {
        {800, 210, 22, true},
        {253, 210, 22, false},  // a window 261 pixels wide: over the icon and the frame
        {104, 40, 22, false},   // 112 pixels wide: the overlay would start left of the window
        {300, 210, 22, true},   // starts at 300 - 60 - 210 = 30
    };
    for (const auto& c : cases) {
        CaptionMetrics m{c.clientRight, 18, 18, 4};
        m.textLeft = c.textLeft;
        const CaptionPlacement p = PlaceCaptionText(m, c.textWidth, 13, false);
        EXPECT_EQ(p.fits, p.right - c.textWidth >= c.textLeft) << c.clientRight;
        EXPECT_EQ(p.fits, c.fits) << c.clientRight;
    }
    // Exactly at the text start fits; one pixel further left does not.
    CaptionMetrics m{300, 18, 18, 4};
    m.textLeft = 40;
    EXPECT_TRUE(PlaceCaptionText(m, 200, 13, false).fits);   // 300 - 60 - 200 = 40
    EXPECT_FALSE(PlaceCaptionText(m, 201, 13, true).fits);
    // Without a known text start every placement fits, as before.
    EXPECT_TRUE(PlaceCaptionText({10, 22, 18, 4}, 100, 13, false).fits);
}

TEST(TrayMenuRows, TwentyEightRowsInOrder) {
    const uint32_t ids[] = {1006, 0, 1005, 1004, 0, 1014, 1015, 0, 1017, 1018, 0, 1009, 1008, 0,
                            1007, 1001, 0, 1013, 1019, 0, 1011, 1012, 0, 1002, 0, 1010, 0, 1003};
    ASSERT_EQ(sizeof ids / sizeof ids[0], kTrayMenuRowCount);
    for (size_t i = 0; i < kTrayMenuRowCount; ++i) {
        EXPECT_EQ(kTrayMenuRows[i].id, ids[i]) << i;
        EXPECT_EQ(kTrayMenuRows[i].text == nullptr, ids[i] == 0) << i;
    }
    EXPECT_STREQ(kTrayMenuRows[0].text, "About Caldrin Veda");
    EXPECT_STREQ(kTrayMenuRows[18].text, "Windows Aero Glass mode on if checked");
    EXPECT_STREQ(kTrayMenuRows[27].text, "Exit Caldrin Veda");
}

// A program whose title write ran out of time is tried again only after a
// rest; other windows, and one that answered, are written at once.
TEST(HungWindowRest, TriesAHungWindowOnceInAWhile) {
    const uintptr_t hung = 0x1234, other = 0x5678;
    const uint32_t start = 0xfffffe00u;  // the tick count wraps during the rest
    HungWindowRest rest;
    EXPECT_TRUE(rest.MayWrite(hung, start));
    rest.Written(hung, start, true);
    const struct {
        uintptr_t window;
        uint32_t after;
        bool may;
    } cases[] = {
        {hung, 0, false}, {hung, 100, false}, {hung, kHungWindowRestMs - 1, false},
        {hung, kHungWindowRestMs, true}, {other, 0, true}, {other, 100, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rest.MayWrite(c.window, start + c.after), c.may) << c.window << " +" << c.after;
    // Another window answering ends nothing; the hung one answering ends its rest.
    rest.Written(other, start + 10, false);
    EXPECT_FALSE(rest.MayWrite(hung, start + 20));
    rest.Written(hung, start + kHungWindowRestMs, false);
    EXPECT_TRUE(rest.MayWrite(hung, start + kHungWindowRestMs + 1));
    // A timeout at the next try starts a new rest.
    rest.Written(hung, start + 2 * kHungWindowRestMs, true);
    EXPECT_FALSE(rest.MayWrite(hung, start + 2 * kHungWindowRestMs + 500));
}

// A program that stays hung: the try after the rest runs out of time as
// well, and the next rest is counted from that try, not from the first one.
TEST(HungWindowRest, TimeOutsInARowEachStartARest) {
    const uintptr_t hung = 0x1234;
    const uint32_t start = 5000;
    HungWindowRest rest;
    rest.Written(hung, start, true);
    const uint32_t second = start + kHungWindowRestMs + 200;  // the try after the rest waited out its limit
    ASSERT_TRUE(rest.MayWrite(hung, second - 200));
    rest.Written(hung, second, true);
    for (uint32_t after : {uint32_t{0}, uint32_t{100}, kHungWindowRestMs - 1})
        EXPECT_FALSE(rest.MayWrite(hung, second + after)) << "+" << after;
    EXPECT_TRUE(rest.MayWrite(hung, second + kHungWindowRestMs));
}
