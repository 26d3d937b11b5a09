#pragma once
// The DPI a window or monitor is drawn at, and system metrics for a DPI.
// The per-window and per-monitor calls exist only on Windows 10 (and 8.1 for
// the monitor): they are looked up at run time, and where they are missing
// the system DPI stands in, which is then the only DPI there is.
#include "win.h"

// The screen's DPI (LOGPIXELSY of the screen DC): what every window uses on
// systems without per-monitor DPI.
UINT SystemDpi();
// The DPI the window is drawn at (GetDpiForWindow).
UINT WindowDpi(HWND window);
// The effective DPI of the monitor nearest to the point (GetDpiForMonitor).
UINT DpiAtPoint(POINT point);
// Puts lookup in the place of the system's answer to DpiAtPoint; nullptr
// gives the system's back. Wine has one DPI for every monitor: a lookup of
// its own stands for monitors of different scaling there.
using MonitorDpiLookup = UINT (*)(POINT point);
void ReplaceMonitorDpiLookup(MonitorDpiLookup lookup);
// GetSystemMetricsForDpi, or GetSystemMetrics where that is missing.
int SystemMetricForDpi(int index, UINT dpi);

// Stops the dialog manager from resizing a dialog and relaying out its
// controls when its DPI changes (Windows 10 1703 and later do that to every
// dialog otherwise): for a window that sizes itself by its own layout.
void KeepDialogLayoutOnDpiChange(HWND dialog);

// WM_DPICHANGED, which the headers hide below Windows 7's version: sent to a
// per-monitor aware top-level window whose DPI changes, with the new DPI in
// both words of wParam and the suggested window rectangle in lParam.
constexpr UINT kDpiChangedMessage = 0x02E0;
