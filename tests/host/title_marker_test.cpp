#include "titlebar/title_marker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char kLine[] = "Sun . Dec . 13 - 01:05:09 - MB Free: 2000";

struct Result {
    bool write;
    std::string title;
};

Result Apply(const std::string& title, bool clockOn, const char* line = kLine) {
    char buffer[kTitleBufferSize + 16];
    std::memset(buffer, '#', sizeof buffer);
    const size_t length = title.size() < kTitleBufferSize ? title.size() : kTitleBufferSize - 1;
    std::memcpy(buffer, title.data(), length);
    buffer[length] = '\0';
    const bool write = clockOn ? MarkTitle(buffer, length, line) : UnmarkTitle(buffer, length);
    for (size_t i = kTitleBufferSize; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << "overrun at " << i;
    return {write, write ? std::string(buffer) : title};
}

std::string Marked(const std::string& own, const char* line = kLine) {
    return own + "    ~   " + line + "  ";
}

}  // namespace

TEST(TitleMarker, Cases) {
    const std::string shortPath = "C:\\PROGRA~1\\Tool";
    const struct {
        const char* what;
        std::string title;
        bool clockOn;
        bool write;
        std::string expected;
        const char* line;
    } cases[] = {
        {"unmarked title gets the marker", "Notepad", true, true, Marked("Notepad"), nullptr},
        {"empty title", "", true, true, Marked(""), nullptr},
        {"marked title: only the clock part changes", Marked("Notepad", "12:00:00"), true, true, Marked("Notepad"), nullptr},
        {"off gives the title back", Marked("Notepad"), false, true, "Notepad", nullptr},
        {"off, no marker: nothing written", "Notepad", false, false, "Notepad", nullptr},
        {"own tilde is not a marker (on)", shortPath, true, true, Marked(shortPath), nullptr},
        {"own tilde is not a marker (off)", shortPath, false, false, shortPath, nullptr},
        {"own tilde kept when marked", Marked(shortPath), false, true, shortPath, nullptr},
        {"tilde as last character", "abc~", true, true, Marked("abc~"), nullptr},
        {"tilde among the first four", "~abc", false, false, "~abc", nullptr},
        {"spaces and tilde at the very end are not a marker", "abc    ~", true, true, Marked("abc    ~"), nullptr},
        {"clock line shrinks", Marked("x"), true, true, Marked("x", "01:05:09"), "01:05:09"},
    };
    for (const auto& c : cases) {
        const Result r = Apply(c.title, c.clockOn, c.line != nullptr ? c.line : kLine);
        EXPECT_EQ(r.write, c.write) << c.what;
        EXPECT_EQ(r.title, c.expected) << c.what;
    }
}

TEST(TitleMarker, StableLengthAcrossTicks) {
    const Result first = Apply("Document - Editor", true, "Mon . Jan . 01 - 09:59:59 - MB Free: 1234");
    const Result second = Apply(first.title, true, "Mon . Jan . 01 - 10:00:00 - MB Free: 1234");
    EXPECT_EQ(first.title.size(), second.title.size());
    EXPECT_EQ(Apply(second.title, false).title, "Document - Editor");
}

TEST(TitleMarker, LongTitlesComeBackWhole) {
    for (size_t length : {size_t{94}, size_t{95}, size_t{99}, size_t{100}, size_t{149}, size_t{300}, size_t{900}, kOwnTitleMax}) {
        std::string own(length, 'L');
        own[length / 2] = '~';  // a tilde of its own, in the middle
        const Result on = Apply(own, true);
        ASSERT_TRUE(on.write) << length;
        EXPECT_EQ(on.title, Marked(own)) << length;
        EXPECT_EQ(Apply(Apply(on.title, true).title, false).title, own) << length;
    }
}

TEST(TitleMarker, TooLongForTheBufferIsLeftAlone) {
    const std::string tooLong(kOwnTitleMax + 1, 'T');
    EXPECT_FALSE(Apply(tooLong, true).write);
    EXPECT_FALSE(Apply(tooLong, false).write);
    // A read that fills the buffer may be cut: never written, even if marked.
    std::string full = Marked("own");
    full.append(kTitleBufferSize - 1 - full.size(), ' ');
    EXPECT_FALSE(Apply(full, true).write);
    EXPECT_FALSE(Apply(full, false).write);
}

TEST(FindTitleMarker, FirstWholeMarker) {
    EXPECT_EQ(FindTitleMarker("a    ~b    ~c", 13), 5);
    EXPECT_EQ(FindTitleMarker("   ~x", 5), -1);
    EXPECT_EQ(FindTitleMarker("    ~", 5), -1);
    EXPECT_EQ(FindTitleMarker("    ~x", 6), 4);
    EXPECT_EQ(FindTitleMarker("    ~x", 5), -1);  // only what was read counts
}
