// The About box.
#include "dialogs_win.h"

#include "../app/app_win.h"

void SetDialogClassIcon(HWND dialog) {
    SetClassLongA(dialog, GCL_HICON, static_cast<LONG>(reinterpret_cast<LONG_PTR>(ProgramIcon())));
}

INT_PTR CALLBACK AboutBox(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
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

void ShowAboutBox(HWND owner) { DialogBoxParamA(ModuleInstance, "DTCLOCKABOUT", owner, AboutBox, 0); }
