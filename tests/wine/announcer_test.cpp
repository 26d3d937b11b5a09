// The talking clock with real sound: Wine's audio output is captured into a
// file (see tools/wine-run) and compared with the words' PCM data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/clock_texts.h"
#include "app/settings.h"
#include "speech/announcer_win.h"
#include "audio.h"
#include "support.h"

namespace {

// Runs one worker to its end, then waits until the last (asynchronous) word
// has been played out.
Bytes Announce(const char* time, int32_t speakTime) {
    ClearCapture();
    SetTimeText(time);
    StoreSpeakTime(speakTime);
    HANDLE worker = CreateThread(nullptr, 0, AnnouncerWorker, nullptr, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(worker, 20000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeThread(worker, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(worker);
    return CaptureWhenQuiet();
}

class Speech : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(CapturePath().empty()) << "run through tools/wine-run";
    }
};

TEST_F(Speech, MaleTenFifteen) {
    const Bytes captured = Announce("10:15:30", 1);
    const Bytes expected = Words({"\\male\\timeis.wav", "\\male\\ten.wav", "\\male\\fifteen.wav"});
    ASSERT_GT(expected.size(), 10000u);
    EXPECT_GE(captured.size(), expected.size());
    EXPECT_LT(captured.size(), expected.size() + 22050 * 2) << "more than a second of silence crept in";
    EXPECT_TRUE(PlayedExactly(captured, expected));
}

TEST_F(Speech, FemaleOneFortyFive) {
    const Bytes captured = Announce("01:45:02", 2);
    EXPECT_TRUE(PlayedExactly(captured, Words({"\\female\\timeis.wav", "\\female\\one.wav", "\\female\\fortyfive.wav"})));
}

TEST_F(Speech, MidnightIsTwelveOclock) {
    const Bytes captured = Announce("12:00:00", 1);
    EXPECT_TRUE(PlayedExactly(captured, Words({"\\male\\timeis.wav", "\\male\\twelve.wav", "\\male\\oclock.wav"})));
}

TEST_F(Speech, SilentOffTheQuarterOrWithAStrayMode) {
    EXPECT_TRUE(Announce("10:16:10", 1).empty());
    EXPECT_TRUE(Announce("10:15:30", 3).empty());
    EXPECT_TRUE(Announce("10:15:30", 0).empty());
}

// Run only inside a copy of this program (see the tests below).
TEST_F(Speech, ChildFemaleTenFifteen) {
    if (std::getenv("CV_ANNOUNCER_CHILD") == nullptr) GTEST_SKIP() << "runs in a copy of this program";
    const Bytes captured = Announce("10:15:30", 2);
    const std::string expect = std::getenv("CV_ANNOUNCER_CHILD");
    if (expect == "whole") {
        EXPECT_TRUE(PlayedExactly(captured, Words({"\\female\\timeis.wav", "\\female\\ten.wav", "\\female\\fifteen.wav"})));
    } else {
        // "time is" is missing: the words after it still come, in order.
        EXPECT_TRUE(EndsWith(captured, Words({"\\female\\ten.wav", "\\female\\fifteen.wav"})));
    }
}

void CopyVoice(const std::string& folder, const char* voice, const char* skip = nullptr) {
    const std::string from = ProgramFolder() + "\\" + voice;
    const std::string to = folder + "\\" + voice;
    CreateFolders(to);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((from + "\\*.wav").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        if (skip != nullptr && std::string(found.cFileName) == skip) continue;
        CopyFileA((from + "\\" + found.cFileName).c_str(), (to + "\\" + found.cFileName).c_str(), FALSE);
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

TEST_F(Speech, LongExecutableFolderStillSpeaks) {
    // 180 characters of folder: past any 128-byte path buffer.
    const std::string folder = "C:\\" + std::string(80, 'v') + "\\" + std::string(96, 'w');
    CopyVoice(folder, "female");
    SetEnvironmentVariableA("CV_ANNOUNCER_CHILD", "whole");
    EXPECT_EQ(RunSelfCopy(folder, "Speech.ChildFemaleTenFifteen"), 0u);
    SetEnvironmentVariableA("CV_ANNOUNCER_CHILD", nullptr);
}

TEST_F(Speech, MissingWordsDoNotStopTheAnnouncement) {
    const std::string folder = "C:\\partial voice";
    CopyVoice(folder, "female", "timeis.wav");
    SetEnvironmentVariableA("CV_ANNOUNCER_CHILD", "partial");
    EXPECT_EQ(RunSelfCopy(folder, "Speech.ChildFemaleTenFifteen"), 0u);
    // No female folder at all: the worker plays what the system has and ends.
    SetEnvironmentVariableA("CV_ANNOUNCER_CHILD", "none");
    EXPECT_EQ(RunSelfCopy("C:\\no voice", "Speech.ChildMissingFolder"), 0u);
    SetEnvironmentVariableA("CV_ANNOUNCER_CHILD", nullptr);
}

TEST_F(Speech, ChildMissingFolder) {
    if (std::getenv("CV_ANNOUNCER_CHILD") == nullptr) GTEST_SKIP() << "runs in a copy of this program";
    Announce("10:15:30", 2);  // returns: the worker ended with code 0
}

TEST_F(Speech, SoundPathsBesideTheExecutable) {
    wchar_t path[MAX_PATH];
    ASSERT_TRUE(SoundFilePath("\\male\\timeis.wav", path, MAX_PATH));
    EXPECT_EQ(std::wstring(path), ProgramFolderW() + L"\\male\\timeis.wav");
    wchar_t small[8] = L"xxxxxxx";
    EXPECT_FALSE(SoundFilePath("\\male\\timeis.wav", small, 8));
}

TEST(AnnouncerTimer, StartsOneWorkerPerMinute) {
    // The timer procedure runs the state machine on the minute TimeText shows.
    Announcer = AnnouncerState{};
    SetTimeText("10:16:10");
    StoreSpeakTime(0);
    AnnouncerTimerProc(nullptr, WM_TIMER, 2, 0);
    EXPECT_EQ(Announcer.AnnouncerStarted, 0);
    StoreSpeakTime(1);
    AnnouncerTimerProc(nullptr, WM_NULL, 2, 0);  // not a timer message
    EXPECT_EQ(Announcer.AnnouncerStarted, 0);
    AnnouncerTimerProc(nullptr, WM_TIMER, 2, 0);
    EXPECT_EQ(Announcer.AnnouncerStarted, 1);
    EXPECT_EQ(Announcer.LastMinuteSeen, 16);
    SetTimeText("10:17:00");
    AnnouncerTimerProc(nullptr, WM_TIMER, 2, 0);
    EXPECT_EQ(Announcer.AnnouncerStarted, 0);
    EXPECT_EQ(Announcer.LastMinuteSeen, 17);
    StoreSpeakTime(0);
    Sleep(200);  // let the silent worker finish
}

}  // namespace
