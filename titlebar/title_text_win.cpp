#include "title_text_win.h"

#include "caption_win.h"
#include "clock_line.h"
#include "hung_window.h"
#include "title_marker.h"
#include "titled_windows.h"
#include "../app/clock_texts_win.h"
#include "../app/settings.h"

namespace {

// Titles are read and written in UTF-16: an ANSI round trip turns every
// character outside the code page into '?' in another program's window.
wchar_t wideTitle[kTitleBufferSize];

// SetWindowText on another process's window sends WM_SETTEXT and waits for as
// long as that program does not answer: a hung program in front would freeze
// the tray menu, the desktop clock and the announcer. Wine counts a window as
// hung only after about five seconds, so the time limit is what bounds the wait.
constexpr UINT kTitleWriteLimitMs = 200;
// A program that let a write run out of time is left alone for a while: on
// every tick the wait would hold up the menu and the desktop clock again.
HungWindowRest hungWindow;
// Every window the clock was written into: a window that leaves the front
// keeps its clock, and that is taken out again when the clock stops.
TitledWindows titledWindows;

// Returns false when the window did not answer within limitMs.
bool WriteTitle(HWND window, const wchar_t* title, UINT limitMs = kTitleWriteLimitMs) {
    const uintptr_t id = reinterpret_cast<uintptr_t>(window);
    if (!hungWindow.MayWrite(id, GetTickCount())) return false;
    DWORD_PTR result = 0;
    const bool timedOut = SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title),
                                              SMTO_ABORTIFHUNG | SMTO_NORMAL, limitMs, &result) == 0;
    hungWindow.Written(id, GetTickCount(), timedOut);
    return !timedOut;
}

// The title as the window manager keeps it, which is also what the caption
// shows. Read without a message, so a hung window cannot hold this up:
// GetWindowText sends WM_GETTEXT to a window of this process and waits for
// as long as its thread does not answer.
long ReadTitle(HWND window, wchar_t* title) {
    title[0] = 0;
    return InternalGetWindowText(window, title, kTitleBufferSize);
}

}  // namespace

void SetTitleClock() {
    HWND foreground = GetForegroundWindow();
    if (foreground == nullptr) return;
    CurrentForegroundWindow = foreground;
    const int length = GetWindowTextW(foreground, wideTitle, kTitleBufferSize);
    if (length < 0) return;
    if (ClockSettings.CDLonoff != 0) {
        if (UnmarkTitle(wideTitle, static_cast<size_t>(length))) WriteTitle(foreground, wideTitle);
        return;
    }
    if (!IsCaptionTarget(foreground)) return;
    char line[kClockLineBufferSize];
    *AppendClockLine(line) = '\0';
    wchar_t wideLine[kClockLineBufferSize];
    if (WidenClockText(line, wideLine, kClockLineBufferSize) == 0) return;
    if (!MarkTitle(wideTitle, static_cast<size_t>(length), wideLine)) return;
    titledWindows.Remember(reinterpret_cast<uintptr_t>(foreground));
    WriteTitle(foreground, wideTitle);
}

void GiveBackTitles() {
    // Taken out of the list first: a message that arrives during a wait
    // below and ends up here again finds nothing left to do.
    uintptr_t windows[kTitledWindowsMax];
    const size_t count = titledWindows.TakeAll(windows);
    // Not wideTitle: a tick run during a wait must not change the text of a
    // title being given back. Static, as a window that answers a write after
    // its time ran out still reads the text then.
    static wchar_t title[kTitleBufferSize];
    const DWORD start = GetTickCount();
    // Each wait takes at most what is left of the whole clean-up's time.
    const auto limitNow = [start] {
        const uint32_t left = TimeLeftMs(start, GetTickCount(), kTitleGiveBackLimitMs);
        return left < kTitleWriteLimitMs ? static_cast<UINT>(left) : kTitleWriteLimitMs;
    };
    // Windows left out for lack of time, or because they did not answer, are
    // tried again at the next clean-up.
    const auto putBackFrom = [&windows, count](size_t first) {
        for (size_t i = count; i-- > first;) titledWindows.Remember(windows[i]);
    };
    for (size_t i = 0; i < count; ++i) {
        HWND window = reinterpret_cast<HWND>(windows[i]);
        if (!IsWindow(window)) continue;
        const long length = ReadTitle(window, title);
        // A title its owner has changed since keeps what it has now.
        if (length < 0 || !UnmarkTitle(title, static_cast<size_t>(length))) continue;
        const UINT limit = limitNow();
        if (limit == 0) return putBackFrom(i);
        if (!WriteTitle(window, title, limit)) titledWindows.Remember(windows[i]);
    }
}
