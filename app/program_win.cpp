// The program's process-wide handles and its files beside the executable.
#include "program_win.h"

#include "paths.h"

HINSTANCE ModuleInstance;
HWND MainWindow;
HBRUSH ClockBrush;
HMENU TrayMenu;

bool ExecutablePath(wchar_t* out, size_t size) {
    const DWORD length = GetModuleFileNameW(nullptr, out, static_cast<DWORD>(size));
    // A full buffer means the path was cut (and may lack its terminator).
    if (length == 0 || length >= size) {
        out[0] = L'\0';
        return false;
    }
    return true;
}

bool FileBesideExecutable(const char* relativeName, wchar_t* out, size_t size) {
    // On the stack: the announcer's workers ask from threads of their own.
    wchar_t executable[kPathBufferSize];
    if (!ExecutablePath(executable, kPathBufferSize)) return false;
    return PathBesideExecutable(executable, relativeName, out, size);
}

namespace {
// Set by the teardown. A modal loop that was open when "Exit" arrived (the
// font message, a dialog of a command) returns only after it, and its caller
// must then leave everything as the teardown left it.
bool tornDown;
}  // namespace

bool TeardownHasRun() { return tornDown; }
void SetTornDown(bool value) { tornDown = value; }

void PassOnQuitAfterNestedLoop() {
    if (tornDown) PostQuitMessage(0);
}
