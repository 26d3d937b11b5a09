/*
 * Restricts run-time DLL loading to the system folder, then runs the program.
 */
#include "app_win.h"
#include "system_dlls_win.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    LoadDllsFromTheSystemFolderOnly();
    return RunCaldrinVeda();
}
