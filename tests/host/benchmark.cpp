// Cost of the pieces of the 100 ms display tick that are pure computation.
#include <benchmark/benchmark.h>

#include "app/clock_texts.h"
#include "titlebar/caption_layout.h"
#include "titlebar/clock_line.h"
#include "titlebar/title_marker.h"

static void ComposeLine(benchmark::State& state) {
    // The RAM figure 2048000000 bytes reads as "MB Free: 2000" and hour 13 as 01, so every
    // iteration builds the same line.
    SetClockTexts({"Sun . Dec . 13", nullptr, 2048000000ull, 13, 5, 9});
    char buffer[kTitleBufferSize];
    for (auto _ : state) {
        *AppendClockLine(buffer) = '\0';
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(ComposeLine);

static void RefreshTexts(benchmark::State& state) {
    int second = 0;
    for (auto _ : state) {
        // The second steps through 0 to 59, so each refresh writes a different time.
        SetClockTexts({"Sun . Dec . 13", nullptr, 2048000000ull, 13, 5, second = (second + 1) % 60});
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RefreshTexts);

static void Placement(benchmark::State& state) {
    CaptionMetrics metrics{800, 22, 18, 4};
    for (auto _ : state) {
        benchmark::DoNotOptimize(metrics);
        // Arg(0) and Arg(1) time both values of the last flag.
        benchmark::DoNotOptimize(PlaceCaptionText(metrics, 240, 13, state.range(0) != 0));
    }
}
BENCHMARK(Placement)->Arg(0)->Arg(1);

static void MarkTitleTick(benchmark::State& state) {
    char buffer[kTitleBufferSize] = "Untitled - Notepad";
    // 18 is the length of "Untitled - Notepad".
    size_t length = 18;
    const char* line = "Sun . Dec . 13 - 01:05:09 - MB Free: 2000";
    MarkTitle(buffer, length, line);
    // The first call has already marked the title, so the timed calls measure a title that already
    // carries the line.
    length = __builtin_strlen(buffer);
    for (auto _ : state) {
        MarkTitle(buffer, length, line);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(MarkTitleTick);

BENCHMARK_MAIN();
