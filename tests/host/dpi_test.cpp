// The 96-DPI sizes scaled to other DPIs: rounding, the caption overlay's
// distances, and the desktop clock's layout, hit test and first placement.
#include "app/dpi_scale.h"
#include "desktop/desktop_layout.h"
#include "titlebar/caption_layout.h"

#include <gtest/gtest.h>

TEST(DpiScale, RoundsHalfAwayFromZeroLikeMulDiv) {
    const struct {
        int32_t value;
        uint32_t dpi;
        int32_t scaled;
    } cases[] = {
        {13, 96, 13},   {14, 120, 18},  {13, 120, 16},   {13, 144, 20},   {14, 144, 21},   {340, 120, 425},
        {158, 144, 237}, {1, 144, 2},   {1, 120, 1},     {-1, 144, -2},   {-13, 120, -16}, {0, 192, 0},
        {72, 192, 144}, {5, 72, 4},     // below 96: 3.75
        {0x7fffffff, 96, 0x7fffffff},   // no overflow in between
    };
    for (const auto& c : cases) EXPECT_EQ(ScaleToDpi(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi;
}

TEST(DpiScale, CaptionDistancesScaleWithTheWindowsDpi) {
    const struct {
        uint32_t dpi, button;
        int32_t right;    // from the client width 800
        int32_t sampleX;  // standard mode
        int32_t rowBelowTop;  // classic mode's sampled row, below the overlay's top
    } cases[] = {
        {96, 22, 800 - 72, 800 - 66 + 4, 12},
        {96, 23, 800 - 71, 800 - 69 + 8, 12},
        // 120 DPI: buttons are wide from 29 (22 scaled is 27.5, rounded up),
        // the gap between text and sampled column is 13 (12.5), d stays 4 or 8.
        {120, 28, 800 - 84 + 4 - 13, 800 - 84 + 4, 15},
        {120, 29, 800 - 87 + 8 - 13, 800 - 87 + 8, 15},
        // 144 DPI: wide from 34, the gap 15, the row 18 below.
        {144, 27, 800 - 81 + 4 - 15, 800 - 81 + 4, 18},
        {144, 33, 800 - 99 + 4 - 15, 800 - 99 + 4, 18},
        {144, 34, 800 - 102 + 8 - 15, 800 - 102 + 8, 18},
        {192, 36, 800 - 108 + 4 - 20, 800 - 108 + 4, 24},
        {192, 45, 800 - 135 + 8 - 20, 800 - 135 + 8, 24},
    };
    for (const auto& c : cases) {
        CaptionMetrics m{800, c.button, 30, 6};
        m.dpi = c.dpi;
        const CaptionPlacement standard = PlaceCaptionText(m, 100, 20, false);
        const CaptionPlacement classic = PlaceCaptionText(m, 100, 20, true);
        EXPECT_EQ(standard.right, c.right) << c.dpi << "/" << c.button;
        EXPECT_EQ(standard.sampleX, c.sampleX) << c.dpi << "/" << c.button;
        EXPECT_EQ(classic.sampleY - classic.top, c.rowBelowTop) << c.dpi;
        // Centring in the caption is the platform's own metrics at any DPI.
        EXPECT_EQ(standard.top, (30 + 1 - 20) / 2 + 6 - 1) << c.dpi;
    }
}

TEST(DpiScale, DesktopLayoutAtEachDpi) {
    const DesktopLayout at96 = ScaledDesktopLayout(96);
    EXPECT_EQ(at96.width, kDesktopClockWidth);
    EXPECT_EQ(at96.height, kDesktopClockHeight);
    EXPECT_EQ(at96.oval.left, kOval.left);
    EXPECT_EQ(at96.oval.bottom, kOval.bottom);
    EXPECT_EQ(at96.time.y, kTimeOrigin.y);
    EXPECT_EQ(at96.ram.x, kRamOrigin.x);

    const DesktopLayout at144 = ScaledDesktopLayout(144);
    EXPECT_EQ(at144.width, 510);
    EXPECT_EQ(at144.height, 237);
    EXPECT_EQ(at144.oval.left, 473);  // 472.5
    EXPECT_EQ(at144.oval.top, 219);
    EXPECT_EQ(at144.oval.right, 503);  // 502.5
    EXPECT_EQ(at144.oval.bottom, 237);  // still the bottom edge
    EXPECT_EQ(at144.date.x, 5);  // 4.5
    EXPECT_EQ(at144.date.y, 0);
    EXPECT_EQ(at144.time.y, 65);  // 64.5
    EXPECT_EQ(at144.ram.y, 167);  // 166.5

    const DesktopLayout at192 = ScaledDesktopLayout(192);
    EXPECT_EQ(at192.width, 680);
    EXPECT_EQ(at192.height, 316);
    EXPECT_EQ(at192.oval.left, 630);
    EXPECT_EQ(at192.oval.right, 670);
}

TEST(DpiScale, OvalHitTestAtTheClocksDpi) {
    const struct {
        uint32_t dpi;
        int x, y;
        bool inside;
    } cases[] = {
        {144, 473, 219, true},  {144, 502, 236, true},  {144, 472, 225, false}, {144, 503, 225, false},
        {144, 480, 218, false}, {144, 480, 237, false},
        // Inside the 96-DPI oval but left of the scaled one.
        {144, 320, 150, false}, {192, 330, 152, false}, {192, 669, 315, true},
        {120, 394, 183, true},  {120, 393, 190, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InOval(static_cast<uint32_t>(c.y) << 16 | static_cast<uint32_t>(c.x), c.dpi), c.inside)
            << c.x << "," << c.y << " at " << c.dpi;
}

TEST(DpiScale, FirstPlacementKeepsTheScaledClockRightAligned) {
    int32_t x = 7;
    EXPECT_TRUE(FirstPlacement(1024, &x, 144));
    EXPECT_EQ(x, 1024 - 510);
    EXPECT_TRUE(FirstPlacement(1920, &x, 192));
    EXPECT_EQ(x, 1920 - 680);
    x = 7;
    EXPECT_FALSE(FirstPlacement(510, &x, 144)) << "no wider than the clock";
    EXPECT_FALSE(FirstPlacement(425, &x, 120));
    EXPECT_EQ(x, 7);
    EXPECT_TRUE(FirstPlacement(426, &x, 120));
    EXPECT_EQ(x, 1);
}
