// The program installed in a folder whose name lies outside the ANSI code
// page, as the installer's default folder does for a user named in another
// script: the fonts, the voices and the autostart value must all find it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/app_win.h"
#include "app/settings.h"
#include "app/settings_win.h"
#include "app/tray_win.h"
#include "desktop/desktop_clock_win.h"
#include "speech/announcer_win.h"
#include <mmsystem.h>

#include "support.h"

namespace {

const wchar_t kFolder[] = L"C:\\\x141\xf3\x64\x17a \x414\x43c\x438\x442\x440\x438\x439 \x6e2c\x8a66";  // Łódź Дмитрий 測試

bool CopyBeside(const std::wstring& from, const std::wstring& to, const wchar_t* name) {
    return CopyFileW((from + name).c_str(), (to + name).c_str(), FALSE) != FALSE;
}

// Runs in the copy of this program in that folder.
TEST(UnicodeFolderChild, FontsVoicesAndAutostartFindTheFolder) {
    if (std::getenv("CV_UNICODE_CHILD") == nullptr) GTEST_SKIP() << "runs in a copy of this program";
    ASSERT_EQ(ProgramFolderW(), kFolder);
    ModuleInstance = GetModuleHandleA(nullptr);

    // The digital font file registers, and its face is the one a font gets.
    ASSERT_TRUE(SelectDesktopFontSet(0)) << "the font file was not found: the font message would show";
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontIndirectA(DesktopLargeFont);
    HGDIOBJ old = SelectObject(screen, font);
    char face[LF_FACESIZE] = {};
    GetTextFaceA(screen, LF_FACESIZE, face);
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    EXPECT_STREQ(face, "Bitwise");
    UnloadDesktopFont();

    // A voice file is found where the announcer looks for it.
    wchar_t voice[MAX_PATH * 2];
    ASSERT_TRUE(SoundFilePath("\\male\\timeis.wav", voice, MAX_PATH * 2));
    EXPECT_NE(GetFileAttributesW(voice), INVALID_FILE_ATTRIBUTES) << "no voice file at the path";
    // ...and it plays: the file itself, not the system sound in its place.
    wchar_t shortPath[128];
    const wchar_t* playable = PlayablePath(voice, shortPath);
    ASSERT_NE(playable, nullptr);
    EXPECT_TRUE(PlaySoundW(playable, nullptr, SND_FILENAME | SND_NODEFAULT | SND_SYNC)) << "the voice does not play";

    // The Run value holds the path Windows starts the program by, exactly.
    DeleteRunValue();
    ClockSettings = InitialSettings();
    if (TrayMenu == nullptr) BuildTrayMenu();
    ToggleAutoStart();
    EXPECT_EQ(ClockSettings.AutoRun, 1);
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
    wchar_t data[MAX_PATH * 2] = {};
    DWORD size = sizeof data, type = 0;
    ASSERT_EQ(RegQueryValueExW(key, L"CDL Veda", nullptr, &type, reinterpret_cast<BYTE*>(data), &size), ERROR_SUCCESS);
    RegCloseKey(key);
    wchar_t self[MAX_PATH * 2];
    GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    const std::wstring quoted = std::wstring(L"\"") + self + L"\"";
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(std::wstring(data), quoted);
    EXPECT_EQ(size, (quoted.size() + 1) * sizeof(wchar_t)) << "the quoted path and its terminator";
    ToggleAutoStart();
}

TEST(UnicodeFolder, FontsVoicesAndAutostartFindTheFolder) {
    const std::wstring from = ProgramFolderW(), to = kFolder;
    CreateDirectoryW(to.c_str(), nullptr);
    CreateDirectoryW((to + L"\\male").c_str(), nullptr);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring copy = to + L"\\test copy.exe";
    ASSERT_TRUE(CopyFileW(self, copy.c_str(), FALSE));
    for (const wchar_t* name : {L"\\DTFont1.fnt", L"\\DTFont2.fnt", L"\\male\\timeis.wav"})
        ASSERT_TRUE(CopyBeside(from, to, name));
    SetEnvironmentVariableA("CV_UNICODE_CHILD", "1");
    std::wstring command = L"\"" + copy + L"\" --gtest_filter=UnicodeFolderChild.*";
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(copy.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    SetEnvironmentVariableA("CV_UNICODE_CHILD", nullptr);
    EXPECT_EQ(code, 0u) << "the copy in the folder failed; its output is above";
}

}  // namespace
