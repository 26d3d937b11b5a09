// Every toggle of the tray menu, chosen as a person chooses it: the menu
// opened with a right click on the tray icon, the item reached with the arrow
// keys and taken with Enter, twice. After each choice the stored setting, the
// tick that the menu shows and what the clock shows on screen are checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "app/version.h"
#include "e2e.h"
#include "tests/wine/support.h"

namespace {

constexpr char kTitle[] = "Caldrin Veda " CV_VERSION;

struct DialogSearch {
    HWND owner;
    const char* title;
    int count;
};

BOOL CALLBACK CountDialog(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<DialogSearch*>(p);
    char name[16] = {}, text[64] = {};
    GetClassNameA(w, name, sizeof name);
    GetWindowTextA(w, text, sizeof text);
    if (lstrcmpA(name, "#32770") == 0 && lstrcmpA(text, s->title) == 0 && IsWindowVisible(w) &&
        GetWindow(w, GW_OWNER) == s->owner)
        ++s->count;
    return TRUE;
}

class TrayMenuByHand : public ::testing::Test {
protected:
    void SetUp() override {
        DeleteSettingsKey();
        const DWORD noInfoPage = 0xffffffff;  // switching the desktop clock on shows no page
        WriteSetting("ShowHow", REG_DWORD, &noInfoPage, 4);
        program_ = std::make_unique<Program>();
        main_ = program_->MainWindow();
        ASSERT_NE(main_, nullptr);
        window_ = CreateTestWindow("Sample", WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE, 60, 80, 700, 300);
        PumpMessages(600);
    }
    void TearDown() override {
        DestroyWindow(window_);
        if (program_->Running()) {
            program_->Quit();
            program_->WaitExit();
        }
    }

    // Opens the menu from the icon and highlights row; false when no menu showed.
    bool Highlight(int row) {
        menu_ = HighlightTrayRow(row);
        return menu_ != nullptr;
    }

    // Double-clicks the tray icon, as a person asks to switch the computer off.
    static void DoubleClickTheIcon() {
        const POINT icon = TrayIconPoint();
        RunUnix({"/usr/bin/xdotool", "mousemove", std::to_string(icon.x), std::to_string(icon.y), "click", "--repeat",
                 "2", "--delay", "80", "1"});
        Sleep(500);
    }

    // The program's visible dialogs titled title.
    int CountDialogs(const char* title) const {
        DialogSearch search = {main_, title, 0};
        EnumWindows(CountDialog, reinterpret_cast<LPARAM>(&search));
        return search.count;
    }

    // Whether the highlighted row shows a tick: the check mark is drawn in
    // the highlight's text colour in the row's left margin.
    bool HighlightedRowTicked() const {
        RECT r;
        GetWindowRect(menu_, &r);
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        HDC screen = GetDC(nullptr);
        // The band: the rows whose right margin has the highlight colour.
        int top = -1, bottom = -1;
        for (int y = r.top; y < r.bottom; ++y)
            if (GetPixel(screen, r.right - 6, y) == highlight) {
                if (top < 0) top = y;
                bottom = y;
            }
        // Inside the menu's frame, left of the item's text.
        const COLORREF mark = GetSysColor(COLOR_HIGHLIGHTTEXT);
        const int frame = GetSystemMetrics(SM_CXEDGE) + 1;
        int marks = 0;
        for (int y = top; top >= 0 && y <= bottom; ++y)
            for (int x = r.left + frame; x < r.left + frame + GetSystemMetrics(SM_CXMENUCHECK); ++x)
                marks += GetPixel(screen, x, y) == mark;
        ReleaseDC(nullptr, screen);
        EXPECT_GE(top, 0) << "no highlighted row";
        return marks > 4;
    }

