// The settings record and the Run value, through this prefix's real registry.
#include <gtest/gtest.h>

#include <string>

#include "app/app_win.h"
#include "app/settings.h"
#include "app/settings_win.h"
#include "app/tray_win.h"
#include "support.h"

namespace {

// Each test starts with no settings key, no Run value and a record freshly reset through
// InitialSettings, so registry values written by one test cannot carry into the next.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        DeleteRunValue();
        ClockSettings = InitialSettings();
    }
};


}  // namespace

TEST_F(Settings, NoKeyKeepsInitialValues) {
    // With no key, LoadSettings must change nothing, and the loop expects every field at 0 except
    // YLocation at 10, so TextColor is first set to 0 to fit that rule.
    ClockSettings.TextColor = 0;  // the defaults stay whatever LoadSettings finds nothing for
    LoadSettings();
    for (const SettingField& field : kSettingFields)
        EXPECT_EQ(ClockSettings.*field.member, std::string(field.name) == "YLocation" ? 10 : 0) << field.name;
}

TEST_F(Settings, SaveThenLoadRoundTrip) {
    int32_t value = 1;
    // Each field gets a distinct negative value (-7, -14, -21, ...), so a value that lands in the
    // wrong field or loses its sign shows up.
    for (const SettingField& field : kSettingFields) ClockSettings.*field.member = value++ * -7;
    const ClockSettingsRecord saved = ClockSettings;
    SaveSettings();
    for (const SettingField& field : kSettingFields) {
        DWORD stored;
        DWORD type = 0;
        DWORD size = sizeof stored;
        // This checks the raw stored data: each field must be a REG_DWORD whose four bytes, read
        // as signed, equal the field, so -7 is stored as 0xFFFFFFF9.
        ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, field.name, RRF_RT_ANY, &type, &stored, &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD)) << field.name;
        EXPECT_EQ(static_cast<int32_t>(stored), saved.*field.member) << field.name;
    }
    // The record is reset before loading, so the final comparison proves the values came back from
    // the registry and not from memory.
    ClockSettings = InitialSettings();
    LoadSettings();
    for (const SettingField& field : kSettingFields)
        EXPECT_EQ(ClockSettings.*field.member, saved.*field.member) << field.name;
}

TEST_F(Settings, MissingValuesKeepTheirFields) {
    const DWORD color = 0x00336699;
    const DWORD y = 250;
    // Only two values exist in the key, so the other fields must keep their initial values.
    WriteSetting("TextColor", REG_DWORD, &color, 4);
    WriteSetting("YLocation", REG_DWORD, &y, 4);
    LoadSettings();
    EXPECT_EQ(ClockSettings.TextColor, 0x00336699);
    EXPECT_EQ(ClockSettings.YLocation, 250);
    EXPECT_EQ(ClockSettings.XLocation, 0);
    EXPECT_EQ(ClockSettings.SpeakTime, 0);
}

// A value loads only when it is exactly four bytes long, whatever its registry type; any other
// length is refused and its field is left alone.
TEST_F(Settings, ValuesOfOtherTypesAndSizes) {
    const unsigned char four[4] = {0x01, 0x02, 0x03, 0x84};
    const unsigned char two[2] = {0x55, 0x66};
    const unsigned char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    WriteSetting("TextColor", REG_BINARY, four, sizeof four);
    WriteSetting("XLocation", REG_BINARY, two, sizeof two);
    WriteSetting("YLocation", REG_QWORD, eight, sizeof eight);
    WriteSetting("FontUsed", REG_SZ, "ab", 3);
    WriteSetting("WinType", REG_SZ, "abc", 4);  // 4 bytes of text count too
    ClockSettings.XLocation = 77;
    LoadSettings();
    // The four bytes are read little-endian: 01 02 03 84 becomes 0x84030201, which is negative as
    // an int32.
    EXPECT_EQ(static_cast<uint32_t>(ClockSettings.TextColor), 0x84030201u);
    EXPECT_EQ(ClockSettings.XLocation, 77);  // 2 bytes: left as it was
    EXPECT_EQ(ClockSettings.YLocation, 10);  // 8 bytes: left as it was
    // "ab" with its terminating null is 3 bytes, so it is refused and FontUsed keeps 0.
    EXPECT_EQ(ClockSettings.FontUsed, 0);
    // "abc" with its null is the four bytes 61 62 63 00, which read little-endian give 0x00636261.
    EXPECT_EQ(ClockSettings.WinType, 0x00636261);
    // Neighbours of the refused values are untouched.
    EXPECT_EQ(ClockSettings.DTConoff, 0);
    EXPECT_EQ(ClockSettings.Transparent, 0);
}

