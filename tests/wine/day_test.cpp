// A stretch of a day in fast-forward: the display tick on a window of another
// program (the caption overlay, then the title text in Aero Glass mode), the
// desktop clock re-shaped at every tick over the desktop stand-in, and the
// announcer's minute with its worker and the quarter hours spoken. The clock
// is stepped a second per tick, so every tick shows a new time; the hour,
// the date, the day of the week and the year turn over on the way. The
// desktop clock's repaint (a new region of a few thousand rectangles for
// the window manager) takes tens of milliseconds under Wine and Xvfb: here
// it ticks and takes a new shape every 30th stepped second, and the whole
// day in the benchmark gives it its own 500 ms.
//
// What the process holds is counted before and after each stretch (after a
// warm-up, since Wine makes some objects on first use), and must stay flat
// within these bounds:
//   GDI objects               counted at the middle too: never lost in both
//                             halves, and at most kGdiOnceSlack in all
//   windows, USER objects,    exactly flat: each table fill counts to the
//   threads                   object, and the threads once the words ended
//   kernel handles            kHandleSlack: Wine's own may be mid-way
//                             through a close when the probe runs
//   heap                      kHeapBlockSlack blocks, kHeapByteSlack bytes
// A stretch of 2,400 ticks loses an object in each half at one per thousand
// ticks, and one handle a stepped minute adds 40 (20 in the 1,200 of the
// second, whose GDI check catches a loss per tick or per hundred ticks).
// A whole day runs as a benchmark: tools/benchmark.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app_win.h"
#include "app/clock_texts.h"
#include "app/settings.h"
#include "desktop/desktop_clock_win.h"
#include "day.h"
#include "support.h"

namespace {

constexpr uint32_t kDesktopEveryMs = 30000;
constexpr long kHandleSlack = 2;
constexpr long kHeapBlockSlack = 1;
constexpr long long kHeapByteSlack = 1024;

SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute) {
    SYSTEMTIME t = {};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    return t;
}

void ExpectFlat(const Holdings& before, const Holdings& after, const char* stretch) {
    const std::string counts = std::string(stretch) + ":\n" + DescribeHoldings(before, after);
    EXPECT_LE(after.kernelHandles - before.kernelHandles, kHandleSlack) << "kernel handles lost\n" << counts;
    EXPECT_EQ(after.windows, before.windows) << "windows piled up\n" << counts;
    EXPECT_EQ(after.freeUserSlots, before.freeUserSlots) << "USER objects lost\n" << counts;
    EXPECT_EQ(after.threads, before.threads) << "threads left running\n" << counts;
    EXPECT_LE(after.heap.blocks - before.heap.blocks, kHeapBlockSlack) << "heap blocks lost\n" << counts;
    EXPECT_LE(after.heap.bytes - before.heap.bytes, kHeapByteSlack) << "heap bytes lost\n" << counts;
}

// GDI objects are counted at the middle of the stretch too. Now and then a
// run sees Wine's GDI table take a few slots once, in one half only (3 were
// seen, in the overlay's stretch); a loss on the periodic paths repeats, and
// one object lost per thousand ticks loses in both halves.
constexpr long kGdiOnceSlack = 3;

void ExpectGdiFlat(const Holdings& before, const Holdings& middle, const Holdings& after, const char* stretch) {
    const long first = before.freeGdiSlots - middle.freeGdiSlots, second = middle.freeGdiSlots - after.freeGdiSlots;
    const std::string counts = std::string(stretch) + ":\nfirst half\n" + DescribeHoldings(before, middle) +
                               "second half\n" + DescribeHoldings(middle, after);
    EXPECT_FALSE(first > 0 && second > 0) << "GDI objects lost in both halves\n" << counts;
    EXPECT_LE(first + second, kGdiOnceSlack) << "GDI objects lost\n" << counts;
}

StretchFigures& operator+=(StretchFigures& sum, const StretchFigures& half) {
    for (auto path : {&StretchFigures::display, &StretchFigures::desktopTick, &StretchFigures::desktopPaint,
                      &StretchFigures::announcer}) {
        (sum.*path).ticks += (half.*path).ticks;
        (sum.*path).seconds += (half.*path).seconds;
    }
    sum.workers += half.workers;
    sum.quarters += half.quarters;
    sum.wallSeconds += half.wallSeconds;
    sum.quietSeconds += half.quietSeconds;
    sum.frontLost += half.frontLost;
    return sum;
}

class DayChild : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("CV_DAY_CHILD") == nullptr) GTEST_SKIP() << "runs in a copy of this program (Day.*)";
    }
};

