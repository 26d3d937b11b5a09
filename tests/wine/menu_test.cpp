// The tray menu's commands on the real main window: fields, ticks, and what
// reaches the registry.
#include <gtest/gtest.h>

#include <initializer_list>
#include <thread>
#include <utility>

#include "app/app_win.h"
#include "app/settings.h"
#include "app/settings_win.h"
#include "app/tray_win.h"
#include "desktop/desktop_clock_win.h"
#include "titlebar/caption_win.h"
#include "support.h"

namespace {

// Each test calls Start before any Command, since Command only sends to whatever MainWindow the
// last restart left behind.
class Menu : public ::testing::Test {
protected:
    // Starts the main window over the stored values given.
    void Start(std::initializer_list<std::pair<const char*, int32_t>> stored = {}) {
        // Clearing both the settings key and the run value first means the restarted window finds
        // only the values passed in, never those of an earlier test.
        DeleteSettingsKey();
        DeleteRunValue();
        ClockSettings = InitialSettings();
        // Each value is written as a 4-byte REG_DWORD from an int32_t, so -1 is stored with every
        // bit set.
        for (const auto& value : stored) WriteSetting(value.first, REG_DWORD, &value.second, 4);
        ASSERT_NE(RestartMainWindow(), nullptr);
    }
    // A zero source is how a menu command arrives. A non-zero one marks a control notification,
    // which ControlNotificationsAndUnknownIdsDoNothing checks is ignored. SendMessageA returns
    // only after the window has handled the command, so checks right after it see the result.
    static void Command(WPARAM id, LPARAM source = 0) { SendMessageA(MainWindow, WM_COMMAND, id, source); }
    // Read-only open of the settings key. After a DeleteSettingsKey, a true result shows that
    // something wrote settings since.
    static bool KeyExists() {
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }
};

// Joins a command, its registry value name and its ClockSettingsRecord member through a
// pointer-to-member, so one loop can check the field, the tick and the stored value of every
// toggle.
struct Toggle {
    UINT id;
    const char* name;
    int32_t ClockSettingsRecord::*field;
};
const Toggle kToggles[] = {
    {kCmdDateOff, "Dswitch", &ClockSettingsRecord::Dswitch},
    {kCmdRamOff, "Rswitch", &ClockSettingsRecord::Rswitch},
    {kCmdTitlebarClockOff, "CDLonoff", &ClockSettingsRecord::CDLonoff},
    {kCmdDesktopClockOff, "DTConoff", &ClockSettingsRecord::DTConoff},
    {kCmdClassicMode, "WinType", &ClockSettingsRecord::WinType},
    {kCmdTransparency, "Transparent", &ClockSettingsRecord::Transparent},
};

TEST_F(Menu, BuildsTwentyEightRows) {
    Start();
    ASSERT_EQ(GetMenuItemCount(TrayMenu), 28);
    for (int i = 0; i < 28; ++i) {
        char text[64] = {};
        GetMenuStringA(TrayMenu, i, text, sizeof text, MF_BYPOSITION);
        const UINT state = GetMenuState(TrayMenu, i, MF_BYPOSITION);
        if (kTrayMenuRows[i].text == nullptr) {
            EXPECT_NE(state & MF_SEPARATOR, 0u) << i;
        } else {
            EXPECT_EQ(GetMenuItemID(TrayMenu, i), kTrayMenuRows[i].id) << i;
            EXPECT_STREQ(text, kTrayMenuRows[i].text) << i;
            EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED), 0u) << i;
        }
    }
}

// Every toggle starts from a fresh window, so an earlier toggle's state cannot change what this
// one does.
TEST_F(Menu, TogglesFlipFieldTickAndStoredValue) {
    for (const Toggle& t : kToggles) {
        Start();
        Command(t.id);
        EXPECT_EQ(ClockSettings.*t.field, -1) << t.name;
        EXPECT_TRUE(IsTicked(t.id)) << t.name;
        EXPECT_EQ(StoredSetting(t.name), -1) << t.name;
        // Switching the desktop clock back on with ShowHow unset opens the info page, and the
        // command waits for it (see SwitchingTheDesktopClockOnShowsTheInfoPageFirst), so nothing
        // here would close it.
        if (t.id == kCmdDesktopClockOff) continue;  // transparency needs the clock on; checked below
        Command(t.id);
        EXPECT_EQ(ClockSettings.*t.field, 0) << t.name;
        EXPECT_FALSE(IsTicked(t.id)) << t.name;
        EXPECT_EQ(StoredSetting(t.name), 0) << t.name;
    }
}

