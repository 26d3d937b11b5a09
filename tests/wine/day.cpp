/*
 * Runs the clock's periodic work under a stepped clock and measures it. PrepareDayFolder lays out
 * a runnable folder, and DayScene sets up the scene with the program's timers stopped. RunStretch
 * then advances steppedNow and sends each timer's message by hand, timing every call through
 * Timed. steppedNow is the shared state: SetSteppedClock writes it, RunStretch advances it, and
 * SteppedLocalTime, installed as the program's local time source, reads it. A DayScene must exist
 * and SetSteppedClock must be called before RunStretch.
 */
#include "day.h"

#include <cstring>
#include <vector>

#include "app/app_win.h"
#include "app/clock_texts.h"
#include "app/clock_texts_win.h"
#include "app/settings.h"
#include "app/system_dlls_win.h"
#include "desktop/desktop_clock_win.h"
#include "speech/announcer.h"
#include "speech/announcer_win.h"

namespace {

// 50 ms of silence, 8 kHz, 16-bit mono.
void WriteSilentWord(const std::string& path) {
    // kData is 400 samples of 2 bytes, 800 bytes of sample data.
    constexpr uint32_t kRate = 8000, kSamples = 400, kData = kSamples * 2;
    std::vector<unsigned char> wav;
    // Writes little-endian: byte i is v shifted right by 8·i.
    const auto put32 = [&wav](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    const auto put16 = [&wav](uint16_t v) {
        wav.push_back(static_cast<unsigned char>(v));
        wav.push_back(static_cast<unsigned char>(v >> 8));
    };
    const auto tag = [&wav](const char* t) { wav.insert(wav.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size counts what follows it: "WAVE" (4) plus the fmt chunk (8 + 16) plus the data
    // header (8) is 36, so 836 here.
    put32(36 + kData);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    // Byte rate is 8000 frames × 2 bytes = 16000; then block align 2 and 16 bits per sample.
    put32(kRate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(kData);
    // Zero samples are silence in signed 16-bit PCM.
    wav.resize(wav.size() + kData, 0);
    // CREATE_ALWAYS replaces a word left from an earlier run.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, wav.data(), static_cast<DWORD>(wav.size()), &written, nullptr);
    CloseHandle(file);
}

// Copies from the program's folder to the same name in folder, overwriting any existing copy
// (bFailIfExists is FALSE).
bool CopyBeside(const std::string& folder, const char* name) {
    return CopyFileA((ProgramFolder() + "\\" + name).c_str(), (folder + "\\" + name).c_str(), FALSE) != 0;
}

// Shared by SetSteppedClock, SteppedLocalTime and RunStretch, which advances it by whole steps.
ULONGLONG steppedNow;  // 100 ns units since 1601, as a FILETIME

// Installed by DayScene as the program's local time source; the FILETIME is converted without any
// time zone adjustment, so steppedNow is read as local time directly.
void SteppedLocalTime(SYSTEMTIME* now) {
    FILETIME file;
    file.dwLowDateTime = static_cast<DWORD>(steppedNow);
    file.dwHighDateTime = static_cast<DWORD>(steppedNow >> 32);
    FileTimeToSystemTime(&file, now);
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    // The counter frequency is queried once, on the first call, and kept in a function static.
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency);
}

// Runs call and adds its wall time to path.
template <typename Call>
void Timed(PathTime& path, Call call) {
    LARGE_INTEGER from, to;
    QueryPerformanceCounter(&from);
    call();
    QueryPerformanceCounter(&to);
    path.seconds += Seconds(from, to);
    ++path.ticks;
}

void DispatchWaiting() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        // A WM_QUIT is dropped rather than ending the loop, so every other waiting message still
        // gets dispatched.
        if (message.message == WM_QUIT) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace

// Returns empty as soon as CopySelf or any single copy fails; the voice folders are created
// without checking, so folders already there are fine.
std::string PrepareDayFolder(const std::string& folder) {
    const std::string copy = CopySelf(folder);
    if (copy.empty()) return copy;
    for (const char* name : {"desktop_standin.exe", "cvctl.exe", "DTFont1.fnt", "DTFont2.fnt"})
        if (!CopyBeside(folder, name)) return std::string();
    CreateDirectoryA((folder + "\\male").c_str(), nullptr);
    CreateDirectoryA((folder + "\\female").c_str(), nullptr);
    for (int32_t voice : {1, 2}) {
        std::vector<const char*> words = {TimeIsSound(voice)};
        // Per voice: one "time is" word, 13 hours (0 to 12) and 4 quarters, 18 files, 36 in all.
        for (int32_t hour = 0; hour <= 12; ++hour) words.push_back(HourSound(voice, hour));
        for (int32_t minute : {0, 15, 30, 45}) words.push_back(QuarterSound(voice, minute));
        // The word's name is appended to folder with no separator added.
        for (const char* word : words) WriteSilentWord(folder + word);
    }
    return copy;
}

Holdings CountHoldings() {
    Holdings h;
    h.heap = HeapInUse();  // first: the other probes allocate as they go
    h.freeGdiSlots = FreeGdiSlots();
    h.kernelHandles = KernelHandlesInUse();
    h.windows = WindowsOfThisProcess();
    h.freeUserSlots = FreeUserSlots();
    h.threads = ThreadsOfThisProcess();
    return h;
}

// Each line reads "before -> after (difference)". The "+" is added only for a non-negative
// difference, so 10 -> 12 gives "(+2)", 12 -> 10 gives "(-2)" and equal counts give "(+0)".
std::string DescribeHoldings(const Holdings& before, const Holdings& after) {
    const auto line = [](const char* what, long long a, long long b) {
        return std::string(what) + " " + std::to_string(a) + " -> " + std::to_string(b) + " (" +
               (b - a >= 0 ? "+" : "") + std::to_string(b - a) + ")\n";
    };
    return line("free GDI slots   ", before.freeGdiSlots, after.freeGdiSlots) +
           line("kernel handles   ", before.kernelHandles, after.kernelHandles) +
           line("windows          ", before.windows, after.windows) +
           line("free USER slots  ", before.freeUserSlots, after.freeUserSlots) +
           line("threads          ", before.threads, after.threads) +
           line("heap blocks      ", before.heap.blocks, after.heap.blocks) +
           line("heap bytes       ", before.heap.bytes, after.heap.bytes);
}

void SetSteppedClock(const SYSTEMTIME& at) {
    FILETIME file;
    SystemTimeToFileTime(&at, &file);
    // Joins the two 32-bit halves into the single 100 ns count RunStretch adds to.
    steppedNow = static_cast<ULONGLONG>(file.dwHighDateTime) << 32 | file.dwLowDateTime;
}

SYSTEMTIME SteppedClock() {
    SYSTEMTIME now;
    SteppedLocalTime(&now);
    return now;
}

// Each failed step appends to problem_ instead of stopping, so later steps still run and Problem()
// lists every failure.
DayScene::DayScene() {
    if (standIn_.ListView() == nullptr) problem_ += "no desktop stand-in; ";
    DeleteSettingsKey();
    // Replaced before the main window is restarted, so the new window's first texts already come
    // from the stepped clock.
    ReplaceLocalTimeSource(SteppedLocalTime);
    if (RestartMainWindow() == nullptr) problem_ += "no main window; ";
    // With these timers killed, only RunStretch's hand-sent WM_TIMER messages drive the ticks.
    KillTimer(MainWindow, kDisplayTimerId);
    KillTimer(MainWindow, kAnnouncerTimerId);
    if (!IsWindow(DesktopClockWindow)) problem_ += "no desktop clock; ";
    KillTimer(DesktopClockWindow, kDesktopTimerId);
    StoreSpeakTime(1);
    Announcer = AnnouncerState{};

    const std::string path = ProgramFolder() + "\\cvctl.exe";
    std::string command = "\"" + path + "\" sample \"Day - Notes\"";
    STARTUPINFOA startup = {sizeof startup};
    if (!CreateProcessA(path.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &front_process_))
        problem_ += "cvctl did not start; ";
    front_ = WaitForWindow("CaldrinVedaSample", "Day - Notes");
    // Up to 100 tries of 20 ms, about two seconds, to bring the other program's window to the
    // front.
    for (int i = 0; i < 100 && front_ != nullptr && GetForegroundWindow() != front_; ++i) {
        SetForegroundWindow(front_);
        PumpMessages(20);
    }
    if (front_ == nullptr || GetForegroundWindow() != front_) problem_ += "the other program's window is not in front; ";
    // The first words load and start Wine's sound system, which takes a
    // while and keeps a thread of its own from then on: spoken once now,
    // the threads left once their number has held for half a second are
    // the idle ones.
    wchar_t word[MAX_PATH];
    if (SoundFilePath(TimeIsSound(1), word, MAX_PATH)) {
        PlaySoundOf(word, 0);
        // The second, asynchronous play brings up the player thread that then stays idle.
        PlaySoundOf(word, SND_ASYNC);
    }
    idleThreads_ = ThreadsOfThisProcess();
    // held is reset whenever the thread count changes, so the loop ends only after about ten
    // unchanged 50 ms pumps.
    for (int held = 0; held < 10; ++held) {
        PumpMessages(50);
        const long now = ThreadsOfThisProcess();
        if (now != idleThreads_) held = 0;
        idleThreads_ = now;
    }
}

// The real local time source comes back first, then speaking is turned off, undoing the
// constructor's StoreSpeakTime(1).
DayScene::~DayScene() {
    ReplaceLocalTimeSource(nullptr);
    StoreSpeakTime(0);
    if (front_process_.hProcess != nullptr) {
        TerminateProcess(front_process_.hProcess, 0);
        // Waits at most 5 s for cvctl to end before both of its handles are closed.
        WaitForSingleObject(front_process_.hProcess, 5000);
        CloseHandle(front_process_.hThread);
        CloseHandle(front_process_.hProcess);
    }
}

void DayScene::WaitQuiet() {

    // A worker, and Wine's player of the asynchronous last word, end by
    // themselves; the words are 50 ms long.
    for (int i = 0; i < 2000 && ThreadsOfThisProcess() > idleThreads_; ++i) {
        DispatchWaiting();
        Sleep(10);
    }
}

StretchFigures RunStretch(DayScene& scene, uint32_t ticks, uint32_t stepMs, uint32_t desktopMs) {
    StretchFigures figures;
    // One millisecond is 10,000 FILETIME units of 100 ns, so a 100 ms step adds 1,000,000.
    constexpr ULONGLONG kMs = 10000;  // FILETIME units
    // Stepped milliseconds since the last tick of each slower timer.
    uint32_t sinceDesktop = 0, sinceAnnouncer = 0;
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (uint32_t i = 0; i < ticks; ++i) {
        // The clock moves before the display tick, so every tick sees a new time.
        steppedNow += stepMs * kMs;
        Timed(figures.display, [] { SendMessageA(MainWindow, WM_TIMER, kDisplayTimerId, 0); });
        sinceDesktop += stepMs;
        // The counter is reset to 0 rather than reduced, so at a 100 ms step and 500 ms period the
        // desktop ticks every fifth display tick, and at a step longer than the period it ticks
        // once per display tick.
        if (sinceDesktop >= desktopMs) {
            sinceDesktop = 0;
            Timed(figures.desktopTick, [] { SendMessageA(DesktopClockWindow, WM_TIMER, kDesktopTimerId, 0); });
            // The tick asked for a repaint (a new shape) when the desktop is
            // in front. Wine hands out an internal paint once: it is taken
            // and dispatched in one go, and counted when there was one.
            PathTime paint;
            bool painted = false;
            Timed(paint, [&painted] {
                MSG message;
                painted = PeekMessageA(&message, DesktopClockWindow, WM_PAINT, WM_PAINT, PM_REMOVE) != 0;
                if (painted) DispatchMessageA(&message);
            });
            if (painted) {
                figures.desktopPaint.seconds += paint.seconds;
                ++figures.desktopPaint.ticks;
            }
        }
        sinceAnnouncer += stepMs;
        if (sinceAnnouncer >= kAnnouncerTimerMs) {
            sinceAnnouncer = 0;
            // A worker is counted only when AnnouncerStarted goes from 0 to 1 across this one
            // call.
            const int32_t startedBefore = Announcer.AnnouncerStarted;
            Timed(figures.announcer, [] { AnnouncerTimerProc(MainWindow, WM_TIMER, kAnnouncerTimerId, 0); });
            if (startedBefore == 0 && Announcer.AnnouncerStarted == 1) {
                ++figures.workers;
                if (IsQuarter(Announcer.LastMinuteSeen)) {
                    ++figures.quarters;
                    LARGE_INTEGER from, to;
                    QueryPerformanceCounter(&from);
                    // Only quarter-hour workers speak. The wait goes into quietSeconds so callers
                    // can subtract it from wallSeconds.
                    scene.WaitQuiet();
                    QueryPerformanceCounter(&to);
                    figures.quietSeconds += Seconds(from, to);
                }
            }
        }
        // The check includes i == 0, so a run makes ceil(ticks / 64) looks, e.g. 17 for 1024
        // ticks.
        if (i % 64 == 0) {
            DispatchWaiting();
            if (GetForegroundWindow() != scene.FrontWindow()) {
                ++figures.frontLost;
                SetForegroundWindow(scene.FrontWindow());
            }
        }
    }
    // Drains what the last ticks posted before the wall time is read.
    DispatchWaiting();
    QueryPerformanceCounter(&end);
    figures.wallSeconds = Seconds(start, end);
    return figures;
}
