#pragma once
// A day of the clock's periodic work in fast-forward, in this process: the
// main window's display tick (timer 1), the desktop clock's tick and repaint
// (timer 3) and the announcer's tick (timer 2) with its worker threads, each
// called as its timer calls it, with a stepped clock in the place of the
// local time. The ctest runs a stretch of it (day_test.cpp), the benchmark a
// whole day (day_benchmark.cpp).
#include <cstdint>
#include <string>

#include "app/win.h"
#include "support.h"

// The folder a day runs in: a copy of the running program beside copies of
// what it needs (the desktop stand-in, cvctl for a window of another
// program, the desktop fonts) and short silent words in place of the voices,
// so that the quarter hours are spoken in a few milliseconds. Returns the
// copied program's path, or empty when something could not be made.
std::string PrepareDayFolder(const std::string& folder);

// What the process holds, by every gauge there is under Wine.
struct Holdings {
    long freeGdiSlots;
    long kernelHandles;
    long windows;
    long freeUserSlots;
    long threads;
    HeapUse heap;
};
Holdings CountHoldings();
// "GDI objects 12 -> 12" and so on, one line per gauge.
std::string DescribeHoldings(const Holdings& before, const Holdings& after);

// The stepped clock, in the place of the local time while a DayScene lives.
void SetSteppedClock(const SYSTEMTIME& at);
SYSTEMTIME SteppedClock();

// Everything a day runs among: the desktop stand-in, the program's hidden
// main window with its desktop clock and speaking on (male voice), and an
// ordinary window of another program in front (cvctl sample), clear of the
// screen's centre so that the desktop clock shows. The program's own timers
// are stopped: the day drives them.
class DayScene {
public:
    DayScene();
    ~DayScene();
    DayScene(const DayScene&) = delete;
    DayScene& operator=(const DayScene&) = delete;
    HWND FrontWindow() const { return front_; }
    // Whether the scene came up: the main window, the desktop clock and the
    // window of the other program in front.
    std::string Problem() const { return problem_; }
    // Waits until every worker and every word has ended (up to 20 s).
    void WaitQuiet();

private:
    DesktopStandIn standIn_;
    PROCESS_INFORMATION front_process_{};
    HWND front_ = nullptr;
    long idleThreads_ = 0;
    std::string problem_;
};

struct PathTime {
    uint64_t ticks = 0;
    double seconds = 0;  // wall time spent in the path's calls
    double MicrosecondsPerTick() const { return ticks != 0 ? seconds * 1e6 / static_cast<double>(ticks) : 0; }
};

struct StretchFigures {
    PathTime display;       // the main window's timer 1: the texts and the title bar clock
    PathTime desktopTick;   // the desktop clock's timer 3: the texts and the desktop test
    PathTime desktopPaint;  // its repaint: the new shape
    PathTime announcer;     // the one-second timer, a worker started at each new minute
    uint32_t workers = 0;   // workers started
    uint32_t quarters = 0;  // of them at a quarter hour, which speak
    double wallSeconds = 0;
    double quietSeconds = 0;  // of it, waiting for the quarter hours' words
    // Looks, every 64 display ticks, that found another window than the
    // scene's in front (which is then brought back).
    uint32_t frontLost = 0;
};

// Runs ticks display ticks on from the stepped clock's time, each stepMs of
// stepped time after the one before: 100 for a day as it runs, 1000 for
// every tick to show a new time. The desktop clock ticks every desktopMs
// (its timer's 500 ms) and the announcer every 1000 ms of stepped time, or
// at every display tick when the step is longer. At each quarter hour the
// run waits for the words to be spoken, as the fifteen minutes before the
// next one would.
StretchFigures RunStretch(DayScene& scene, uint32_t ticks, uint32_t stepMs, uint32_t desktopMs = 500);
