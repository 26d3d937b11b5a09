#include "caption_win.h"

#include "caption_layout.h"
#include "clock_line.h"
#include "../app/clock_texts_win.h"
#include "../app/dpi_win.h"
#include "../app/gdi.h"
#include "../app/settings.h"

LOGFONTA CaptionFont = {13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma"};
HWND CurrentForegroundWindow;

namespace {
constexpr int kClassNameLimit = 25;
char classNameBuffer[kClassNameLimit];

// The caption's metrics at the DPI the window is drawn at: per monitor, a
// window's caption may be larger or smaller than the system's own metrics say.
CaptionMetrics MetricsOf(HWND window, UINT dpi) {
    RECT client = {};
    GetClientRect(window, &client);
    CaptionMetrics metrics;
    metrics.clientRight = client.right;
    metrics.buttonWidth = static_cast<uint32_t>(SystemMetricForDpi(SM_CXSIZE, dpi));
    metrics.captionHeight = SystemMetricForDpi(SM_CYCAPTION, dpi);
    metrics.frameHeight = SystemMetricForDpi(SM_CYFRAME, dpi);
    metrics.dpi = dpi;
    return metrics;
}

// CaptionFont keeps its 96-DPI height; the font made from it is scaled.
LOGFONTA CaptionFontForDpi(UINT dpi) {
    LOGFONTA font = CaptionFont;
    font.lfHeight = ScaleToDpi(CaptionFont.lfHeight, dpi);
    return font;
}
}  // namespace

void SelectCaptionFont(bool classic) {
    CaptionFont.lfHeight = classic ? 13 : 14;
    CaptionFont.lfWeight = classic ? FW_BOLD : FW_NORMAL;
}

bool IsCaptionTarget(HWND window) {
    if ((GetWindowLongA(window, GWL_EXSTYLE) & (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)) == 0) return false;
    if ((GetWindowLongA(window, GWL_STYLE) & WS_MAXIMIZEBOX) == 0) return false;
    // A toolbar at the top left means a full-screen program's own bar is up.
    const POINT corner = {10, 10};
    classNameBuffer[0] = '\0';
    GetClassNameA(WindowFromPoint(corner), classNameBuffer, kClassNameLimit);
    return lstrcmpiA(classNameBuffer, "ToolbarWindow32") != 0;
}

void DrawCaptionClock(HWND mainWindow) {
    if (ClockSettings.CDLonoff != 0) return;
    HWND foreground = GetForegroundWindow();
    if (foreground == nullptr) return;
    CurrentForegroundWindow = foreground;
    if (!IsCaptionTarget(foreground)) return;
    *AppendClockLine(TitleBuffer) = '\0';
    wchar_t line[kClockLineBufferSize];
    const int length = WidenClockText(TitleBuffer, line, kClockLineBufferSize);

    const UINT dpi = WindowDpi(foreground);
    WindowDC mainDC(mainWindow);
    MemoryDC memory(mainDC);
    const LOGFONTA scaledFont = CaptionFontForDpi(dpi);
    GdiObject<HFONT> font(CreateFontIndirectA(&scaledFont));
    SelectedObject fontSelection(memory, font);
    SIZE text = {};
    GetTextExtentPoint32W(memory, line, length, &text);
    GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(mainDC, text.cx, text.cy));
    SelectedObject bitmapSelection(memory, bitmap);

    const CaptionMetrics metrics = MetricsOf(foreground, dpi);
    const bool classic = ClockSettings.WinType != 0;
    const CaptionPlacement place = PlaceCaptionText(metrics, text.cx, text.cy, classic);
    mainDC.Release();

    WindowDC target(foreground);
    if (classic)
        StretchBlt(memory, 0, 0, text.cx, text.cy, target, place.sampleX, place.sampleY, text.cx, 1, SRCCOPY);
    else
        StretchBlt(memory, 0, 0, text.cx, text.cy, target, place.sampleX, place.sampleY, 1, text.cy, SRCCOPY);
    SetTextColor(memory, GetSysColor(COLOR_CAPTIONTEXT));
    SetBkMode(memory, TRANSPARENT);
    ExtTextOutW(memory, 0, 0, ETO_CLIPPED, nullptr, line, static_cast<UINT>(length), nullptr);
    BitBlt(target, place.right - text.cx, place.top, text.cx, text.cy, memory, 0, 0, SRCCOPY);
}
