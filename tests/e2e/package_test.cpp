// The Windows packages, used as a person would: unzip and run; install
// silently, run, uninstall silently.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "app/version.h"
#include "e2e.h"
#include "tests/wine/support.h"

namespace {

std::string DistPath(const char* name) {
    return std::string(std::getenv("CV_BUILD_DIR")) + "/dist/" + name;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string InstallFolder() {
    char appData[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, appData);
    return std::string(appData) + "\\Programs\\Caldrin Veda";
}

// A file's VERSIONINFO: its fixed file version ("MAJOR.MINOR.PATCH.0") when name is
// null, otherwise that string of its US English, Unicode block.
std::string VersionInfo(const std::string& file, const char* name) {
    DWORD ignored = 0;
    std::string block(GetFileVersionInfoSizeA(file.c_str(), &ignored), '\0');
    if (block.empty() || !GetFileVersionInfoA(file.c_str(), 0, static_cast<DWORD>(block.size()), &block[0]))
        return "<no VERSIONINFO>";
    void* value = nullptr;
    UINT length = 0;
    if (name == nullptr) {
        if (!VerQueryValueA(block.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
            return "<no fixed file info>";
        const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
        return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) +
               "." + std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
               std::to_string(LOWORD(fixed->dwFileVersionLS));
    }
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(block.data(), path.c_str(), &value, &length) || length == 0) return "<no " + path + ">";
    return static_cast<const char*>(value);
}

// The version of the assembly that the executable's manifest declares.
std::string ManifestVersion(const std::string& exe) {
    HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return "<not loadable>";
    std::string manifest = "<no manifest>";
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)))  // RT_MANIFEST
        manifest.assign(static_cast<const char*>(LockResource(LoadResource(module, found))),
                        SizeofResource(module, found));
    FreeLibrary(module);
    const size_t identity = manifest.find("<assemblyIdentity ");
    const char attribute[] = "version=\"";
    const size_t start = manifest.find(attribute, identity);
    if (identity == std::string::npos || start == std::string::npos) return "<no assembly version>";
    const size_t from = start + sizeof attribute - 1;
    return manifest.substr(from, manifest.find('"', from) - from);
}

// What the installer registered for the system's list of installed programs.
std::string UninstallValue(const char* name) {
    char value[64] = {};
    DWORD size = sizeof value - 1;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\CaldrinVeda", 0,
                      KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return "<no uninstall key>";
    const LONG read = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS ? value : std::string("<no ") + name + ">";
}

std::string FirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The program starts, finds its fonts (no message box), and exits cleanly.
void RunsCleanly(const std::string& exe) {
    Program program(exe);
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr) << exe;
    Sleep(1000);
    EXPECT_EQ(FindWindowA("#32770", "Caldrin Veda " CV_VERSION), nullptr) << "the font files were not found";
    program.Quit();
    EXPECT_EQ(program.WaitExit(), 0u);
}

TEST(Package, PortableZipRuns) {
    const std::string folder = "/tmp/cv-portable-" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(
        RunUnix({"/usr/bin/unzip", "-q", "-o", DistPath("CaldrinVeda-" CV_VERSION "-portable.zip"), "-d", folder}));
    const std::string root = HostPath(folder) + "\\CaldrinVeda-" CV_VERSION;
    for (const char* file : {"\\CaldrinVeda.exe", "\\DTFont1.fnt", "\\DTFont2.fnt", "\\DTFont1-LICENSE.txt",
                             "\\DTFont2-LICENSE.txt", "\\README.txt", "\\male\\timeis.wav", "\\female\\fortyfive.wav"})
        EXPECT_TRUE(Exists(root + file)) << file;
    RunsCleanly(root + "\\CaldrinVeda.exe");
    RunUnix({"/bin/rm", "-rf", folder});
}

