/* A DLL of the kind a browser leaves in Downloads, named like a system DLL
 * (winmm.dll, comctl32.dll, shcore.dll): when anything loads it, it leaves a
 * marker file named after itself in the folder CV_PLANTED_MARKERS names. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    char folder[MAX_PATH], path[MAX_PATH], marker[2 * MAX_PATH + 16];
    const char* name;
    DWORD length;
    HANDLE file;
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    length = GetEnvironmentVariableA("CV_PLANTED_MARKERS", folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return TRUE;
    GetModuleFileNameA(self, path, MAX_PATH);
    name = path;
    for (const char* c = path; *c != '\0'; ++c)
        if (*c == '\\') name = c + 1;
    wsprintfA(marker, "%s\\%s.loaded", folder, name);
    file = CreateFileA(marker, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    return TRUE;
}
