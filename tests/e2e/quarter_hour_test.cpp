// The talking clock at a real quarter hour. tools/wine-run starts this Wine
// session with its clock at 13:44 (CV_LOCAL_TIME); the program runs on it
// with "Speak time (F)" chosen, and the test listens until 13:45 is over.
#include <gtest/gtest.h>

#include "e2e.h"
#include "tests/wine/audio.h"
#include "tests/wine/support.h"

namespace {

int LocalMinuteOfDay() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wHour * 60 + now.wMinute;
}

TEST(QuarterHour, FemaleVoiceAtTheQuarterAndSilenceBefore) {
    ASSERT_FALSE(CapturePath().empty()) << "run through tools/wine-run";
    ASSERT_EQ(LocalMinuteOfDay(), 13 * 60 + 44) << "run through ctest, which sets CV_LOCAL_TIME=13:44";
    DeleteSettingsKey();
    ClearCapture();
    Program program;
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_COMMAND, 1015, 0);  // "Speak time (F) each quarter if checked"
    Sleep(500);
    EXPECT_EQ(StoredSetting("SpeakTime"), 2);
    ASSERT_EQ(LocalMinuteOfDay(), 13 * 60 + 44) << "the program took the whole minute to start";

    // The rest of 13:44 is silent.
    while (LocalMinuteOfDay() == 13 * 60 + 44) Sleep(100);
    ASSERT_EQ(LocalMinuteOfDay(), 13 * 60 + 45);
    EXPECT_TRUE(ReadWholeFile(CapturePath()).empty()) << "something played at 13:44";

    // At 13:45: "time is", "one", "forty-five", once.
    for (int i = 0; i < 50 && ReadWholeFile(CapturePath()).empty(); ++i) Sleep(100);
    const Bytes captured = CaptureWhenQuiet();
    EXPECT_TRUE(PlayedExactly(captured, Words({"\\female\\timeis.wav", "\\female\\one.wav", "\\female\\fortyfive.wav"})))
        << captured.size() << " bytes captured";
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}

}  // namespace
