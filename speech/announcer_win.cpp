#include "announcer_win.h"

#include <mmsystem.h>

#include "../app/program_win.h"
#include "../app/clock_texts.h"
#include "../app/paths.h"
#include "../app/settings.h"
#include "../app/system_dlls_win.h"

AnnouncerState Announcer;

bool SoundFilePath(const char* relativeName, wchar_t* out, size_t size) {
    return FileBesideExecutable(relativeName, out, size);
}

namespace {

// PlaySound opens files through mmio, which takes names of at most 127
// characters (OpenFile's limit), in the ANSI code page.
constexpr int kMmioPathLimit = 128;

// Whether the path survives the trip through the ANSI code page.
bool AnsiCanName(const wchar_t* path) {
    BOOL lost = FALSE;
    char ansi[kMmioPathLimit];
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path, -1, ansi, sizeof ansi, nullptr, &lost);
    return length > 0 && !lost;
}

}  // namespace

const wchar_t* PlayablePath(const wchar_t* path, wchar_t* shortPath) {
    if (lstrlenW(path) < kMmioPathLimit && AnsiCanName(path)) return path;
    // Too long, or in letters outside the code page (a user name in another
    // script): the file's short name, which is ASCII and short.
    const DWORD length = GetShortPathNameW(path, shortPath, kMmioPathLimit);
    if (length >= static_cast<DWORD>(kMmioPathLimit)) return nullptr;  // too long even so: not played
    // A missing file has no short name; PlaySound then finds nothing and
    // plays the system sound in its place, as for any missing word.
    return length > 0 ? shortPath : path;
}

namespace {

void PlayWord(const char* relativeName, DWORD flags) {
    if (relativeName == nullptr) return;
    wchar_t path[kPathBufferSize];
    if (!SoundFilePath(relativeName, path, kPathBufferSize)) return;
    wchar_t shortPath[kMmioPathLimit];
    const wchar_t* playable = PlayablePath(path, shortPath);
    if (playable == nullptr) return;
    // No SND_NODEFAULT: a missing word plays the system sound, and the next follows.
    PlaySoundOf(playable, flags);
}

}  // namespace

DWORD WINAPI AnnouncerWorker(LPVOID) {
    if (!IsQuarter(ReadHourMinute().minute)) return 0;
    const int32_t speakTime = LoadSpeakTime();
    const char* timeIs = TimeIsSound(speakTime);
    if (timeIs == nullptr) return 0;
    PlayWord(timeIs, 0);
    PlayWord(HourSound(speakTime, ReadHourMinute().hour), 0);
    // The quarter word follows a fresh reading: the first two words may have
    // carried the clock into the next minute.
    PlayWord(QuarterSound(speakTime, ReadHourMinute().minute), SND_ASYNC);
    return 0;
}

void CALLBACK AnnouncerTimerProc(HWND, UINT message, UINT_PTR, DWORD) {
    if (message != WM_TIMER) return;
    if (!AnnouncerStep(Announcer, LoadSpeakTime(), ReadHourMinute().minute)) return;
    DWORD threadId;
    HANDLE worker = CreateThread(nullptr, 0, AnnouncerWorker, nullptr, 0, &threadId);
    if (worker != nullptr) CloseHandle(worker);
}
