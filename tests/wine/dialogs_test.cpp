// The calendar, the About box, the info page and the clipboard copy.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/app_win.h"
#include "app/clock_texts.h"
#include "app/settings.h"
#include "app/version.h"
#include "dialogs/dialogs_win.h"
#include "support.h"

namespace {

// Each test runs against a fresh settings store and a hidden owner window, so stored values and
// owned dialogs come from that test alone.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        ClockSettings = InitialSettings();
        ModuleInstance = GetModuleHandleA(nullptr);
        // A zero-size hidden STATIC popup stands as MainWindow, the owner every dialog is opened
        // against; CalendarsOpenSideBySideAndCloseAlone checks that ownership.
        MainWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        DestroyWindow(MainWindow);
        // Pumping lets messages posted while the dialogs and owner are destroyed be handled before
        // the next test starts.
        PumpMessages(50);
    }
};

// IsWindowVisible returns a BOOL, so it is compared with FALSE to give a plain bool for EXPECT_EQ.
bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }

TEST_F(Dialogs, CalendarHelpFollowsNoInfoText) {
    // Only 1 hides the help: with 0, 2 or -1 the three texts stay visible and the box unticked, as
    // hidden = value == 1 states.
    for (int32_t value : {0, 1, 2, -1}) {
        ClockSettings.NoInfoText = value;
        HWND calendar = OpenPopupCalendar(MainWindow);
        ASSERT_NE(calendar, nullptr);
        const bool hidden = value == 1;
        for (int id : {kCalendarHelp1, kCalendarHelp2, kCalendarHelp3}) EXPECT_EQ(Visible(calendar, id), !hidden) << value;
        EXPECT_EQ(SendDlgItemMessageA(calendar, kCalendarHideHelp, BM_GETCHECK, 0, 0), hidden ? BST_CHECKED : BST_UNCHECKED);
        char caption[64] = {};
        GetWindowTextA(calendar, caption, sizeof caption);
        EXPECT_STREQ(caption, "Popup calendar");
        char name[32] = {};
        // The month calendar is expected as the control just before the first help text in the
        // dialog's child order.
        GetClassNameA(GetWindow(GetDlgItem(calendar, kCalendarHelp1), GW_HWNDPREV), name, sizeof name);
        EXPECT_STREQ(name, "SysMonthCal32");
        // WM_CLOSE must destroy the calendar, not just hide it, which IsWindow then confirms.
        SendMessageA(calendar, WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindow(calendar));
    }
}

// The help texts describe the classic month calendar (a popup menu of the
// months, an up-down control for the year). The common controls 6.0, which
// lack both, come from the side-by-side store (WinSxS); the classic ones
// from the system folder. Wine draws both alike, but loads them from there too.
TEST_F(Dialogs, CalendarIsTheClassicControl) {
    HWND calendar = OpenPopupCalendar(MainWindow);
    ASSERT_NE(calendar, nullptr);
    HWND control = GetWindow(GetDlgItem(calendar, kCalendarHelp1), GW_HWNDPREV);
    HMODULE module = nullptr;
    // The W form: the A one may hand out a thunk instead of the procedure.
    const auto procedure = reinterpret_cast<LPCSTR>(GetWindowLongPtrW(control, GWLP_WNDPROC));
    ASSERT_TRUE(GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, procedure, &module));
    char path[MAX_PATH] = {}, system[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    GetSystemDirectoryA(system, MAX_PATH);
    // The path is compared without regard to case, so "COMCTL32.DLL" under the system folder still
    // matches.
    EXPECT_EQ(lstrcmpiA(path, (std::string(system) + "\\comctl32.dll").c_str()), 0) << path;
    DestroyWindow(calendar);
}

TEST_F(Dialogs, HideHelpBoxStoresOneOrZero) {
    HWND calendar = OpenPopupCalendar(MainWindow);
    // BM_CLICK toggles the box as a user click would: the first click stores 1 and hides the help,
    // the second stores 0 and shows it again.
    SendDlgItemMessageA(calendar, kCalendarHideHelp, BM_CLICK, 0, 0);
    EXPECT_EQ(StoredSetting("NoInfoText"), 1);
    EXPECT_FALSE(Visible(calendar, kCalendarHelp2));
    SendDlgItemMessageA(calendar, kCalendarHideHelp, BM_CLICK, 0, 0);
    EXPECT_EQ(StoredSetting("NoInfoText"), 0);
    EXPECT_TRUE(Visible(calendar, kCalendarHelp1));
    EXPECT_TRUE(Visible(calendar, kCalendarHelp3));
    DestroyWindow(calendar);
}

TEST_F(Dialogs, CalendarsOpenSideBySideAndCloseAlone) {
    HWND first = OpenPopupCalendar(MainWindow);
    HWND second = OpenPopupCalendar(MainWindow);
    ASSERT_NE(first, second);
    EXPECT_TRUE(IsWindowVisible(first) && IsWindowVisible(second));
    EXPECT_EQ(GetWindow(first, GW_OWNER), MainWindow);
    SendMessageA(first, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(second));
    DestroyWindow(second);
}

