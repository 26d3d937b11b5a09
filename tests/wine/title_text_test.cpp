// Title text mode on real windows in the foreground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/clock_texts.h"
#include "app/settings.h"
#include "titlebar/title_text_win.h"
#include "support.h"

namespace {

std::string Title(HWND window) {
    char buffer[4096] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

const char kLine[] = "Sun . Dec . 13 - 01:05:09 - MB Free: 2000";

class TitleText : public ::testing::Test {
protected:
    void SetUp() override {
        ClockSettings = InitialSettings();
        ClockSettings.VistaAero = 1;
        SetClockTexts({"Sun . Dec . 13", nullptr, 2048000000ull, 13, 5, 9});
    }
    void TearDown() override {
        for (HWND w : windows_) DestroyWindow(w);
        PumpMessages(50);
    }
    HWND Window(const std::string& title, DWORD style = WS_OVERLAPPEDWINDOW) {
        HWND w = CreateTestWindow(title.c_str(), style);
        windows_.push_back(w);
        EXPECT_EQ(GetForegroundWindow(), w);
        return w;
    }
    std::vector<HWND> windows_;
};

TEST_F(TitleText, MarksThenRestoresTitles) {
    const std::string withTilde = "C:\\PROGRA~1\\Tool - Viewer";
    const std::string longTitle = std::string(150, 'a') + "~" + std::string(149, 'b');
    for (const std::string& own : {std::string("Untitled - Notepad"), std::string(""), withTilde, longTitle,
                                   std::string("abc    ~"), std::string("a    ~b")}) {
        HWND window = Window(own);
        ClockSettings.CDLonoff = 0;
        SetTitleClock();
        EXPECT_EQ(Title(window), own + "    ~   " + kLine + "  ") << own;

        SetClockTexts({"Sun . Dec . 13", nullptr, 2048000000ull, 13, 5, 10});
        SetTitleClock();
        const std::string next = Title(window);
        EXPECT_EQ(next, own + "    ~   Sun . Dec . 13 - 01:05:10 - MB Free: 2000  ") << own;

        ClockSettings.CDLonoff = -1;
        SetTitleClock();
        EXPECT_EQ(Title(window), own);
        SetTitleClock();  // nothing more to take out
        EXPECT_EQ(Title(window), own);
        SetClockTexts({"Sun . Dec . 13", nullptr, 2048000000ull, 13, 5, 9});
    }
}

TEST_F(TitleText, TimeAloneWithDateAndRamOff) {
    HWND window = Window("Editor");
    ClockSettings.Dswitch = -1;
    ClockSettings.Rswitch = 1;
    SetTitleClock();
    EXPECT_EQ(Title(window), "Editor    ~   01:05:09  ");
}

TEST_F(TitleText, DialogWithoutMaximizeBoxIsNeverChanged) {
    HWND dialog = Window("Settings dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME);
    for (int32_t off : {0, -1}) {
        ClockSettings.CDLonoff = off;
        for (int i = 0; i < 3; ++i) SetTitleClock();
        EXPECT_EQ(Title(dialog), "Settings dialog");
    }
}

TEST_F(TitleText, OffLeavesUnmarkedTitlesUnwritten) {
    HWND window = Window("Plain ~ title");
    ClockSettings.CDLonoff = -1;
    // A title changed behind our back stays as its owner set it.
    SetWindowTextA(window, "Changed by owner");
    SetTitleClock();
    EXPECT_EQ(Title(window), "Changed by owner");
}

TEST_F(TitleText, TitleTooLongForTheBufferIsUntouched) {
    const std::string huge(1500, 'H');
    HWND window = Window(huge);
    for (int32_t off : {0, -1}) {
        ClockSettings.CDLonoff = off;
        SetTitleClock();
        EXPECT_EQ(Title(window), huge);
    }
}

TEST_F(TitleText, UnicodeTitleOfAnotherThreadComesBackExactly) {
    const std::wstring own = L"Отчёт — 報告書 ✓";
    WindowThread other(own);
    ASSERT_EQ(GetForegroundWindow(), other.Window());
    ClockSettings.CDLonoff = 0;
    SetTitleClock();
    EXPECT_EQ(WideTitle(other.Window()), own + L"    ~   Sun . Dec . 13 - 01:05:09 - MB Free: 2000  ");
    SetClockTexts({"Sun . Dec . 13", nullptr, 2048000000ull, 13, 5, 10});
    SetTitleClock();
    EXPECT_EQ(WideTitle(other.Window()), own + L"    ~   Sun . Dec . 13 - 01:05:10 - MB Free: 2000  ");
    ClockSettings.CDLonoff = -1;
    SetTitleClock();
    EXPECT_EQ(WideTitle(other.Window()), own);
}

}  // namespace
