// A settings key that cannot be written: the save is lost silently and the
// record in memory keeps the change. (A program of its own: it leaves the
// registry of its prefix unusable for settings.)
#include <gtest/gtest.h>

#include <cwchar>

#include "app/settings.h"
#include "app/settings_win.h"
#include "support.h"

TEST(UnwritableSettings, SaveIsLostQuietlyAndMemoryKeepsTheChange) {
    // Software\CdlVeda becomes a registry link to a place that cannot exist.
    HKEY link = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\CdlVeda", 0, nullptr,
                              REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE, KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr,
                              &link, nullptr),
              ERROR_SUCCESS);
    const wchar_t target[] = L"\\Registry\\Nowhere\\CdlVeda";
    ASSERT_EQ(RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(target),
                             static_cast<DWORD>(std::wcslen(target) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(link);
    HKEY probe;
    DWORD disposition;
    ASSERT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &probe, &disposition),
              ERROR_SUCCESS)
        << "the key can still be created";

    ClockSettings = InitialSettings();
    ClockSettings.Dswitch = -1;
    SaveSettings();
    EXPECT_EQ(ClockSettings.Dswitch, -1);
    DWORD stored;
    EXPECT_FALSE(ReadSetting("Dswitch", &stored));
    LoadSettings();  // nothing to read: the record stays as it is
    EXPECT_EQ(ClockSettings.Dswitch, -1);
    EXPECT_EQ(ClockSettings.YLocation, 10);
}