TEST_F(Dialogs, CalendarTextsOnWhiteButTheBox) {
    HWND calendar = OpenPopupCalendar(MainWindow);
    HDC dc = GetDC(calendar);
    const auto colour = [&](int id) {
        // The dialog procedure's answer to WM_CTLCOLORSTATIC is the brush it paints each static
        // with.
        return SendMessageA(calendar, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                            reinterpret_cast<LPARAM>(GetDlgItem(calendar, id)));
    };
    EXPECT_EQ(colour(kCalendarHelp1), reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(colour(kCalendarHelp3), reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)));
    // The box is left to the system's own colouring.
    EXPECT_EQ(colour(kCalendarHideHelp),
              DefWindowProcA(calendar, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(GetDlgItem(calendar, kCalendarHideHelp))));
    // The box must get the default answer, which is checked to differ from the white brush the
    // texts use.
    EXPECT_NE(colour(kCalendarHideHelp), reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(calendar, dc);
    DestroyWindow(calendar);
}

// CutTextsOfEveryDialog is expected to return an empty string for the test to pass.
TEST_F(Dialogs, EveryTextFitsItsControl) { EXPECT_EQ(CutTextsOfEveryDialog(MainWindow), ""); }

// The controls' classes as the templates carry them: the predefined ones as
// ordinals (0xFFFF and 0x0080 button, 0x0082 static), others by name
// (the resource compiler writes names in capitals).
std::vector<std::string> TemplateClasses(const char* name) {
    // Resource type 5 is RT_DIALOG; a missing template yields a marker entry so the comparison
    // fails with a readable value.
    HRSRC found = FindResourceA(nullptr, name, MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (found == nullptr) return {"<no template>"};
    const WORD* p = static_cast<const WORD*>(LockResource(LoadResource(nullptr, found)));
    // An extended template begins with version 1 followed by the signature 0xFFFF.
    if (p[0] != 1 || p[1] != 0xFFFF) return {"<not an extended template>"};
    // The fixed header words are version, signature, help id (2), extended style (2), style (2),
    // item count, x, y, cx, cy: 13 words, with the count at word 8 and the style at words 6 and 7.
    const WORD controls = p[8];
    DWORD style;  // two WORDs in the template: read as bytes, not through a DWORD pointer
    std::memcpy(&style, p + 6, sizeof style);
    p += 13;  // fixed header
    // A field is either 0xFFFF plus an ordinal (two words) or a zero-terminated wide string.
    auto skipSzOrOrd = [&] {
        if (*p == 0xFFFF) p += 2;
        else { while (*p++ != 0) {} }
    };
    skipSzOrOrd();                      // menu
    skipSzOrOrd();                      // class
    while (*p++ != 0) {}                // title
    if (style & (DS_SETFONT | DS_SHELLFONT)) {
        // With a font, three words (point size, weight, italic and charset bytes) come before the
        // typeface name.
        p += 3;                         // point size, weight, italic and charset
        while (*p++ != 0) {}
    }
    std::vector<std::string> classes;
    for (WORD i = 0; i < controls; ++i) {
        // Each item starts on a DWORD boundary: an address ending in 6 becomes 9 after adding 3,
        // then 8 after masking.
        p = reinterpret_cast<const WORD*>((reinterpret_cast<UINT_PTR>(p) + 3) & ~UINT_PTR{3});
        // Help id, extended style and style take two words each, x, y, cx and cy one each, and the
        // DWORD id two: 12 words.
        p += 12;                        // help id, styles, position, size, id
        if (*p == 0xFFFF) {
            char ordinal[16];
            wsprintfA(ordinal, "#%04X", p[1]);
            classes.push_back(ordinal);
            p += 2;
        } else {
            std::string text;
            while (*p != 0) text += static_cast<char>(*p++);
            ++p;
            classes.push_back(text);
        }
        skipSzOrOrd();                  // title
        // The creation-data word counts bytes: a count of 0 skips one word, a count of 4 skips
        // three.
        p += 1 + *p / sizeof(WORD);     // creation data
    }
    return classes;
}

TEST_F(Dialogs, TemplatesNamePredefinedClassesByOrdinal) {
    const struct {
        const char* name;
        std::vector<std::string> classes;
    } cases[] = {
        {"CALENDARDIALOG", {"#0080", "SYSMONTHCAL32", "#0082", "#0082", "#0082", "#0080"}},
        {"DTCLOCKABOUT", {"#0080", "#0082", "#0082", "#0082", "#0082", "#0082", "#0080"}},
        {"CDLLITEINFOPAGE", {"#0080", "#0082", "#0082", "#0080", "#0080"}},
        {"DTCLOCKDIALOG", {}},
    };
    // A template with no controls, such as "DTCLOCKDIALOG" here, yields an empty list.
    for (const auto& c : cases) EXPECT_EQ(TemplateClasses(c.name), c.classes) << c.name;
}

TEST_F(Dialogs, AboutBoxClosesOnlyOnClose) {
    bool survivedEscape = false;
    char caption[64] = {};
    WhileModal([] { ShowAboutBox(MainWindow); },
               [&](HWND about) {
                   ASSERT_NE(about, nullptr);
                   GetWindowTextA(about, caption, sizeof caption);
                   // Escape and IDCANCEL are both posted; after 300 ms the About box must still
                   // exist, and only its Close button ends the modal loop.
                   PostMessageA(about, WM_KEYDOWN, VK_ESCAPE, 0);
                   PostMessageA(about, WM_COMMAND, IDCANCEL, 0);
                   Sleep(300);
                   survivedEscape = IsWindow(about) != FALSE;
                   SendDlgItemMessageA(about, kAboutClose, BM_CLICK, 0, 0);
               },
               "Caldrin Veda " CV_VERSION);
    EXPECT_STREQ(caption, "Caldrin Veda " CV_VERSION);
    EXPECT_TRUE(survivedEscape);
}

TEST_F(Dialogs, InfoPageRemembersTheBoxHoweverItCloses) {
    const struct {
        const char* how;
        bool ticked;
        std::function<void(HWND)> close;
    } cases[] = {
        {"Close button", true, [](HWND d) { SendDlgItemMessageA(d, kInfoClose, BM_CLICK, 0, 0); }},
        {"close box", true, [](HWND d) { PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4", true, [](HWND d) { PostMessageA(d, WM_SYSKEYDOWN, VK_F4, 1 << 29); }},
        {"unticked", false, [](HWND d) { SendDlgItemMessageA(d, kInfoClose, BM_CLICK, 0, 0); }},
    };
    for (const auto& c : cases) {
        DeleteSettingsKey();
        // Each case starts with nothing stored and ShowHow 0, so the box opens unticked.
        ClockSettings.ShowHow = 0;
        bool escapeIgnored = false;
        WhileModal([] { ShowInfoPage(MainWindow); },
                   [&](HWND page) {
                       ASSERT_NE(page, nullptr);
                       EXPECT_EQ(SendDlgItemMessageA(page, kInfoDoNotShow, BM_GETCHECK, 0, 0), BST_UNCHECKED);
                       // IDCANCEL, which Escape would send, must leave the page open after 200 ms.
                       PostMessageA(page, WM_COMMAND, IDCANCEL, 0);
                       Sleep(200);
                       escapeIgnored = IsWindow(page) != FALSE;
                       if (c.ticked) SendDlgItemMessageA(page, kInfoDoNotShow, BM_CLICK, 0, 0);
                       c.close(page);
                   },
                   "Desktop Clock");
        EXPECT_TRUE(escapeIgnored) << c.how;
        // Closing by button, close box or Alt+F4 has the same effect: a ticked box gives ShowHow
        // -1, an unticked one leaves it 0.
        EXPECT_EQ(ClockSettings.ShowHow, c.ticked ? -1 : 0) << c.how;
        DWORD stored = 0;
        EXPECT_EQ(ReadSetting("ShowHow", &stored), c.ticked) << c.how << ": the page itself saves only when ticked";
    }
}

TEST_F(Dialogs, CopiesExactlyTheTextShown) {
    // The expected time text shows hour 13 as "01", minute 5 and second 9 padded to two digits.
    SetClockTexts({"Sun . Dec . 13", nullptr, 2048000000ull, 13, 5, 9});
    CopyTextToClipboard(std::strlen(ClockTexts.TimeText), ClockTexts.TimeText);
    EXPECT_EQ(ClipboardText(), "01:05:09");
    CopyTextToClipboard(std::strlen(ClockTexts.DateText), ClockTexts.DateText);
    EXPECT_EQ(ClipboardText(), "Sun . Dec . 13");
    // A zero-length copy leaves the clipboard holding an empty string.
    CopyTextToClipboard(0, "");
    EXPECT_EQ(ClipboardText(), "");
}

TEST_F(Dialogs, ClipboardHeldElsewhereIsLeftAlone) {
    CopyTextToClipboard(5, "keep!");
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // A second thread opens the clipboard and holds it until told to let go, so every copy in
    // between finds it held elsewhere.
    std::thread holder([&] {
        HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        OpenClipboard(owner);
        SetEvent(held);
        // The ten-second waits bound the test if either event is never set.
        WaitForSingleObject(release, 10000);
        CloseClipboard();
        DestroyWindow(owner);
    });
    WaitForSingleObject(held, 10000);
    const long before = FreeGdiSlots();
    for (int i = 0; i < 100; ++i) CopyTextToClipboard(8, "01:05:09");
    // A hundred failed copies must leave the free GDI count unchanged, and the held clipboard must
    // keep "keep!".
    EXPECT_EQ(FreeGdiSlots(), before);
    SetEvent(release);
    holder.join();
    EXPECT_EQ(ClipboardText(), "keep!");
    CloseHandle(held);
    CloseHandle(release);
}

}  // namespace
