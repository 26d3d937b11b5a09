// The About box.
#include "dialogs_win.h"

#include "../app/program_win.h"

void SetDialogClassIcon(HWND dialog) {
    SetClassLongA(dialog, GCL_HICON, static_cast<LONG>(reinterpret_cast<LONG_PTR>(ProgramIcon())));
}

namespace {
// The open About box: the menu runs while it is open, and choosing the item
// again brings this one to the front instead of opening a second.
HWND openAboutBox;
}  // namespace

INT_PTR CALLBACK AboutBox(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        openAboutBox = dialog;
        SetDialogClassIcon(dialog);
        SetWindowTextA(dialog, kProgramTitle);
        SetFocus(dialog);
        break;
    case WM_COMMAND:
        // Only Close ends it; Escape (IDCANCEL) does not.
        if (wParam == kAboutClose) SendMessageA(dialog, WM_CLOSE, 0, 0);
        break;
    case WM_CLOSE: EndDialog(dialog, 0); break;
    }
    return FALSE;
}

void ShowAboutBox(HWND owner) {
    if (openAboutBox != nullptr && IsWindow(openAboutBox)) {
        SetForegroundWindow(openAboutBox);
        return;
    }
    DialogBoxParamA(ModuleInstance, "DTCLOCKABOUT", owner, AboutBox, 0);
    openAboutBox = nullptr;
}
