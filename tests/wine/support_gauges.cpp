// Gauges of what this process holds, where GetGuiResources and
// GetProcessHandleCount answer 0 under Wine: free GDI and USER slots, kernel
// handles, windows, threads and heap blocks; and the GDI objects a test
// makes for a picture of its own, given back at the end of its scope.
#include "support.h"

#include <algorithm>
#include <vector>

#include <tlhelp32.h>

#include "titlebar/caption_win.h"

long FreeGdiSlots() {
    std::vector<HBRUSH> brushes;
    // Capacity is reserved up front, so the vector does not reallocate while the table fills.
    brushes.reserve(70000);
    for (;;) {
        HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
        if (brush == nullptr) break;
        brushes.push_back(brush);
    }
    // Every brush made is deleted again, which leaves the table as it was, so the count is the
    // number of slots that were free.
    for (HBRUSH brush : brushes) DeleteObject(brush);
    return static_cast<long>(brushes.size());
}

GdiTableFull::GdiTableFull(long leave) {
    brushes_.reserve(70000);
    for (;;) {
        HBRUSH brush = CreateSolidBrush(RGB(3, 2, 1));
        if (brush == nullptr) break;
        brushes_.push_back(brush);
    }
    // Example: with 9990 brushes made and leave 10, the last 10 are deleted, so 9980 stay held and
    // 10 slots are free; a leave larger than the count frees them all.
    for (long i = 0; i < leave && !brushes_.empty(); ++i) {
        DeleteObject(brushes_.back());
        brushes_.pop_back();
    }
}

// Deleting the brushes still held gives the table back.
GdiTableFull::~GdiTableFull() {
    for (HGDIOBJ brush : brushes_) DeleteObject(brush);
}

void WarmUpOverlayCalls(HWND mainWindow, HWND front) {
    HDC mainDc = GetWindowDC(mainWindow);
    HDC target = GetWindowDC(front);
    // There are two passes: 13 high and bold, then 14 high at normal weight, so the glyphs of both
    // fonts get made.
    for (bool classic : {false, true}) {
        LOGFONTA font = CaptionFont;
        font.lfHeight = classic ? 13 : 14;
        font.lfWeight = classic ? FW_BOLD : FW_NORMAL;
        HDC memory = CreateCompatibleDC(mainDc);
        HFONT made = CreateFontIndirectA(&font);
        HGDIOBJ oldFont = SelectObject(memory, made);
        HBITMAP bitmap = CreateCompatibleBitmap(mainDc, 300, 20);
        HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
        // The line has 41 characters, which is within the 64 entries of advances.
        const wchar_t line[] = L"Sun . Dec . 13 - 01:05:09 - MB Free: 1953";
        const int length = lstrlenW(line);
        int advances[64];
        MeasureOverlayStrip(memory, line, length, advances);
        // One column and then one row of front's caption, read at 200,6, are stretched over the
        // picture.
        StretchBlt(memory, 0, 0, 300, 20, target, 200, 6, 1, 20, SRCCOPY | NOMIRRORBITMAP);
        StretchBlt(memory, 0, 0, 300, 20, target, 200, 6, 300, 1, SRCCOPY | NOMIRRORBITMAP);
        SetTextColor(memory, GetSysColor(COLOR_CAPTIONTEXT));
        SetBkMode(memory, TRANSPARENT);
        ExtTextOutW(memory, 0, 0, ETO_CLIPPED, nullptr, line, static_cast<UINT>(length), advances);
        // Drawn on a window of this program's own, not on front's caption.
        BitBlt(mainDc, 0, 0, 300, 20, memory, 0, 0, SRCCOPY | NOMIRRORBITMAP);
        // Each object is selected out before it is deleted, because an object still selected into
        // a DC is not deleted; only what Wine caches stays behind.
        SelectObject(memory, oldBitmap);
        DeleteObject(bitmap);
        SelectObject(memory, oldFont);
        DeleteObject(made);
        DeleteDC(memory);
    }
    ReleaseDC(front, target);
    ReleaseDC(mainWindow, mainDc);
}

