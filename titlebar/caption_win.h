#pragma once
// The caption overlay: the clock line painted over the foreground window's caption.
#include "../app/win.h"

// The overlay's font: Tahoma, 13 px bold in classic mode, 14 px normal otherwise.
extern LOGFONTA CaptionFont;
void SelectCaptionFont(bool classic);

// Whether a window's caption may carry the clock (edge style, maximize box,
// and no toolbar window under the screen point (10, 10)).
bool IsCaptionTarget(HWND window);

// The foreground window found by the last tick of either title bar face.
extern HWND CurrentForegroundWindow;

void DrawCaptionClock(HWND mainWindow);
