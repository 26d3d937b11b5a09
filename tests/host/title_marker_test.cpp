#include "titlebar/title_marker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/clock_texts.h"

namespace {

const char kLine[] = "Sun . Dec . 13 - 01:05:09 - MB Free: 2000";
const char kNextLine[] = "Sun . Dec . 13 - 01:05:10 - MB Free: 1999";

// The rules run on ANSI titles and on UTF-16 titles alike.
template <typename Unit>
using Text = std::basic_string<Unit>;

template <typename Unit>
Text<Unit> Widen(const std::string& ascii) {
    return Text<Unit>(ascii.begin(), ascii.end());
}

template <typename Unit>
struct Result {
    bool write;
    Text<Unit> title;
};

template <typename Unit>
Result<Unit> Apply(const Text<Unit>& title, bool clockOn, const Text<Unit>& line = Widen<Unit>(kLine)) {
    Unit buffer[kTitleBufferSize + 16];
    for (Unit& unit : buffer) unit = static_cast<Unit>('#');
    const size_t length = title.size() < kTitleBufferSize ? title.size() : kTitleBufferSize - 1;
    title.copy(buffer, length);
    buffer[length] = 0;
    const bool write = clockOn ? MarkTitle(buffer, length, line.c_str()) : UnmarkTitle(buffer, length);
    for (size_t i = kTitleBufferSize; i < sizeof buffer / sizeof *buffer; ++i)
        EXPECT_EQ(buffer[i], static_cast<Unit>('#')) << "overrun at " << i;
    return {write, write ? Text<Unit>(buffer) : title};
}

std::string Marked(const std::string& own, const char* line = kLine) {
    return own + "    ~   " + line + "  ";
}

// Clock on for two ticks, then off: each tick shows its clock behind one
// marker, and the title comes back exactly.
template <typename Unit>
void RoundTrip(const Text<Unit>& title, const Text<Unit>& line, const Text<Unit>& marked, const Text<Unit>& own,
               const char* what) {
    const Result<Unit> first = Apply(title, true, line);
    ASSERT_TRUE(first.write) << what;
    EXPECT_TRUE(first.title == marked) << what << ": first tick";
    const Result<Unit> second = Apply(first.title, true, Widen<Unit>(kNextLine));
    ASSERT_TRUE(second.write) << what;
    EXPECT_TRUE(second.title == own + Widen<Unit>(std::string("    ~   ") + kNextLine + "  ")) << what << ": second tick";
    const Result<Unit> off = Apply(second.title, false);
    EXPECT_TRUE(off.write) << what;
    EXPECT_TRUE(off.title == own) << what << ": switched off";
    EXPECT_FALSE(Apply(off.title, false).write) << what << ": nothing more to take out";
}

template <typename Unit>
class TitleMarker : public ::testing::Test {};
using Units = ::testing::Types<char, char16_t>;
TYPED_TEST_SUITE(TitleMarker, Units);

}  // namespace

TYPED_TEST(TitleMarker, OnTickTickOff) {
    using Unit = TypeParam;
    const std::string shortPath = "C:\\PROGRA~1\\Tool";
    const struct {
        const char* what;
        std::string title;
        std::string marked;  // after the first tick
        std::string own;     // what the switch-off gives back
        const char* line;
    } cases[] = {
        {"unmarked title gets the marker", "Notepad", Marked("Notepad"), "Notepad", kLine},
        {"empty title", "", Marked(""), "", kLine},
        {"marked title: only the clock part changes", Marked("Notepad", "12:00:00"), Marked("Notepad"), "Notepad", kLine},
        {"own tilde is not a marker", shortPath, Marked(shortPath), shortPath, kLine},
        {"tilde as last character", "abc~", Marked("abc~"), "abc~", kLine},
        {"title ending in a marker of its own", "abc    ~", Marked("abc    ~"), "abc    ~", kLine},
        {"only a marker", "    ~", Marked("    ~"), "    ~", kLine},
        {"own marker inside the title", "a    ~b", Marked("a    ~b"), "a    ~b", kLine},
        {"two own markers", "a    ~b    ~c", Marked("a    ~b    ~c"), "a    ~b    ~c", kLine},
        {"own marker and spaces that hold no clock", "x    ~   y  ", Marked("x    ~   y  "), "x    ~   y  ", kLine},
        {"own marker before a time without the spaces", "Log    ~   01:05:09", Marked("Log    ~   01:05:09"),
         "Log    ~   01:05:09", kLine},
        {"marked title over an own marker", Marked("abc    ~"), Marked("abc    ~"), "abc    ~", kLine},
        {"clock line shrinks", Marked("x"), Marked("x", "01:05:09"), "x", "01:05:09"},
        {"time alone", "Editor", Marked("Editor", "01:05:09"), "Editor", "01:05:09"},
        {"free memory past 2^31 units", "T", Marked("T", "01:05:09 - MB Free: -2147483648"), "T",
         "01:05:09 - MB Free: -2147483648"},
        {"date of the locale's own length", "T", Marked("T", "Wednesday . September . 30 - 12:00:00 - MB Free: 4294967295"), "T",
         "Wednesday . September . 30 - 12:00:00 - MB Free: 4294967295"},
    };
    for (const auto& c : cases)
        RoundTrip(Widen<Unit>(c.title), Widen<Unit>(c.line), Widen<Unit>(c.marked), Widen<Unit>(c.own), c.what);
}

