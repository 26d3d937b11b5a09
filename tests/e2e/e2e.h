#pragma once
// Starts CaldrinVeda.exe from the build folder and talks to it as other
// programs can: windows, messages, the registry.
#include <cstdint>
#include <string>
#include <vector>

#include "app/win.h"

class Program {
public:
    explicit Program(const std::string& executable = "");
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The main window, waited for up to timeoutMs.
    HWND MainWindow(DWORD timeoutMs = 15000) const;
    bool Running() const;
    // Exits through the tray menu's exit command.
    void Quit() const;
    DWORD WaitExit(DWORD timeoutMs = 15000);

private:
    PROCESS_INFORMATION process_{};
};

#include <initializer_list>

std::string CaldrinVedaPath();

// Runs a Linux program (xdotool, import) from inside Wine and waits for it.
bool RunUnix(std::initializer_list<std::string> argv);
// The X display as a person sees it, saved as <build>/screenshots/<name>.png.
std::string SaveScreenshot(const std::string& name);

// Posts "Titlebar clock date off if checked" to the program's main window and
// waits up to 3 s for the setting it saves at once: the milliseconds it took
// to take effect, or kNoEffect.
constexpr DWORD kNoEffect = INFINITE;
DWORD DateOffTakesEffectMs(HWND main);

// The popup menu window that is showing, if any.
HWND VisibleMenu(DWORD timeoutMs = 3000);
// Presses keys (virtual-key codes) as a person would.
void PressKeys(std::initializer_list<WORD> keys);

// Selectable rows of the tray menu, counted from 1 (the arrow keys skip the
// separators).
enum TrayRow {
    kAboutRow = 1,
    kSpeakMale = 4,
    kSpeakFemale = 5,
    kDateOff = 6,
    kRamOff = 7,
    kTitlebarOff = 8,
    kDesktopOff = 9,
    kTransparency = 10,
    kClassic = 12,
    kAeroGlass = 13,
    kDigitalFont = 14,
    kStandardFont = 15,
    kCalendarRow = 16,
};
// The tray icon: the right end of the taskbar, where ours is the only one.
POINT TrayIconPoint();
// Opens the tray menu with a right click on the icon and highlights row with
// the arrow keys; the menu, or nullptr when none showed.
HWND HighlightTrayRow(int row);

// The program's desktop clock window (owned by main), waited for up to
// timeoutMs; nullptr when there is none.
HWND DesktopClockOf(HWND main, DWORD timeoutMs = 5000);

// The position of a top-level window in Wine's Z-order, 0 at the top; -1
// when it is not there.
int ZIndex(HWND window);

// A drag with the real mouse on the X display (xdotool): pressed at from,
// through the middle as a hand moves, released at to.
void DragWithTheMouse(POINT from, POINT to);

// The X window that Wine's X11 driver made for a top-level window.
unsigned long XWindowOf(HWND window);
// The X windows of the top-level windows, from the top of the stacking down,
// as xwininfo lists the children of Wine's desktop window.
std::vector<unsigned long> XStacking();

// What a person sees of the caption overlay on a window: the text-coloured
// pixels right of its own short title, and the leftmost of them.
struct OverlayInk {
    int pixels = 0;
    int left = INT32_MAX;
};
OverlayInk InkOn(HWND window);
