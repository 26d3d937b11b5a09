#pragma once
// Helpers shared by the programs that test the real Win32 code under Wine,
// in four files by concern: support_session.cpp (the Wine session),
// support_gauges.cpp (what this process holds), support_windows.cpp (windows
// the tests open and read) and support_dialogs.cpp (the dialogs' texts).
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/win.h"

// --- The Wine session (support_session.cpp) ---

// Registry.
void DeleteSettingsKey();
void DeleteRunValue();
bool ReadSetting(const char* name, DWORD* value);
void WriteSetting(const char* name, DWORD type, const void* bytes, DWORD size);
bool ReadRunValue(std::string* data);

// The stored settings value name as a signed field; a failed check when absent.
int32_t StoredSetting(const char* name);
// The desktop clock's saved place, "x,y", or "none" when it is not stored.
std::string SavedPlace();

// A visible top-level window of that class and title, waited for up to
// timeoutMs; nullptr when none showed.
HWND WaitForWindow(const char* className, const char* title, DWORD timeoutMs = 5000);

// Runs open (which shows a modal dialog, or sends what shows one) on this
// thread while poke works on the dialog titled title from another; poke gets
// nullptr when no such dialog showed.
void WhileModal(const std::function<void()>& open, const std::function<void(HWND)>& poke, const char* title);

// The clipboard's text, or "<unreadable>".
std::string ClipboardText();

// Runs the message loop for about ms milliseconds.
void PumpMessages(DWORD ms);

// (Re)creates the program's hidden main window in this process, as start-up does.
HWND RestartMainWindow();

// The folder of this test program, which is also the folder of CaldrinVeda.exe.
std::string ProgramFolder();
// The same, wide: the one that names a folder outside the ANSI code page.
std::wstring ProgramFolderW();

// Creates folder and every folder above it.
void CreateFolders(const std::string& folder);
// Runs a program with arguments, waits up to timeoutMs and returns its exit
// code; with ownOutput, it writes to this program's standard handles.
DWORD RunProgram(const std::string& path, const std::string& arguments, DWORD timeoutMs, bool ownOutput = false);
// Copies this test program into folder (made if need be) as "test copy.exe";
// its path, or empty when the copy failed.
std::string CopySelf(const std::string& folder);
// Runs this test program again from a copy in folder, limited to the tests
// that filter names, and returns its exit code.
// ownOutput: the copy writes to this program's standard handles.
DWORD RunSelfCopy(const std::string& folder, const std::string& filter, bool ownOutput = false);
// The whole file, or nothing when it cannot be read; others may be writing it.
std::vector<unsigned char> ReadWholeFile(const std::string& path);
// The Windows view of a path of the Linux host ("Z:\...").
std::string HostPath(const std::string& unixPath);

// Where the shell keeps the desktop's "SHELLDLL_DefView": under "progman", or
// (Windows 8 and later, in some states) under a top-level "WorkerW".
enum class ShellLayout { Progman, WorkerW };

// Starts the desktop stand-in beside this program and waits for its list view.
class DesktopStandIn {
public:
    explicit DesktopStandIn(ShellLayout layout = ShellLayout::Progman);
    ~DesktopStandIn();
    DesktopStandIn(const DesktopStandIn&) = delete;
    DesktopStandIn& operator=(const DesktopStandIn&) = delete;
    HWND ListView() const;

private:
    PROCESS_INFORMATION process_{};
};

// --- What this process holds (support_gauges.cpp) ---

// Free slots in this process's GDI handle table: brushes are made until
// creation fails, counted and deleted. GetGuiResources answers 0 under Wine.
long FreeGdiSlots();

// Fills this process's GDI table with brushes but for leave free slots, for
// as long as it lives.
class GdiTableFull {
public:
    explicit GdiTableFull(long leave);
    ~GdiTableFull();
    GdiTableFull(const GdiTableFull&) = delete;
    GdiTableFull& operator=(const GdiTableFull&) = delete;
    // The slots free now.
    long Left() const { return FreeGdiSlots(); }

private:
    std::vector<HGDIOBJ> brushes_;
};

// Wine makes some GDI objects when a call is first made (a DC in its cache
// for each window, the font's glyphs): this makes the calls a caption
// overlay tick makes, with mainWindow's DC and on front's caption, so that a
// count taken after it sees only what the tick itself holds.
void WarmUpOverlayCalls(HWND mainWindow, HWND front);

