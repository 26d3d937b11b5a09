#pragma once
// The program's dialogs and small actions.
#include <cstddef>

#include "../app/win.h"

constexpr int kCalendarHelp1 = 1110, kCalendarHelp2 = 1111, kCalendarHelp3 = 1112, kCalendarHideHelp = 1113;
constexpr int kAboutClose = 1101;
constexpr int kInfoDoNotShow = 1108, kInfoClose = 1109;

INT_PTR CALLBACK CalendarProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutBox(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK InfoPage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Icon 500 as the icon of a dialog's window class.
void SetDialogClassIcon(HWND dialog);

// Opens one more modeless calendar.
HWND OpenPopupCalendar(HWND owner);
void ShowAboutBox(HWND owner);
void ShowInfoPage(HWND owner);

// Puts length bytes of text on the clipboard as CF_TEXT.
void CopyTextToClipboard(size_t length, const char* text);
// The colour dialog with 16 white custom colours, opening on *colour when
// flags hold CC_RGBINIT. True, with the colour in *colour, when one was
// chosen; false, and *colour unchanged, on Cancel or when the dialog was
// closed or could not open.
bool ChooseClockColor(HWND owner, HINSTANCE instance, DWORD flags, COLORREF* colour);
// Asks, then switches the computer off.
void PowerOffComputer(HWND mainWindow);
