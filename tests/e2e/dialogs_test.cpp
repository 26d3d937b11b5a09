// Every dialog of the running program, opened from its menu command and
// photographed: the README's pictures come from here.
#include <gtest/gtest.h>

#include <string>

#include "app/version.h"
#include "e2e.h"
#include "tests/wine/support.h"

namespace {

// The buffer is zeroed first, so a missing control gives an empty string; text longer than 511
// characters comes back cut short.
std::string ControlText(HWND dialog, int id) {
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

class DialogShots : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        const DWORD x = 600, y = 420;  // keep the desktop clock clear of the dialogs
        WriteSetting("XLocation", REG_DWORD, &x, 4);
        WriteSetting("YLocation", REG_DWORD, &y, 4);
        main_ = program_.MainWindow();
        ASSERT_NE(main_, nullptr);
        Sleep(800);
    }
    // Quit posts the exit command. If the program still runs when the program object is destroyed,
    // its destructor terminates it.
    void TearDown() override {
        program_.Quit();
        program_.WaitExit();
    }
    DesktopStandIn desktop_;
    Program program_;
    HWND main_ = nullptr;
};

TEST_F(DialogShots, Calendar) {
    // Posted, not sent: the dialog is modal, so a send would block the test until the dialog
    // closed, and it could not wait for the dialog's window.
    PostMessageA(main_, WM_COMMAND, 1002, 0);
    HWND calendar = WaitForWindow("#32770", "Popup calendar");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(ControlText(calendar, 1113), "Hide help:");
    EXPECT_EQ(ControlText(calendar, 1112), "Click on the word \"Today\" above to return to the current month and day.");
    Sleep(500);
    SaveScreenshot("calendar");
    PostMessageA(calendar, WM_CLOSE, 0, 0);
}

TEST_F(DialogShots, AboutBox) {
    PostMessageA(main_, WM_COMMAND, 1006, 0);
    HWND about = WaitForWindow("#32770", "Caldrin Veda " CV_VERSION);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(ControlText(about, 1101), "Close");
    Sleep(500);
    SaveScreenshot("about");
    // Closed by clicking its own button, as a person would.
    SendDlgItemMessageA(about, 1101, BM_CLICK, 0, 0);
}

TEST_F(DialogShots, InfoPage) {
    // The settings were cleared in SetUp, so no ShowHow is stored.
    PostMessageA(main_, WM_COMMAND, 1008, 0);  // off
    Sleep(300);
    PostMessageA(main_, WM_COMMAND, 1008, 0);  // on again: the page comes first
    HWND page = WaitForWindow("#32770", "Desktop Clock");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ControlText(page, 1108), "Do not show this dialog again:");
    Sleep(500);
    SaveScreenshot("info-page");
    // The box is checked before 1109 is clicked; afterwards ShowHow must read -1, the value other
    // tests write to keep the page away.
    SendDlgItemMessageA(page, 1108, BM_CLICK, 0, 0);
    SendDlgItemMessageA(page, 1109, BM_CLICK, 0, 0);
    Sleep(300);
    EXPECT_EQ(StoredSetting("ShowHow"), -1);
}

TEST_F(DialogShots, ColourChoiceAndPowerOffQuestion) {
    PostMessageA(main_, WM_COMMAND, 1001, 0);
    HWND colour = WaitForWindow("#32770", "Color");
    ASSERT_NE(colour, nullptr);
    Sleep(500);
    SaveScreenshot("colour");
    SendMessageA(colour, WM_COMMAND, IDCANCEL, 0);
    Sleep(300);
    // Message 1029 with WM_LBUTTONDBLCLK as lParam brings up a question under the program's title.
    PostMessageA(main_, 1029, 1000, WM_LBUTTONDBLCLK);
    HWND question = WaitForWindow("#32770", "Caldrin Veda " CV_VERSION);
    ASSERT_NE(question, nullptr);
    Sleep(300);
    SaveScreenshot("power-off-question");
    // Answering No must leave the program running.
    SendDlgItemMessageA(question, IDNO, BM_CLICK, 0, 0);
    Sleep(300);
    EXPECT_TRUE(program_.Running());
}

}  // namespace
