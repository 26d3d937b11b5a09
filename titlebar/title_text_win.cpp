#include "title_text_win.h"

#include "caption_win.h"
#include "clock_line.h"
#include "hung_window.h"
#include "title_marker.h"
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

void WriteTitle(HWND window, const wchar_t* title) {
    const uintptr_t id = reinterpret_cast<uintptr_t>(window);
    if (!hungWindow.MayWrite(id, GetTickCount())) return;
    DWORD_PTR result = 0;
    const bool timedOut = SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title),
                                              SMTO_ABORTIFHUNG | SMTO_NORMAL, kTitleWriteLimitMs, &result) == 0;
    hungWindow.Written(id, GetTickCount(), timedOut);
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
    if (MarkTitle(wideTitle, static_cast<size_t>(length), wideLine)) WriteTitle(foreground, wideTitle);
}
