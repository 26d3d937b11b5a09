#include "title_text_win.h"

#include "caption_win.h"
#include "clock_line.h"
#include "title_marker.h"
#include "../app/settings.h"

void SetTitleClock() {
    HWND foreground = GetForegroundWindow();
    if (foreground == nullptr) return;
    CurrentForegroundWindow = foreground;
    const int length = GetWindowTextA(foreground, TitleBuffer, kTitleBufferSize);
    if (length < 0) return;
    if (ClockSettings.CDLonoff != 0) {
        if (UnmarkTitle(TitleBuffer, static_cast<size_t>(length))) SetWindowTextA(foreground, TitleBuffer);
        return;
    }
    if (!IsCaptionTarget(foreground)) return;
    char line[kClockLineBufferSize];
    *AppendClockLine(line) = '\0';
    if (MarkTitle(TitleBuffer, static_cast<size_t>(length), line)) SetWindowTextA(foreground, TitleBuffer);
}
