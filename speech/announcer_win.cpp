#include "announcer_win.h"

#include <mmsystem.h>

#include "../app/app_win.h"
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
// characters (OpenFile's limit). Longer paths are played by their short form.
constexpr int kMmioPathLimit = 128;

void PlayWord(const char* relativeName, DWORD flags) {
    if (relativeName == nullptr) return;
    wchar_t path[kPathBufferSize];
    if (!SoundFilePath(relativeName, path, kPathBufferSize)) return;
    const wchar_t* playable = path;
    wchar_t shortPath[kMmioPathLimit];
    if (lstrlenW(path) >= kMmioPathLimit) {
        const DWORD length = GetShortPathNameW(path, shortPath, kMmioPathLimit);
        if (length >= kMmioPathLimit) return;  // too long even so: not played
        // A missing file has no short name; PlaySound then finds nothing
        // and plays the system sound in its place, as for any missing word.
        if (length > 0) playable = shortPath;
    }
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
