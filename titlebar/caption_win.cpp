#include "caption_win.h"

#include <cstring>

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
CaptionTickStep stepBeforeBlit;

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
    if (stepBeforeBlit != nullptr) stepBeforeBlit(foreground);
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
// Asking another program's window for its class costs a round trip to the
// window server, and a window's class is fixed when it is made: the answer
// for the window found there is kept while ticks keep finding it. It is kept
// by the handle's value; a handle carries a count of its slot's reuses, so a
// new window gets the same value only after that slot has served thousands
// of others. Ticks that do not look (another window in front, for hours)
// could span that, so after a second without a look the name is read again.
constexpr DWORD kCornerAnswerMs = 1000;
HWND cornerWindow;
bool cornerIsToolbar;
DWORD cornerSeenAt;
bool ToolbarAtCorner() {
    const POINT corner = {10, 10};
    HWND window = WindowFromPoint(corner);
    const DWORD now = GetTickCount();
    if (window == nullptr || window != cornerWindow || now - cornerSeenAt > kCornerAnswerMs) {
        classNameBuffer[0] = '\0';
        GetClassNameA(window, classNameBuffer, kClassNameLimit);
        cornerIsToolbar = lstrcmpiA(classNameBuffer, "ToolbarWindow32") == 0;
        cornerWindow = window;
    }
    cornerSeenAt = now;
    return cornerIsToolbar;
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

// What the overlay keeps from one tick to the next, so that a tick makes no
// GDI object: the memory DC; in it the font, made again only when the DPI
// or the mode changes it; and the strip's bitmap, made again only when the
// strip's size changes. The memory DC is compatible with the main window's
// DC, which is the screen's format.
class KeptStrip {
public:
    // The memory DC with a font of that record selected; nullptr when it
    // could not be made.
    HDC WithFont(HWND reference, const LOGFONTA& record) {
        if (memory_ == nullptr) {
            WindowDC screen(reference);
            memory_ = CreateCompatibleDC(screen);
            if (memory_ == nullptr) return nullptr;
        }
        if (font_ == nullptr || std::memcmp(&record, &fontRecord_, sizeof record) != 0) {
            HFONT font = CreateFontIndirectA(&record);
            if (font == nullptr) return nullptr;
            Replace(font, font_, originalFont_);
            fontRecord_ = record;
        }
        return memory_;
    }
    // Selects a bitmap of width by height into the memory DC; false when it
    // could not be made.
    bool FitBitmap(HWND reference, int width, int height) {
        if (bitmap_ != nullptr && width == width_ && height == height_) return true;
        WindowDC screen(reference);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        if (bitmap == nullptr) return false;
        Replace(bitmap, bitmap_, originalBitmap_);
        width_ = width;
        height_ = height;
        return true;
    }
    void Release() {
        if (memory_ == nullptr) return;
        if (bitmap_ != nullptr) {
            SelectObject(memory_, originalBitmap_);
            DeleteObject(bitmap_);
        }
        if (font_ != nullptr) {
            SelectObject(memory_, originalFont_);
            DeleteObject(font_);
        }
        DeleteDC(memory_);
        *this = KeptStrip();
    }

private:
    // Selects made into the memory DC in place of kept, which is deleted;
    // the DC's own object is remembered the first time, for the release.
    void Replace(HGDIOBJ made, HGDIOBJ& kept, HGDIOBJ& original) {
        HGDIOBJ previous = SelectObject(memory_, made);
        if (kept != nullptr) DeleteObject(kept);
        else original = previous;
        kept = made;
    }

    HDC memory_ = nullptr;
    HGDIOBJ font_ = nullptr;
    LOGFONTA fontRecord_ = {};
    HGDIOBJ originalFont_ = nullptr;
    HGDIOBJ bitmap_ = nullptr;
    int width_ = 0, height_ = 0;
    HGDIOBJ originalBitmap_ = nullptr;
};
KeptStrip kept;
}  // namespace

void ReleaseCaptionClock() { kept.Release(); }

void ReplaceCaptionStepBeforeBlit(CaptionTickStep step) { stepBeforeBlit = step; }

void SelectCaptionFont(bool classic) {
    CaptionFont.lfHeight = classic ? 13 : 14;
    CaptionFont.lfWeight = classic ? FW_BOLD : FW_NORMAL;
}

bool IsCaptionTarget(HWND window) {
    return EdgeStyle(static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE))) &&
           MaximizeBox(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE))) && !ToolbarAtCorner();
}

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
    // Each question asked of another program's window is a round trip to
    // the window server (several for GetWindowInfo under Wine): the edge
    // style alone turns away most windows that never carry the clock (the
    // desktop, the taskbar), and for the others GetWindowInfo answers the
    // rest at once, the style, the client width and the frame.
    if (!EdgeStyle(static_cast<DWORD>(GetWindowLongA(foreground, GWL_EXSTYLE)))) return;
    WINDOWINFO info = {sizeof info};
    if (!GetWindowInfo(foreground, &info)) return;
    if (!EdgeStyle(info.dwExStyle) || !MaximizeBox(info.dwStyle) || ToolbarAtCorner()) return;
    *AppendClockLine(TitleBuffer) = '\0';
    wchar_t line[kClockLineBufferSize];
    const int length = WidenClockText(TitleBuffer, line, kClockLineBufferSize);

    const UINT dpi = WindowDpi(foreground);
    HDC memory = kept.WithFont(mainWindow, CaptionFontForDpi(dpi));
    if (memory == nullptr) return;
    int advances[kClockLineBufferSize];
    const OverlayStrip text = MeasureOverlayStrip(memory, line, length, advances);
    CaptionMetrics metrics = MetricsOf(info, dpi);
    metrics.textLeft = CaptionTextLeftOf(info, dpi);
    const bool classic = ClockSettings.WinType != 0;
    const CaptionPlacement place = PlaceCaptionText(metrics, text.width, text.height, classic);
    if (!place.fits) return;  // no room between the icon and the buttons
    if (!kept.FitBitmap(mainWindow, text.width, text.height)) return;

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
    AfterBlit(foreground);
}
