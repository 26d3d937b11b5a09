#pragma once
// The caption overlay: the clock line painted over the foreground window's caption.
#include <cstdint>

#include "../app/win.h"

// The overlay's font: Tahoma, 13 px bold in classic mode, 14 px normal otherwise.
extern LOGFONTA CaptionFont;
void SelectCaptionFont(bool classic);

// Whether a window's caption may carry the clock (edge style, maximize box,
// and no toolbar window under the screen point (10, 10)).
bool IsCaptionTarget(HWND window);

// The foreground window found by the last tick of either title bar face.
extern HWND CurrentForegroundWindow;

// Paints the clock on the caption of the window in front. A window painted
// on that has left the front is asked to redraw its caption: at the next tick
// that finds another window in front, and also right after the copy when it
// left during the tick.
void DrawCaptionClock(HWND mainWindow);
// The overlay keeps its memory DC, its font (while the DPI and the mode
// hold) and its strip's bitmap (while the strip's size holds) from tick to
// tick. This releases them: at exit, and when the system's fonts or the
// screen's format change; the next tick makes them anew.
void ReleaseCaptionClock();

// Runs on every tick between the look-up of the window in front and the copy
// onto its caption, with that window; nullptr runs nothing. A person may
// bring another window to the front at that moment, and a test does it there.
using CaptionTickStep = void (*)(HWND foreground);
void ReplaceCaptionStepBeforeBlit(CaptionTickStep step);

// The overlay's strip for a line in the font selected into dc: wide enough
// for every pixel the line inks (a bold face draws past the advance that
// GetTextExtentPoint32 measures), with the text drawn at textX in it, each
// character advanced by advances[i] (length of them, filled here).
struct OverlayStrip {
    int width, height, textX;
};
OverlayStrip MeasureOverlayStrip(HDC dc, const wchar_t* line, int length, int* advances);

// Where the caption's own text begins, in window coordinates: right of the
// left frame and of the window's icon. The overlay never paints left of it.
int32_t CaptionTextLeft(HWND window, UINT dpi);