// A value deleted by hand between two saves must be written again by the second save.
TEST_F(Settings, SaveRewritesValuesDeletedByHand) {
    ClockSettings.ShowHow = -1;
    SaveSettings();
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
    RegDeleteValueA(key, "ShowHow");
    RegCloseKey(key);
    ClockSettings.Dswitch = -1;
    SaveSettings();
    EXPECT_EQ(StoredSetting("ShowHow"), -1);
    EXPECT_EQ(StoredSetting("Dswitch"), -1);
}

// Builds the tray menu the first time it is needed and unticks the auto-start item, so every test
// starts from a known tick state.
class AutoStart : public Settings {
protected:
    void SetUp() override {
        Settings::SetUp();
        if (TrayMenu == nullptr) BuildTrayMenu();
        CheckMenuItem(TrayMenu, kCmdAutoStart, MF_BYCOMMAND | MF_UNCHECKED);
    }
};

// The Run value is expected to hold this program's own path in double quotes.
std::string QuotedOwnPath() {
    char path[MAX_PATH * 4];
    GetModuleFileNameA(nullptr, path, sizeof path);
    return std::string("\"") + path + "\"";
}

TEST_F(AutoStart, OnWritesQuotedPathOffDeletesIt) {
    ToggleAutoStart();
    std::string data;
    ASSERT_TRUE(ReadRunValue(&data));
    const std::string quoted = QuotedOwnPath();
    // The data read back includes the terminating null, so its length is the path plus two quotes
    // plus one.
    EXPECT_EQ(data, quoted + std::string(1, '\0'));  // byte count: path + 3
    EXPECT_EQ(ClockSettings.AutoRun, 1);
    EXPECT_TRUE(IsTicked(kCmdAutoStart));
    EXPECT_EQ(StoredSetting("AutoRun"), 1);

    ToggleAutoStart();
    EXPECT_FALSE(ReadRunValue(&data));
    EXPECT_EQ(ClockSettings.AutoRun, 0);
    EXPECT_FALSE(IsTicked(kCmdAutoStart));
    EXPECT_EQ(StoredSetting("AutoRun"), 0);
}

// SetUp already deleted the Run value, so switching off must still work when there is nothing to
// delete.
TEST_F(AutoStart, ValueDeletedByHandStillSwitchesOff) {
    ClockSettings.AutoRun = 1;
    CheckMenuItem(TrayMenu, kCmdAutoStart, MF_BYCOMMAND | MF_CHECKED);
    ToggleAutoStart();
    EXPECT_EQ(ClockSettings.AutoRun, 0);
    EXPECT_FALSE(IsTicked(kCmdAutoStart));
    EXPECT_EQ(StoredSetting("AutoRun"), 0);
}

// Runs only the on/off test inside a copy of this program placed in folder; an exit code of 0
// means it passed there.
void RunCopyIn(const std::string& folder) {
    EXPECT_EQ(RunSelfCopy(folder, "AutoStart.OnWritesQuotedPathOffDeletesIt"), 0u) << folder;
}

TEST(AutoStartPaths, PathWithSpaces) { RunCopyIn("C:\\Program Files\\Caldrin Veda test"); }

TEST(AutoStartPaths, PathLongerThan128Characters) {
    // The folder alone is 3 + 60 + 1 + 60 + 1 + 40 = 165 characters, well past 128.
    RunCopyIn("C:\\" + std::string(60, 'a') + "\\" + std::string(60, 'b') + "\\" + std::string(40, 'c'));
}
