// The popup calendar: the month calendar control does the work; we only show
// or hide its help lines.
#include "dialogs_win.h"

#include <initializer_list>

#include "../app/app_win.h"
#include "../app/settings.h"
#include "../app/settings_win.h"

namespace {

void ShowHelp(HWND dialog, bool show) {
    for (int id : {kCalendarHelp1, kCalendarHelp2, kCalendarHelp3})
        ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
}

INT_PTR OnInitDialog(HWND dialog) {
    SetDialogClassIcon(dialog);
    if (ClockSettings.NoInfoText == 1) {
        ShowHelp(dialog, false);
        SendDlgItemMessageA(dialog, kCalendarHideHelp, BM_SETCHECK, BST_CHECKED, 0);
    }
    SetFocus(dialog);
    return FALSE;
}

INT_PTR OnCommand(HWND dialog, WPARAM wParam) {
    if (HIWORD(wParam) != 0 || LOWORD(wParam) != kCalendarHideHelp) return FALSE;
    // The box has already toggled itself.
    const bool hide = SendDlgItemMessageA(dialog, kCalendarHideHelp, BM_GETCHECK, 0, 0) == BST_CHECKED;
    ClockSettings.NoInfoText = hide ? 1 : 0;
    ShowHelp(dialog, !hide);
    SaveSettings();
    return FALSE;
}

INT_PTR OnColourStatic(HWND dialog, HWND control) {
    // White under the help lines; the check box keeps the system's colours.
    if (control == GetDlgItem(dialog, kCalendarHideHelp)) return FALSE;
    return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
}

}  // namespace

INT_PTR CALLBACK CalendarProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(dialog);
    case WM_COMMAND: return OnCommand(dialog, wParam);
    case WM_CLOSE: DestroyWindow(dialog); return FALSE;
    case WM_CTLCOLORSTATIC: return OnColourStatic(dialog, reinterpret_cast<HWND>(lParam));
    }
    return FALSE;
}

HWND OpenPopupCalendar(HWND owner) {
    return CreateDialogParamA(ModuleInstance, "CALENDARDIALOG", owner, CalendarProc, 0);
}
