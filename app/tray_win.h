#pragma once
// The tray icon's callback and the command menu.
#include "program_win.h"
#include "tray_menu.h"
#include "win.h"

void BuildTrayMenu();
// A menu item counts as ticked only when its state is exactly MF_CHECKED.
bool IsTicked(UINT id);
void SetTick(UINT id, bool ticked);
void ShowTrayMenu();
void OnTrayNotify(WPARAM iconId, LPARAM mouseMessage);
void RunMenuCommand(WPARAM id, LPARAM source);
