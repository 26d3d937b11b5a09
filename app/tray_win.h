#pragma once
// The tray icon's callback and the command menu.
#include "program_win.h"
#include "tray_menu.h"
#include "win.h"

void BuildTrayMenu();
// A menu item counts as ticked when its state has the MF_CHECKED bit.
bool IsTicked(UINT id);
void SetTick(UINT id, bool ticked);
void ShowTrayMenu();
// On the main window's tick: once the menu has closed and the window that a
// command opened (if any) has gone, the window that was in front before the
// menu gets the front back, if it still exists and nothing else took it.
void GiveFrontBack();
void OnTrayNotify(WPARAM iconId, LPARAM mouseMessage);
void RunMenuCommand(WPARAM id, LPARAM source);
