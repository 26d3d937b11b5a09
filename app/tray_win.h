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
void OnTrayNotify(WPARAM iconId, LPARAM mouseMessage);
void RunMenuCommand(WPARAM id, LPARAM source);