// As the menu leaves the item that was chosen when it closes.
void LeaveHighlighted(UINT id) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    GetMenuItemInfoA(TrayMenu, id, FALSE, &info);
    info.fState |= MFS_HILITE;
    SetMenuItemInfoA(TrayMenu, id, FALSE, &info);
}

// The menu leaves the item that was chosen highlighted (MF_HILITE beside
// MF_CHECKED) after it closes: the next choice of it must still untick it.
TEST_F(Menu, AChosenItemStillHighlightedUnticks) {
    const UINT voices[] = {kCmdSpeakMale, kCmdSpeakFemale};
    for (const Toggle& t : kToggles) {
        // ShowHow -1 keeps the desktop clock toggle from opening its info page when its second
        // command switches the clock back on.
        Start({{"ShowHow", -1}});
        Command(t.id);
        LeaveHighlighted(t.id);
        // Confirms the highlight really took. Without it, the untick below would prove nothing
        // about a highlighted item.
        ASSERT_EQ(GetMenuState(TrayMenu, t.id, MF_BYCOMMAND) & MF_HILITE, static_cast<UINT>(MF_HILITE)) << t.name;
        Command(t.id);
        EXPECT_EQ(ClockSettings.*t.field, 0) << t.name;
        EXPECT_FALSE(IsTicked(t.id)) << t.name;
        EXPECT_EQ(StoredSetting(t.name), 0) << t.name;
    }
    // The two voices share the one SpeakTime field, so they are checked apart from the toggles, by
    // SpeakTime dropping to 0.
    for (UINT id : voices) {
        Start();
        Command(id);
        LeaveHighlighted(id);
        Command(id);
        EXPECT_EQ(ClockSettings.SpeakTime, 0) << id;
        EXPECT_FALSE(IsTicked(id)) << id;
    }
    // The other voice highlighted but unticked still counts as unticked.
    Start();
    // Male is ticked and female is only highlighted. If the highlight counted as a tick, the
    // second male command could end anywhere but 0.
    Command(kCmdSpeakMale);
    LeaveHighlighted(kCmdSpeakFemale);
    Command(kCmdSpeakMale);
    EXPECT_EQ(ClockSettings.SpeakTime, 0);
    Start();
    Command(kCmdAeroGlass);
    LeaveHighlighted(kCmdAeroGlass);
    Command(kCmdAeroGlass);
    EXPECT_EQ(ClockSettings.VistaAero, 0);
    EXPECT_FALSE(IsTicked(kCmdAeroGlass));
    EXPECT_FALSE(IsTicked(4242)) << "an item that does not exist";
}

TEST_F(Menu, HandEditedToggleValuesClearWithTheTick) {
    for (const Toggle& t : kToggles) {
        // A hand-edited 5 is neither 0 nor -1, yet it still shows as ticked, and a single command
        // brings it back to 0.
        Start({{t.name, 5}, {"ShowHow", -1}});
        EXPECT_TRUE(IsTicked(t.id)) << t.name;
        if (t.id == kCmdTransparency) continue;  // still on: the desktop clock is on
        Command(t.id);
        EXPECT_EQ(ClockSettings.*t.field, 0) << t.name;
        EXPECT_FALSE(IsTicked(t.id)) << t.name;
        EXPECT_EQ(StoredSetting(t.name), 0) << t.name;
    }
    Start({{"Transparent", 5}});
    Command(kCmdTransparency);
    EXPECT_EQ(ClockSettings.Transparent, 0);
    EXPECT_FALSE(IsTicked(kCmdTransparency));
}

