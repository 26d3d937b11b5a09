// The popup calendar: the month calendar control does the work; we only show
// or hide its help lines.
#include "dialogs_win.h"

#include <initializer_list>

#include "../app/program_win.h"
#include "../app/settings.h"
#include "../app/settings_win.h"

namespace {

void ShowHelp(HWND dialog, bool show) {
    for (int id : {kCalendarHelp1, kCalendarHelp2, kCalendarHelp3})
        ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
}

RECT ClientRectOf(HWND dialog, int id) {
    RECT r = {};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The help lines lie over the calendar, and its months must not lie under
// them: the month titles are what the top lines tell the user to click, and
// "Today" is what the bottom line points up to. The calendar keeps the
// template's width and gets the height between the lines; it lays out as
// many whole months as fit there, centred. At any scaling the same holds.
void FitCalendarBetweenHelpLines(HWND dialog) {
    HWND calendar = FindWindowExA(dialog, nullptr, MONTHCAL_CLASSA, nullptr);
    if (calendar == nullptr) return;
    RECT r = {};
    GetWindowRect(calendar, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    const RECT above = ClientRectOf(dialog, kCalendarHelp2), below = ClientRectOf(dialog, kCalendarHelp3);
    const int gap = (above.bottom - above.top) / 4;
    const int top = above.bottom + gap, bottom = below.top - gap;
    // Only where at least one whole month fits: otherwise the template stands.
    RECT month = {};
    SendMessageA(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&month));
    if (bottom - top < month.bottom - month.top) return;
    SetWindowPos(calendar, nullptr, r.left, top, r.right - r.left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR OnInitDialog(HWND dialog) {
    SetDialogClassIcon(dialog);
    FitCalendarBetweenHelpLines(dialog);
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