TEST_F(DayChild, StretchesOfTheDayLoseNothing) {
    DayScene scene;
    ASSERT_EQ(scene.Problem(), "");
    DWORD frontProcess = 0;
    GetWindowThreadProcessId(scene.FrontWindow(), &frontProcess);
    ASSERT_NE(frontProcess, GetCurrentProcessId()) << "the window in front is another program's";

    struct Stretch {
        const char* what;
        bool aero;
        SYSTEMTIME start;  // the warm-up starts here and speaks a quarter hour
        uint32_t ticks;    // a second each
        uint32_t quarters;
        int endMinute;
    };
    const Stretch stretches[] = {
        // Over midnight into a new year: the date, the day of the week and
        // the hour (11 to 12 on the 12-hour clock) all change; 00:00 and
        // 00:15 are spoken.
        {"caption overlay", false, At(2023, 12, 31, 23, 44), 2400, 2, 26},
        // Over one o'clock in the afternoon: 12 to 01, and 01:00 spoken.
        // Each tick waits for the other program to take its new title.
        {"title text (Aero Glass)", true, At(2024, 1, 1, 12, 44), 1200, 1, 6},
    };
    for (const Stretch& s : stretches) {
        ClockSettings.VistaAero = s.aero ? 1 : 0;
        SetSteppedClock(s.start);
        // Wine makes some objects on first use: a warm-up over a quarter hour.
        RunStretch(scene, 120, 1000, kDesktopEveryMs);
        scene.WaitQuiet();
        const Holdings before = CountHoldings();
        const std::string firstDate = ClockTexts.DateText;
        StretchFigures f = RunStretch(scene, s.ticks / 2, 1000, kDesktopEveryMs);
        scene.WaitQuiet();
        const Holdings middle = CountHoldings();
        f += RunStretch(scene, s.ticks - s.ticks / 2, 1000, kDesktopEveryMs);
        scene.WaitQuiet();
        const Holdings after = CountHoldings();
        ExpectFlat(before, after, s.what);
        ExpectGdiFlat(before, middle, after, s.what);
        std::printf("%s: %.1f s (%.1f s waiting for the words); us/tick: display %.0f, desktop %.0f + %.0f, "
                    "announcer %.0f; another window in front at %u looks\n%s", s.what, f.wallSeconds, f.quietSeconds,
                    f.display.MicrosecondsPerTick(), f.desktopTick.MicrosecondsPerTick(),
                    f.desktopPaint.MicrosecondsPerTick(), f.announcer.MicrosecondsPerTick(), f.frontLost,
                    DescribeHoldings(before, after).c_str());

        EXPECT_EQ(f.display.ticks, s.ticks) << s.what;
        EXPECT_EQ(f.workers, s.ticks / 60) << s.what << ": one worker per stepped minute";
        EXPECT_EQ(f.quarters, s.quarters) << s.what;
        // The desktop was in front all along: every tick asked for a new shape.
        EXPECT_EQ(f.desktopPaint.ticks, f.desktopTick.ticks) << s.what;
        EXPECT_TRUE(IsWindowVisible(DesktopClockWindow)) << s.what;
        const SYSTEMTIME end = SteppedClock();
        EXPECT_EQ(end.wMinute, s.endMinute) << s.what;
        if (s.aero) {
            // The other program may have let the last writes run out of
            // time on a busy machine: the day's date is what must be there.
            const std::wstring title = WideTitle(scene.FrontWindow());
            wchar_t date[kClockTextSize];
            MultiByteToWideChar(CP_ACP, 0, ClockTexts.DateText, -1, date, kClockTextSize);
            EXPECT_NE(title.find(std::wstring(L"    ~   ") + date), std::wstring::npos)
                << s.what << ": the title carries the clock";
        } else {
            EXPECT_NE(firstDate, ClockTexts.DateText) << s.what << ": the date turned over";
        }
    }
    ClockSettings.VistaAero = 0;
}

// The stretch runs in a copy of this program in a folder of its own, beside
// short silent words, so that the quarter hours are spoken in milliseconds.
TEST(Day, StretchesOfTheDayLoseNothing) {
    const std::string copy = PrepareDayFolder("C:\\day");
    ASSERT_FALSE(copy.empty());
    SetEnvironmentVariableA("CV_DAY_CHILD", "1");
    EXPECT_EQ(RunProgram(copy, "--gtest_filter=DayChild.*", 300000), 0u);
    SetEnvironmentVariableA("CV_DAY_CHILD", nullptr);
}

}  // namespace
