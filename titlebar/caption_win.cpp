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
CaptionMetrics MetricsOf(const WINDOWINFO& info, UINT dpi) {
    CaptionMetrics metrics;
    metrics.clientRight = info.rcClient.right - info.rcClient.left;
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

// The window the last tick painted the clock on, until it has been told to
// redraw its caption after leaving the front.
HWND paintedOn;
CaptionTickStep stepAfterLookUp;

// Asks the window to paint its caption and frame again, the strip above its
// client area and nothing else. Only an invalidation, answered when the
// window's own thread gets to it: nothing is sent, so a program that has
// stopped answering holds up nothing here.
void RedrawCaption(HWND window) {
    RECT outer = {}, client = {};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    // In client coordinates; the width reaches past both ends, so a mirrored
    // window is covered too, and the invalidation is cut to the window.
    const LONG width = outer.right - outer.left;
    const LONG above = (client.top < client.bottom ? client.top : outer.bottom) - outer.top;
    const RECT band = {-width, -above, 2 * width, 0};
    // Under Wine the clock's drawing goes to the X server in batches, and the
    // copy can arrive after the window's own repaint: a pixel read back from
    // the window makes the server take everything drawn before it first.
    WindowDC dc(window);
    GetPixel(dc, 0, 0);
    RedrawWindow(window, &band, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

// A tick found foreground in front: a window painted on earlier that is no
// longer in front redraws its caption once, as it may have painted its
// inactive caption before the clock's copy landed on it.
void LeaveNothingBehind(HWND foreground) {
    if (paintedOn != nullptr && paintedOn != foreground) {
        if (IsWindow(paintedOn)) RedrawCaption(paintedOn);
        paintedOn = nullptr;
    }
}

// The copy has just landed on window's caption. A window that left the front
// meanwhile may have painted its inactive caption already, and nothing of its
// own would wipe the clock from it. It stays the window painted on: the copy
// can reach the screen after the window has answered this redraw (seen under
// Wine, where the clock's drawing goes to the X server in batches), and then
// the next tick's redraw wipes it.
void AfterBlit(HWND window) {
    paintedOn = window;
    if (GetForegroundWindow() != window) RedrawCaption(window);
}

bool EdgeStyle(DWORD exStyle) { return (exStyle & (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)) != 0; }
bool MaximizeBox(DWORD style) { return (style & WS_MAXIMIZEBOX) != 0; }

// A toolbar at the top left means a full-screen program's own bar is up.
// Read anew on every tick that asks: the window there, and its class.
bool ToolbarAtCorner() {
    const POINT corner = {10, 10};
    classNameBuffer[0] = '\0';
    GetClassNameA(WindowFromPoint(corner), classNameBuffer, kClassNameLimit);
    return lstrcmpiA(classNameBuffer, "ToolbarWindow32") == 0;
}

// The one rule of which windows carry the clock. The edge style is read on
// its own first: each question asked of another program's window is a round
// trip to the window server (several for GetWindowInfo under Wine), and the
// edge style alone turns away most windows that never carry the clock (the
// desktop, the taskbar). For the others GetWindowInfo answers the rest at
// once, the style here and, in info, the client width and the frame that
// the overlay needs.
// Without info (the title text, which needs nothing more) the style is one
// plain read, much cheaper than GetWindowInfo.
bool PassesCaptionTests(HWND window, WINDOWINFO* info) {
    if (!EdgeStyle(static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)))) return false;
    DWORD style = 0;
    if (info == nullptr) {
        style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
    } else {
        if (!GetWindowInfo(window, info)) return false;
        style = info->dwStyle;
    }
    return MaximizeBox(style) && !ToolbarAtCorner();
}

int32_t CaptionTextLeftOf(const WINDOWINFO& info, UINT dpi) {
    int32_t left = static_cast<int32_t>(info.cxWindowBorders);
    // The window's icon sits in a caption button's width at the left end.
    if ((info.dwStyle & WS_SYSMENU) != 0 && (info.dwExStyle & WS_EX_TOOLWINDOW) == 0) {
        const int icon = SystemMetricForDpi(SM_CXSMICON, dpi) + ScaleToDpi(2, dpi);
        const int button = SystemMetricForDpi(SM_CXSIZE, dpi);
        left += icon > button ? icon : button;
    }
    return left;
}

}  // namespace

void ReplaceCaptionStepAfterLookUp(CaptionTickStep step) { stepAfterLookUp = step; }

void SelectCaptionFont(bool classic) {
    CaptionFont.lfHeight = classic ? 13 : 14;
    CaptionFont.lfWeight = classic ? FW_BOLD : FW_NORMAL;
}

