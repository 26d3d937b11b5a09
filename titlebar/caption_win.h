#pragma once
// The caption overlay: the clock line painted over the foreground window's caption.
#include <cstdint>

#include "../app/win.h"

// The overlay's font: Tahoma, 13 px bold in classic mode, 14 px normal otherwise.
extern LOGFONTA CaptionFont;
void SelectCaptionFont(bool classic);

// Whether a window's caption may carry the clock: an edge style, a maximize
// box, and no toolbar window under the screen point (10, 10), tested in that
// order; the first that fails ends the test.
bool IsCaptionTarget(HWND window);

// The foreground window found by the last tick of either title bar face.
extern HWND CurrentForegroundWindow;

// Paints the clock on the caption of the window in front. A window painted
// on that has left the front is asked to redraw its caption: at the next tick
// that finds another window in front, and also right after the copy when it
// left during the tick. Every GDI object it makes (the memory DC, the font,
// the strip's bitmap and both window DCs) is given back before it returns.
void DrawCaptionClock(HWND mainWindow);

// Runs on every tick right after the look-up of the window in front, with
// that window, before anything is asked of it or drawn on it; nullptr (the
// default) runs nothing. A person may bring another window to the front at
// any moment, and this puts such a moment in a fixed place of the tick.
using CaptionTickStep = void (*)(HWND foreground);
void ReplaceCaptionStepAfterLookUp(CaptionTickStep step);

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
