// Menu commands that open the colour dialog, the power-off question, and copy
// with a chime, driven by finding their windows and pressing their buttons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_win.h"
#include "app/clock_texts.h"
#include "app/settings.h"
#include "app/settings_win.h"
#include "app/version.h"
#include "desktop/desktop_clock_win.h"
#include "dialogs/dialogs_win.h"
#include "audio.h"
#include "support.h"

namespace {

// Sends a command to the main window while another thread answers the
// dialog it opens.
void CommandAnswered(WPARAM command, const char* dialogTitle, const std::function<void(HWND)>& answer) {
    WhileModal([command] { SendMessageA(MainWindow, WM_COMMAND, command, 0); }, answer, dialogTitle);
}

class Actions : public ::testing::Test {
protected:
    void Start(int32_t desktopOff, int32_t showHow = -1) {
        DeleteSettingsKey();
        ClockSettings = InitialSettings();
        WriteSetting("DTConoff", REG_DWORD, &desktopOff, 4);
        WriteSetting("ShowHow", REG_DWORD, &showHow, 4);
        ASSERT_NE(RestartMainWindow(), nullptr);
    }
};

// The menu works while a command's modal dialog is open. What is chosen
// there is posted to the main window, as the menu does; the dialog is then
// cancelled if it is still open.
TEST_F(Actions, CommandsChosenWhileADialogIsOpen) {
    const COLORREF kOwnColour = RGB(9, 9, 9);
    const struct {
        const char* what;
        int32_t desktopOff, showHow;
        WPARAM open;
        const char* title;
        std::vector<WPARAM> chosen;
        int32_t storedOff;
        COLORREF storedColour;
        bool clockAfter;
    } cases[] = {
        // The clock owns the colour dialog: switching it off ends the dialog,
        // which is no choice of black.
        {"clock off from the colour dialog", 0, -1, 1001, "Color", {1008}, -1, kOwnColour, false},
        {"transparency from the colour dialog", 0, -1, 1001, "Color", {1007}, 0, kOwnColour, true},
        {"exit from the colour dialog", 0, -1, 1001, "Color", {1003}, 0, kOwnColour, true},
        {"exit, then clock off, from the colour dialog", 0, -1, 1001, "Color", {1003, 1008}, 0, kOwnColour, true},
        // Switching the clock on saves only once the info page is closed.
        {"exit from the info page", -1, 0, 1008, "Desktop Clock", {1003}, -1, kOwnColour, true},
    };
    for (const auto& c : cases) {
        Start(c.desktopOff, c.showHow);
        ClockSettings.TextColor = static_cast<int32_t>(kOwnColour);
        ClockSettings.XLocation = 100;  // placed, so that opening the clock saves nothing itself
        SaveSettings();
        WhileModal([&] { SendMessageA(MainWindow, WM_COMMAND, c.open, 0); },
                   [&](HWND dialog) {
                       ASSERT_NE(dialog, nullptr) << c.what;
                       for (WPARAM command : c.chosen) PostMessageA(MainWindow, WM_COMMAND, command, 0);
                       Sleep(500);
                       if (IsWindow(dialog)) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                   },
                   c.title);
        PumpMessages(200);
        EXPECT_EQ(StoredSetting("DTConoff"), c.storedOff) << c.what;
        EXPECT_EQ(StoredSetting("TextColor"), static_cast<int32_t>(c.storedColour)) << c.what;
        EXPECT_EQ(ClockSettings.TextColor, static_cast<int32_t>(c.storedColour)) << c.what;
        EXPECT_EQ(IsWindow(DesktopClockWindow) != FALSE, c.clockAfter) << c.what;
        if (ClockSettings.DTConoff != 0) {
            EXPECT_FALSE(IsWindow(DesktopClockWindow)) << c.what << ": no clock while it is off";
        }
    }
}

// Cancel, the close box, or Escape: the user only looked. The colour stays,
// nothing is saved and the clock is not made anew.
TEST_F(Actions, ColourDialogEndedWithoutAChoiceKeepsTheColour) {
    const struct {
        const char* what;
        UINT message;
        WPARAM wParam;
    } endings[] = {
        {"Cancel", WM_COMMAND, IDCANCEL},
        {"close box", WM_SYSCOMMAND, SC_CLOSE},
    };
    for (const auto& e : endings) {
        Start(0);
        ClockSettings.TextColor = RGB(9, 9, 9);
        SaveSettings();
        const DWORD stamp = 0x5a5a;
        WriteSetting("NoInfoText", REG_DWORD, &stamp, 4);  // rewritten only by a save
        HWND before = DesktopClockWindow;
        HBRUSH brushBefore = ClockBrush;
        HWND owner = nullptr;
        std::string red;
        CommandAnswered(1001, "Color", [&](HWND dialog) {
            ASSERT_NE(dialog, nullptr);
            owner = GetWindow(dialog, GW_OWNER);
            char text[16] = {};
            GetDlgItemTextA(dialog, 706, text, sizeof text);
            red = text;
            SendMessageA(dialog, e.message, e.wParam, 0);
        });
        EXPECT_EQ(owner, before) << "owned by the desktop clock while it is on";
        EXPECT_EQ(red, "9") << e.what << ": the dialog opens on the clock's colour";
        EXPECT_EQ(ClockSettings.TextColor, static_cast<int32_t>(RGB(9, 9, 9))) << e.what;
        EXPECT_EQ(StoredSetting("TextColor"), static_cast<int32_t>(RGB(9, 9, 9))) << e.what;
        EXPECT_EQ(StoredSetting("NoInfoText"), 0x5a5a) << e.what << ": nothing saved";
        EXPECT_EQ(DesktopClockWindow, before) << e.what;
        EXPECT_TRUE(IsWindow(before)) << e.what;
        EXPECT_EQ(ClockBrush, brushBefore) << e.what << ": the brush is not made anew";
    }
}

// A chosen colour makes a new clock, painted with the new brush.
TEST_F(Actions, ChosenColourRecreatesTheClock) {
    Start(0);
    HWND before = DesktopClockWindow;
    CommandAnswered(1001, "Color", [&](HWND dialog) {
        ASSERT_NE(dialog, nullptr);
        SetDlgItemTextA(dialog, 706, "200");
        SetDlgItemTextA(dialog, 707, "0");
        SetDlgItemTextA(dialog, 708, "0");
        Sleep(100);
        SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(StoredSetting("TextColor"), static_cast<int32_t>(RGB(200, 0, 0)));
    EXPECT_NE(DesktopClockWindow, before);
    EXPECT_FALSE(IsWindow(before));
    HDC dc = GetDC(DesktopClockWindow);
    const LRESULT brush = SendMessageA(DesktopClockWindow, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(DesktopClockWindow, dc);
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(ClockBrush));
    LOGBRUSH logBrush = {};
    GetObjectA(ClockBrush, sizeof logBrush, &logBrush);
    EXPECT_EQ(logBrush.lbColor, RGB(200, 0, 0));
}

TEST_F(Actions, ChosenColourIsStoredEvenWithTheClockOff) {
    Start(-1);
    ClockSettings.TextColor = RGB(40, 50, 60);
    ASSERT_EQ(DesktopClockWindow == nullptr || !IsWindow(DesktopClockWindow), true);
    HWND owner = reinterpret_cast<HWND>(1);
    COLORREF shownAtStart = 1;
    CommandAnswered(1001, "Color", [&](HWND dialog) {
        ASSERT_NE(dialog, nullptr);
        owner = GetWindow(dialog, GW_OWNER);
        // The red, green and blue fields of the colour dialog.
        char text[16] = {};
        GetDlgItemTextA(dialog, 706, text, sizeof text);
        shownAtStart = static_cast<COLORREF>(std::atoi(text));
        SetDlgItemTextA(dialog, 706, "10");
        SetDlgItemTextA(dialog, 707, "20");
        SetDlgItemTextA(dialog, 708, "30");
        Sleep(100);
        SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(shownAtStart, 40u) << "the dialog opens on the clock's colour";
    EXPECT_EQ(ClockSettings.TextColor, static_cast<int32_t>(RGB(10, 20, 30)));
    EXPECT_EQ(StoredSetting("TextColor"), static_cast<int32_t>(RGB(10, 20, 30)));
    EXPECT_TRUE(DesktopClockWindow == nullptr || !IsWindow(DesktopClockWindow)) << "no clock while it is off";
}

TEST_F(Actions, PowerOffNoDoesNothing) {
    Start(-1);
    std::string text;
    LRESULT defaultButton = 0;
    WhileModal([] { SendMessageA(MainWindow, kTrayNotifyMessage, kTrayIconId, WM_LBUTTONDBLCLK); },
               [&](HWND box) {
                   ASSERT_NE(box, nullptr);
                   char buffer[128] = {};
                   GetDlgItemTextA(box, 0xFFFF, buffer, sizeof buffer);
                   text = buffer;
                   // The default button carries BS_DEFPUSHBUTTON: Enter presses it.
                   for (int id : {IDYES, IDNO})
                       if ((GetWindowLongA(GetDlgItem(box, id), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON)
                           defaultButton = id;
                   EXPECT_EQ(GetWindow(box, GW_OWNER), MainWindow);
                   SendDlgItemMessageA(box, IDNO, BM_CLICK, 0, 0);
               },
               "Caldrin Veda " CV_VERSION);
    EXPECT_EQ(text, "Shut computer down now?");
    EXPECT_EQ(LOWORD(defaultButton), IDNO);
    EXPECT_TRUE(IsWindow(MainWindow));
    // A single click or a double click on another icon asks nothing.
    EXPECT_EQ(SendMessageA(MainWindow, kTrayNotifyMessage, 999, WM_LBUTTONDBLCLK), 0);
    EXPECT_EQ(SendMessageA(MainWindow, kTrayNotifyMessage, kTrayIconId, WM_LBUTTONUP), 0);
}

// Each copy is heard out to its end before the next step. PlaySound with
// SND_ASYNC starts a thread of its own; a process that ends while Wine is
// still starting it can crash in its exit, after every test has passed.
TEST_F(Actions, CopyCommandsCopyAndChime) {
    Start(-1);
    ASSERT_FALSE(CapturePath().empty()) << "run through tools/wine-run";
    SetClockTexts({"Sun . Dec . 13", nullptr, 2048000000ull, 13, 5, 9});
    // The chime is sound resource 800: 5480 bytes of 8-bit samples. Wine may
    // pad an underrun with silence (128), but every other sample must arrive.
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(800), "WAVE");
    ASSERT_NE(resource, nullptr);
    const char* wave = static_cast<const char*>(LockResource(LoadResource(nullptr, resource)));
    const std::string chime(wave + 44, 5480);  // after the 44-byte RIFF header
    ASSERT_EQ(std::string(wave + 36, 4), "data");
    const auto audible = [](const std::string& pcm) {
        std::string out;
        for (char sample : pcm)
            if (static_cast<unsigned char>(sample) != 128) out += sample;
        return out;
    };
    const struct {
        WPARAM command;
        const char* copied;
    } copies[] = {{1004, "01:05:09"}, {1005, "Sun . Dec . 13"}};
    for (const auto& copy : copies) {
        ClearCapture();
        SendMessageA(MainWindow, WM_COMMAND, copy.command, 0);
        EXPECT_EQ(ClipboardText(), copy.copied) << copy.command;
        const Bytes captured = CaptureWhenQuiet();
        const std::string played(captured.begin(), captured.end());
        EXPECT_GE(played.size(), 5480u) << copy.command;
        EXPECT_EQ(audible(played), audible(chime)) << copy.command;
    }
}

// What another program's window is told as the session ends, one line per
// message appended to the file named by CV_SESSION_END_LOG: "query" for
// WM_QUERYENDSESSION, "end 1" for WM_ENDSESSION of a session that does end.
LRESULT CALLBACK SessionEndListenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const char* line = message == WM_APP                     ? "ready\n"
                       : message == WM_QUERYENDSESSION          ? "query\n"
                       : message == WM_ENDSESSION && wParam != 0 ? "end 1\n"
                       : message == WM_ENDSESSION                ? "end 0\n"
                                                                 : nullptr;
    if (line == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    HANDLE log = CreateFileA(HostPath(std::getenv("CV_SESSION_END_LOG")).c_str(), FILE_APPEND_DATA,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(log, line, lstrlenA(line), &written, nullptr);
    CloseHandle(log);
    return message == WM_QUERYENDSESSION ? TRUE : 0;
}

constexpr char kListenerClass[] = "CaldrinVedaSessionEndListener";

// Another program of the session, with an ordinary window that would have
// work to save: started by PowerOffYes.EndsTheWineSession from a copy of
// this test program, it waits for the session to end.
TEST(PowerOffYes, OtherProgramOfTheSession) {
    if (std::getenv("CV_SESSION_END_LISTENER") == nullptr) GTEST_SKIP() << "started by PowerOffYes.EndsTheWineSession";
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = SessionEndListenerProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kListenerClass;
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, kListenerClass, "Unsaved work", WS_OVERLAPPEDWINDOW, 300, 300, 300, 200,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    PumpMessages(300);
    // Up and answering: the question may come now.
    SendMessageA(window, WM_APP, 0, 0);
    PumpMessages(60000);  // the session ends while this waits
}

// Only on a Wine session of its own (see tests/wine/power_off_yes.sh): Yes
// ends that whole session, this process included, so the script judges, by
// what the other program of the session was told.
TEST(PowerOffYes, EndsTheWineSession) {
    if (std::getenv("CV_POWER_OFF_MARKER") == nullptr) GTEST_SKIP() << "ends the Wine session; run by power_off_yes.sh";
    ASSERT_NE(std::getenv("CV_SESSION_END_LOG"), nullptr);
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string command = std::string("\"") + self + "\" --gtest_filter=PowerOffYes.OtherProgramOfTheSession";
    SetEnvironmentVariableA("CV_SESSION_END_LISTENER", "1");
    STARTUPINFOA startup = {sizeof startup};
    PROCESS_INFORMATION listener = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &listener));
    CloseHandle(listener.hThread);
    CloseHandle(listener.hProcess);
    ASSERT_NE(WaitForWindow(kListenerClass, "Unsaved work", 10000), nullptr);
    const std::string told = HostPath(std::getenv("CV_SESSION_END_LOG"));
    for (int i = 0; i < 100 && ReadWholeFile(told).empty(); ++i) Sleep(50);  // its "ready"

    ModuleInstance = GetModuleHandleA(nullptr);
    MainWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    std::thread helper([] {
        HWND box = WaitForWindow("#32770", "Caldrin Veda " CV_VERSION);
        if (box == nullptr) return;
        // Tell the script that Yes is being pressed now.
        CloseHandle(CreateFileA(HostPath(std::getenv("CV_POWER_OFF_MARKER")).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, 0, nullptr));
        SendDlgItemMessageA(box, IDYES, BM_CLICK, 0, 0);
    });
    helper.detach();
    PowerOffComputer(MainWindow);
    PumpMessages(60000);  // the session ends while this waits
    FAIL() << "the Wine session did not end";
}

}  // namespace
