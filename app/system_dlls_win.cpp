#include "system_dlls_win.h"

namespace {

// The flags of LoadLibraryEx and SetDefaultDllDirectories (Windows 8, and
// Windows 7 with its update KB2533623).
constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

// One function of a system DLL. Each caller keeps it in a local static, so
// it is looked up once, and safely: the announcer plays its words from
// threads of its own.
template <typename Function>
Function SystemCall(const wchar_t* dll, const char* name) {
    return LookUpFunction<Function>(SystemLibrary(dll), name);
}

}  // namespace

void LoadDllsFromTheSystemFolderOnly() {
    using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
    const auto restrict =
        LookUpFunction<SetDefaultDllDirectoriesCall>("kernel32.dll", "SetDefaultDllDirectories");
    if (restrict != nullptr) restrict(kSearchSystem32);
    // Where that is missing, at least the current folder is left out.
    SetDllDirectoryW(L"");
}

HMODULE SystemLibrary(const wchar_t* name) {
    HMODULE module = LoadLibraryExW(name, nullptr, kSearchSystem32);
    if (module != nullptr) return module;
    // Without the search flags, by its full path: the DLL's own imports are
    // then looked for in the system folder first too.
    wchar_t path[MAX_PATH];
    const UINT length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length + 1 + static_cast<UINT>(lstrlenW(name)) >= MAX_PATH) return nullptr;
    path[length] = L'\\';
    lstrcpyW(path + length + 1, name);
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

BOOL InitDateControls() {
    using Call = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    static const Call call = SystemCall<Call>(L"comctl32.dll", "InitCommonControlsEx");
    const INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_DATE_CLASSES};
    return call != nullptr && call(&controls);
}

BOOL NotifyIcon(DWORD message, NOTIFYICONDATAA* data) {
    using Call = BOOL(WINAPI*)(DWORD, NOTIFYICONDATAA*);
    static const Call call = SystemCall<Call>(L"shell32.dll", "Shell_NotifyIconA");
    return call != nullptr && call(message, data);
}

BOOL PlaySoundOf(const wchar_t* file, DWORD flags) {
    using Call = BOOL(WINAPI*)(const wchar_t*, HMODULE, DWORD);
    static const Call call = SystemCall<Call>(L"winmm.dll", "PlaySoundW");
    return call != nullptr && call(file, nullptr, flags);
}

BOOL PlaySoundResource(WORD resource, HMODULE module, DWORD flags) {
    using Call = BOOL(WINAPI*)(const char*, HMODULE, DWORD);
    static const Call call = SystemCall<Call>(L"winmm.dll", "PlaySoundA");
    return call != nullptr && call(MAKEINTRESOURCEA(resource), module, flags);
}

BOOL ChooseColour(CHOOSECOLORA* choice) {
    using Call = BOOL(WINAPI*)(CHOOSECOLORA*);
    static const Call call = SystemCall<Call>(L"comdlg32.dll", "ChooseColorA");
    return call != nullptr && call(choice);
}

BOOL WindowCloaked(HWND window) {
    using Call = HRESULT(WINAPI*)(HWND, DWORD, void*, DWORD);
    static const Call call = SystemCall<Call>(L"dwmapi.dll", "DwmGetWindowAttribute");
    constexpr DWORD kCloaked = 14;  // DWMWA_CLOAKED, Windows 8 on; older Windows answer an error
    DWORD cloaked = 0;
    return call != nullptr && call(window, kCloaked, &cloaked, sizeof cloaked) == S_OK && cloaked != 0;
}
