#pragma once
// The settings record in the registry, and the "Start with Windows" switch.

constexpr char kSettingsKey[] = "Software\\CdlVeda\\Settings";
constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kRunValueName[] = "CDL Veda";
constexpr wchar_t kRunValueNameW[] = L"CDL Veda";

void LoadSettings();
void SaveSettings();
void ToggleAutoStart();
