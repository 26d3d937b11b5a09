// The caption overlay's GDI objects: the memory DC, the font and the strip's
// bitmap a tick makes (and the window DCs it borrows) are given back within
// that tick, so that between ticks the overlay holds nothing. Counted with
// the free slots of this process's GDI table (support.h), from before the
// first tick of a process: each case runs in a copy of this program of its
// own, where no tick has run before it, so that an object held from one tick
// to the next shows as well as one lost every tick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_win.h"
#include "app/clock_texts.h"
#include "app/settings.h"
#include "app/tray_menu.h"
#include "titlebar/caption_win.h"
#include "support.h"

namespace {

constexpr char kChildVariable[] = "CV_CAPTION_GDI_CHILD";

class CaptionGdiChild : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv(kChildVariable) == nullptr) GTEST_SKIP() << "runs in a copy of this program (CaptionGdi.*)";
        DeleteSettingsKey();
        const DWORD off = 0xffffffff;
        WriteSetting("DTConoff", REG_DWORD, &off, 4);  // no desktop clock: its own objects are not counted here
        ASSERT_NE(RestartMainWindow(), nullptr);
        KillTimer(MainWindow, kDisplayTimerId);  // the case ticks itself
        SetClockTexts({"Sun . Dec . 13", nullptr, 2048000000ull, 13, 5, 9});
        front_ = CreateTestWindow("gauge");
        ASSERT_EQ(GetForegroundWindow(), front_);
        WarmUpOverlayCalls(MainWindow, front_);
    }
    void TearDown() override {
        if (front_ != nullptr) DestroyWindow(front_);
        if (MainWindow != nullptr && IsWindow(MainWindow)) DestroyWindow(MainWindow);
        PumpMessages(50);
    }
    static void Tick() { DrawCaptionClock(MainWindow); }
    // The caption strip of the window in front, in window coordinates.
    RECT CaptionStrip() const {
        RECT outer;
        GetWindowRect(front_, &outer);
        return {0, 0, outer.right - outer.left, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) + 2};
    }
    void RepaintCaption() const {
        RedrawWindow(front_, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        PumpMessages(50);
    }
    // Whether the tick painted on the caption, freshly repainted before it.
    bool TickPaints() const {
        RepaintCaption();
        const std::vector<COLORREF> before = Pixels(front_, CaptionStrip());
        Tick();
        return Pixels(front_, CaptionStrip()) != before;
    }
    HWND front_ = nullptr;
};

TEST_F(CaptionGdiChild, OneTick) {
    const long before = FreeGdiSlots();
    ASSERT_TRUE(TickPaints());
    EXPECT_EQ(FreeGdiSlots(), before) << "GDI objects still held after the tick";
}

// Over lines of every length the day shows, both modes, and a tick now and
// then that finds no room (the window narrowed) or no window that takes the
// clock (its maximize box gone).
TEST_F(CaptionGdiChild, ManyTicks) {
    const long before = FreeGdiSlots();
    const LONG style = GetWindowLongA(front_, GWL_STYLE);
    for (int i = 0; i < 1000; ++i) {
        if (i % 100 == 0) {
            const bool classic = i % 200 == 0;
            ClockSettings.WinType = classic ? -1 : 0;
            SelectCaptionFont(classic);
        }
        ClockSettings.Dswitch = i % 5 == 0 ? -1 : 0;
        ClockSettings.Rswitch = i % 7 == 0 ? -1 : 0;
        SetClockTexts({"Wed . Jan . 05", nullptr, 2048000000ull * (1 + i % 3), i % 24, i % 60, i % 60});
        if (i % 250 == 100) SetWindowPos(front_, nullptr, 0, 0, 150, 200, SWP_NOMOVE | SWP_NOZORDER);
        if (i % 250 == 110) SetWindowPos(front_, nullptr, 0, 0, 600, 300, SWP_NOMOVE | SWP_NOZORDER);
        if (i % 250 == 200) SetWindowLongA(front_, GWL_STYLE, style & ~WS_MAXIMIZEBOX);
        if (i % 250 == 210) SetWindowLongA(front_, GWL_STYLE, style);
        Tick();
    }
    EXPECT_EQ(FreeGdiSlots(), before) << "GDI objects still held after a thousand ticks";
}