    // Takes the highlighted item and brings the sample window back in front,
    // as a person does after using the tray.
    void Choose() {
        PressKeys({VK_RETURN});
        PumpMessages(400);
        SetForegroundWindow(window_);
        // Its caption repainted clean: only a fresh overlay shows. The window
        // answers meanwhile, as the title text mode writes its title.
        RedrawWindow(window_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        PumpMessages(500);
    }

    // Highlights row, checks the tick shown, and chooses it.
    void ChooseRow(int row, bool tickedBefore, const char* what) {
        ASSERT_TRUE(Highlight(row)) << what;
        EXPECT_EQ(HighlightedRowTicked(), tickedBefore) << what;
        Choose();
    }

    // The desktop clock of the program: the layered dialog its main window owns.
    HWND DesktopClock() const {
        HWND w = nullptr;
        while ((w = FindWindowExA(nullptr, w, "#32770", nullptr)) != nullptr)
            if (GetWindow(w, GW_OWNER) == main_ && (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_LAYERED) != 0) return w;
        return nullptr;
    }
    BYTE ClockAlpha() const {
        BYTE alpha = 0;
        COLORREF key = 0;
        DWORD flags = 0;
        GetLayeredWindowAttributes(DesktopClock(), &key, &alpha, &flags);
        return alpha;
    }

    std::unique_ptr<Program> program_;
    HWND main_ = nullptr;
    HWND window_ = nullptr;
    HWND menu_ = nullptr;
};

// Toggles of the title bar clock: the stored value flips 0, -1, 0, the tick
// follows, and the overlay on the window in front shows the change.
TEST_F(TrayMenuByHand, TitlebarTogglesTickAndUntick) {
    const OverlayInk full = InkOn(window_);
    ASSERT_GT(full.pixels, 100) << "the overlay shows before any choice";
    const struct {
        int row;
        const char* name;
        // What the overlay looks like while the toggle is on, against the full line.
        bool (*shows)(const OverlayInk& now, const OverlayInk& full);
    } toggles[] = {
        {kDateOff, "Dswitch", [](const OverlayInk& n, const OverlayInk& f) { return n.pixels > 50 && n.left > f.left + 40; }},
        {kRamOff, "Rswitch", [](const OverlayInk& n, const OverlayInk& f) { return n.pixels > 50 && n.left > f.left + 40; }},
        {kTitlebarOff, "CDLonoff", [](const OverlayInk& n, const OverlayInk&) { return n.pixels == 0; }},
        {kClassic, "WinType", [](const OverlayInk& n, const OverlayInk& f) { return n.pixels > 50 && n.pixels != f.pixels; }},
    };
    for (const auto& t : toggles) {
        ChooseRow(t.row, false, t.name);
        EXPECT_EQ(StoredSetting(t.name), -1) << t.name;
        EXPECT_TRUE(t.shows(InkOn(window_), full)) << t.name << " on: not what shows";
        ChooseRow(t.row, true, t.name);
        EXPECT_EQ(StoredSetting(t.name), 0) << t.name << ": chosen again, it must untick";
        const OverlayInk back = InkOn(window_);
        EXPECT_GT(back.pixels, 100) << t.name << " off again";
        EXPECT_NEAR(back.left, full.left, 2) << t.name << " off again";
        ASSERT_TRUE(Highlight(t.row));
        EXPECT_FALSE(HighlightedRowTicked()) << t.name << ": the tick is gone";
        PressKeys({VK_ESCAPE});
        Sleep(300);
    }
}

TEST_F(TrayMenuByHand, AeroGlassTicksAndUnticks) {
    ChooseRow(kAeroGlass, false, "VistaAero");
    EXPECT_EQ(StoredSetting("VistaAero"), 1);
    EXPECT_NE(WideTitle(window_).find(L"    ~   "), std::wstring::npos) << "the clock is in the title";
    ChooseRow(kAeroGlass, true, "VistaAero");
    EXPECT_EQ(StoredSetting("VistaAero"), 0);
    EXPECT_GT(InkOn(window_).pixels, 100) << "the overlay is back";
}

TEST_F(TrayMenuByHand, DesktopClockAndTransparencyTickAndUntick) {
    ASSERT_NE(DesktopClock(), nullptr);
    EXPECT_EQ(ClockAlpha(), 255);
    ChooseRow(kTransparency, false, "Transparent");
    EXPECT_EQ(StoredSetting("Transparent"), -1);
    EXPECT_EQ(ClockAlpha(), 125);
    ChooseRow(kTransparency, true, "Transparent");
    EXPECT_EQ(StoredSetting("Transparent"), 0);
    EXPECT_EQ(ClockAlpha(), 255);

    ChooseRow(kDesktopOff, false, "DTConoff");
    EXPECT_EQ(StoredSetting("DTConoff"), -1);
    EXPECT_EQ(DesktopClock(), nullptr) << "the desktop clock is gone";
    ChooseRow(kDesktopOff, true, "DTConoff");
    EXPECT_EQ(StoredSetting("DTConoff"), 0) << "chosen again, the desktop clock comes back";
    EXPECT_NE(DesktopClock(), nullptr);
}

// A chosen voice can be silenced again, and the two are a pair.
TEST_F(TrayMenuByHand, VoicesTickUntickAndPair) {
    const struct {
        int row;
        bool tickedBefore;
        int32_t speak;
    } steps[] = {
        {kSpeakMale, false, 1},  {kSpeakMale, true, 0},     {kSpeakFemale, false, 2},
        {kSpeakMale, false, 1},  {kSpeakFemale, false, 2},  {kSpeakFemale, true, 0},
    };
    for (const auto& s : steps) {
        ChooseRow(s.row, s.tickedBefore, s.row == kSpeakMale ? "male" : "female");
        EXPECT_EQ(StoredSetting("SpeakTime"), s.speak) << (s.row == kSpeakMale ? "male" : "female");
    }
}

// "Exit" chosen from the tray menu while one of the program's modal windows
// is open ends the program at once, and the next start runs.
TEST_F(TrayMenuByHand, ExitFromTheMenuOverEveryModalWindow) {
    const struct {
        const char* what;
        int row;  // 0: the double click's question
        const char* title;
    } cases[] = {
        {"About box", 1, kTitle},
        {"power-off question", 0, kTitle},
        {"colour dialog", 11, "Color"},
    };
    for (const auto& c : cases) {
        if (c.row == 0) {
            DoubleClickTheIcon();
        } else {
            ASSERT_TRUE(Highlight(c.row)) << c.what;
            PressKeys({VK_RETURN});
        }
        ASSERT_NE(WaitForWindow("#32770", c.title), nullptr) << c.what;
        ASSERT_TRUE(Highlight(0)) << c.what << ": the tray menu over it";
        PressKeys({VK_UP, VK_RETURN});  // the last row
        EXPECT_EQ(program_->WaitExit(1500), 0u) << c.what << ": still running after Exit";
        program_ = std::make_unique<Program>();
        main_ = program_->MainWindow(5000);
        ASSERT_NE(main_, nullptr) << c.what << ": the next start found the old instance";
        Sleep(600);
    }
}

// "Exit" sent while the tray menu is open (the uninstaller sends it whatever
// the user is doing): the menu closes and the program ends at once.
TEST_F(TrayMenuByHand, ExitSentWhileTheMenuIsOpen) {
    ASSERT_TRUE(Highlight(3));
    PostMessageA(main_, WM_COMMAND, 1003, 0);
    EXPECT_EQ(program_->WaitExit(1500), 0u) << "still running after Exit";
    EXPECT_EQ(VisibleMenu(300), nullptr) << "the menu stayed open";
}

// One question at a time: another double click, or the About item chosen
// again, brings the open window to the front instead of stacking another.
TEST_F(TrayMenuByHand, OnePromptAtATime) {
    DoubleClickTheIcon();
    HWND question = WaitForWindow("#32770", kTitle);
    ASSERT_NE(question, nullptr);
    SetForegroundWindow(window_);
    PumpMessages(300);
    DoubleClickTheIcon();
    DoubleClickTheIcon();
    EXPECT_EQ(CountDialogs(kTitle), 1) << "questions stacked";
    EXPECT_EQ(GetForegroundWindow(), question) << "the open question comes to the front";
    PostMessageA(question, WM_COMMAND, IDNO, 0);
    Sleep(500);
    EXPECT_EQ(CountDialogs(kTitle), 0);

    ASSERT_TRUE(Highlight(1));
    PressKeys({VK_RETURN});
    HWND about = WaitForWindow("#32770", kTitle);
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(Highlight(1));
    PressKeys({VK_RETURN});
    Sleep(500);
    EXPECT_EQ(CountDialogs(kTitle), 1) << "two About boxes";
    PostMessageA(about, WM_CLOSE, 0, 0);
}

}  // namespace