TYPED_TEST(TitleMarker, KnowsEveryLineTheClockComposes) {
    using Unit = TypeParam;
    const uint64_t kUnit = 1024000;
    for (uint64_t memory : {uint64_t{0}, 2000 * kUnit, (uint64_t{1} << 31) * kUnit, ~uint64_t{0}}) {
        for (int hour24 : {0, 12, 23}) {
            char ram[kClockTextSize];
            char time[kClockTextSize];
            ComposeRamText(memory, ram);
            ComposeTimeText(hour24, 59, 7, time);
            for (int shown = 0; shown < 4; ++shown) {
                char line[3 * kClockTextSize + 8];
                *ComposeClockLine(line, "Wed . Sep . 30", time, ram, (shown & 1) != 0, (shown & 2) != 0) = '\0';
                RoundTrip(Widen<Unit>("Notepad"), Widen<Unit>(line), Widen<Unit>(Marked("Notepad", line)),
                          Widen<Unit>("Notepad"), line);
            }
        }
    }
}

TYPED_TEST(TitleMarker, SwitchedOff) {
    using Unit = TypeParam;
    const std::string shortPath = "C:\\PROGRA~1\\Tool";
    const struct {
        const char* what;
        std::string title;
        bool write;
        std::string expected;
    } cases[] = {
        {"off gives the title back", Marked("Notepad"), true, "Notepad"},
        {"no marker: nothing written", "Notepad", false, "Notepad"},
        {"own tilde is not a marker", shortPath, false, shortPath},
        {"own tilde kept when marked", Marked(shortPath), true, shortPath},
        {"tilde among the first four", "~abc", false, "~abc"},
        {"own marker is not the clock's", "a    ~b", false, "a    ~b"},
        {"own marker and spaces that hold no clock", "x    ~   y  ", false, "x    ~   y  "},
        {"own markers kept when marked", Marked("a    ~b    ~c"), true, "a    ~b    ~c"},
        {"clock part with a date too long to be ours", "x    ~   " + std::string(kClockTextSize, 'D') + " - 12:00:00  ",
         false, "x    ~   " + std::string(kClockTextSize, 'D') + " - 12:00:00  "},
        {"clock part without the separator after the date", "x    ~   Sun . Dec . 13 12:00:00  ", false,
         "x    ~   Sun . Dec . 13 12:00:00  "},
    };
    for (const auto& c : cases) {
        const Result<Unit> r = Apply(Widen<Unit>(c.title), false);
        EXPECT_EQ(r.write, c.write) << c.what;
        EXPECT_TRUE(r.title == Widen<Unit>(c.expected)) << c.what;
    }
}

TYPED_TEST(TitleMarker, NothingWrittenForALineThatIsNoClock) {
    using Unit = TypeParam;
    // The next tick would not know such a marker as the clock's, and the title would grow.
    for (const char* line : {"", "free text", "01:05:09    ~", "x    ~   01:05:09"})
        EXPECT_FALSE(Apply(Widen<Unit>("Notepad"), true, Widen<Unit>(line)).write) << line;
}

TYPED_TEST(TitleMarker, LongTitlesComeBackWhole) {
    using Unit = TypeParam;
    for (size_t length : {size_t{94}, size_t{95}, size_t{99}, size_t{100}, size_t{149}, size_t{300}, size_t{900}, kOwnTitleMax}) {
        std::string own(length, 'L');
        own[length / 2] = '~';  // a tilde of its own, in the middle
        RoundTrip(Widen<Unit>(own), Widen<Unit>(kLine), Widen<Unit>(Marked(own)), Widen<Unit>(own), "long title");
    }
}

