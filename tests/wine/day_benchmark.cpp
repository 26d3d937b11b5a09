// A day of the clock in fast-forward, measured: tools/benchmark (not a test).
//
// 1. The title bar tick (the main window's timer 1: the texts refreshed and
//    the caption overlay drawn on a window of another program) against a
//    bare tick that only formats the line and blits one strip there, and
//    against a bare tick that makes its strip afresh (memory DC, font and
//    bitmap made, the line drawn, all given back), in rounds taken in turn.
// 2. A whole day at the timers' own rates with the local time stepped: 10
//    display ticks, 2 desktop clock ticks (each with a new shape) and one
//    announcer tick per stepped second, a worker per new minute and the
//    quarter hours spoken in short silent words; first in the caption
//    overlay mode, then in the title text (Aero Glass) mode. Each path's
//    time per tick, and what the process holds before and after.
//
// 3. Before both, what each call the title bar tick makes costs alone, on
//    the window in front: most are questions to the window server about
//    another program's window, which the bare tick never asks.
//
// Options: --minutes N (each mode's stretch of stepped time, 1440 by
// default: a day), --rounds N (of the tick comparison, 10 by default),
// --modes overlay|aero|both (the modes the day runs in, both by default).
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "app/app_win.h"
#include "app/clock_texts.h"
#include "app/clock_texts_win.h"
#include "app/dpi_win.h"
#include "app/settings.h"
#include "titlebar/caption_win.h"
#include "titlebar/clock_line.h"
#include "day.h"
#include "support.h"

