// The desktop clock's colour, from the system's colour dialog.
#include "dialogs_win.h"

#include <commdlg.h>

COLORREF ChooseClockColor(HWND owner, HINSTANCE instance, DWORD flags) {
    // Custom colours are not remembered: sixteen white ones every time.
    COLORREF custom[16];
    for (COLORREF& colour : custom) colour = RGB(255, 255, 255);
    CHOOSECOLORA choice = {};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = owner;
    choice.hInstance = reinterpret_cast<HWND>(instance);
    choice.rgbResult = 0;
    choice.lpCustColors = custom;
    choice.Flags = flags;
    return ChooseColorA(&choice) ? choice.rgbResult : 0;
}
