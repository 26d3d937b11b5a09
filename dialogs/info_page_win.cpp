// The desktop clock's info page, shown when the clock is switched on.
#include "dialogs_win.h"

#include "../app/program_win.h"
#include "../app/settings.h"
#include "../app/settings_win.h"

INT_PTR CALLBACK InfoPage(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: SetDialogClassIcon(dialog); break;
    case WM_COMMAND:
        if (wParam == kInfoClose) SendMessageA(dialog, WM_CLOSE, 0, 0);
        break;
    case WM_CLOSE:
        // Whatever closed it: the close box, Alt+F4 or the Close button.
        if (SendDlgItemMessageA(dialog, kInfoDoNotShow, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            ClockSettings.ShowHow = -1;
            SaveSettings();
        }
        EndDialog(dialog, 0);
        break;
    }
    return FALSE;
}

void ShowInfoPage(HWND owner) { DialogBoxParamA(ModuleInstance, "CDLLITEINFOPAGE", owner, InfoPage, 0); }