namespace {

double ThreadCpuSeconds() {
    FILETIME created, exited, kernel, user;
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    const auto seconds = [](const FILETIME& t) {
        return static_cast<double>(static_cast<ULONGLONG>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

double WallSeconds() {
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct Cost {
    double wall = 0, cpu = 0;
};

template <typename Tick>
Cost Measure(int ticks, Tick tick) {
    const double wall = WallSeconds(), cpu = ThreadCpuSeconds();
    for (int i = 0; i < ticks; ++i) tick();
    return {WallSeconds() - wall, ThreadCpuSeconds() - cpu};
}

// The least a title bar clock can do on a tick: format the line and blit one
// strip of it onto the caption of the window in front, the strip kept.
class BareTick {
public:
    void operator()() {
        RefreshClockTexts();
        char line[kClockLineBufferSize];
        *AppendClockLine(line) = '\0';
        wchar_t wide[kClockLineBufferSize];
        WidenClockText(line, wide, kClockLineBufferSize);
        HWND foreground = GetForegroundWindow();
        HDC target = GetWindowDC(foreground);
        BitBlt(target, 200, 6, kWidth, kHeight, strip_.Dc(), 0, 0, SRCCOPY);
        ReleaseDC(foreground, target);
    }

private:
    static constexpr int kWidth = 260, kHeight = 14;
    MemoryPicture strip_{kWidth, kHeight};
};

// The least a title bar clock that holds nothing between ticks can do: format
// the line, make a memory DC, the caption font and a bitmap, draw the line
// there, blit it onto the caption of the window in front, and give all of it
// back. What the title bar tick does beyond it is finding out where and on
// what to draw.
void BareAfreshTick(HWND reference) {
    RefreshClockTexts();
    char line[kClockLineBufferSize];
    *AppendClockLine(line) = '\0';
    wchar_t wide[kClockLineBufferSize];
    const int length = WidenClockText(line, wide, kClockLineBufferSize);
    constexpr int kWidth = 260, kHeight = 14;
    HDC screen = GetWindowDC(reference);
    HDC memory = CreateCompatibleDC(screen);
    HFONT font = CreateFontIndirectA(&CaptionFont);
    HGDIOBJ oldFont = SelectObject(memory, font);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    ReleaseDC(reference, screen);
    SetBkMode(memory, TRANSPARENT);
    ExtTextOutW(memory, 0, 0, ETO_CLIPPED, nullptr, wide, static_cast<UINT>(length), nullptr);
    HWND foreground = GetForegroundWindow();
    HDC target = GetWindowDC(foreground);
    BitBlt(target, 200, 6, kWidth, kHeight, memory, 0, 0, SRCCOPY);
    ReleaseDC(foreground, target);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    SelectObject(memory, oldFont);
    DeleteObject(font);
    DeleteDC(memory);
}

// The costliest calls of the title bar tick, each on its own, many times
// over on the window in front. The CPU is this thread's alone (the window
// server's share of a round trip is not in it), read by Wine in steps of
// 10 ms: over 20,000 calls, half a microsecond a call.
void CostOfEachCall(HWND front) {
    constexpr int kCalls = 20000;
    const MemoryPicture strip(260, 14, &CaptionFont);
    HDC memory = strip.Dc();
    wchar_t line[] = L"Sun 31-Dec-2023 23:46:05 [1,234,567K]";
    const int length = static_cast<int>(std::wcslen(line));
    int advances[kClockLineBufferSize];
    WINDOWINFO info = {sizeof info};
    const POINT corner = {10, 10};
    HWND atCorner = WindowFromPoint(corner);
    char name[32];
    HDC target = GetWindowDC(front);
    std::printf("The costliest calls of a title bar tick, each alone %d times, microseconds per call\n", kCalls);
    std::printf("  %-42s %6s %6s  (* in the bare tick too; cpu: this thread's)\n", "call", "wall", "cpu");
    const auto row = [](const char* name, const Cost& c) {
        std::printf("  %-42s %6.1f %6.1f\n", name, c.wall * 1e6 / kCalls, c.cpu * 1e6 / kCalls);
    };
    row("GetForegroundWindow *", Measure(kCalls, [] { GetForegroundWindow(); }));
    row("GetWindowLongA (extended style)", Measure(kCalls, [&] { GetWindowLongA(front, GWL_EXSTYLE); }));
    row("GetWindowInfo", Measure(kCalls, [&] { GetWindowInfo(front, &info); }));
    row("WindowFromPoint (10, 10)", Measure(kCalls, [&] { WindowFromPoint(corner); }));
    row("GetClassNameA (the corner's class)", Measure(kCalls, [&] { GetClassNameA(atCorner, name, 25); }));
    row("GetDpiForWindow", Measure(kCalls, [&] { WindowDpi(front); }));
    row("measure the line (extents, ABC, metrics)",
        Measure(kCalls, [&] { MeasureOverlayStrip(memory, line, length, advances); }));
    row("GetWindowDC + ReleaseDC *", Measure(kCalls, [&] { ReleaseDC(front, GetWindowDC(front)); }));
    row("StretchBlt of the caption's background",
        Measure(kCalls, [&] { StretchBlt(memory, 0, 0, 260, 14, target, 300, 6, 1, 14, SRCCOPY | NOMIRRORBITMAP); }));
    row("ExtTextOutW into the strip",
        Measure(kCalls, [&] { ExtTextOutW(memory, 0, 0, ETO_CLIPPED, nullptr, line, length, advances); }));
    row("BitBlt of the strip onto the caption *",
        Measure(kCalls, [&] { BitBlt(target, 200, 6, 260, 14, memory, 0, 0, SRCCOPY); }));
    std::printf("\n");
    std::fflush(stdout);
    ReleaseDC(front, target);
}

void StepDisplayTick() {
    SYSTEMTIME now = SteppedClock();
    FILETIME file;
    SystemTimeToFileTime(&now, &file);
    ULONGLONG t = (static_cast<ULONGLONG>(file.dwHighDateTime) << 32 | file.dwLowDateTime) + 100 * 10000;
    file.dwLowDateTime = static_cast<DWORD>(t);
    file.dwHighDateTime = static_cast<DWORD>(t >> 32);
    FileTimeToSystemTime(&file, &now);
    SetSteppedClock(now);
}

// Whether front is the window in front; when it is not, says which is and
// brings front back.
bool HeldInFront(HWND front) {
    HWND foreground = GetForegroundWindow();
    if (foreground == front) return true;
    char name[64] = "";
    GetClassNameA(foreground, name, sizeof name);
    std::printf("  (a window of class \"%s\" came to the front; the scene's window is brought back)\n", name);
    for (int i = 0; i < 50 && GetForegroundWindow() != front; ++i) {
        SetForegroundWindow(front);
        Sleep(20);
    }
    return false;
}

void CompareTicks(HWND front, int rounds) {
    constexpr int kTicksPerRound = 2000;
    ClockSettings.VistaAero = 0;
    BareTick bare;
    const auto titleTick = [] {
        StepDisplayTick();
        SendMessageA(MainWindow, WM_TIMER, kDisplayTimerId, 0);
    };
    const auto bareTick = [&bare] {
        StepDisplayTick();
        bare();
    };
    const auto afreshTick = [] {
        StepDisplayTick();
        BareAfreshTick(MainWindow);
    };
    Measure(500, titleTick);  // warm-up
    Measure(500, bareTick);
    Measure(500, afreshTick);
    Cost title, plain, afresh;
    std::printf("Title bar tick against a bare tick that makes its strip afresh (format the line, make a memory\n"
                "DC, font and bitmap, draw, blit one strip, give them back) and a bare tick (format the line,\n"
                "blit one kept strip), %d ticks of each a round, microseconds per tick\n",
                kTicksPerRound);
    std::printf("round   title wall  cpu   afresh wall  cpu    bare wall  cpu    title/bare wall cpu  title/afresh cpu\n");
    const auto row = [](const char* label, const Cost& t, const Cost& a, const Cost& b, double n) {
        std::printf("%-5s %11.1f %5.0f %11.1f %5.0f %11.1f %5.0f %14.2f %5.2f %12.2f\n", label, t.wall * 1e6 / n,
                    t.cpu * 1e6 / n, a.wall * 1e6 / n, a.cpu * 1e6 / n, b.wall * 1e6 / n, b.cpu * 1e6 / n,
                    t.wall / b.wall, b.cpu > 0 ? t.cpu / b.cpu : 0.0, a.cpu > 0 ? t.cpu / a.cpu : 0.0);
    };
    int counted = 0;
    for (int r = 0; r < rounds; ++r) {
        HeldInFront(front);
        const Cost t = Measure(kTicksPerRound, titleTick);
        const Cost a = Measure(kTicksPerRound, afreshTick);
        const Cost b = Measure(kTicksPerRound, bareTick);
        // A round in which another window came to the front measured
        // another window's ticks: shown, and left out of the whole.
        if (!HeldInFront(front)) {
            row((std::to_string(r + 1) + "x").c_str(), t, a, b, kTicksPerRound);
            continue;
        }
        ++counted;
        title.wall += t.wall, title.cpu += t.cpu;
        afresh.wall += a.wall, afresh.cpu += a.cpu;
        plain.wall += b.wall, plain.cpu += b.cpu;
        row(std::to_string(r + 1).c_str(), t, a, b, kTicksPerRound);
    }
    if (counted > 0) row("all", title, afresh, plain, static_cast<double>(counted) * kTicksPerRound);
    std::printf("\n");
    std::fflush(stdout);
}

void PrintPath(const char* name, const PathTime& path) {
    std::printf("  %-34s %9llu ticks  %8.1f us/tick\n", name, static_cast<unsigned long long>(path.ticks),
                path.MicrosecondsPerTick());
}

void RunDay(DayScene& scene, bool aero, int minutes) {
    ClockSettings.VistaAero = aero ? 1 : 0;
    SYSTEMTIME start = {};
    start.wYear = 2023, start.wMonth = 12, start.wDay = 31, start.wHour = 23, start.wMinute = 44;
    SetSteppedClock(start);
    RunStretch(scene, 1200, 100);  // two stepped minutes over a quarter hour: Wine's lazy objects made
    // From 23:46, over midnight into a new year, and on for the rest of the day.
    scene.WaitQuiet();
    const Holdings before = CountHoldings();
    const uint32_t ticks = static_cast<uint32_t>(minutes) * 600u;
    const StretchFigures f = RunStretch(scene, ticks, 100);
    scene.WaitQuiet();
    const Holdings after = CountHoldings();
    const SYSTEMTIME end = SteppedClock();
    const double working = f.wallSeconds - f.quietSeconds;
    std::printf("%s: %d stepped minutes, to %04d-%02d-%02d %02d:%02d, in %.1f s (%.1f s of it waiting for the words)\n",
                aero ? "Title text (Aero Glass) mode" : "Caption overlay mode", minutes, end.wYear, end.wMonth,
                end.wDay, end.wHour, end.wMinute, f.wallSeconds, f.quietSeconds);
    std::printf("  %.0f display ticks per second (the other paths' ticks riding along)\n",
                static_cast<double>(f.display.ticks) / working);
    PrintPath(aero ? "display tick (texts, title text)" : "display tick (texts, overlay)", f.display);
    PrintPath("desktop clock tick (texts, test)", f.desktopTick);
    PrintPath("desktop clock repaint (new shape)", f.desktopPaint);
    PrintPath("announcer tick (+ worker a minute)", f.announcer);
    std::printf("  workers started %u, quarter hours spoken %u\n", f.workers, f.quarters);
    std::printf("  another window found in front at %u of %llu looks (one every 64 display ticks)\n", f.frontLost,
                static_cast<unsigned long long>((f.display.ticks + 63) / 64));
    std::printf("  before -> after:\n%s\n", DescribeHoldings(before, after).c_str());
    std::fflush(stdout);
}

int Child(int minutes, int rounds, const std::string& modes) {
    DayScene scene;
    if (!scene.Problem().empty()) {
        std::printf("The scene did not come up: %s\n", scene.Problem().c_str());
        return 1;
    }
    CostOfEachCall(scene.FrontWindow());
    CompareTicks(scene.FrontWindow(), rounds);
    if (modes != "aero") RunDay(scene, false, minutes);
    if (modes != "overlay") RunDay(scene, true, minutes);
    // Exit: the teardown gives back the clock brush; the overlay holds nothing.
    ClockSettings.VistaAero = 0;
    SendMessageA(MainWindow, WM_TIMER, kDisplayTimerId, 0);
    const long beforeExit = FreeGdiSlots();
    SendMessageA(MainWindow, WM_COMMAND, 1003, 0);
    std::printf("Exit: free GDI slots %ld -> %ld (the clock brush)\n",
                beforeExit, FreeGdiSlots());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);  // \n, not \r\n, on the terminal
    int minutes = 1440, rounds = 10;
    std::string modes = "both";
    bool child = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--minutes") == 0 && i + 1 < argc) minutes = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) rounds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--modes") == 0 && i + 1 < argc) modes = argv[++i];
        else if (std::strcmp(argv[i], "--child") == 0) child = true;
    }
    if (modes != "both" && modes != "overlay" && modes != "aero") {
        std::printf("--modes takes overlay, aero or both\n");
        return 2;
    }
    if (child) return Child(minutes, rounds, modes);
    const std::string copy = PrepareDayFolder("C:\\day benchmark");
    if (copy.empty()) {
        std::printf("Could not prepare C:\\day benchmark\n");
        return 1;
    }
    return static_cast<int>(RunProgram(
        copy, "--minutes " + std::to_string(minutes) + " --rounds " + std::to_string(rounds) + " --modes " + modes +
                  " --child", INFINITE,
        true));
}
