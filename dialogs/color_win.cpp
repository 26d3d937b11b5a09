// The desktop clock's colour, from the system's colour dialog.
#include "dialogs_win.h"

#include "../app/system_dlls_win.h"

bool ChooseClockColor(HWND owner, HINSTANCE instance, DWORD flags, COLORREF* colour) {
    // Custom colours are not remembered: sixteen white ones every time.
    COLORREF custom[16];
    for (COLORREF& slot : custom) slot = RGB(255, 255, 255);
    CHOOSECOLORA choice = {};
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = owner;
    choice.hInstance = reinterpret_cast<HWND>(instance);
    choice.rgbResult = *colour;
    choice.lpCustColors = custom;
    choice.Flags = flags;
    if (!ChooseColour(&choice)) return false;
    *colour = choice.rgbResult;
    return true;
}