long KernelHandlesInUse() {
    // Far more than the program holds, so that the probe's top lies above
    // every handle in use.
    constexpr long kProbe = 4096;
    std::vector<HANDLE> probe;
    probe.reserve(kProbe);
    // top is the highest handle value the probe got, so top / 4 is the number of slots up to and
    // including the probe's highest one.
    uintptr_t top = 0;
    for (long i = 0; i < kProbe; ++i) {
        HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (event == nullptr) break;
        probe.push_back(event);
        top = std::max(top, reinterpret_cast<uintptr_t>(event));
    }
    for (HANDLE event : probe) CloseHandle(event);
    // Example: with slots 0 to 49 all held, the probe gets slots 50 to 4145, top is 4146 * 4, and
    // 4146 - 4096 = 50 handles in use. The probe's own events are already closed, so none of them
    // are counted.
    return static_cast<long>(top / 4) - static_cast<long>(probe.size());
}

namespace {
BOOL CALLBACK CountOwnWindow(HWND window, LPARAM count) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // Windows of other processes are skipped, and their children are not visited.
    if (process != GetCurrentProcessId()) return TRUE;
    // count points at the caller's long, carried through LPARAM.
    ++*reinterpret_cast<long*>(count);
    EnumChildWindows(window, CountOwnWindow, count);
    return TRUE;
}
}  // namespace

long WindowsOfThisProcess() {
    long count = 0;
    EnumWindows(CountOwnWindow, reinterpret_cast<LPARAM>(&count));
    // Message-only windows are not top-level windows of the desktop.
    for (HWND window = nullptr; (window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr)) != nullptr;)
        CountOwnWindow(window, reinterpret_cast<LPARAM>(&count));
    return count;
}

long FreeUserSlots() {
    std::vector<HMENU> menus;
    menus.reserve(70000);
    // Menus take slots in the session's USER table; as with the brushes, all of them are destroyed
    // again, and the count is what was free.
    for (;;) {
        HMENU menu = CreatePopupMenu();
        if (menu == nullptr) break;
        menus.push_back(menu);
    }
    for (HMENU menu : menus) DestroyMenu(menu);
    return static_cast<long>(menus.size());
}

long ThreadsOfThisProcess() {
    // The snapshot lists the threads of every process, so only those owned by this one count; -1
    // means the snapshot failed.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    long count = 0;
    THREADENTRY32 entry = {sizeof entry};
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    CloseHandle(snapshot);
    return count;
}

HeapUse HeapInUse() {
    HeapUse use = {0, 0};
    HANDLE heaps[64];
    // GetProcessHeaps answers the number of heaps, which may exceed 64, while only 64 handles are
    // filled; hence the second bound in the loop.
    const DWORD count = GetProcessHeaps(64, heaps);
    for (DWORD i = 0; i < count && i < 64; ++i) {
        // The lock keeps other threads from changing the heap during the walk; a heap that cannot
        // be locked is left out.
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry = {};
        // The zeroed entry starts the walk at the heap's first entry; only busy blocks are
        // counted, so free blocks and region entries add nothing.
        while (HeapWalk(heaps[i], &entry))
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
                ++use.blocks;
                use.bytes += entry.cbData;
            }
        HeapUnlock(heaps[i]);
    }
    return use;
}

MemoryPicture::MemoryPicture(int width, int height, const LOGFONTA* font) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    // With a width or height of 0, the DC keeps its default one-by-one bitmap.
    if (width > 0 && height > 0) {
        bitmap_ = CreateCompatibleBitmap(screen, width, height);
        oldBitmap_ = SelectObject(dc_, bitmap_);
    }
    // The screen DC is needed only to make the compatible DC and bitmap.
    ReleaseDC(nullptr, screen);
    if (font != nullptr) {
        font_ = CreateFontIndirectA(font);
        oldFont_ = SelectObject(dc_, font_);
    }
}

MemoryPicture::~MemoryPicture() {
    // The old objects go back before the deletes, since a selected object is not deleted; the DC
    // itself goes last.
    if (font_ != nullptr) {
        SelectObject(dc_, oldFont_);
        DeleteObject(font_);
    }
    if (bitmap_ != nullptr) {
        SelectObject(dc_, oldBitmap_);
        DeleteObject(bitmap_);
    }
    DeleteDC(dc_);
}