TYPED_TEST(TitleMarker, TooLongForTheBufferIsLeftAlone) {
    using Unit = TypeParam;
    const Text<Unit> tooLong(kOwnTitleMax + 1, static_cast<Unit>('T'));
    EXPECT_FALSE(Apply(tooLong, true).write);
    EXPECT_FALSE(Apply(tooLong, false).write);
    // Nor is an unmarked title that a long clock line would take to the
    // buffer's last unit: the own-title limit is counted for the longest line.
    const std::string longLine = "Wed . Sep . 30 - 12:00:00 - MB Free: -2147483648";
    const Text<Unit> fillsTheBuffer(kTitleBufferSize - 1 - 5 - 3 - longLine.size() - 2, static_cast<Unit>('T'));
    EXPECT_FALSE(Apply(fillsTheBuffer, true, Widen<Unit>(longLine)).write);
    RoundTrip(fillsTheBuffer.substr(1), Widen<Unit>(longLine),
              fillsTheBuffer.substr(1) + Widen<Unit>("    ~   " + longLine + "  "), fillsTheBuffer.substr(1),
              "one unit shorter");
    // A read that fills the buffer may be cut: never written, even if marked.
    std::string full = Marked("own");
    full.append(kTitleBufferSize - 1 - full.size(), ' ');
    EXPECT_FALSE(Apply(Widen<Unit>(full), true).write);
    EXPECT_FALSE(Apply(Widen<Unit>(full), false).write);
}

// A title that already carries a short clock part (the time alone) is past
// the own-title limit's reach: only the fill rule keeps a longer clock line
// from taking the buffer's last unit (read back, the title would look cut,
// and the clock could never be taken out again) or from running past it.
TYPED_TEST(TitleMarker, ALongerLineNeverFillsTheBuffer) {
    using Unit = TypeParam;
    const std::string longLine = "Wed . Sep . 30 - 12:00:00 - MB Free: -2147483648";
    // The own title's length at which the title marked with longLine fills
    // every unit of the buffer but its terminator's.
    const size_t fills = kTitleBufferSize - 1 - 5 - 3 - longLine.size() - 2;
    const struct {
        const char* what;
        size_t own;
        bool write;
    } cases[] = {
        {"one unit to spare", fills - 1, true},
        {"fills the buffer", fills, false},
        {"would run past the buffer", fills + 7, false},
    };
    for (const auto& c : cases) {
        const std::string own(c.own, 'T');
        const Text<Unit> marked = Widen<Unit>(Marked(own, "01:05:09"));
        ASSERT_LT(marked.size(), kTitleBufferSize - 1) << c.what << ": the title itself is read whole";
        const Result<Unit> r = Apply(marked, true, Widen<Unit>(longLine));
        EXPECT_EQ(r.write, c.write) << c.what;
        EXPECT_TRUE(r.title == (c.write ? Widen<Unit>(Marked(own, longLine.c_str())) : marked)) << c.what;
    }
}

TEST(TitleMarkerUtf16, TitlesOutsideAnyCodePageComeBack) {
    const Text<char16_t> line = Widen<char16_t>(kLine);
    const Text<char16_t> tail = u"    ~   " + line + u"  ";
    for (const Text<char16_t>& own : {Text<char16_t>(u"Отчёт — 報告書 ✓"), Text<char16_t>(u"Смета    ~"),
                                      Text<char16_t>(u"\U0001F600 note    ~\U0001F600")}) {
        RoundTrip(own, line, own + tail, own, "unicode title");
    }
    // A marker is whole 16-bit spaces and a tilde, never a unit that merely ends in 0x20 or 0x7E.
    const Text<char16_t> lookalike = u"a\u2020\u2020\u2020\u2020\u017E" + tail.substr(5);
    EXPECT_FALSE(Apply(lookalike, false).write);
}

TEST(FindTitleMarker, LastWholeMarker) {
    EXPECT_EQ(FindTitleMarker("a    ~b    ~c", 13), 11);
    EXPECT_EQ(FindTitleMarker("a    ~b    ~", 12), 5);  // the last unit is never the tilde
    EXPECT_EQ(FindTitleMarker("   ~x", 5), -1);
    EXPECT_EQ(FindTitleMarker("    ~", 5), -1);
    EXPECT_EQ(FindTitleMarker("    ~x", 6), 4);
    EXPECT_EQ(FindTitleMarker("    ~x", 5), -1);  // only what was read counts
    EXPECT_EQ(FindTitleMarker(u"\u0420    ~x", 7), 5);
}

TEST(FindClockMarker, OnlyWhenAClockFollows) {
    const std::string marked = Marked("a    ~b");
    EXPECT_EQ(FindClockMarker(marked.c_str(), marked.size()), 11);
    EXPECT_EQ(FindClockMarker("a    ~b", 7), -1);
    // Cut short in the middle of the clock: not the clock's any more.
    EXPECT_EQ(FindClockMarker(marked.c_str(), marked.size() - 1), -1);
}
