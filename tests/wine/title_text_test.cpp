// Title text mode on real windows in the foreground.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/clock_texts.h"
#include "app/settings.h"
#include "titlebar/title_text_win.h"
#include "support.h"

namespace {

// Reads at most 4095 characters of the window's title through the ANSI call; the buffer starts
// zeroed, so a read that yields nothing gives an empty string.
std::string Title(HWND window) {
    char buffer[4096] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

// This is the clock line that SetUp's texts produce with the date and free memory shown. The tests
// expect it after the title, four spaces, a tilde and three spaces, with two spaces after it.
const char kLine[] = "Sun . Dec . 13 - 01:05:09 - MB Free: 2000";

// Each test starts from the initial settings, with VistaAero set and fixed clock texts. TearDown
// destroys every window made and pumps messages, so no window outlives its test.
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
    // Keeps each window for TearDown and checks that it came to the front; the tests expect the
    // title clock to act on the window in front.
    HWND Window(const std::string& title, DWORD style = WS_OVERLAPPEDWINDOW) {
        HWND w = CreateTestWindow(title.c_str(), style);
        windows_.push_back(w);
        EXPECT_EQ(GetForegroundWindow(), w);
        return w;
    }
    std::vector<HWND> windows_;
};

// The titles are: plain, empty, one with its own tilde, 300 characters, and two that end like the
// marker. Each gains the line, has only the line replaced when the seconds change, and comes back
// exactly when the mode is off.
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
        // A second pass with the mode off must strip nothing more from a title already restored.
        SetTitleClock();  // nothing more to take out
        EXPECT_EQ(Title(window), own);
        // Puts the seconds back to 09 so kLine matches for the next title.
        SetClockTexts({"Sun . Dec . 13", nullptr, 2048000000ull, 13, 5, 9});
    }
}

// Both switches are nonzero, so ComposeClockLine drops the date, the free memory and both
// separators.
TEST_F(TitleText, TimeAloneWithDateAndRamOff) {
    HWND window = Window("Editor");
    ClockSettings.Dswitch = -1;
    ClockSettings.Rswitch = 1;
    SetTitleClock();
    EXPECT_EQ(Title(window), "Editor    ~   01:05:09  ");
}

// Without WS_MAXIMIZEBOX the window fails the caption test, so three passes, on or off, leave its
// title as it was.
TEST_F(TitleText, DialogWithoutMaximizeBoxIsNeverChanged) {
    HWND dialog = Window("Settings dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME);
    for (int32_t off : {0, -1}) {
        ClockSettings.CDLonoff = off;
        for (int i = 0; i < 3; ++i) SetTitleClock();
        EXPECT_EQ(Title(dialog), "Settings dialog");
    }
}

// Counts the WM_SETTEXT messages that reach one window: a write of the text
// a title already has leaves no other trace.
class TitleWrites {
public:
    // Swaps the window's procedure for Proc and keeps the old one, to forward to and to restore in
    // the destructor. The count and the old procedure are static, so they serve one window at a
    // time.
    explicit TitleWrites(HWND window) : window_(window) {
        count_ = 0;
        ownProc_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TitleWrites::Proc)));
    }
    ~TitleWrites() { SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ownProc_)); }
    TitleWrites(const TitleWrites&) = delete;
    TitleWrites& operator=(const TitleWrites&) = delete;
    int Count() const { return count_; }

private:
    // Counts before forwarding, so writes that leave the text unchanged are counted too.
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_SETTEXT) ++count_;
        return CallWindowProcA(ownProc_, window, message, wParam, lParam);
    }
    HWND window_;
    static inline int count_ = 0;
    static inline WNDPROC ownProc_ = nullptr;
};

TEST_F(TitleText, OffLeavesUnmarkedTitlesUnwritten) {
    HWND window = Window("Plain ~ title");
    TitleWrites writes(window);
    ClockSettings.CDLonoff = -1;
    // Titles its owner sets, markers of its own among them, stay as the
    // owner set them, and are not even written again with the same text.
    for (const char* own : {"Changed by owner", "Plain ~ title", "abc    ~", "a    ~b", ""}) {
        // SetWindowTextA sends WM_SETTEXT itself, so the count is taken after it.
        SetWindowTextA(window, own);
        const int before = writes.Count();
        for (int i = 0; i < 3; ++i) SetTitleClock();
        EXPECT_EQ(writes.Count(), before) << own;
        EXPECT_EQ(Title(window), own);
    }
}

// The 1500 characters are more than kTitleBufferSize (1024), so neither mode may write this title.
TEST_F(TitleText, TitleTooLongForTheBufferIsUntouched) {
    const std::string huge(1500, 'H');
    HWND window = Window(huge);
    for (int32_t off : {0, -1}) {
        ClockSettings.CDLonoff = off;
        SetTitleClock();
        EXPECT_EQ(Title(window), huge);
    }
}

// A wide title of another thread's window must survive the marker being added and removed, with
// its characters outside the ANSI code page intact.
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