TEST_F(Menu, SwitchingTheDesktopClockOnShowsTheInfoPageFirst) {
    Start({{"DTConoff", -1}, {"XLocation", 50}});  // placed: the clock itself saves nothing
    // Once the key is deleted, any key found while the page is open can only have been written by
    // the command.
    DeleteSettingsKey();
    bool savedWhileOpen = true;
    // The command blocks in SendMessageA while the info page is open, so a second thread has to
    // find the page, note whether the key exists yet, and press button 1109 to let the command
    // return.
    std::thread helper([&] {
        HWND page = WaitForWindow("#32770", "Desktop Clock");
        ASSERT_NE(page, nullptr);
        savedWhileOpen = KeyExists();
        SendDlgItemMessageA(page, 1109, BM_CLICK, 0, 0);
    });
    Command(kCmdDesktopClockOff);
    helper.join();
    EXPECT_FALSE(savedWhileOpen) << "the command saves after the page is closed";
    EXPECT_EQ(StoredSetting("DTConoff"), 0);
    EXPECT_EQ(StoredSetting("ShowHow"), 0);
    EXPECT_TRUE(IsWindowVisible(DesktopClockWindow));
    // With ShowHow set, no page: the command returns at once.
    Command(kCmdDesktopClockOff);
    ClockSettings.ShowHow = -1;
    Command(kCmdDesktopClockOff);
    EXPECT_EQ(StoredSetting("DTConoff"), 0);
}

TEST_F(Menu, TransparencyDoesNothingWhileTheDesktopClockIsOff) {
    Start({{"DTConoff", -1}});
    // The key is deleted after start-up, so KeyExists below shows whether the refused command
    // stored anything.
    DeleteSettingsKey();
    Command(kCmdTransparency);
    EXPECT_EQ(ClockSettings.Transparent, 0);
    EXPECT_FALSE(IsTicked(kCmdTransparency));
    EXPECT_FALSE(KeyExists());
}

// Standard mode uses a 14-pixel normal caption font and classic uses 13 bold. The last Start shows
// that a stored WinType picks the classic font at start-up.
TEST_F(Menu, ClassicModeSwitchesTheCaptionFont) {
    Start();
    EXPECT_EQ(CaptionFont.lfHeight, 14);
    EXPECT_EQ(CaptionFont.lfWeight, FW_NORMAL);
    Command(kCmdClassicMode);
    EXPECT_EQ(CaptionFont.lfHeight, 13);
    EXPECT_EQ(CaptionFont.lfWeight, FW_BOLD);
    Command(kCmdClassicMode);
    EXPECT_EQ(CaptionFont.lfHeight, 14);
    EXPECT_EQ(CaptionFont.lfWeight, FW_NORMAL);
    Start({{"WinType", -1}});
    EXPECT_EQ(CaptionFont.lfHeight, 13);
    EXPECT_EQ(CaptionFont.lfWeight, FW_BOLD);
}

TEST_F(Menu, VoicesArePairedAndSilenceWhenUnticked) {
    Start();
    // Choosing the ticked voice again silences it (1 goes to 0). Choosing the other voice switches
    // straight over (2 goes to 1), so at most one voice is ticked at a time.
    const struct {
        UINT id;
        int32_t speak;
        bool male, female;
    } steps[] = {
        {kCmdSpeakMale, 1, true, false},   {kCmdSpeakMale, 0, false, false}, {kCmdSpeakFemale, 2, false, true},
        {kCmdSpeakMale, 1, true, false},   {kCmdSpeakFemale, 2, false, true}, {kCmdSpeakFemale, 0, false, false},
    };
    for (const auto& s : steps) {
        Command(s.id);
        EXPECT_EQ(ClockSettings.SpeakTime, s.speak) << s.id;
        EXPECT_EQ(IsTicked(kCmdSpeakMale), s.male);
        EXPECT_EQ(IsTicked(kCmdSpeakFemale), s.female);
        EXPECT_EQ(StoredSetting("SpeakTime"), s.speak);
    }
}