// The menu's "Classic Windows mode" changes the caption font: the tick right
// after it makes the bold face, and gives it back as it gave back the other.
TEST_F(CaptionGdiChild, RightAfterTheCaptionFontChanges) {
    ASSERT_EQ(ClockSettings.WinType, 0);
    const long before = FreeGdiSlots();
    ASSERT_TRUE(TickPaints());
    SendMessageA(MainWindow, WM_COMMAND, kCmdClassicMode, 0);
    ASSERT_NE(ClockSettings.WinType, 0);
    ASSERT_EQ(CaptionFont.lfWeight, FW_BOLD);
    ASSERT_TRUE(TickPaints());
    EXPECT_EQ(FreeGdiSlots(), before) << "GDI objects still held after the first tick in classic mode";
    SendMessageA(MainWindow, WM_COMMAND, kCmdClassicMode, 0);
    ASSERT_TRUE(TickPaints());
    EXPECT_EQ(FreeGdiSlots(), before) << "GDI objects still held after the first tick back in standard mode";
}

// A tick that stops half-way gives back what it made up to there. The strip
// finds no room: the memory DC and the font are made, then the tick ends.
TEST_F(CaptionGdiChild, AStripWithNoRoom) {
    SetWindowPos(front_, nullptr, 0, 0, 150, 200, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages(100);
    const long before = FreeGdiSlots();
    EXPECT_FALSE(TickPaints()) << "a line painted where it has no room";
    EXPECT_EQ(FreeGdiSlots(), before) << "GDI objects still held after a tick without room";
}

// The process's GDI table is full but for a few slots: with none left, the
// memory DC cannot be made; with one, the font cannot; with two, the bitmap
// cannot; the tick with room for all of them paints. Whatever it made on the
// way is given back, and the room is there again for the next tick.
TEST_F(CaptionGdiChild, ObjectsThatCannotBeMade) {
    const long before = FreeGdiSlots();
    const struct {
        long free;
        const char* what;
        bool paints;
    } cases[] = {
        {0, "no memory DC", false},
        {1, "a memory DC, no font", false},
        {2, "a memory DC and a font, no bitmap", false},
        {3, "room for all three", true},
    };
    for (const auto& c : cases) {
        RepaintCaption();
        bool painted = false;
        long freeAfterTick = -1;
        {
            GdiTableFull full(c.free);
            ASSERT_EQ(full.Left(), c.free);
            // Pixels reads through the window's DC from Wine's cache: it makes no object.
            const std::vector<COLORREF> before = Pixels(front_, CaptionStrip());
            Tick();
            painted = Pixels(front_, CaptionStrip()) != before;
            freeAfterTick = full.Left();
        }
        EXPECT_EQ(freeAfterTick, c.free) << c.what << ": slots still taken right after the tick";
        EXPECT_EQ(painted, c.paints) << c.what;
        EXPECT_EQ(FreeGdiSlots(), before) << c.what;
    }
    EXPECT_TRUE(TickPaints()) << "the tick after them";
    EXPECT_EQ(FreeGdiSlots(), before);
}

// Each case in a process of its own, before whose first tick the gauge reads.
TEST(CaptionGdi, EveryTickGivesBackWhatItMade) {
    const char* cases[] = {"OneTick", "ManyTicks", "RightAfterTheCaptionFontChanges", "AStripWithNoRoom",
                           "ObjectsThatCannotBeMade"};
    // The program's main window wants its desktop fonts beside it.
    const std::string folder = "C:\\caption gdi";
    CreateFolders(folder);
    for (const char* font : {"DTFont1.fnt", "DTFont2.fnt"})
        ASSERT_TRUE(CopyFileA((ProgramFolder() + "\\" + font).c_str(), (folder + "\\" + font).c_str(), FALSE)) << font;
    SetEnvironmentVariableA(kChildVariable, "1");
    for (const char* name : cases)
        EXPECT_EQ(RunSelfCopy(folder, std::string("CaptionGdiChild.") + name, true), 0u) << name;
    SetEnvironmentVariableA(kChildVariable, nullptr);
}

}  // namespace
