// A portable copy in Downloads, where a browser has left DLLs named like
// system ones beside it: none of them may load into the clock, whatever
// face, dialog or sound it uses. And the headers the loader reads first,
// whichever compiler and linker made the program.
#include <gtest/gtest.h>

#include <string>

#include "app/version.h"
#include "e2e.h"
#include "tests/wine/support.h"

namespace {

const char* const kPlanted[] = {"winmm.dll", "comctl32.dll", "shcore.dll"};

// The program's image, mapped for its headers without being run.
class MappedProgram {
public:
    MappedProgram() : image_(LoadLibraryExA(CaldrinVedaPath().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES)) {}
    ~MappedProgram() {
        if (image_ != nullptr) FreeLibrary(image_);
    }
    MappedProgram(const MappedProgram&) = delete;
    MappedProgram& operator=(const MappedProgram&) = delete;

    bool Mapped() const { return image_ != nullptr; }
    const BYTE* Base() const { return reinterpret_cast<const BYTE*>(image_); }
    const IMAGE_NT_HEADERS* Headers() const {
        return reinterpret_cast<const IMAGE_NT_HEADERS*>(Base() + reinterpret_cast<const IMAGE_DOS_HEADER*>(Base())->e_lfanew);
    }

private:
    HMODULE image_;
};

TEST(PlantedDlls, NoneLoadsWhateverTheClockDoes) {
    const std::string folder = "C:\\users\\Public\\Downloads\\Caldrin Veda portable";
    const std::string markers = "C:\\planted markers";
    CreateFolders(folder);
    CreateFolders(markers);
    const std::string build = ProgramFolder();
    for (const char* name : {"\\CaldrinVeda.exe", "\\DTFont1.fnt", "\\DTFont2.fnt"})
        ASSERT_TRUE(CopyFileA((build + name).c_str(), (folder + name).c_str(), FALSE)) << name;
    for (const char* dll : kPlanted) {
        ASSERT_TRUE(CopyFileA((build + "\\planted\\" + dll).c_str(), (folder + "\\" + dll).c_str(), FALSE)) << dll;
        DeleteFileA((markers + "\\" + dll + ".loaded").c_str());
    }
    // Wine prefers its own DLLs; told to prefer the ones found, it loads
    // them from the program's folder as Windows does.
    SetEnvironmentVariableA("WINEDLLOVERRIDES", "winmm,comctl32,shcore=n,b");
    SetEnvironmentVariableA("CV_PLANTED_MARKERS", markers.c_str());
    DeleteSettingsKey();
    DesktopStandIn desktop;
    {
        Program program(folder + "\\CaldrinVeda.exe");
        SetEnvironmentVariableA("WINEDLLOVERRIDES", nullptr);
        HWND main = program.MainWindow();
        ASSERT_NE(main, nullptr) << "the clock did not start";
        Sleep(1500);
        // Every face: caption (classic and standard), title text, both font
        // sets, transparency; the calendar, the chime, the About box and the
        // colour dialog.
        for (WPARAM command : {1013, 1013, 1019, 1019, 1012, 1011, 1007, 1007, 1002, 1004, 1005}) {
            PostMessageA(main, WM_COMMAND, command, 0);
            Sleep(400);
        }
        for (const auto& modal : {std::make_pair(1006, "Caldrin Veda " CV_VERSION), std::make_pair(1001, "Color")}) {
            PostMessageA(main, WM_COMMAND, static_cast<WPARAM>(modal.first), 0);
            HWND dialog = WaitForWindow("#32770", modal.second);
            EXPECT_NE(dialog, nullptr) << modal.second;
            Sleep(300);
            PostMessageA(dialog, WM_CLOSE, 0, 0);
            Sleep(300);
        }
        EXPECT_TRUE(program.Running());
        program.Quit();
        EXPECT_EQ(program.WaitExit(), 0u);
    }
    SetEnvironmentVariableA("CV_PLANTED_MARKERS", nullptr);
    for (const char* dll : kPlanted) {
        const DWORD found = GetFileAttributesA((markers + "\\" + dll + ".loaded").c_str());
        EXPECT_EQ(found, INVALID_FILE_ATTRIBUTES) << dll << " from the program's folder ran inside the clock";
    }
}

// What the loader resolves before the program runs comes only from DLLs that
// every supported Windows counts among its known DLLs, which it never takes
// from the program's folder.
TEST(PlantedDlls, StaticImportsAreKnownDllsOnly) {
    MappedProgram image;
    ASSERT_TRUE(image.Mapped());
    const BYTE* base = image.Base();
    const IMAGE_DATA_DIRECTORY& directory = image.Headers()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::string unexpected;
    int count = 0;
    for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         entry->Name != 0; ++entry, ++count) {
        const char* name = reinterpret_cast<const char*>(base + entry->Name);
        bool known = false;
        for (const char* k : {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "msvcrt.dll"})
            known = known || lstrcmpiA(name, k) == 0;
        if (!known) unexpected += std::string(name) + " ";
    }
    EXPECT_GT(count, 0);
    EXPECT_EQ(unexpected, "") << "imported statically, so looked for in the program's folder first";
}

// A 32-bit program for the i386, as every supported Windows runs it, and a
// GUI one: a console program would open a console window beside the clock.
TEST(ProgramImage, GuiPe32ForI386) {
    MappedProgram image;
    ASSERT_TRUE(image.Mapped());
    const IMAGE_NT_HEADERS* headers = image.Headers();
    EXPECT_EQ(headers->FileHeader.Machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_EQ(headers->OptionalHeader.Magic, IMAGE_NT_OPTIONAL_HDR32_MAGIC);
    EXPECT_EQ(headers->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI) << "a console window opens beside it";
}

}  // namespace