// Unlike the toggles, VistaAero is stored as 1, not -1.
TEST_F(Menu, AeroGlassFollowsItsTick) {
    Start();
    Command(kCmdAeroGlass);
    EXPECT_EQ(ClockSettings.VistaAero, 1);
    EXPECT_TRUE(IsTicked(kCmdAeroGlass));
    EXPECT_EQ(StoredSetting("VistaAero"), 1);
    Command(kCmdAeroGlass);
    EXPECT_EQ(ClockSettings.VistaAero, 0);
    EXPECT_EQ(StoredSetting("VistaAero"), 0);
}

TEST_F(Menu, FontSetsTickOneAndStore) {
    Start();
    EXPECT_TRUE(IsTicked(kCmdDigitalFont));
    EXPECT_FALSE(IsTicked(kCmdStandardFont));
    // Choosing a ticked font set again keeps it: Standard twice leaves FontUsed at 1, and Digital
    // twice leaves it at 0.
    for (UINT id : {kCmdStandardFont, kCmdStandardFont, kCmdDigitalFont, kCmdDigitalFont}) {
        Command(id);
        const int32_t set = id == kCmdStandardFont ? 1 : 0;
        EXPECT_EQ(ClockSettings.FontUsed, set);
        EXPECT_EQ(IsTicked(kCmdDigitalFont), set == 0);
        EXPECT_EQ(IsTicked(kCmdStandardFont), set == 1);
        EXPECT_EQ(StoredSetting("FontUsed"), set);
    }
}

TEST_F(Menu, AutoStartThroughTheMenu) {
    Start();
    Command(kCmdAutoStart);
    std::string data;
    EXPECT_TRUE(ReadRunValue(&data));
    EXPECT_TRUE(IsTicked(kCmdAutoStart));
    EXPECT_EQ(StoredSetting("AutoRun"), 1);
    Command(kCmdAutoStart);
    EXPECT_FALSE(ReadRunValue(&data));
    EXPECT_EQ(StoredSetting("AutoRun"), 0);
}

TEST_F(Menu, ControlNotificationsAndUnknownIdsDoNothing) {
    Start();
    DeleteSettingsKey();  // the desktop clock's first placement saved already
    // With MainWindow as the source, each id arrives as a control notification. Not even kCmdExit
    // acts, which the IsWindow check at the end confirms.
    for (WPARAM id : {WPARAM{kCmdDateOff}, WPARAM{kCmdAeroGlass}, WPARAM{kCmdExit}}) {
        Command(id, reinterpret_cast<LPARAM>(MainWindow));
        EXPECT_FALSE(IsTicked(static_cast<UINT>(id)));
    }
    Command(4242);
    Command(MAKEWPARAM(kCmdDateOff, 1));  // a non-zero high word matches no command
    EXPECT_EQ(ClockSettings.Dswitch, 0);
    EXPECT_FALSE(KeyExists());
    EXPECT_TRUE(IsWindow(MainWindow));
}

TEST_F(Menu, TicksAtStartFollowStoredSettings) {
    // The values are chosen to show that any non-zero stored value ticks its item: Rswitch 3 and
    // FontUsed 7 both count as on, and SpeakTime 2 ticks the female voice.
    Start({{"SpeakTime", 2}, {"AutoRun", 1}, {"Transparent", -1}, {"WinType", -1}, {"CDLonoff", -1},
           {"Dswitch", -1}, {"Rswitch", 3}, {"VistaAero", 1}, {"DTConoff", -1}, {"FontUsed", 7}});
    for (UINT id : {kCmdSpeakFemale, kCmdAutoStart, kCmdTransparency, kCmdClassicMode, kCmdTitlebarClockOff,
                    kCmdDateOff, kCmdRamOff, kCmdAeroGlass, kCmdDesktopClockOff, kCmdStandardFont})
        EXPECT_TRUE(IsTicked(id)) << id;
    for (UINT id : {kCmdSpeakMale, kCmdDigitalFont, kCmdAbout, kCmdExit}) EXPECT_FALSE(IsTicked(id)) << id;
    // SpeakTime 3 matches neither voice, so both stay unticked.
    Start({{"SpeakTime", 3}});
    EXPECT_FALSE(IsTicked(kCmdSpeakMale));
    EXPECT_FALSE(IsTicked(kCmdSpeakFemale));
    for (UINT id : {kCmdAutoStart, kCmdTransparency, kCmdClassicMode, kCmdTitlebarClockOff, kCmdDateOff, kCmdRamOff,
                    kCmdAeroGlass, kCmdDesktopClockOff, kCmdStandardFont})
        EXPECT_FALSE(IsTicked(id)) << id;
    EXPECT_TRUE(IsTicked(kCmdDigitalFont));
}