// Kernel handles this process holds. GetProcessHandleCount answers 0 under
// Wine 8. Wine's server gives each new handle the lowest free slot of the
// process's table, as the value (slot + 1) * 4: a probe of new handles fills
// the free slots from the bottom, and the slots below its highest one that
// the probe did not get are the ones in use. A handle that is never closed
// keeps its slot, so each one lost adds exactly one.
long KernelHandlesInUse();

// Windows of this process, on any of its threads, children included.
long WindowsOfThisProcess();

// Free slots in the session's USER handle table (windows, menus, cursors
// share it): menus are made until creation fails, counted and destroyed.
// GetGuiResources answers 0 under Wine. Other programs of the session count
// too: measure while they are idle.
long FreeUserSlots();

// Threads of this process.
long ThreadsOfThisProcess();

// What the heaps of this process hold: busy blocks and their bytes, by a
// walk of every heap (the C runtime's included).
struct HeapUse {
    long blocks;
    long long bytes;
};
HeapUse HeapInUse();

// A memory DC compatible with the screen, with a bitmap of width by height
// selected (none when either is 0) and a font made from font (none when
// nullptr); all of it is given back at the end of its scope, a failed check
// included.
class MemoryPicture {
public:
    MemoryPicture(int width, int height, const LOGFONTA* font = nullptr);
    ~MemoryPicture();
    MemoryPicture(const MemoryPicture&) = delete;
    MemoryPicture& operator=(const MemoryPicture&) = delete;
    HDC Dc() const { return dc_; }

private:
    HDC dc_;
    HBITMAP bitmap_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr, oldFont_ = nullptr;
};

// --- Windows the tests open and read (support_windows.cpp) ---

// Where a window's top left corner is on the screen, "x,y".
std::string PlaceOf(HWND window);

// The screen at another size for a while, as a game or a projector sets it,
// and back to the size it had at the end. Each change is followed by
// settleMs of this thread's messages, for a program in this process.
class ScreenSize {
public:
    explicit ScreenSize(DWORD settleMs = 0);
    ~ScreenSize() { Restore(); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;
    bool Set(DWORD width, DWORD height);
    bool Restore() { return Set(width_, height_); }

private:
    DEVMODEA mode_ = {};
    DWORD width_ = 0, height_ = 0;
    DWORD settleMs_;
};

// A plain top-level test window, shown and brought to the foreground.
HWND CreateTestWindow(const char* title, DWORD style = WS_OVERLAPPEDWINDOW, DWORD exStyle = WS_EX_WINDOWEDGE,
                      int x = 100, int y = 100, int width = 600, int height = 300);

// A program's window as other programs make it: a Unicode window class and
// title, on a thread of its own that pumps its messages, shown in front.
class WindowThread {
public:
    // place: the window's outer rectangle on the screen.
    explicit WindowThread(const std::wstring& title, const RECT& place = {120, 120, 760, 420});
    ~WindowThread();
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;
    HWND Window() const { return window_; }
    // From now on the thread answers no message for ms milliseconds, as a
    // program that hangs.
    void Hang(DWORD ms);

private:
    void Run(const std::wstring& title, const RECT& place);
    std::atomic<HWND> window_{nullptr};
    std::atomic<DWORD> hangMs_{0};
    std::atomic<bool> hanging_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A stand-in for the main window that records the tray notifications posted
// to it into *into (cleared now), for the desktop clock's oval.
HWND CreateTrayRecorder(std::vector<MSG>* into);

// Top-level windows of this thread that are still alive.
int CountThreadWindows();

// The colours of a rectangle of a window, in window coordinates, row by row.
std::vector<COLORREF> Pixels(HWND window, const RECT& r);

// The window's title as the Unicode API reads it.
std::wstring WideTitle(HWND window);

// One pixel of the screen.
COLORREF ScreenPixel(int x, int y);
// The desktop clock's shape at 96 DPI with these three lines in font set set
// (0 digital, 1 standard), built independently of the clock on a memory DC.
HRGN ExpectedClockRegion(const char* date, const char* time, const char* ram, int set, int fillMode);

// --- The dialogs' texts (support_dialogs.cpp) ---

// The texts of a dialog that its controls cut short, one line each with the
// room needed and given; empty when every text fits.
std::string CutTexts(HWND dialog);
// The same for the popup calendar, the About box and the info page, each
// opened over owner and closed again.
std::string CutTextsOfEveryDialog(HWND owner);

// The parts of the popup calendar's months (titles, day names, dates, the
// "Today" line) that lie under one of its help texts, one line each; empty
// when none does.
std::string MonthsUnderHelpTexts(HWND calendarDialog);
