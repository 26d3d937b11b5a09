// Copying the date or the time to the clipboard.
#include "dialogs_win.h"

#include <cstring>

void CopyTextToClipboard(size_t length, const char* text) {
    const bool opened = OpenClipboard(nullptr) != FALSE;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length + 1);
    char* locked = block != nullptr ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (locked != nullptr) {
        std::memcpy(locked, text, length);
        locked[length] = '\0';
    }
    bool taken = false;
    // Only a filled block replaces what the clipboard holds: another
    // program's text is not thrown away for nothing.
    if (opened && locked != nullptr) EmptyClipboard();
    if (locked != nullptr) GlobalUnlock(block);
    if (opened && locked != nullptr) taken = SetClipboardData(CF_TEXT, block) != nullptr;
    if (opened) CloseClipboard();
    // Once the clipboard has the block it is the clipboard's; otherwise ours to free.
    if (block != nullptr && !taken) GlobalFree(block);
}
