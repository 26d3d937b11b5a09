// The calendar, the About box, the info page and the clipboard copy.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "app/app_win.h"
#include "app/clock_texts.h"
#include "app/settings.h"
#include "dialogs/dialogs_win.h"
#include "support.h"

namespace {

class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        ClockSettings = InitialSettings();
        ModuleInstance = GetModuleHandleA(nullptr);
        MainWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        DestroyWindow(MainWindow);
        PumpMessages(50);
    }
};

bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE; }

TEST_F(Dialogs, CalendarHelpFollowsNoInfoText) {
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
        GetClassNameA(GetWindow(GetDlgItem(calendar, kCalendarHelp1), GW_HWNDPREV), name, sizeof name);
        EXPECT_STREQ(name, "SysMonthCal32");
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
    EXPECT_EQ(lstrcmpiA(path, (std::string(system) + "\\comctl32.dll").c_str()), 0) << path;
    DestroyWindow(calendar);
}

TEST_F(Dialogs, HideHelpBoxStoresOneOrZero) {
    HWND calendar = OpenPopupCalendar(MainWindow);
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
        return SendMessageA(calendar, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                            reinterpret_cast<LPARAM>(GetDlgItem(calendar, id)));
    };
    EXPECT_EQ(colour(kCalendarHelp1), reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(colour(kCalendarHelp3), reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)));
    // The box is left to the system's own colouring.
    EXPECT_EQ(colour(kCalendarHideHelp),
              DefWindowProcA(calendar, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(GetDlgItem(calendar, kCalendarHideHelp))));
    EXPECT_NE(colour(kCalendarHideHelp), reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(calendar, dc);
    DestroyWindow(calendar);
}

// The texts of a dialog that its controls cut short: word-wrapped to the
// room a control gives its text, with the control's font, a text must not
// need more lines than the control shows.
std::string CutTexts(HWND dialog) {
    std::string cut;
    HDC dc = GetDC(dialog);
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        char className[32] = {}, text[512] = {};
        GetClassNameA(control, className, sizeof className);
        if (GetWindowTextA(control, text, sizeof text) == 0) continue;
        const LONG style = GetWindowLongA(control, GWL_STYLE);
        RECT box = {};
        GetClientRect(control, &box);
        LONG room = box.right;
        if (lstrcmpiA(className, "Static") == 0) {
            if ((style & SS_TYPEMASK) > SS_RIGHT) continue;  // icons and frames
        } else if (lstrcmpiA(className, "Button") == 0) {
            const LONG type = style & BS_TYPEMASK;
            if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)
                room -= GetSystemMetrics(SM_CXMENUCHECK) + 2;
            else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
                room -= 2 * GetSystemMetrics(SM_CXEDGE);
            else
                continue;
        } else {
            continue;
        }
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)));
        RECT need = {0, 0, room, 0};
        DrawTextA(dc, text, -1, &need, DT_CALCRECT | DT_WORDBREAK);
        SelectObject(dc, old);
        if (need.right > room || need.bottom > box.bottom)
            cut += std::string(text) + " (needs " + std::to_string(need.right) + "x" + std::to_string(need.bottom) +
                   ", has " + std::to_string(room) + "x" + std::to_string(box.bottom) + ")\n";
    }
    ReleaseDC(dialog, dc);
    return cut;
}

TEST_F(Dialogs, EveryTextFitsItsControl) {
    HWND calendar = OpenPopupCalendar(MainWindow);
    EXPECT_EQ(CutTexts(calendar), "") << "Popup calendar";
    DestroyWindow(calendar);
    const struct {
        void (*show)(HWND);
        const char* title;
        int close;
    } modal[] = {{ShowAboutBox, "Caldrin Veda 3.6.7", kAboutClose}, {ShowInfoPage, "Desktop Clock", kInfoClose}};
    for (const auto& m : modal) {
        std::string cut = "<no dialog>";
        WhileModal([&] { m.show(MainWindow); },
                   [&](HWND dialog) {
                       ASSERT_NE(dialog, nullptr);
                       cut = CutTexts(dialog);
                       SendDlgItemMessageA(dialog, m.close, BM_CLICK, 0, 0);
                   },
                   m.title);
        EXPECT_EQ(cut, "") << m.title;
    }
}

TEST_F(Dialogs, AboutBoxClosesOnlyOnClose) {
    bool survivedEscape = false;
    char caption[64] = {};
    WhileModal([] { ShowAboutBox(MainWindow); },
               [&](HWND about) {
                   ASSERT_NE(about, nullptr);
                   GetWindowTextA(about, caption, sizeof caption);
                   PostMessageA(about, WM_KEYDOWN, VK_ESCAPE, 0);
                   PostMessageA(about, WM_COMMAND, IDCANCEL, 0);
                   Sleep(300);
                   survivedEscape = IsWindow(about) != FALSE;
                   SendDlgItemMessageA(about, kAboutClose, BM_CLICK, 0, 0);
               },
               "Caldrin Veda 3.6.7");
    EXPECT_STREQ(caption, "Caldrin Veda 3.6.7");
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
        ClockSettings.ShowHow = 0;
        bool escapeIgnored = false;
        WhileModal([] { ShowInfoPage(MainWindow); },
                   [&](HWND page) {
                       ASSERT_NE(page, nullptr);
                       EXPECT_EQ(SendDlgItemMessageA(page, kInfoDoNotShow, BM_GETCHECK, 0, 0), BST_UNCHECKED);
                       PostMessageA(page, WM_COMMAND, IDCANCEL, 0);
                       Sleep(200);
                       escapeIgnored = IsWindow(page) != FALSE;
                       if (c.ticked) SendDlgItemMessageA(page, kInfoDoNotShow, BM_CLICK, 0, 0);
                       c.close(page);
                   },
                   "Desktop Clock");
        EXPECT_TRUE(escapeIgnored) << c.how;
        EXPECT_EQ(ClockSettings.ShowHow, c.ticked ? -1 : 0) << c.how;
        DWORD stored = 0;
        EXPECT_EQ(ReadSetting("ShowHow", &stored), c.ticked) << c.how << ": the page itself saves only when ticked";
    }
}

TEST_F(Dialogs, CopiesExactlyTheTextShown) {
    SetClockTexts({"Sun", "Dec", 13, 2048000000ull, 13, 5, 9});
    CopyTextToClipboard(std::strlen(ClockTexts.TimeText), ClockTexts.TimeText);
    EXPECT_EQ(ClipboardText(), "01:05:09");
    CopyTextToClipboard(std::strlen(ClockTexts.DateText), ClockTexts.DateText);
    EXPECT_EQ(ClipboardText(), "Sun . Dec . 13");
    CopyTextToClipboard(0, "");
    EXPECT_EQ(ClipboardText(), "");
}

TEST_F(Dialogs, ClipboardHeldElsewhereIsLeftAlone) {
    CopyTextToClipboard(5, "keep!");
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        OpenClipboard(owner);
        SetEvent(held);
        WaitForSingleObject(release, 10000);
        CloseClipboard();
        DestroyWindow(owner);
    });
    WaitForSingleObject(held, 10000);
    const long before = FreeGdiSlots();
    for (int i = 0; i < 100; ++i) CopyTextToClipboard(8, "01:05:09");
    EXPECT_EQ(FreeGdiSlots(), before);
    SetEvent(release);
    holder.join();
    EXPECT_EQ(ClipboardText(), "keep!");
    CloseHandle(held);
    CloseHandle(release);
}

}  // namespace