TEST_F(Menu, TrayMessagesOnlyForOurIcon) {
    Start();
    // Anything but a right-button release, or another icon, opens no menu:
    // the call returns at once instead of entering the menu loop.
    for (LPARAM mouse : {LPARAM{WM_LBUTTONDOWN}, LPARAM{WM_LBUTTONUP}, LPARAM{WM_MOUSEMOVE}, LPARAM{WM_RBUTTONDOWN}}) {
        EXPECT_EQ(SendMessageA(MainWindow, kTrayNotifyMessage, kTrayIconId, mouse), 0);
        // #32768 is the class of a popup menu window, so no visible one means no menu was opened.
        EXPECT_EQ(FindWindowA("#32768", nullptr) != nullptr && IsWindowVisible(FindWindowA("#32768", nullptr)), false);
    }
    // The wParam carries the icon id, and 999 is not kTrayIconId.
    EXPECT_EQ(SendMessageA(MainWindow, kTrayNotifyMessage, 999, WM_RBUTTONUP), 0);
}

TEST_F(Menu, TaskbarRestartAddsTheIconAgain) {
    Start();
    // Remove the icon as a shell restart loses it, then announce the restart.
    Shell_NotifyIconA(NIM_DELETE, &TrayIconRecord);
    // NIM_MODIFY fails when the icon is absent, which makes it a probe for whether the icon is
    // there.
    EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &TrayIconRecord));
    SendMessageA(MainWindow, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &TrayIconRecord));
}

// A stand-in for the shell's tray window, found before the real one: like a
// shell still busy at logon it turns the first add down, and takes the next.
int addsToTheTray, addsTaken;
// Only NIM_ADD requests are counted. The first is refused and every later one is taken.
LRESULT CALLBACK BusyTrayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return DefWindowProcA(window, message, wParam, lParam);
    // Wine's Shell_NotifyIcon sends the NIM_ message as the data's kind.
    if (reinterpret_cast<const COPYDATASTRUCT*>(lParam)->dwData != NIM_ADD) return FALSE;
    if (++addsToTheTray == 1) return FALSE;
    ++addsTaken;
    return TRUE;
}

TEST_F(Menu, AnIconThatCouldNotBeAddedIsAddedOnALaterTry) {
    WNDCLASSA trayClass = {};
    trayClass.lpfnWndProc = BusyTrayProc;
    trayClass.hInstance = GetModuleHandleA(nullptr);
    trayClass.lpszClassName = "Shell_TrayWnd";
    RegisterClassA(&trayClass);
    HWND tray = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "Shell_TrayWnd", "", WS_POPUP, 0, 0, 0, 0, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_EQ(FindWindowA("Shell_TrayWnd", nullptr), tray) << "the stand-in is not the tray the program finds";
    // The counters are reset before Start, so the first add counted is the one made at start-up.
    addsToTheTray = addsTaken = 0;
    Start();
    EXPECT_EQ(addsToTheTray, 1) << "the first add, at start-up";
    EXPECT_EQ(addsTaken, 0);
    // Retried once a second: the icon is there after the next try.
    const DWORD start = GetTickCount();
    while (addsTaken == 0 && GetTickCount() - start < 3000) PumpMessages(20);
    EXPECT_EQ(addsTaken, 1) << "the icon was never added again";
    // And once it is there, the tries stop.
    PumpMessages(2500);
    EXPECT_EQ(addsToTheTray, 2);
    DestroyWindow(tray);
    // Unregistering after the window is destroyed stops later tests from finding a leftover
    // Shell_TrayWnd of this process.
    UnregisterClassA("Shell_TrayWnd", GetModuleHandleA(nullptr));
}

}  // namespace
