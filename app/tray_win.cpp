#include "tray_win.h"

#include "system_dlls_win.h"

#include "app_win.h"
#include "front_win.h"
#include "clock_texts.h"
#include "settings.h"
#include "settings_win.h"
#include "../titlebar/caption_win.h"
#include "../titlebar/title_text_win.h"
#include "../desktop/desktop_clock_win.h"
#include "../dialogs/dialogs_win.h"

#include <mmsystem.h>

void BuildTrayMenu() {
    TrayMenu = CreatePopupMenu();
    for (const TrayMenuRow& row : kTrayMenuRows) {
        if (row.text == nullptr)
            AppendMenuA(TrayMenu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(TrayMenu, MF_STRING, row.id, row.text);
    }
}

bool IsTicked(UINT id) {
    // After the menu closes, the chosen item also carries MF_HILITE (0x88), so
    // only the check bit counts; -1 is an item that does not exist.
    const UINT state = GetMenuState(TrayMenu, id, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED) != 0;
}

void SetTick(UINT id, bool ticked) {
    CheckMenuItem(TrayMenu, id, MF_BYCOMMAND | (ticked ? MF_CHECKED : MF_UNCHECKED));
}

namespace {

// The window in front before the program took the front for its menu or a
// question, to be given back when the program is done; nullptr when there
// is none to give back.
HWND usersFront;
bool menuOpen;

void RememberUsersFront() {
    HWND front = GetForegroundWindow();
    if (front != nullptr && !OfThisProgram(front)) usersFront = front;
}

}  // namespace

void ShowTrayMenu() {
    POINT cursor;
    GetCursorPos(&cursor);
    RememberUsersFront();
    // The owner must be in the foreground, or the menu does not close when
    // the user clicks elsewhere; the WM_NULL afterwards lets it close at once.
    SetForegroundWindow(MainWindow);
    menuOpen = true;
    TrackPopupMenu(TrayMenu, TPM_RIGHTALIGN, cursor.x, cursor.y, 0, MainWindow, nullptr);
    menuOpen = false;
    PostMessageA(MainWindow, WM_NULL, 0, 0);
}

void GiveFrontBack() {
    if (usersFront == nullptr || menuOpen) return;
    HWND front = GetForegroundWindow();
    // Another program's window took the front meanwhile (the user's click,
    // or the window itself): it stays there.
    if (front != nullptr && !OfThisProgram(front)) {
        usersFront = nullptr;
        return;
    }
    // One of the program's windows that the command opened (the About box,
    // the calendar, the colour dialog, a question) has it until it closes.
    if (front != nullptr && front != MainWindow && IsWindowVisible(front)) return;
    // The hidden main window, or nothing, is in front: keys would go nowhere.
    if (IsWindow(usersFront) && IsWindowVisible(usersFront)) SetForegroundWindow(usersFront);
    usersFront = nullptr;
}

void OnTrayNotify(WPARAM iconId, LPARAM mouseMessage) {
    if (iconId != kTrayIconId) return;
    if (mouseMessage == WM_RBUTTONUP)
        ShowTrayMenu();
    else if (mouseMessage == WM_LBUTTONDBLCLK) {
        RememberUsersFront();
        PowerOffComputer(MainWindow);
    }
    PassOnQuitAfterNestedLoop();
}

namespace {

// A field flipped with its item: the tick decides, so field and tick agree.
void ToggleWithTick(int32_t& field, UINT id) {
    const bool wasTicked = IsTicked(id);
    field = ToggledFlag(wasTicked);
    SetTick(id, !wasTicked);
}

// Items 1014 and 1015 are a pair: at most one is ticked, and unticking the
// ticked one makes the clock silent.
void ChooseVoice(UINT id, UINT other, int32_t voice) {
    if (IsTicked(id)) {
        SetTick(id, false);
        if (!IsTicked(other)) StoreSpeakTime(0);
    } else {
        SetTick(id, true);
        SetTick(other, false);
        StoreSpeakTime(voice);
    }
}

void SwitchCaptionMode() {
    ToggleWithTick(ClockSettings.WinType, kCmdClassicMode);
    SelectCaptionFont(IsTicked(kCmdClassicMode));
}

// Leaving the mode takes the clock out of every title it was written into:
// the caption overlay that follows never touches them again.
void SwitchAeroGlass() {
    const bool wasTicked = IsTicked(kCmdAeroGlass);
    SetTick(kCmdAeroGlass, !wasTicked);
    ClockSettings.VistaAero = wasTicked ? 0 : 1;
    if (wasTicked) GiveBackTitles();
}

// Switched off, the clock leaves the title in front on the next tick, but
// the windows behind would keep it: it comes out of all of them now.
void SwitchTitlebarClock() {
    ToggleWithTick(ClockSettings.CDLonoff, kCmdTitlebarClockOff);
    if (ClockSettings.CDLonoff != 0) GiveBackTitles();
}

// Item 1008 reads "Desktop clock off if checked": its tick means off.
void SwitchDesktopClock() {
    const bool wasOff = IsTicked(kCmdDesktopClockOff);
    ClockSettings.DTConoff = ToggledFlag(wasOff);
    if (wasOff) {
        OpenDesktopClock(MainWindow);
        ShowWindow(DesktopClockWindow, SW_SHOWNA);  // without taking the focus
        SetTick(kCmdDesktopClockOff, false);
        if (ClockSettings.ShowHow == 0) ShowInfoPage(MainWindow);
    } else {
        CloseDesktopClock();
        SetTick(kCmdDesktopClockOff, true);
    }
}

// Returns whether anything changed: nothing does while the desktop clock is off.
bool SwitchTransparency() {
    if (ClockSettings.DTConoff != 0) return false;
    ToggleWithTick(ClockSettings.Transparent, kCmdTransparency);
    // Layered attributes are set when the window is made: make a new one.
    RecreateDesktopClock(MainWindow);
    return true;
}

void ChooseFontSet(int32_t set) {
    // Takes effect at the clock's next shape rebuild.
    SelectDesktopFontSet(set);
    SetTick(kCmdDigitalFont, set == 0);
    SetTick(kCmdStandardFont, set != 0);
    ClockSettings.FontUsed = set;
}

void CopyClockText(const char* text) {
    CopyTextToClipboard(static_cast<size_t>(lstrlenA(text)), text);
    PlaySoundResource(kSoundResource, nullptr, SND_RESOURCE | SND_ASYNC);
}

// Returns whether a colour was chosen: Cancel, or a dialog that was closed or
// failed to open, keeps the colour the user had and saves nothing.
bool ChooseColour() {
    HWND owner = ClockSettings.DTConoff == 0 ? DesktopClockWindow : nullptr;
    COLORREF colour = static_cast<COLORREF>(ClockSettings.TextColor);
    // The dialog opens on the clock's colour, so the user sees what is chosen.
    const bool chosen = ChooseClockColor(owner, ModuleInstance, CC_RGBINIT, &colour);
    // The dialog's loop runs the menu meanwhile: the clock may have been
    // switched off or re-created, or the program ended. Go on from what holds now.
    if (!chosen || TeardownHasRun()) return false;
    // A dialog that was closed with its owner, the clock, gave no answer.
    if (owner != nullptr && !IsWindow(owner)) return false;
    ClockSettings.TextColor = static_cast<int32_t>(colour);
    DeleteObject(ClockBrush);
    ClockBrush = CreateSolidBrush(colour);
    if (ClockSettings.DTConoff == 0) RecreateDesktopClock(MainWindow);
    return true;
}

void ExitProgram() {
    NotifyIcon(NIM_DELETE, &TrayIconRecord);
    SendMessageA(MainWindow, WM_DESTROY, 0, 0);
    // "Exit" can come while a nested loop runs (another program posts it, or
    // the tray menu is used over an open dialog): end the loops that do not
    // end on the quit message themselves.
    EndMenu();
    EndDesktopClockDrag();
}

}  // namespace

void RunMenuCommand(WPARAM id, LPARAM source) {
    // A modal loop that "Exit" is ending still hands out what was queued.
    if (source != 0 || TeardownHasRun()) return;
    bool save = true;
    switch (id) {
    case kCmdSpeakMale: ChooseVoice(kCmdSpeakMale, kCmdSpeakFemale, 1); break;
    case kCmdSpeakFemale: ChooseVoice(kCmdSpeakFemale, kCmdSpeakMale, 2); break;
    case kCmdDateOff: ToggleWithTick(ClockSettings.Dswitch, kCmdDateOff); break;
    case kCmdRamOff: ToggleWithTick(ClockSettings.Rswitch, kCmdRamOff); break;
    case kCmdTitlebarClockOff: SwitchTitlebarClock(); break;
    case kCmdDesktopClockOff: SwitchDesktopClock(); break;
    case kCmdClassicMode: SwitchCaptionMode(); break;
    case kCmdAeroGlass: SwitchAeroGlass(); break;
    case kCmdDigitalFont: ChooseFontSet(0); break;
    case kCmdStandardFont: ChooseFontSet(1); break;
    case kCmdChooseColor: save = ChooseColour(); break;
    case kCmdTransparency: save = SwitchTransparency(); break;
    case kCmdAbout: ShowAboutBox(MainWindow); save = false; break;
    case kCmdCopyDate: CopyClockText(ClockTexts.DateText); save = false; break;
    case kCmdCopyTime: CopyClockText(ClockTexts.TimeText); save = false; break;
    case kCmdCalendar: OpenPopupCalendar(MainWindow); save = false; break;
    case kCmdAutoStart: ToggleAutoStart(); save = false; break;
    case kCmdExit: ExitProgram(); save = false; break;
    default: save = false; break;
    }
    // The info page and the colour dialog run the menu while they are open:
    // an "Exit" chosen there leaves nothing to save.
    if (save && !TeardownHasRun()) SaveSettings();
    PassOnQuitAfterNestedLoop();
}
