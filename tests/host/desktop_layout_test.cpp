#include "desktop/desktop_layout.h"

#include <gtest/gtest.h>

TEST(DesktopLayout, OvalHitTest) {
    const struct {
        int x, y;
        bool inside;
    } cases[] = {
        {315, 146, true}, {334, 157, true}, {325, 150, true}, {314, 150, false}, {335, 150, false},
        {320, 145, false}, {320, 158, false}, {3, 0, false}, {0xffff, 150, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InOval(static_cast<uint32_t>(c.y) << 16 | static_cast<uint32_t>(c.x)), c.inside) << c.x << "," << c.y;
}

TEST(DesktopLayout, FirstPlacement) {
    int32_t x = 7;
    EXPECT_TRUE(FirstPlacement(1024, &x));
    EXPECT_EQ(x, 684);
    EXPECT_TRUE(FirstPlacement(341, &x));
    EXPECT_EQ(x, 1);
    x = 7;
    EXPECT_FALSE(FirstPlacement(340, &x));
    EXPECT_FALSE(FirstPlacement(0, &x));
    EXPECT_EQ(x, 7);
}

TEST(DesktopLayout, ClockRectAtStopsAtTheEndsOfTheRange) {
    const struct {
        int32_t x, y;
        ClockRect expected;
    } cases[] = {
        {0, 10, {0, 10, 340, 168}},
        {-200, -50, {-200, -50, 140, 108}},
        {INT32_MIN, INT32_MIN, {INT32_MIN, INT32_MIN, INT32_MIN + 340, INT32_MIN + 158}},
        {INT32_MAX - 340, INT32_MAX - 158, {INT32_MAX - 340, INT32_MAX - 158, INT32_MAX, INT32_MAX}},
        {INT32_MAX - 339, INT32_MAX, {INT32_MAX - 339, INT32_MAX, INT32_MAX, INT32_MAX}},
    };
    for (const auto& c : cases) {
        const ClockRect r = ClockRectAt(c.x, c.y);
        EXPECT_EQ(r.left, c.expected.left) << c.x << "," << c.y;
        EXPECT_EQ(r.top, c.expected.top) << c.x << "," << c.y;
        EXPECT_EQ(r.right, c.expected.right) << c.x << "," << c.y;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.x << "," << c.y;
    }
}
