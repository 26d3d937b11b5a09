#include "titlebar/titled_windows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<uintptr_t> Take(TitledWindows& list) {
    uintptr_t out[kTitledWindowsMax];
    const size_t count = list.TakeAll(out);
    return std::vector<uintptr_t>(out, out + count);
}

// Each window once, the most recent first, whatever order and how often
// they were written.
TEST(TitledWindows, MostRecentFirstEachOnce) {
    const struct {
        const char* what;
        std::vector<uintptr_t> written;
        std::vector<uintptr_t> taken;
    } cases[] = {
        {"none", {}, {}},
        {"no window", {0, 0}, {}},
        {"in turn", {1, 2, 3}, {3, 2, 1}},
        {"the same window every tick", {7, 7, 7, 7}, {7}},
        {"one comes back to the front", {1, 2, 3, 1}, {1, 3, 2}},
        {"back and forth", {1, 2, 1, 2, 1}, {1, 2}},
    };
    for (const auto& c : cases) {
        TitledWindows list;
        for (uintptr_t w : c.written) list.Remember(w);
        EXPECT_EQ(list.Count(), c.taken.size()) << c.what;
        EXPECT_EQ(Take(list), c.taken) << c.what;
        EXPECT_EQ(list.Count(), 0u) << c.what << ": taken means forgotten";
        EXPECT_TRUE(Take(list).empty()) << c.what;
    }
}

// Only the last kTitledWindowsMax windows are kept: the oldest goes first,
// and one written again is new once more.
TEST(TitledWindows, KeepsTheMostRecentWithinTheBound) {
    TitledWindows list;
    for (uintptr_t w = 1; w <= kTitledWindowsMax + 10; ++w) list.Remember(w);
    EXPECT_EQ(list.Count(), kTitledWindowsMax);
    std::vector<uintptr_t> expected;
    for (uintptr_t w = kTitledWindowsMax + 10; w > 10; --w) expected.push_back(w);
    EXPECT_EQ(Take(list), expected);

    for (uintptr_t w = 1; w <= kTitledWindowsMax; ++w) list.Remember(w);
    list.Remember(1);     // written again: now the most recent
    list.Remember(1000);  // pushes out the oldest, which is 2 now
    const std::vector<uintptr_t> taken = Take(list);
    ASSERT_EQ(taken.size(), kTitledWindowsMax);
    EXPECT_EQ(taken[0], 1000u);
    EXPECT_EQ(taken[1], 1u);
    EXPECT_EQ(taken.back(), 3u);
}

TEST(TitledWindows, TimeLeftOfTheBudget) {
    const uint32_t start = 0xfffffe00u;  // the tick count wraps on the way
    const struct {
        uint32_t after, left;
    } cases[] = {
        {0, 1000}, {1, 999}, {600, 400}, {999, 1}, {1000, 0}, {5000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeLeftMs(start, start + c.after, 1000), c.left) << c.after;
}

}  // namespace
