#include "speech/announcer.h"

#include <gtest/gtest.h>

#include <string>

TEST(AnnouncerStep, OneWorkerPerChangeOfMinute) {
    AnnouncerState state;
    // speak mode, minute read, worker started?, state after
    const struct {
        int32_t speak, minute;
        bool starts;
        int32_t started, last;
    } ticks[] = {
        {1, 15, true, 1, 15},   // first tick with speaking on: at once
        {1, 15, false, 1, 15},  // same minute
        {1, 15, false, 1, 15},
        {1, 16, false, 0, 16},  // the change is noticed...
        {1, 16, true, 1, 16},   // ...and the worker starts on the next tick
        {1, 16, false, 1, 16},
        {0, 16, false, 1, 16},  // speaking off keeps the state
        {2, 16, false, 1, 16},  // back on within the minute: no second worker
        {0, 30, false, 1, 16},
        {2, 30, false, 0, 30},
        {2, 30, true, 1, 30},
        {3, 31, false, 0, 31},  // a stray mode still runs the machine
        {3, 31, true, 1, 31},
    };
    for (const auto& t : ticks) {
        EXPECT_EQ(AnnouncerStep(state, t.speak, t.minute), t.starts) << t.minute;
        EXPECT_EQ(state.AnnouncerStarted, t.started) << t.minute;
        EXPECT_EQ(state.LastMinuteSeen, t.last) << t.minute;
    }
}

TEST(AnnouncerWords, Schedule) {
    const struct {
        int32_t speak, hour, minute;
        const char *timeIs, *hourWord, *quarter;
    } cases[] = {
        {1, 10, 15, "\\male\\timeis.wav", "\\male\\ten.wav", "\\male\\fifteen.wav"},
        {1, 12, 0, "\\male\\timeis.wav", "\\male\\twelve.wav", "\\male\\oclock.wav"},
        {2, 0, 0, "\\female\\timeis.wav", "\\female\\twelve.wav", "\\female\\oclock.wav"},
        {1, 1, 45, "\\male\\timeis.wav", "\\male\\one.wav", "\\male\\fortyfive.wav"},  // 13:45 shows 01:45
        {2, 11, 30, "\\female\\timeis.wav", "\\female\\eleven.wav", "\\female\\thirty.wav"},
        {2, 7, 16, "\\female\\timeis.wav", "\\female\\seven.wav", nullptr},
        {1, 13, 15, "\\male\\timeis.wav", nullptr, "\\male\\fifteen.wav"},
        {3, 10, 15, nullptr, nullptr, nullptr},
        {0, 10, 15, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        auto same = [](const char* a, const char* b) { return a == nullptr ? b == nullptr : b != nullptr && std::string(a) == b; };
        EXPECT_TRUE(same(TimeIsSound(c.speak), c.timeIs)) << c.speak << " " << c.hour << ":" << c.minute;
        EXPECT_TRUE(same(HourSound(c.speak, c.hour), c.hourWord)) << c.speak << " " << c.hour << ":" << c.minute;
        EXPECT_TRUE(same(QuarterSound(c.speak, c.minute), c.quarter)) << c.speak << " " << c.hour << ":" << c.minute;
    }
    for (int32_t minute = 0; minute < 60; ++minute)
        EXPECT_EQ(IsQuarter(minute), minute % 15 == 0) << minute;
    // Every hour has its own word, twelve doubling for midnight.
    for (int32_t hour = 1; hour <= 12; ++hour)
        for (int32_t other = hour + 1; other <= 12; ++other)
            EXPECT_STRNE(HourSound(1, hour), HourSound(1, other));
}