bool IsCaptionTarget(HWND window) { return PassesCaptionTests(window, nullptr); }

OverlayStrip MeasureOverlayStrip(HDC dc, const wchar_t* line, int length, int* advances) {
    // The text is drawn with these advances, so that every glyph lands where
    // it was measured: left to itself, the drawing drifts a few pixels from
    // the measured extent over a long line.
    SIZE text = {};
    GetTextExtentExPointW(dc, line, length, 0, nullptr, advances, &text);
    for (int i = length - 1; i > 0; --i) advances[i] -= advances[i - 1];
    OverlayStrip strip = {text.cx, text.cy, 0};
    if (length == 0) return strip;
    // A glyph may ink left of its cell (a negative A width) or right of its
    // advance (a negative C width, and a synthesised bold's overhang).
    ABC first = {}, last = {};
    if (GetCharABCWidthsW(dc, line[0], line[0], &first) && first.abcA < 0) strip.textX = -first.abcA;
    if (GetCharABCWidthsW(dc, line[length - 1], line[length - 1], &last) && last.abcC < 0) strip.width -= last.abcC;
    TEXTMETRICW metrics = {};
    if (GetTextMetricsW(dc, &metrics)) strip.width += metrics.tmOverhang;
    strip.width += strip.textX;
    return strip;
}

int32_t CaptionTextLeft(HWND window, UINT dpi) {
    WINDOWINFO info = {sizeof info};
    GetWindowInfo(window, &info);
    return CaptionTextLeftOf(info, dpi);
}

void DrawCaptionClock(HWND mainWindow) {
    if (ClockSettings.CDLonoff != 0) return;
    HWND foreground = GetForegroundWindow();
    LeaveNothingBehind(foreground);
    if (foreground == nullptr) return;
    CurrentForegroundWindow = foreground;
    if (__builtin_expect(stepAfterLookUp != nullptr, 0)) stepAfterLookUp(foreground);
    WINDOWINFO info = {sizeof info};
    if (!PassesCaptionTests(foreground, &info)) return;
    *AppendClockLine(TitleBuffer) = '\0';
    wchar_t line[kClockLineBufferSize];
    const int length = WidenClockText(TitleBuffer, line, kClockLineBufferSize);

    // Everything made from here on is given back when the call ends, on
    // every way out: the main window's DC as soon as the strip's bitmap is
    // made (or last, on an early way out), then in the reverse order of
    // their making the foreground window's DC, the bitmap (selected out
    // first), the font (likewise) and the memory DC.
    const UINT dpi = WindowDpi(foreground);
    WindowDC mainDC(mainWindow);
    MemoryDC memory(mainDC);
    if (memory == nullptr) return;
    const LOGFONTA scaledFont = CaptionFontForDpi(dpi);
    SelectedGdiObject<HFONT> font(memory, CreateFontIndirectA(&scaledFont));
    if (!font) return;  // measured and drawn in the DC's own font, the line would be wrong
    int advances[kClockLineBufferSize];
    const OverlayStrip text = MeasureOverlayStrip(memory, line, length, advances);
    CaptionMetrics metrics = MetricsOf(info, dpi);
    metrics.textLeft = CaptionTextLeftOf(info, dpi);
    const bool classic = ClockSettings.WinType != 0;
    const CaptionPlacement place = PlaceCaptionText(metrics, text.width, text.height, classic);
    if (!place.fits) return;  // no room between the icon and the buttons
    SelectedGdiObject<HBITMAP> bitmap(memory, CreateCompatibleBitmap(mainDC, text.width, text.height));
    if (!bitmap) return;  // the DC's own one-pixel bitmap would be copied onto the caption
    mainDC.Release();

    WindowDC target(foreground);
    const int w = text.width, h = text.height;
    // A right-to-left window (Arabic, Hebrew) has a mirrored DC: the places
    // above are measured from its other end, beside its buttons, and the
    // copies must not mirror the picture, or the line reads backwards.
    const DWORD copy = SRCCOPY | NOMIRRORBITMAP;
    if (classic)
        StretchBlt(memory, 0, 0, w, h, target, place.sampleX, place.sampleY, w, 1, copy);
    else
        StretchBlt(memory, 0, 0, w, h, target, place.sampleX, place.sampleY, 1, h, copy);
    SetTextColor(memory, GetSysColor(COLOR_CAPTIONTEXT));
    SetBkMode(memory, TRANSPARENT);
    ExtTextOutW(memory, text.textX, 0, ETO_CLIPPED, nullptr, line, static_cast<UINT>(length), advances);
    BitBlt(target, place.right - w, place.top, w, h, memory, 0, 0, copy);
    target.Release();
    AfterBlit(foreground);
}
