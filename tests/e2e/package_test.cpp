// The Windows packages, used as a person would: unzip and run; install
// silently, run, uninstall silently.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstdlib>
#include <string>

#include "e2e.h"
#include "tests/wine/support.h"

namespace {

std::string DistPath(const char* name) {
    return std::string(std::getenv("CV_BUILD_DIR")) + "/dist/" + name;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The program starts, finds its fonts (no message box), and exits cleanly.
void RunsCleanly(const std::string& exe) {
    Program program(exe);
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr) << exe;
    Sleep(1000);
    EXPECT_EQ(FindWindowA("#32770", "Caldrin Veda 3.6.7"), nullptr) << "the font files were not found";
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}

TEST(Package, PortableZipRuns) {
    const std::string folder = "/tmp/cv-portable-" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(RunUnix({"/usr/bin/unzip", "-q", "-o", DistPath("CaldrinVeda-3.6.7-portable.zip"), "-d", folder}));
    const std::string root = HostPath(folder) + "\\CaldrinVeda-3.6.7";
    for (const char* file : {"\\CaldrinVeda.exe", "\\DTFont1.fnt", "\\DTFont2.fnt", "\\DTFont1-LICENSE.txt",
                             "\\DTFont2-LICENSE.txt", "\\README.txt", "\\male\\timeis.wav", "\\female\\fortyfive.wav"})
        EXPECT_TRUE(Exists(root + file)) << file;
    RunsCleanly(root + "\\CaldrinVeda.exe");
    RunUnix({"/bin/rm", "-rf", folder});
}

TEST(Package, InstallRunAndUninstall) {
    DeleteSettingsKey();
    DeleteRunValue();
    ASSERT_EQ(RunProgram(HostPath(DistPath("CaldrinVeda-3.6.7-setup.exe")), "/S", 120000), 0u);
    char appData[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, appData);
    const std::string dir = std::string(appData) + "\\Programs\\Caldrin Veda";
    for (const char* file : {"\\CaldrinVeda.exe", "\\DTFont1.fnt", "\\DTFont2.fnt", "\\Uninstall.exe",
                             "\\male\\twelve.wav", "\\female\\oclock.wav", "\\README.txt"})
        EXPECT_TRUE(Exists(dir + file)) << file;
    char programs[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, 0, programs);
    EXPECT_TRUE(Exists(std::string(programs) + "\\Caldrin Veda\\Caldrin Veda.lnk"));

    RunsCleanly(dir + "\\CaldrinVeda.exe");
    {
        // "Start with Windows" from the installed program, then uninstall it.
        Program program(dir + "\\CaldrinVeda.exe");
        HWND main = program.MainWindow();
        ASSERT_NE(main, nullptr);
        SendMessageA(main, WM_COMMAND, 1010, 0);
        std::string run;
        ASSERT_TRUE(ReadRunValue(&run));
        EXPECT_NE(run.find(dir + "\\CaldrinVeda.exe"), std::string::npos) << run;
        // The uninstaller closes the running clock itself.
        RunProgram(dir + "\\Uninstall.exe", "/S", 120000);
        EXPECT_EQ(program.WaitExit(20000), 0u);
    }
    // The uninstaller finishes from a copy of itself, after the first one has
    // returned: wait until every trace is gone, or the time is up.
    std::string run;
    for (int i = 0; i < 150; ++i) {
        if (!Exists(dir) && !ReadRunValue(&run) && !Exists(std::string(programs) + "\\Caldrin Veda")) break;
        Sleep(200);
    }
    EXPECT_FALSE(Exists(dir + "\\CaldrinVeda.exe"));
    EXPECT_FALSE(Exists(dir + "\\male"));
    EXPECT_FALSE(Exists(dir));
    EXPECT_FALSE(ReadRunValue(&run)) << "the Run value outlived the program";
    EXPECT_FALSE(Exists(std::string(programs) + "\\Caldrin Veda"));
    DWORD autoRun = 7;
    EXPECT_TRUE(ReadSetting("AutoRun", &autoRun)) << "a silent uninstall keeps the settings";
}

}  // namespace
