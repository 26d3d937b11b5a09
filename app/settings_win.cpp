#include "settings_win.h"

#include "paths.h"
#include "program_win.h"
#include "settings.h"
#include "tray_menu.h"

void LoadSettings() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return;
    for (const SettingField& field : kSettingFields) {
        // Read into a temporary: a value of another size must not spill into
        // the next field, nor leave a part of itself behind.
        BYTE value[8];
        DWORD size = sizeof value;
        if (RegQueryValueExA(key, field.name, nullptr, nullptr, value, &size) == ERROR_SUCCESS)
            TakeStoredValue(value, size, ClockSettings.*field.member);
    }
    RegCloseKey(key);
}

void SaveSettings() {
    HKEY key;
    DWORD disposition;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, const_cast<char*>(kMainClassName),
                        REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, &disposition) != ERROR_SUCCESS)
        return;
    for (const SettingField& field : kSettingFields) {
        const int32_t value = ClockSettings.*field.member;
        RegSetValueExA(key, field.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    RegCloseKey(key);
}

namespace {

// Written wide: Windows starts the program at logon by this path, and in the
// code page a folder named in another script reads as question marks.
bool WriteRunValue(HKEY runKey) {
    static wchar_t path[kPathBufferSize];
    static wchar_t quoted[kPathBufferSize + 3];
    if (!ExecutablePath(path, kPathBufferSize)) return false;
    const size_t characters = QuoteExecutablePath(path, static_cast<size_t>(lstrlenW(path)), quoted, kPathBufferSize + 3);
    if (characters == 0) return false;
    return RegSetValueExW(runKey, kRunValueNameW, 0, REG_SZ, reinterpret_cast<const BYTE*>(quoted),
                          static_cast<DWORD>(characters * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool DeleteRunValue(HKEY runKey) {
    const LONG result = RegDeleteValueA(runKey, kRunValueName);
    // A value someone else already removed is as good as deleted.
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

}  // namespace

void ToggleAutoStart() {
    HKEY runKey;
    DWORD disposition;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kRunKey, 0, const_cast<char*>(kMainClassName),
                        REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &runKey, &disposition) == ERROR_SUCCESS) {
        if (ClockSettings.AutoRun == 0) {
            if (WriteRunValue(runKey)) {
                CheckMenuItem(TrayMenu, kCmdAutoStart, MF_BYCOMMAND | MF_CHECKED);
                ClockSettings.AutoRun = 1;
            }
        } else if (DeleteRunValue(runKey)) {
            CheckMenuItem(TrayMenu, kCmdAutoStart, MF_BYCOMMAND | MF_UNCHECKED);
            ClockSettings.AutoRun = 0;
        }
        RegCloseKey(runKey);
    }
    SaveSettings();
}