TEST(Package, InstallRunAndUninstall) {
    DeleteSettingsKey();
    DeleteRunValue();
    ASSERT_EQ(RunProgram(HostPath(DistPath("CaldrinVeda-" CV_VERSION "-setup.exe")), "/S", 120000), 0u);
    const std::string dir = InstallFolder();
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
    EXPECT_EQ(autoRun, 0u) << "the Run value is gone: a reinstalled clock must not show it ticked";
}

LRESULT CALLBACK HungClockProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A clock that has stopped answering: the uninstaller's "Exit" must not
// wait for it for ever.
TEST(Package, UninstallDoesNotWaitForAHungClock) {
    DeleteSettingsKey();
    ASSERT_EQ(RunProgram(HostPath(DistPath("CaldrinVeda-" CV_VERSION "-setup.exe")), "/S", 120000), 0u);
    const std::string dir = InstallFolder();
    HANDLE created = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread hung([created] {
        WNDCLASSA hungClass = {};
        hungClass.lpfnWndProc = HungClockProc;
        hungClass.hInstance = GetModuleHandleA(nullptr);
        hungClass.lpszClassName = "DTClockClass";
        RegisterClassA(&hungClass);
        HWND window = CreateWindowExA(0, "DTClockClass", "hung", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                      hungClass.hInstance, nullptr);
        SetEvent(created);
        Sleep(15000);  // answers nothing meanwhile
        DestroyWindow(window);
    });
    WaitForSingleObject(created, 5000);
    const DWORD start = GetTickCount();
    RunProgram(dir + "\\Uninstall.exe", "/S", 30000);
    for (int i = 0; i < 100 && Exists(dir); ++i) Sleep(200);
    const DWORD took = GetTickCount() - start;
    EXPECT_FALSE(Exists(dir)) << "the uninstall did not finish";
    EXPECT_LT(took, 12000u) << "the uninstaller waited for the hung clock";
    hung.join();
    CloseHandle(created);
}

// The version is written once, in the build. Every place a person or the
// system reads it must say that one: the installed program's VERSIONINFO, its
// manifest and its main window's title, the installer's own VERSIONINFO, what
// the installer registers in the list of installed programs, and the README.
TEST(Package, OneVersionEverywhere) {
    const std::string setup = HostPath(DistPath("CaldrinVeda-" CV_VERSION "-setup.exe"));
    ASSERT_EQ(RunProgram(setup, "/S", 120000), 0u);
    const std::string dir = InstallFolder();
    const std::string exe = dir + "\\CaldrinVeda.exe";
    char title[64] = {};
    {
        Program program(exe);
        HWND main = program.MainWindow();
        ASSERT_NE(main, nullptr);
        GetWindowTextA(main, title, sizeof title);
        program.Quit();
        EXPECT_EQ(program.WaitExit(), 0u);
    }
    const struct {
        const char* where;
        std::string seen;
        std::string expected;
    } versions[] = {
        {"program FILEVERSION", VersionInfo(exe, nullptr), CV_VERSION ".0"},
        {"program FileVersion", VersionInfo(exe, "FileVersion"), CV_VERSION},
        {"program ProductVersion", VersionInfo(exe, "ProductVersion"), CV_VERSION},
        {"program manifest", ManifestVersion(exe), CV_VERSION ".0"},
        {"main window title", title, "Caldrin Veda " CV_VERSION},
        {"installer FILEVERSION", VersionInfo(setup, nullptr), CV_VERSION ".0"},
        {"installer FileVersion", VersionInfo(setup, "FileVersion"), CV_VERSION},
        {"installed DisplayVersion", UninstallValue("DisplayVersion"), CV_VERSION},
        {"README title", FirstLine(dir + "\\README.txt"), "Caldrin Veda " CV_VERSION " - a clock for the Windows desktop"},
    };
    for (const auto& v : versions) EXPECT_EQ(v.seen, v.expected) << v.where;

    RunProgram(dir + "\\Uninstall.exe", "/S", 120000);
    // The uninstaller finishes from a copy of itself: wait for it.
    for (int i = 0; i < 150 && Exists(dir); ++i) Sleep(200);
    EXPECT_FALSE(Exists(dir));
}

}  // namespace
